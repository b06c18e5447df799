#include "IniFile.h"

#include "text/Win1254.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The profile functions trim blanks and tabs only, not every Unicode space.
QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto isBlank = [](QChar ch) { return ch == u' ' || ch == u'\t'; };
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// We write Windows-1254, but a text editor may have saved the file as UTF-8 (with or without a byte
// order mark) or as UTF-16 with one. Text that is valid UTF-8 beyond plain ASCII is taken as UTF-8:
// Turkish Windows-1254 text practically never forms UTF-8 sequences. A damaged sequence after a
// byte order mark becomes a replacement character, so the rest of the file is still read.
QString fileText(const QByteArray &bytes)
{
    for (const auto &[mark, encoding] : {std::pair{QByteArrayView("\xEF\xBB\xBF"), QStringDecoder::Utf8},
                                         std::pair{QByteArrayView("\xFF\xFE"), QStringDecoder::Utf16LE},
                                         std::pair{QByteArrayView("\xFE\xFF"), QStringDecoder::Utf16BE}}) {
        if (bytes.startsWith(mark))
            return QStringDecoder(encoding).decode(bytes); // drops the mark
    }
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return fromWin1254(bytes);
}

// What one line of the file means.
struct LineMeaning {
    enum Kind { Other, Section, Entry } kind = Other;
    QString name;  // section or key name
    QString value; // entries only
};

LineMeaning meaningOf(const QString &line)
{
    const QString text = trimBlanks(line);
    if (text.startsWith(u'[')) {
        // As Windows does: the name runs to the last ']'; without one the
        // line is no header.
        const qsizetype close = text.lastIndexOf(u']');
        if (close < 0)
            return {};
        return {LineMeaning::Section, trimBlanks(QStringView(text).mid(1, close - 1)), {}};
    }
    if (text.startsWith(u';'))
        return {};
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0)
        return {};
    const QString key = trimBlanks(QStringView(text).left(equals));
    if (key.isEmpty())
        return {};
    return {LineMeaning::Entry, key, unquoted(trimBlanks(QStringView(text).mid(equals + 1)))};
}

// The file as lines, each with its own line ending, so that a rewrite gives
// back every untouched line byte for byte.
class IniDocument
{
public:
    // A missing file is an empty document; a file that exists but cannot be
    // read is a failure.
    bool load(const QString &path, QString *error)
    {
        QFile file(path);
        if (!file.exists())
            return true;
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = file.errorString();
            return false;
        }
        // Read no further than the limit, whatever size the file claims.
        const QByteArray bytes = file.read(IniFile::MaxFileSize + 1);
        if (bytes.size() > IniFile::MaxFileSize) {
            if (error)
                *error = u"Dosya bir ayar dosyası için fazla büyük (en çok 1 MB olabilir)."_s;
            return false;
        }
        split(fileText(bytes));
        return true;
    }

    bool save(const QString &path, QString *error) const
    {
        QString text;
        for (const Line &line : m_lines)
            text += line.text + line.ending;

        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            const QByteArray bytes = toWin1254(text);
            if (file.write(bytes) == bytes.size() && file.commit())
                return true;
        }
        if (error)
            *error = file.errorString();
        return false;
    }

    QStringList sectionNames() const
    {
        QStringList names;
        for (const Line &line : m_lines) {
            const LineMeaning meaning = meaningOf(line.text);
            if (meaning.kind == LineMeaning::Section && !containsName(names, meaning.name))
                names.append(meaning.name);
        }
        return names;
    }

    QStringList keyNames(const QString &section) const
    {
        QStringList names;
        const auto range = sectionRange(section);
        if (!range)
            return names;
        for (qsizetype i = range->first + 1; i < range->second; ++i) {
            const LineMeaning meaning = meaningOf(m_lines[i].text);
            if (meaning.kind == LineMeaning::Entry && !containsName(names, meaning.name))
                names.append(meaning.name);
        }
        return names;
    }

    std::optional<QString> value(const QString &section, const QString &key) const
    {
        const auto range = sectionRange(section);
        if (!range)
            return std::nullopt;
        const auto index = entryIndex(*range, key);
        if (!index)
            return std::nullopt;
        return meaningOf(m_lines[*index].text).value;
    }

    void setValue(const QString &section, const QString &key, const QString &value)
    {
        const auto range = sectionRange(section);
        if (!range) {
            insertLine(m_lines.size(), u'[' + section + u']');
            insertLine(m_lines.size(), key + u'=' + value);
            return;
        }
        if (const auto index = entryIndex(*range, key)) {
            // Keep the key as spelt in the file.
            m_lines[*index].text = meaningOf(m_lines[*index].text).name + u'=' + value;
            return;
        }
        // After the section's last non-blank line, so that a blank line that
        // separates it from the next section stays where it is.
        qsizetype at = range->second;
        while (at - 1 > range->first && trimBlanks(m_lines[at - 1].text).isEmpty())
            --at;
        insertLine(at, key + u'=' + value);
    }

