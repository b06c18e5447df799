#include "XlsxReader.h"

#include "CellText.h"
#include "Sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace excel {

namespace {

// Excel's sheet size: a reference beyond it is damage, not data.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

QString damagedFile()
{
    return u"Excel dosyası bozuk; okunamıyor."_s;
}

// A member that cannot be unpacked ends in a premature end of the document,
// which atEnd() alone does not report.
bool more(const QXmlStreamReader &xml)
{
    return !xml.atEnd() && !xml.hasError();
}

enum class Entry { Read, Missing, Damaged };

// The member of the package being unpacked, as a device the XML reader pulls from.
class MemberDevice : public QIODevice
{
public:
    explicit MemberDevice(unzFile zip) : m_zip(zip) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const int read = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
        return read < 0 ? -1 : read;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    unzFile m_zip;
};

} // namespace

// The opened package. Unpacked with minizip, the library libxlsxwriter already brings:
// a second zip library exporting the same function names would take its calls.
class XlsxReader::Package
{
public:
    explicit Package(const QString &path) : m_zip(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Package()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // Parses one member as it is unpacked, without holding it whole.
    template <typename Parse>
    Entry read(const QString &name, Parse &&parse)
    {
        if (name.isEmpty() || unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK)
            return Entry::Missing;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return Entry::Damaged;
        MemberDevice member(m_zip);
        QXmlStreamReader xml(&member);
        const bool parsed = parse(xml) && !xml.hasError();
        // Reads what the parser left, so that closing checks the whole member's CRC.
        char rest[4096];
        while (parsed && member.read(rest, sizeof rest) > 0) {
        }
        return unzCloseCurrentFile(m_zip) == UNZ_OK && parsed ? Entry::Read : Entry::Damaged;
    }

private:
    unzFile m_zip;
};

namespace {

struct Relation {
    QString type;
    QString target; // a path inside the package
};

// The relations file of a part: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels".
QString relationsOf(const QString &part)
{
    const QFileInfo info(part);
    const QString dir = info.path() == u"."_s ? QString() : info.path() + u'/';
    return dir + u"_rels/"_s + info.fileName() + u".rels"_s;
}

QString resolveTarget(const QString &part, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    const QString dir = QFileInfo(part).path();
    return QDir::cleanPath(dir == u"."_s ? target : dir + u'/' + target);
}

// Relations of `part` by id, their targets resolved to package paths.
template <typename Package>
Entry readRelations(Package &package, const QString &part, QHash<QString, Relation> &relations)
{
    return package.read(relationsOf(part), [&](QXmlStreamReader &xml) {
        while (more(xml)) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                continue;
            const auto attributes = xml.attributes();
            relations.insert(attributes.value(u"Id"_s).toString(),
                             {attributes.value(u"Type"_s).toString(),
                              resolveTarget(part, attributes.value(u"Target"_s).toString())});
        }
        return true;
    });
}

QString targetOfType(const QHash<QString, Relation> &relations, QStringView typeEnd)
{
    for (const Relation &relation : relations) {
        if (relation.type.endsWith(typeEnd))
            return relation.target;
    }
    return {};
}

// The text of an element holding runs (<si>, <is>): its <t> texts, without
// the phonetic guides (<rPh>) some Asian versions add.
QString runText(QXmlStreamReader &xml)
{
    const QString end = xml.name().toString();
    QString text;
    while (more(xml)) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == end)
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"rPh")
            xml.skipCurrentElement();
        else if (xml.name() == u"t")
            text += xml.readElementText();
    }
    return text;
}

// Characters XML cannot carry are written as _xHHHH_ (a carriage return is _x000D_).
QString unescaped(QString text)
{
    qsizetype at = text.indexOf(u"_x");
    while (at >= 0 && at + 7 <= text.size()) {
        bool ok = false;
        const ushort code = QStringView(text).sliced(at + 2, 4).toUShort(&ok, 16);
        if (ok && text[at + 6] == u'_') {
            text.replace(at, 7, QChar(code));
            at = text.indexOf(u"_x", at + 1);
        } else {
            at = text.indexOf(u"_x", at + 2);
        }
    }
    return text;
}

