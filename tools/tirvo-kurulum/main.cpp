// Creates a data folder ready to use: registry, firm template, a first firm and user,
// optionally demo data, and the program's Ayarlar/Db_Ayar.ini pointing at it. With --sunucu it
// only points a workstation's Ayarlar/Db_Ayar.ini at a data folder on a database server.
#include "data/DataFolder.h"
#include "fb/Error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // Console only: no widgets are created.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"tirvo-kurulum"_s);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Tirvo Müvekkil için yeni bir veri klasörü hazırlar."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"KLASÖR"_s, u"Oluşturulacak veri klasörü."_s);
    const QCommandLineOption demo(u"demo"_s, u"Örnek verilerle doldurur."_s);
    const QCommandLineOption settings(u"ayarlar"_s, u"Db_Ayar.ini dosyasının yazılacağı Ayarlar klasörü "
                                                  u"(varsayılan: programın yanındaki Ayarlar)."_s,
                                      u"KLASÖR"_s);
    const QCommandLineOption server(u"sunucu"_s, u"Bu iş istasyonunu veri tabanı sunucusundaki veri klasörüne "
                                                 u"bağlar (ör. sunucu/3050:/srv/tirvo); klasör oluşturmaz."_s,
                                    u"SUNUCU/PORT:YOL"_s);
    parser.addOption(demo);
    parser.addOption(settings);
    parser.addOption(server);
    parser.process(app);
    // Made absolute relative to the working directory. The default is the Ayarlar folder beside
    // the executable.
    const QString settingsFolder = parser.isSet(settings) ? QDir(parser.value(settings)).absolutePath()
                                                          : QCoreApplication::applicationDirPath() + u"/Ayarlar"_s;
    // The server mode writes only the setting and creates no folder. A positional folder together
    // with it is a usage error.
    if (parser.isSet(server)) {
        const QString dataFolder = parser.value(server);
        if (!data::isServerPath(dataFolder) || !parser.positionalArguments().isEmpty()) {
            err << u"--sunucu bir sunucu adı, isteğe bağlı port ve sunucudaki klasör ister: "
                   u"sunucu:/srv/tirvo ya da sunucu/3050:/srv/tirvo\n"_s;
            // Exit code 2 marks usage errors and 1 marks fb::Error failures, in both modes.
            return 2;
        }
        try {
            data::writeDataFolderSetting(settingsFolder, dataFolder);
        } catch (const fb::Error& e) {
            err << e.message() << '\n';
            return 1;
        }
        out << u"Ayarlar: %1/Db_Ayar.ini → %2\n"_s.arg(settingsFolder, dataFolder);
        return 0;
    }
    // Exactly one folder is required; otherwise help goes to stderr.
    if (parser.positionalArguments().size() != 1) {
        err << parser.helpText();
        return 2;
    }

    data::NewDataFolder request;
    // Resolved against the current directory, so the printed and stored paths are absolute.
    request.folder = QDir(parser.positionalArguments().first()).absolutePath();
    request.settingsFolder = settingsFolder;
    request.demo = parser.isSet(demo);
    try {
        // Any fb::Error from creation skips all output except its message. The login details are
        // printed from request after the call.
        const data::CreatedDataFolder made = data::createDataFolder(request);
        out << u"Veri klasörü hazır: %1\n"_s.arg(request.folder)
            << u"Firma veri tabanı: %1\n"_s.arg(made.firmFile)
            << u"Ayarlar: %1/Db_Ayar.ini\n"_s.arg(request.settingsFolder)
            << u"Giriş: firma kodu \"%1\", kullanıcı \"%2\", şifre \"%3\"\n"_s.arg(request.firmCode, request.userName,
                                                                                 request.password);
    } catch (const fb::Error& e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
