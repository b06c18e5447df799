#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace data {

// The settings file beside the program that names the data folder.
inline constexpr auto DataFolderSettingsFile = "Db_Ayar.ini";
inline constexpr auto DataFolderSection = "DB_YOL";
QString dataFolderKey(); // "Veri Tabanı Yol"

void writeDataFolderSetting(const QString& settingsFolder, const QString& dataFolder);
QString readDataFolderSetting(const QString& settingsFolder);

// The 13-character name of a firm database made at `when`: year_hours_minutes_seconds.
QString newFirmDatabaseName(const QDateTime& when);
// The firm database file as the firm window creates it: "<folder>/<DATA_YOL>.FDB".
QString firmDatabaseFile(const QString& dataFolder, const QString& dataYol);
QString templateDatabaseFile(const QString& dataFolder);
// The firm database to open for a DATA_YOL: "<folder>/<DATA_YOL>.Fdb", or the file of that name
// in another letter case where the file system tells them apart (the firm window writes ".FDB").
QString firmDatabaseName(const QString& dataFolder, const QString& dataYol);
// Whether a data folder given as "host:path" or "host/port:path" is on a database server.
bool isServerPath(const QString& dataFolder);

struct NewDataFolder {
    QString folder;
    QString settingsFolder;  // gets Db_Ayar.ini; empty writes none
    QString firmCode = QStringLiteral("01");
    QString firmTitle = QStringLiteral("Tirvo Hukuk Bürosu");
    QString userName = QStringLiteral("admin");
    QString password = QStringLiteral("1234");
    bool demo = false;
    QDateTime now = QDateTime::currentDateTime();
};

struct CreatedDataFolder {
    QString registryFile;
    QString templateFile;
    QString firmDataYol;
    QString firmFile;
};

// Makes a data folder ready to use: the registry with a first firm and a first
// administrator, the empty firm template, the firm's database copied from it and,
// on request, demo data. Refuses a folder that already holds data.
CreatedDataFolder createDataFolder(const NewDataFolder& request);

} // namespace data
