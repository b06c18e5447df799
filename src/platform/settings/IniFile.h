#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A settings file with the semantics of the Windows profile functions:
// "[Section]" lines followed by "key=value" lines, section and key names
// matched without regard to case, blanks around names and values ignored,
// one pair of quotes around a value dropped, and the caller's default given
// whenever the file, the section or the key is missing. We write the file in
// Windows-1254; a file that a text editor saved as UTF-8 or UTF-16 is read as
// such. It is read afresh on every call, so another writer's change is seen at
// once.
//
// Writing changes only the one line it must: comments, blank lines, unknown
// lines and the order of everything else stay as they are. A new key goes at
// the end of its section, a new section at the end of the file. A damaged or
// binary file never fails a read; whatever parses as lines is used.
//
// Settings files hold a few lines; one larger than MaxFileSize is not read at all, so a
// damaged or foreign file cannot take the program's memory: reads give the defaults,
// writes fail, and readError() says why.
class IniFile
{
public:
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;

    // Creates the file and the section when needed, but not the folder.
    // Returns false, leaving the file as it was, when the file cannot be read
    // or replaced, or when a name or the value cannot be stored on one line;
    // errorString() then tells why.
    bool writeString(const QString &section, const QString &key, const QString &value);

    // Names as spelt in the file, each once, in file order.
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // Why the file cannot be read (too large, not readable); empty when it can, or when it
    // does not exist.
    QString readError() const;

    // Why the last writeString() failed.
    const QString &errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};

} // namespace platform
