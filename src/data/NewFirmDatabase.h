#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace data {

// Makes the database of a firm being added and returns its DATA_YOL, the name made from `now`;
// when that name is taken (another firm made in the same second), the next second's, so no two
// firms ever share a database. In a data folder of this machine the database is a copy of the
// template, made under a temporary name (unfinishedFirmDatabaseFile) until its firm is committed;
// on a database server, which a workstation cannot copy or rename files on, the server creates
// it from the firm schema under its own name. The new database is opened once to prove it
// usable. Any failure throws fb::Error with a Turkish message naming the files, and leaves no
// database behind.
QString createNewFirmDatabase(const QString& dataFolder, const QDateTime& now);

// Gives a database made by createNewFirmDatabase its own name once its firm is committed in the
// registry; also finishes one whose renaming was cut short. Does nothing when there is nothing
// to rename. Throws fb::Error when the file cannot be renamed.
void finishNewFirmDatabase(const QString& dataFolder, const QString& dataYol);

// Removes a database made by createNewFirmDatabase whose firm was not saved after all.
void removeNewFirmDatabase(const QString& dataFolder, const QString& dataYol);

// Clears what a firm creation cut short (a killed program) left in the data folder: a temporary
// database whose firm the registry holds (`registered` DATA_YOLs) gets its own name, any other is
// removed. Called before new firms are made, while no other creation can be under way.
void clearUnfinishedFirmDatabases(const QString& dataFolder, const QStringList& registered);

// Where a new firm's database waits until its firm is committed: "<folder>/<DATA_YOL>.FDB.tmp".
QString unfinishedFirmDatabaseFile(const QString& dataFolder, const QString& dataYol);

} // namespace data
