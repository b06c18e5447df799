#pragma once
#include <QString>

namespace fb { class Database; class Transaction; }

namespace data::schemaversion {

// The version of a database's schema, kept in the database itself (SEMA_SURUMU), and the small
// statements the upgrades are made of. A database made before versions were kept counts as 1.

qint64 scalar(fb::Database& database, fb::Transaction& transaction, const QString& sql);
void execute(fb::Database& database, fb::Transaction& transaction, const QString& sql);

bool hasVersionTable(fb::Database& database, fb::Transaction& transaction);
// Creates the version table, committed at once, unless it is there.
void ensureVersionTable(fb::Database& database);
int stored(fb::Database& database);
// Records `version`; committed with the transaction's other work.
void set(fb::Database& database, fb::Transaction& transaction, int version);

} // namespace data::schemaversion
