/*
 * Keeps a database's schema version in the one-column table SEMA_SURUMU and offers the small
 * helpers upgrades are made of. Reads and checks run in a transaction the caller passes or one
 * made and committed here; set() leaves the commit to the caller's transaction.
 */
#include "data/SchemaVersion.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

using namespace Qt::StringLiterals;

namespace data::schemaversion {

qint64 scalar(fb::Database& database, fb::Transaction& transaction, const QString& sql)
{
    // Returns the first column of the first row as a 64-bit integer.
    fb::Statement s(&database, &transaction);
    s.setSql(sql);
    s.execute();
    s.fetch();
    const qint64 value = s.value(0).toLongLong();
    s.close();
    return value;
}

void execute(fb::Database& database, fb::Transaction& transaction, const QString& sql)
{
    fb::Statement s(&database, &transaction);
    // Parameter parsing is turned off so the text is run exactly as written.
    s.setParseParams(false);
    s.setSql(sql);
    s.execute();
    s.close();
}

bool hasVersionTable(fb::Database& database, fb::Transaction& transaction)
{
    // The name is compared in capitals because Firebird stores unquoted identifiers in upper case.
    return scalar(database, transaction,
                  u"select count(*) from rdb$relations where rdb$relation_name = 'SEMA_SURUMU'"_s) > 0;
}

void ensureVersionTable(fb::Database& database)
{
    fb::Transaction transaction(&database);
    if (!hasVersionTable(database, transaction))
        execute(database, transaction, u"create table sema_surumu (surum integer not null)"_s);
    transaction.commit();
}

int stored(fb::Database& database)
{
    fb::Transaction transaction(&database);
    // Both a missing table and an empty one (through coalesce) count as version 1.
    int version = 1;
    if (hasVersionTable(database, transaction))
        version = int(scalar(database, transaction, u"select coalesce(max(surum), 1) from sema_surumu"_s));
    transaction.commit();
    return version;
}

void set(fb::Database& database, fb::Transaction& transaction, int version)
{
    // Deleting before inserting keeps exactly one row, so max(surum) is the value just set.
    execute(database, transaction, u"delete from sema_surumu"_s);
    execute(database, transaction, u"insert into sema_surumu (surum) values (%1)"_s.arg(version));
}

} // namespace data::schemaversion
