#pragma once
#include <QDateTime>
#include <QString>

namespace data {

// Makes the database of a firm being added and returns its DATA_YOL, the name made from `now`;
// when that name is taken (another firm made in the same second), the next second's, so no two
// firms ever share a database. In a data folder of this machine the database is a copy of the
// template; on a database server, which a workstation cannot copy files on, the server creates
// it from the firm schema. The new database is opened once to prove it usable. Any failure
// throws fb::Error with a Turkish message naming the files, and leaves no database behind.
QString createNewFirmDatabase(const QString& dataFolder, const QDateTime& now);

// Removes a database made by createNewFirmDatabase whose firm was not saved after all.
void removeNewFirmDatabase(const QString& dataFolder, const QString& dataYol);

} // namespace data
