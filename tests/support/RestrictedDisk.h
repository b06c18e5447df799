#pragma once
// Files that cannot be written and disks that are full, for the tests of what the user is told.
// Tests run as root in CI, where permission bits stop no write: there an immutable file and a
// small tmpfs stand in, and a test skips when the machine allows neither.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <unistd.h>

namespace testsupport {

inline bool runQuietly(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A file nobody may write while this lives: read-only permission bits, or for root the
// immutable attribute (chattr +i).
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString& path) : path_(path)
    {
        if (geteuid() != 0) {
            permissions_ = QFile::permissions(path);
            made_ = QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        } else {
            made_ = runQuietly(QStringLiteral("chattr"), {QStringLiteral("+i"), path});
        }
    }
    ~ReadOnlyFile()
    {
        if (!made_)
            return;
        if (geteuid() != 0)
            QFile::setPermissions(path_, permissions_);
        else
            runQuietly(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isMade() const { return made_; }

private:
    QString path_;
    QFile::Permissions permissions_;
    bool made_ = false;
};

// A folder on a tmpfs of `kilobytes`, mounted while this lives; root only.
class SmallDisk
{
public:
    SmallDisk(const QString& folder, int kilobytes) : folder_(folder)
    {
        mounted_ = geteuid() == 0 && QDir().mkpath(folder)
                   && runQuietly(QStringLiteral("mount"),
                                 {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                  QStringLiteral("size=%1k").arg(kilobytes),
                                  QStringLiteral("tmpfs"), folder});
    }
    ~SmallDisk()
    {
        if (mounted_)
            runQuietly(QStringLiteral("umount"), {QStringLiteral("-l"), folder_});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return mounted_; }
    QString folder() const { return folder_; }

private:
    QString folder_;
    bool mounted_ = false;
};

} // namespace testsupport