private:
    struct Line {
        QString text;
        QString ending; // "\r\n", "\n", or empty on a last line without one
    };

    void split(const QString &content)
    {
        qsizetype start = 0;
        while (start < content.size()) {
            const qsizetype newline = content.indexOf(u'\n', start);
            const qsizetype stop = newline < 0 ? content.size() : newline;
            const bool crlf = stop > start && content[stop - 1] == u'\r';
            Line line;
            line.text = content.mid(start, stop - start - (crlf ? 1 : 0));
            if (newline >= 0)
                line.ending = crlf ? u"\r\n"_s : u"\n"_s;
            m_lines.append(std::move(line));
            start = stop + 1;
        }
    }

    // New lines follow the file's own line ending; a new file gets CRLF.
    QString newLineEnding() const
    {
        for (const Line &line : m_lines) {
            if (!line.ending.isEmpty())
                return line.ending;
        }
        return u"\r\n"_s;
    }

    void insertLine(qsizetype at, const QString &text)
    {
        const QString ending = newLineEnding();
        if (at > 0 && m_lines[at - 1].ending.isEmpty())
            m_lines[at - 1].ending = ending;
        m_lines.insert(at, Line{text, ending});
    }

    // The header line of the first section of that name and the index just
    // past its last line.
    std::optional<std::pair<qsizetype, qsizetype>> sectionRange(const QString &section) const
    {
        qsizetype header = -1;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const LineMeaning meaning = meaningOf(m_lines[i].text);
            if (meaning.kind != LineMeaning::Section)
                continue;
            if (header >= 0)
                return std::pair{header, i};
            if (sameName(meaning.name, section))
                header = i;
        }
        if (header >= 0)
            return std::pair{header, m_lines.size()};
        return std::nullopt;
    }

    std::optional<qsizetype> entryIndex(std::pair<qsizetype, qsizetype> range,
                                        const QString &key) const
    {
        for (qsizetype i = range.first + 1; i < range.second; ++i) {
            const LineMeaning meaning = meaningOf(m_lines[i].text);
            if (meaning.kind == LineMeaning::Entry && sameName(meaning.name, key))
                return i;
        }
        return std::nullopt;
    }

    static bool containsName(const QStringList &names, const QString &name)
    {
        return names.contains(name, Qt::CaseInsensitive);
    }

    QList<Line> m_lines;
};

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    IniDocument document;
    if (!document.load(m_path, nullptr))
        return defaultValue;
    return document.value(trimBlanks(section), trimBlanks(key)).value_or(defaultValue);
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    if (sectionName.isEmpty() || sectionName.contains(u']') || hasLineBreak(sectionName)
        || keyName.isEmpty() || keyName.contains(u'=') || keyName.startsWith(u'[')
        || keyName.startsWith(u';') || hasLineBreak(keyName) || hasLineBreak(value)) {
        m_error = u"Ayar dosyasına yazılamadı: %1\n[%2] %3 değeri tek satırlık bir ad ve değer değil."_s
                      .arg(m_path, section, key);
        return false;
    }

    IniDocument document;
    QString reason;
    if (!document.load(m_path, &reason)) {
        m_error = u"Ayar dosyası okunamadı: %1\n%2"_s.arg(m_path, reason);
        return false;
    }
    document.setValue(sectionName, keyName, value);
    if (!document.save(m_path, &reason)) {
        m_error = u"Ayar dosyasına yazılamadı: %1\n%2"_s.arg(m_path, reason);
        return false;
    }
    m_error.clear();
    return true;
}

QString IniFile::readError() const
{
    IniDocument document;
    QString reason;
    if (document.load(m_path, &reason))
        return {};
    return u"Ayar dosyası okunamadı: %1\n%2"_s.arg(m_path, reason);
}

QStringList IniFile::sections() const
{
    IniDocument document;
    if (!document.load(m_path, nullptr))
        return {};
    return document.sectionNames();
}

QStringList IniFile::keys(const QString &section) const
{
    IniDocument document;
    if (!document.load(m_path, nullptr))
        return {};
    return document.keyNames(trimBlanks(section));
}

} // namespace platform
