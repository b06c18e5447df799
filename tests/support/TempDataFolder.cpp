/*
 * Builds each test's data folder by copying the files of a data folder made once per process, then
 * moves the copy's recorded file paths and its settings entry to the new place. Plain and demo
 * prototypes are made on first use and kept until the process ends.
 */
#include "TempDataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace testsupport {

namespace {

// One data folder is made per test process with the setup tool's code; each test gets a
// copy of its files, which is much faster than creating databases again.
struct Prototype {
    QTemporaryDir dir;
    data::CreatedDataFolder made;
    QString folder() const { return dir.filePath(QStringLiteral("Data")); }
};

const Prototype& prototype(bool demo)
{
    // Plain and demo prototypes are kept apart because the demo flag changes what createDataFolder
    // makes; each is made at most once.
    static std::unique_ptr<Prototype> plain, withDemo;
    std::unique_ptr<Prototype>& p = demo ? withDemo : plain;
    if (!p) {
        p = std::make_unique<Prototype>();
        data::NewDataFolder request;
        request.folder = p->folder();
        request.demo = demo;
        p->made = data::createDataFolder(request);
    }
    return *p;
}

// Replaces `from` by length alone, so `path` must start with `from`: "/a/Data/f.fdb" from
// "/a/Data" to "/b/Data" gives "/b/Data/f.fdb".
QString relocated(const QString& path, const QString& from, const QString& to)
{
    return to + path.mid(from.size());
}

} // namespace

TempDataFolder::TempDataFolder(bool demo)
{
    const Prototype& p = prototype(demo);
    request_.folder = folder();
    request_.settingsFolder = settingsFolder();
    request_.demo = demo;
    QDirIterator files(p.folder(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = relocated(source, p.folder(), folder());
        // QFile::copy makes no parent folders, so each file's folder is made first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
    made_ = p.made;
    made_.registryFile = relocated(made_.registryFile, p.folder(), folder());
    made_.templateFile = relocated(made_.templateFile, p.folder(), folder());
    made_.firmFile = relocated(made_.firmFile, p.folder(), folder());
    data::writeDataFolderSetting(settingsFolder(), QDir(folder()).absolutePath());
}

} // namespace testsupport
