/*
 * Loads the SQL scripts compiled into the program's resources and creates new registry or firm
 * databases from them. A new database is made empty, filled by its base script, then run through
 * its schema's upgrade, so it ends at the current version just as an upgraded older database
 * would.
 */
#include "data/Schema.h"
#include "data/FirmSchema.h"
#include "data/RegistrySchema.h"

#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Script.h"

#include <QFile>

using namespace Qt::StringLiterals;

// Kept outside any namespace because Qt's Q_INIT_RESOURCE cannot be used inside one; it is called
// before every resource read.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace data {

namespace {

QString resourceText(const QString& name)
{
    initSchemaResources();
    // Scripts live under the resource prefix ":/sql/"; a missing one throws fb::Error naming the
    // file.
    QFile f(u":/sql/"_s + name);
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(u"Şema dosyası okunamadı: %1"_s.arg(name));
    return QString::fromUtf8(f.readAll());
}

// Creates the database with `script`, then brings it up to the current version with `upgrade`.
template <typename Upgrade>
void createWithScript(const QString& path, const QString& script, Upgrade upgrade)
{
    // The base script builds the tables, and the upgrade then brings the new database to the
    // current schema version.
    fb::Database::create(path);
    fb::Database db;
    db.setDatabaseName(path);
    db.open();
    fb::runScript(&db, script);
    upgrade(db);
    db.close();
}

} // namespace

QString registrySchemaScript() { return resourceText(u"registry.sql"_s); }
QString firmSchemaScript() { return resourceText(u"firm.sql"_s); }
QString resourceScript(const QString& fileName) { return resourceText(fileName); }

void createRegistryDatabase(const QString& path)
{
    createWithScript(path, registrySchemaScript(), [](fb::Database& db) { registryschema::upgrade(db); });
}

void createFirmDatabase(const QString& path)
{
    createWithScript(path, firmSchemaScript(), [](fb::Database& db) { firmschema::upgrade(db); });
}

} // namespace data
