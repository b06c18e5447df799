/*
 * Names the files of a data folder, reads and writes the settings file that points to it, and
 * creates a new data folder. createDataFolder runs fixed steps in order. It refuses a folder that
 * already holds data, then creates the registry and the empty template under Bos_Data. Next it
 * makes the first firm database and records the firm and an administrator in the registry. Last it
 * finishes the firm database, fills demo data if asked, and writes the settings file if a settings
 * folder is given. Every failure is thrown as fb::Error.
 */
#include "data/DataFolder.h"
#include "data/DemoData.h"
#include "data/NewFirmDatabase.h"
#include "data/RegistryDatabase.h"
#include "data/Schema.h"

#include "fb/Error.h"
#include "settings/IniFile.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace data {

QString dataFolderKey() { return u"Veri Tabanı Yol"_s; }

void writeDataFolderSetting(const QString& settingsFolder, const QString& dataFolder)
{
    // The settings folder is created first, so the ini file can be written even when it is new.
    if (!QDir().mkpath(settingsFolder))
        throw fb::Error(u"Ayarlar klasörü oluşturulamadı: %1"_s.arg(settingsFolder));
    platform::IniFile ini(settingsFolder + u'/' + QString::fromLatin1(DataFolderSettingsFile));
    if (!ini.writeString(QString::fromLatin1(DataFolderSection), dataFolderKey(), dataFolder))
        throw fb::Error(ini.errorString());
}

QString readDataFolderSetting(const QString& settingsFolder)
{
    platform::IniFile ini(settingsFolder + u'/' + QString::fromLatin1(DataFolderSettingsFile));
    return ini.readString(QString::fromLatin1(DataFolderSection), dataFolderKey(), QString());
}

QString newFirmDatabaseName(const QDateTime& when)
{
    // The name has four year digits and three two-digit fields joined by underscores: 13
    // characters.
    return when.toString(u"yyyy_HH_mm_ss"_s);
}

QString firmDatabaseFile(const QString& dataFolder, const QString& dataYol)
{
    return dataFolder + u'/' + dataYol + u".FDB"_s;
}

QString templateDatabaseFile(const QString& dataFolder)
{
    return dataFolder + u"/Bos_Data/DATA.FDB"_s;
}

namespace {

// The check runs before anything is written: an existing registry file or Bos_Data folder stops
// the creation. mkpath then makes the folder and Bos_Data together.
void refuseExistingData(const QString& folder)
{
    const QDir dir(folder);
    if (dir.exists(QString::fromLatin1(RegistryDatabase::FileName)) || dir.exists(u"Bos_Data"_s))
        throw fb::Error(u"Bu klasörde zaten veri var, üzerine yazılmaz: %1"_s.arg(dir.absolutePath()));
    if (!QDir().mkpath(dir.absolutePath() + u"/Bos_Data"_s))
        throw fb::Error(u"Veri klasörü oluşturulamadı: %1"_s.arg(dir.absolutePath()));
}

// Firm and user are posted under one registry transaction and committed together. The firm's
// DATA_YOL ties it to its database file, and the user gets all five permission flags as the string
// "True".
void registerFirstFirmAndUser(const QString& folder, const NewDataFolder& request, const QString& dataYol)
{
    RegistryDatabase registry;
    registry.open(folder);

    fb::Dataset* firms = registry.firms;
    firms->open();
    firms->append();
    firms->field(u"FIRMA_KODU"_s).setString(request.firmCode);
    firms->field(u"UNVANI"_s).setString(request.firmTitle);
    firms->field(u"DATA_YOL"_s).setString(dataYol);
    firms->post();

    fb::Dataset* users = registry.users;
    users->open();
    users->append();
    users->field(u"KULLANICI_ADI"_s).setString(request.userName);
    users->field(u"SIFRE"_s).setString(request.password);
    for (const QString& flag : {u"EKLE"_s, u"SIL"_s, u"DEGISTIR"_s, u"INCELE"_s, u"YONETICI"_s})
        users->field(flag).setString(u"True"_s);
    users->post();
    registry.transaction->commit();
    registry.database->close();
}

} // namespace

bool isServerPath(const QString& dataFolder)
{
    const qsizetype colon = dataFolder.indexOf(u':');
    // A drive path such as "C:/data" has its colon at index 1 and stays local. "srv:/data" has it
    // at 3 and counts as a server path only when no local folder of that name exists.
    return colon > 1 && !QDir(dataFolder).exists();
}

QString firmDatabaseName(const QString& dataFolder, const QString& dataYol)
{
    const QString wanted = dataYol + u".Fdb"_s;
    if (isServerPath(dataFolder))
        return dataFolder + u'/' + dataYol + u".FDB"_s; // the firm window's spelling
    const QDir dir(dataFolder);
    // The exact ".Fdb" name is tried first, then any file matching it case-insensitively. When
    // neither exists, the ".Fdb" path is still returned.
    if (!dir.exists(wanted)) {
        const QStringList files = dir.entryList(QDir::Files);
        for (const QString& f : files)
            if (f.compare(wanted, Qt::CaseInsensitive) == 0)
                return dataFolder + u'/' + f;
    }
    return dataFolder + u'/' + wanted;
}

CreatedDataFolder createDataFolder(const NewDataFolder& request)
{
    const QString folder = QDir(request.folder).absolutePath();
    refuseExistingData(folder);

    CreatedDataFolder made;
    made.registryFile = folder + u'/' + QString::fromLatin1(RegistryDatabase::FileName);
    made.templateFile = templateDatabaseFile(folder);

    // The firm's DATA_YOL exists only after createNewFirmDatabase, so registration follows it.
    // Demo data needs the finished firm file, so it comes last but for the settings.
    createRegistryDatabase(made.registryFile);
    createFirmDatabase(made.templateFile);
    // The first firm's database is made as the firm window makes every other.
    made.firmDataYol = createNewFirmDatabase(folder, request.now);
    made.firmFile = firmDatabaseFile(folder, made.firmDataYol);
    registerFirstFirmAndUser(folder, request, made.firmDataYol);
    finishNewFirmDatabase(folder, made.firmDataYol);
    if (request.demo)
        fillDemoData(made.firmFile, request.now.date());
    // The settings file is written only after every database step has succeeded.
    if (!request.settingsFolder.isEmpty())
        writeDataFolderSetting(request.settingsFolder, folder);
    return made;
}

} // namespace data