// "BC12" -> column 55, row 12; false for anything else.
bool parseReference(QStringView reference, int &row, int &column)
{
    qsizetype i = 0;
    qint64 col = 0;
    for (; i < reference.size() && reference[i].isLetter() && col <= MaxColumns; ++i)
        col = col * 26 + (reference[i].toUpper().unicode() - u'A' + 1);
    bool ok = false;
    const int r = reference.sliced(i).toInt(&ok);
    if (i == 0 || !ok || col > MaxColumns || r < 1)
        return false;
    row = r;
    column = int(col);
    return true;
}

} // namespace

struct XlsxReader::CellRecord {
    QString type;  // the t attribute: s, str, inlineStr, b, e, d, or empty for a number
    int style = 0; // the s attribute: an index into the cell formats
    QString value; // the <v> text, or the inline string
};

bool XlsxReader::fail(const QString &message)
{
    m_error = message;
    m_cells.clear();
    m_sharedStrings.clear();
    m_xfIsDate.clear();
    return false;
}

bool XlsxReader::open(const QString &path)
{
    fail(QString());
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
        return fail(u"Dosya açılamıyor: %1"_s.arg(QDir::toNativeSeparators(path)));
    Package package(path);
    if (!package.isOpen())
        return fail(u"Dosya bir Excel çalışma kitabı (.xlsx) değil."_s);

    Parts parts;
    if (!findParts(package, parts))
        return false;
    // Without shared strings or styles a sheet still reads: it has no shared
    // texts, and no cell is a date.
    if (package.read(parts.sharedStrings, [this](QXmlStreamReader &xml) { return readSharedStrings(xml); })
            == Entry::Damaged
        || package.read(parts.styles, [this](QXmlStreamReader &xml) { return readStyles(xml); }) == Entry::Damaged)
        return fail(m_error.isEmpty() ? damagedFile() : m_error);
    switch (package.read(parts.sheet, [this](QXmlStreamReader &xml) { return readSheet(xml); })) {
    case Entry::Read:
        break;
    case Entry::Missing:
        return fail(u"Çalışma kitabında çalışma sayfası yok."_s);
    case Entry::Damaged:
        return fail(m_error.isEmpty() ? damagedFile() : m_error);
    }
    m_sharedStrings.clear(); // every text is in its cell now
    m_cells.finish();
    return true;
}

// The package names its workbook, the workbook its sheets in tab order and, through
// its relations, where the first sheet, the shared strings and the styles are.
bool XlsxReader::findParts(Package &package, Parts &parts)
{
    QHash<QString, Relation> packageRelations;
    readRelations(package, QString(), packageRelations);
    QString workbook = targetOfType(packageRelations, u"/officeDocument");
    if (workbook.isEmpty())
        workbook = u"xl/workbook.xml"_s;

    QString firstSheetId;
    const Entry read = package.read(workbook, [&](QXmlStreamReader &xml) {
        while (more(xml) && firstSheetId.isEmpty()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"workbookPr") {
                const QStringView dates = xml.attributes().value(u"date1904"_s);
                m_dates1904 = dates == u"1" || dates == u"true";
            } else if (xml.name() == u"sheet") {
                for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                    if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                        firstSheetId = attribute.value().toString();
                }
            }
        }
        return true;
    });
    if (read != Entry::Read)
        return fail(read == Entry::Missing ? u"Dosya bir Excel çalışma kitabı (.xlsx) değil."_s : damagedFile());

    QHash<QString, Relation> relations;
    if (readRelations(package, workbook, relations) != Entry::Read)
        return fail(damagedFile());
    parts.sheet = relations.value(firstSheetId).target;
    if (parts.sheet.isEmpty())
        return fail(u"Çalışma kitabında çalışma sayfası yok."_s);
    parts.sharedStrings = targetOfType(relations, u"/sharedStrings");
    parts.styles = targetOfType(relations, u"/styles");
    return true;
}

