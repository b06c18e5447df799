#pragma once
#include <QtGlobal>

namespace fb { class Dataset; }

namespace kit {

// How a list opens a record window.
enum class RecordMode { New, Copy, Edit, View };

// Where a window was opened from. A window opened from a record window works in a transaction
// of its own for its lifetime, so its save or cancel leaves the outer window's pending record alone.
enum class OpenedFrom { Menu, RecordWindow };

// Puts a record window's dataset on the record it will show.
// New: a new record (key from the generator) stored at once; Copy: a new record with every
// column of the table but the key copied from `key`'s row, stored at once and in edit;
// Edit: `key`'s row locked (see lockCurrentRow), re-read and in edit; View: `key`'s row with modification refused.
void prepareRecord(fb::Dataset& record, RecordMode mode, qint64 key = 0);

} // namespace kit
