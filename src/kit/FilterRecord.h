#pragma once

class QObject;
namespace fb { class Dataset; }

namespace kit {

// The one-row record in memory behind the filter panels of the three list tabs: client name,
// group, case file number, staff, movement type, a date range and the closed-file choice.
fb::Dataset* makeFilterRecord(QObject* parent);

} // namespace kit
