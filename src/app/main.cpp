// The program's entry. Until the login window is in place it reports the data folder
// that the settings name, so a fresh setup can be checked.
#include "AppInfo.h"
#include "DataFolder.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(app::ApplicationTitle);
    const QString settings = QCoreApplication::applicationDirPath() + u"/Ayarlar"_s;
    QTextStream(stdout) << app::ApplicationTitle << u"\nVeri klasörü: "_s << data::readDataFolderSetting(settings)
                        << u'\n';
    return 0;
}
