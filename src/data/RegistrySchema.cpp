/*
 * Reads and raises the registry's schema version on top of the shared version table. The upgrade
 * to version 2 first looks for firm codes held by more than one firm; any such code stops it
 * before anything changes, and the codes are returned to the caller.
 */
#include "data/RegistrySchema.h"

#include "data/SchemaVersion.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

using namespace Qt::StringLiterals;

namespace data::registryschema {

int version(fb::Database& database)
{
    return schemaversion::stored(database);
}

QStringList duplicateFirmCodes(fb::Database& database)
{
    fb::Transaction transaction(&database);
    fb::Statement select(&database, &transaction);
    // Null codes are left out, since they can never clash; the result is sorted by code.
    select.setSql(u"select firma_kodu from firma_tanim where firma_kodu is not null "
                  u"group by firma_kodu having count(*) > 1 order by firma_kodu"_s);
    select.execute();
    QStringList codes;
    while (select.fetch())
        codes << select.value(0).toString();
    select.close();
    transaction.commit();
    return codes;
}

QStringList upgrade(fb::Database& database)
{
    if (version(database) >= CurrentVersion)
        return {};
    const QStringList duplicates = duplicateFirmCodes(database);
    // Example: two firms with code "A" give ["A"], the version stays 1 and no constraint is tried.
    if (!duplicates.isEmpty())
        return duplicates;
    schemaversion::ensureVersionTable(database);
    fb::Transaction transaction(&database);
    schemaversion::execute(database, transaction,
                           u"alter table firma_tanim add constraint uq_firma_tanim_kodu unique (firma_kodu)"_s);
    // The constraint is committed before the version row is written, so version 2 is recorded only
    // once the constraint is in place.
    transaction.commit();
    schemaversion::set(database, transaction, 2);
    transaction.commit();
    return {};
}

} // namespace data::registryschema
