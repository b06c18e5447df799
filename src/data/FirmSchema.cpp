#include "data/FirmSchema.h"

#include "data/Schema.h"
#include "data/SchemaVersion.h"

#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Script.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

using namespace Qt::StringLiterals;

namespace data::firmschema {

using schemaversion::execute;
using schemaversion::scalar;

namespace {

void refuse(const QString& why)
{
    throw fb::Error(u"Firma veri tabanı bu sürüme yükseltilemedi; hiçbir şey değiştirilmedi.\n\n%1"_s.arg(why),
                    fb::Error::Kind::CannotOpen);
}

// Version 2: the objects (each statement its own commit, safe to repeat), then the rows and the
// trigger's activation with the new version in one transaction.
void addMaintainedBalances(fb::Database& database)
{
    fb::runScript(&database, resourceScript(u"firm-balances.sql"_s));
    fb::Transaction transaction(&database);
    execute(database, transaction, u"delete from hareket_bakiye"_s);
    execute(database, transaction,
            u"insert into hareket_bakiye (id, muvekkil_id, dosya_id, borcu, alacagi) "
            u"select gen_id(gen_hareket_bakiye_id, 1), muvekkil_id, dosya_id, "
            u"coalesce(sum(borcu), 0), coalesce(sum(alacagi), 0) from dosya_hareket group by muvekkil_id, dosya_id"_s);
    execute(database, transaction, u"alter trigger dosya_hareket_bakiye active"_s);
    schemaversion::set(database, transaction, 2);
    transaction.commit();
}

// Version 3: the index that gives movements in date order without a sort, and balance rows
// without indexes, which cost a movement's write little. Each step is skipped when done, so an
// upgrade cut short can run again.
void prepareForStreamedLists(fb::Database& database)
{
    fb::Transaction transaction(&database);
    auto exists = [&](const QString& sql) { return scalar(database, transaction, sql) > 0; };
    auto indexExists = [&](const QString& name) {
        return exists(u"select count(*) from rdb$indices where rdb$index_name = '%1'"_s.arg(name));
    };
    auto ddl = [&](const QString& sql) {
        execute(database, transaction, sql);
        transaction.commit();
    };
    if (!indexExists(u"IX_DOSYA_HAREKET_TARIH"_s))
        ddl(u"create index ix_dosya_hareket_tarih on dosya_hareket (tarih, id)"_s);
    for (const QString& index : {u"IX_HAREKET_BAKIYE_MUVEKKIL_ID"_s, u"IX_HAREKET_BAKIYE_DOSYA_ID"_s})
        if (indexExists(index))
            ddl(u"drop index "_s + index);
    fb::Statement primaryKey(&database, &transaction);
    primaryKey.setSql(u"select rdb$constraint_name from rdb$relation_constraints "
                      u"where rdb$relation_name = 'HAREKET_BAKIYE' and rdb$constraint_type = 'PRIMARY KEY'"_s);
    primaryKey.execute();
    const QString constraint = primaryKey.fetch() ? primaryKey.value(0).toString().trimmed() : QString();
    primaryKey.close();
    if (!constraint.isEmpty())
        ddl(u"alter table hareket_bakiye drop constraint "_s + constraint);
    transaction.commit();
    fb::runScript(&database, resourceScript(u"firm-balance-compaction.sql"_s));
    schemaversion::set(database, transaction, 3);
    transaction.commit();
}

// Version 4: rows that others point at refuse to be deleted, whoever deletes them.
void guardDeletes(fb::Database& database)
{
    fb::runScript(&database, resourceScript(u"firm-delete-guards.sql"_s));
    fb::Transaction transaction(&database);
    schemaversion::set(database, transaction, 4);
    transaction.commit();
}

// Version 5: a movement or case file cannot point at a client, case file or reference entry that
// is not there (reference entries are checked by triggers, firm-reference-guards.sql),
// whoever writes it, and a client or case file cannot be deleted while another workstation's
// uncommitted row points at it (the engine's foreign keys see those rows; a trigger would not).
// Rows already pointing nowhere keep their key: a stand-in client or case file is made for it,
// so nothing is dropped and the user sees them again, named as deleted.
void addForeignKeys(fb::Database& database)
{
    fb::runScript(&database, resourceScript(u"firm-reference-guards.sql"_s));
    struct Reference {
        QString table, column, parent, constraint, index, standIn;
    };
    const QString clientStandIn = u"insert into muvekkil (id, adi_unvani) "
                                  u"values (?, 'Silinmiş müvekkil (kayıt no ' || cast(? as varchar(20)) || ')')"_s;
    const QString caseFileStandIn = u"insert into dosya (id, dosya_no, konusu) "
                                    u"values (?, 'SİLİNMİŞ-' || cast(? as varchar(20)), 'Silinmiş dosya')"_s;
    const Reference references[] = {
        {u"dosya"_s, u"muvekkil_id"_s, u"muvekkil"_s, u"fk_dosya_muvekkil"_s, u"ix_dosya_muvekkil_id"_s, clientStandIn},
        {u"dosya_hareket"_s, u"muvekkil_id"_s, u"muvekkil"_s, u"fk_dosya_hareket_muvekkil"_s,
         u"ix_dosya_hareket_muvekkil_id"_s, clientStandIn},
        {u"dosya_hareket"_s, u"dosya_id"_s, u"dosya"_s, u"fk_dosya_hareket_dosya"_s, u"ix_dosya_hareket_dosya_id"_s,
         caseFileStandIn},
    };
    fb::Transaction transaction(&database);
    auto constraintExists = [&](const QString& name) {
        return scalar(database, transaction,
                      u"select count(*) from rdb$relation_constraints where rdb$constraint_name = '%1'"_s.arg(
                          name.toUpper()))
               > 0;
    };
    for (const Reference& r : references) {
        if (constraintExists(r.constraint))
            continue;
        fb::Statement missing(&database, &transaction);
        missing.setSql(u"select distinct c.%1 from %2 c where c.%1 is not null "
                       u"and not exists (select 1 from %3 p where p.id = c.%1)"_s.arg(r.column, r.table, r.parent));
        missing.execute();
        QList<qint64> keys;
        while (missing.fetch())
            keys << missing.value(0).toLongLong();
        missing.close();
        for (const qint64 key : keys) {
            fb::Statement standIn(&database, &transaction);
            standIn.setSql(r.standIn);
            standIn.setParam(0, key);
            standIn.setParam(1, QString::number(key));
            standIn.execute();
        }
        transaction.commit();
        execute(database, transaction, u"drop index "_s + r.index);
        transaction.commit();
        execute(database, transaction,
                u"alter table %1 add constraint %2 foreign key (%3) references %4 (id) using index %5"_s.arg(
                    r.table, r.constraint, r.column, r.parent, r.index));
        transaction.commit();
    }
    schemaversion::set(database, transaction, 5);
    transaction.commit();
}

} // namespace

int version(fb::Database& database)
{
    return schemaversion::stored(database);
}

void upgrade(fb::Database& database)
{
    const int from = version(database);
    if (from > CurrentVersion)
        throw fb::Error(u"Bu firma veri tabanı programın daha yeni bir sürümüyle hazırlanmış (şema %1; bu program "
                        u"en çok %2 tanıyor). Veri tabanına dokunulmadı; programın yeni sürümünü kurun."_s
                            .arg(from)
                            .arg(CurrentVersion),
                        fb::Error::Kind::CannotOpen);
    if (from == CurrentVersion)
        return;
    {
        fb::Transaction transaction(&database);
        const qint64 others = scalar(database, transaction,
                                     u"select count(*) from mon$attachments where mon$attachment_id <> "
                                     u"current_connection and mon$system_flag = 0"_s);
        transaction.commit();
        if (others > 0)
            refuse(u"Veri tabanı başka iş istasyonlarında açık (%1 bağlantı). Yükseltme için herkes programdan "
                   u"çıksın, sonra yeniden giriş yapın."_s.arg(others));
    }
    try {
        schemaversion::ensureVersionTable(database);
        if (from < 2)
            addMaintainedBalances(database);
        if (from < 3)
            prepareForStreamedLists(database);
        if (from < 4)
            guardDeletes(database);
        if (from < 5)
            addForeignKeys(database);
    } catch (const fb::Error& e) {
        refuse(e.message());
    }
}

bool compactBalances(fb::Database& database)
{
    fb::Transaction transaction(&database);
    transaction.setSnapshot(true);
    try {
        execute(database, transaction, u"execute procedure sp_bakiye_sikistir"_s);
        transaction.commit();
    } catch (const fb::Error& e) {
        transaction.rollback();
        if (e.isConflict())
            return false;
        throw;
    }
    fb::Transaction reader(&database);
    scalar(database, reader, u"select count(*) from hareket_bakiye"_s);
    reader.commit();
    return true;
}

} // namespace data::firmschema