bool XlsxReader::readSharedStrings(QXmlStreamReader &xml)
{
    while (more(xml)) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"si")
            continue;
        // More texts than a sheet may have cells is no workbook the reader can take.
        if (m_sharedStrings.size() >= MaxSheetCells) {
            m_error = sheetTooLarge();
            return false;
        }
        m_sharedStrings.append(unescaped(runText(xml)));
    }
    return true;
}

// Which cell formats show a date: those whose number format is a built-in date
// or a custom code with day, month or year parts.
bool XlsxReader::readStyles(QXmlStreamReader &xml)
{
    QHash<int, bool> customIsDate;
    bool inCellFormats = false;
    while (more(xml)) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellFormats = false;
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == u"numFmt") {
            customIsDate.insert(attributes.value(u"numFmtId"_s).toInt(),
                                isDateFormatCode(attributes.value(u"formatCode"_s)));
        } else if (xml.name() == u"cellXfs") {
            inCellFormats = true;
        } else if (inCellFormats && xml.name() == u"xf") {
            const int format = attributes.value(u"numFmtId"_s).toInt();
            m_xfIsDate.append(customIsDate.value(format, isBuiltInDateFormat(format)));
        }
    }
    return true;
}

bool XlsxReader::readSheet(QXmlStreamReader &xml)
{
    int row = 0;
    int column = 0;
    while (more(xml)) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == u"row") {
            // Rows and cells may leave out their reference: then they follow the last one.
            const QStringView reference = attributes.value(u"r"_s);
            bool ok = true;
            row = reference.isEmpty() ? row + 1 : reference.toInt(&ok);
            column = 0;
            if (!ok || row < 1 || row > MaxRows)
                return fail(damagedFile());
        } else if (xml.name() == u"c") {
            const QStringView reference = attributes.value(u"r"_s);
            if (reference.isEmpty())
                ++column;
            else if (!parseReference(reference, row, column) || row > MaxRows)
                return fail(damagedFile());
            if (row < 1)
                return fail(damagedFile());
            CellRecord cell{attributes.value(u"t"_s).toString(), attributes.value(u"s"_s).toInt(), {}};
            while (xml.readNextStartElement()) {
                if (xml.name() == u"v")
                    cell.value = xml.readElementText();
                else if (xml.name() == u"is")
                    cell.value = runText(xml);
                else
                    xml.skipCurrentElement(); // the formula itself: its cached <v> is what counts
            }
            const QString text = valueText(cell);
            if (!m_cells.add(row, column, text, text.isEmpty())) {
                m_error = m_cells.refusal();
                return false;
            }
        }
    }
    return true;
}

QString XlsxReader::valueText(const CellRecord &cell) const
{
    if (cell.type == u"s") {
        bool ok = false;
        const int index = cell.value.toInt(&ok);
        return ok ? m_sharedStrings.value(index) : QString();
    }
    if (cell.type == u"str" || cell.type == u"inlineStr")
        return unescaped(cell.value);
    if (cell.type == u"b")
        return cell.value.trimmed() == u"1" ? u"True"_s : u"False"_s;
    if (cell.type == u"e")
        return cell.value;
    if (cell.type == u"d") {
        const QDate date = QDate::fromString(cell.value.left(10), Qt::ISODate);
        return date.isValid() ? date.toString(u"dd.MM.yyyy") : cell.value;
    }
    bool ok = false;
    const double number = cell.value.toDouble(&ok); // the C locale, as the file writes
    if (!ok)
        return {};
    if (cell.style >= 0 && cell.style < m_xfIsDate.size() && m_xfIsDate[cell.style]) {
        const QDate date = dateFromExcelSerial(number, m_dates1904);
        if (date.isValid())
            return date.toString(u"dd.MM.yyyy");
    }
    return numberText(number);
}

QString XlsxReader::cellText(int row, int column) const
{
    const QString *text = m_cells.find(row, column);
    return text ? *text : QString();
}

int XlsxReader::lastRowWithText() const
{
    return m_cells.lastRow([](const QString &text) { return !text.trimmed().isEmpty(); });
}

} // namespace excel
