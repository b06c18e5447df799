#include "data/NewFirmDatabase.h"
#include "data/FirmSchema.h"
#include "data/DataFolder.h"
#include "data/Schema.h"

#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Script.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace data {

namespace {

// Names are tried one second apart; a minute of taken names means something else is wrong.
constexpr int NameAttempts = 60;

// Opens the database as the login will, brings its schema up to date and reads a firm table,
// so a file that is no firm database is found now rather than at the next sign-in.
void proveUsable(const QString& name)
{
    fb::Database db;
    db.setDatabaseName(name);
    db.open();
    firmschema::upgrade(db);
    {
        fb::Transaction tr(&db);
        fb::Statement read(&db, &tr);
        read.setSql(u"select count(*) from MUVEKKIL"_s);
        read.execute();
        read.fetch();
    }
    db.close();
}

bool opens(const QString& name)
{
    try {
        fb::Database db;
        db.setDatabaseName(name);
        db.open();
        return true;
    } catch (const fb::Error&) {
        return false;
    }
}

void dropOnServer(const QString& name)
{
    fb::Database db;
    db.setDatabaseName(name);
    db.drop();
}

// Copies the template to `target`; false when a database of that name (in any letter case, as
// the login finds it) is already there.
bool copyTemplate(const QString& dataFolder, const QString& dataYol)
{
    const QString source = templateDatabaseFile(dataFolder);
    const QString target = firmDatabaseFile(dataFolder, dataYol);
    if (QFileInfo::exists(target) || QFileInfo::exists(firmDatabaseName(dataFolder, dataYol)))
        return false;
    if (!QFileInfo::exists(source))
        throw fb::Error(u"Boş veri tabanı bulunamadı: %1\nYeni firmanın veri tabanı (%2) oluşturulamadı."_s.arg(
            source, target));
    try {
        // The template is brought up to date first, so it stays a current copy for the next firm.
        fb::Database blank;
        blank.setDatabaseName(source);
        blank.open();
        firmschema::upgrade(blank);
        blank.close();
    } catch (const fb::Error& e) {
        throw fb::Error(u"Boş veri tabanı kullanılamıyor: %1\nYeni firmanın veri tabanı (%2) oluşturulamadı.\n\n%3"_s
                            .arg(source, target, e.message()));
    }
    QFile file(source);
    if (!file.copy(target))
        throw fb::Error(u"Boş veri tabanı kopyalanamadı: %1 → %2\n%3"_s.arg(source, target, file.errorString()));
    return true;
}

// Creates `target` through the server with the firm schema; false when the server already
// holds a database of that name.
bool createOnServer(const QString& target)
{
    try {
        fb::Database::create(target);
    } catch (const fb::Error& e) {
        if (opens(target))
            return false;
        throw fb::Error(u"Yeni firmanın veri tabanı sunucuda oluşturulamadı: %1\n\n%2"_s.arg(target, e.message()));
    }
    try {
        fb::Database db;
        db.setDatabaseName(target);
        db.open();
        fb::runScript(&db, firmSchemaScript());
        db.close();
    } catch (const fb::Error& e) {
        try {
            dropOnServer(target);
        } catch (const fb::Error&) {
        }
        throw fb::Error(u"Yeni firmanın veri tabanı sunucuda hazırlanamadı: %1\n\n%2"_s.arg(target, e.message()));
    }
    return true;
}

} // namespace

QString createNewFirmDatabase(const QString& dataFolder, const QDateTime& now)
{
    const bool onServer = isServerPath(dataFolder);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString dataYol = newFirmDatabaseName(now.addSecs(attempt));
        const QString file = firmDatabaseFile(dataFolder, dataYol);
        if (!(onServer ? createOnServer(file) : copyTemplate(dataFolder, dataYol)))
            continue;
        try {
            proveUsable(firmDatabaseName(dataFolder, dataYol));
        } catch (const fb::Error& e) {
            removeNewFirmDatabase(dataFolder, dataYol);
            throw fb::Error(u"Yeni firmanın veri tabanı açılamadığı için silindi: %1\n\n%2"_s.arg(file, e.message()));
        }
        return dataYol;
    }
    throw fb::Error(u"Yeni firmanın veri tabanına boş bir ad bulunamadı: %1 ve sonraki %2 saniyenin adları kullanılıyor."_s
                        .arg(firmDatabaseFile(dataFolder, newFirmDatabaseName(now)))
                        .arg(NameAttempts - 1));
}

void removeNewFirmDatabase(const QString& dataFolder, const QString& dataYol)
{
    const QString file = firmDatabaseFile(dataFolder, dataYol);
    try {
        if (isServerPath(dataFolder))
            dropOnServer(file);
        else
            QFile::remove(file);
    } catch (const fb::Error&) {
        // A database the server cannot open cannot be dropped either; nothing more to do here.
    }
}

} // namespace data
