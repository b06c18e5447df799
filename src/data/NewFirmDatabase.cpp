#include "data/NewFirmDatabase.h"
#include "data/FirmSchema.h"
#include "data/DataFolder.h"
#include "data/Schema.h"

#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Script.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace data {

namespace {

// Names are tried one second apart; a minute of taken names means something else is wrong.
constexpr int NameAttempts = 60;

const QString UnfinishedSuffix = u".FDB.tmp"_s;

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

bool firmDatabaseExists(const QString& dataFolder, const QString& dataYol)
{
    return QFileInfo::exists(firmDatabaseFile(dataFolder, dataYol))
           || QFileInfo::exists(firmDatabaseName(dataFolder, dataYol));
}

// Copies the template to the temporary name of `dataYol`; false when a database of that name
// (in any letter case, as the login finds it), finished or not, is already there. A kill during
// the copy leaves only the temporary file, which the next creation clears.
bool copyTemplate(const QString& dataFolder, const QString& dataYol)
{
    const QString source = templateDatabaseFile(dataFolder);
    const QString target = unfinishedFirmDatabaseFile(dataFolder, dataYol);
    if (firmDatabaseExists(dataFolder, dataYol) || QFileInfo::exists(target))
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
        const QString file =
            onServer ? firmDatabaseFile(dataFolder, dataYol) : unfinishedFirmDatabaseFile(dataFolder, dataYol);
        if (!(onServer ? createOnServer(file) : copyTemplate(dataFolder, dataYol)))
            continue;
        try {
            proveUsable(onServer ? firmDatabaseName(dataFolder, dataYol) : file);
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

void finishNewFirmDatabase(const QString& dataFolder, const QString& dataYol)
{
    const QString unfinished = unfinishedFirmDatabaseFile(dataFolder, dataYol);
    if (isServerPath(dataFolder) || !QFileInfo::exists(unfinished) || firmDatabaseExists(dataFolder, dataYol))
        return;
    const QString target = firmDatabaseFile(dataFolder, dataYol);
    QFile file(unfinished);
    if (!file.rename(target))
        throw fb::Error(u"Yeni firmanın veri tabanına adı verilemedi: %1 → %2\n%3\n\nVeri klasörüne yazma izni "
                        u"verin ve firmaya yeniden giriş yapın."_s.arg(unfinished, target, file.errorString()));
}

void removeNewFirmDatabase(const QString& dataFolder, const QString& dataYol)
{
    try {
        if (isServerPath(dataFolder)) {
            dropOnServer(firmDatabaseFile(dataFolder, dataYol));
        } else {
            QFile::remove(unfinishedFirmDatabaseFile(dataFolder, dataYol));
            QFile::remove(firmDatabaseFile(dataFolder, dataYol));
        }
    } catch (const fb::Error&) {
        // A database the server cannot open cannot be dropped either; nothing more to do here.
    }
}

void clearUnfinishedFirmDatabases(const QString& dataFolder, const QStringList& registered)
{
    if (isServerPath(dataFolder))
        return;
    const QStringList files = QDir(dataFolder).entryList({u"*"_s + UnfinishedSuffix}, QDir::Files);
    for (const QString& name : files) {
        const QString dataYol = name.chopped(UnfinishedSuffix.size());
        if (registered.contains(dataYol, Qt::CaseInsensitive) && !firmDatabaseExists(dataFolder, dataYol))
            finishNewFirmDatabase(dataFolder, dataYol);
        else
            QFile::remove(dataFolder + u'/' + name);
    }
}

QString unfinishedFirmDatabaseFile(const QString& dataFolder, const QString& dataYol)
{
    return dataFolder + u'/' + dataYol + UnfinishedSuffix;
}

} // namespace data
