#pragma once
#include "data/DataFolder.h"

#include <QTemporaryDir>

namespace testsupport {

// A data folder made for one test with the same code as the setup tool: registry, template,
// one firm and its administrator, and an Ayarlar folder whose Db_Ayar.ini points at it.
class TempDataFolder
{
public:
    explicit TempDataFolder(bool demo = false);

    // The folder that stands for the program's own: it holds "Ayarlar".
    QString root() const { return dir_.path(); }
    QString folder() const { return dir_.filePath(QStringLiteral("Data")); }
    QString settingsFolder() const { return dir_.filePath(QStringLiteral("Ayarlar")); }
    const data::NewDataFolder& request() const { return request_; }
    const data::CreatedDataFolder& made() const { return made_; }

private:
    QTemporaryDir dir_;
    data::NewDataFolder request_;
    data::CreatedDataFolder made_;
};

} // namespace testsupport
