#pragma once
#include <QDate>
#include <QString>

namespace data {

// Fills an empty firm database with a small, believable office: groups, staff, courts,
// operation types and details, clients with Turkish names, their case files and two years
// of movements up to `today`. The same seed gives the same data.
void fillDemoData(const QString& firmDatabase, const QDate& today, unsigned seed = 1903);

} // namespace data
