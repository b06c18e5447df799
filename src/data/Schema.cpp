#include "data/Schema.h"
#include "data/FirmSchema.h"
#include "data/RegistrySchema.h"

#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Script.h"

#include <QFile>

using namespace Qt::StringLiterals;

static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace data {

namespace {

QString resourceText(const QString& name)
{
    initSchemaResources();
    QFile f(u":/sql/"_s + name);
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(u"Şema dosyası okunamadı: %1"_s.arg(name));
    return QString::fromUtf8(f.readAll());
}

void createWithScript(const QString& path, const QString& script)
{
    fb::Database::create(path);
    fb::Database db;
    db.setDatabaseName(path);
    db.open();
    fb::runScript(&db, script);
    db.close();
}

} // namespace

QString registrySchemaScript() { return resourceText(u"registry.sql"_s); }
QString firmSchemaScript() { return resourceText(u"firm.sql"_s); }
QString resourceScript(const QString& fileName) { return resourceText(fileName); }

void createRegistryDatabase(const QString& path)
{
    createWithScript(path, registrySchemaScript());
    fb::Database db;
    db.setDatabaseName(path);
    db.open();
    registryschema::upgrade(db); // a new registry is made at the current version
    db.close();
}
void createFirmDatabase(const QString& path)
{
    createWithScript(path, firmSchemaScript());
    fb::Database db;
    db.setDatabaseName(path);
    db.open();
    firmschema::upgrade(db); // a new database is made at the current version
    db.close();
}

} // namespace data
