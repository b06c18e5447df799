/*
 * Gives the program folder and the Ayarlar folder under it. The program folder is the executable's
 * folder unless setProgramFolder() stored a non-empty override; passing an empty string restores
 * the default.
 */
#include "kit/ProgramPaths.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace kit {

namespace {
QString& overridden()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    return overridden().isEmpty() ? QCoreApplication::applicationDirPath() : overridden();
}

QString settingsFolder()
{
    return programFolder() + u"/Ayarlar"_s;
}

void setProgramFolder(const QString& folder)
{
    overridden() = folder;
}

} // namespace kit
