#include "XlsWriter.h"

#include "Biff.h"
#include "CellText.h"
#include "CompoundFile.h"
#include "ExportErrors.h"

#include <QHash>
#include <QSaveFile>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace excel {

namespace {

using biff::RecordWriter;

// Cell formats (XF records): Excel expects 15 style formats, then the
// default cell format at 15; ours follow it.
constexpr quint16 XfCell = 15, XfAmount = 16, XfDate = 17, XfHeader = 18, XfBoldAmount = 19, XfBoldDate = 20;
// Number formats of our own start where the built-in ones end.
constexpr quint16 AmountFormatId = 164, DateFormatId = 165;
constexpr quint16 BoldFont = 5; // font index 4 does not exist in BIFF

constexpr quint16 BuildId = 0x0DBB;
constexpr quint16 BuildYear = 0x07CC;

// The workbook's strings, each stored once and referred to by number.
class SharedStrings
{
public:
    quint32 add(const QString &text)
    {
        ++m_references;
        const auto found = m_index.constFind(text);
        if (found != m_index.cend())
            return *found;
        const quint32 index = quint32(m_strings.size());
        m_index.insert(text, index);
        m_strings.append(text);
        return index;
    }

    // SST, running on in CONTINUE records, then EXTSST, Excel's index into it.
    void write(RecordWriter &out) const;

private:
    struct Bucket {
        quint32 streamPos;
        quint16 recordOffset;
    };

    QHash<QString, quint32> m_index;
    QStringList m_strings;
    quint32 m_references = 0;
};

void SharedStrings::write(RecordWriter &out) const
{
    ByteWriter &d = out.data();
    const qsizetype perBucket = std::max<qsizetype>(8, (m_strings.size() + 127) / 128);
    QList<Bucket> buckets;

    const auto roomLeft = [&out] { return biff::MaxRecordData - out.recordLength(); };
    const auto continueRecord = [&out] {
        out.end();
        out.begin(biff::Continue);
    };

    out.begin(biff::Sst);
    d.u32(m_references);
    d.u32(quint32(m_strings.size()));
    for (qsizetype i = 0; i < m_strings.size(); ++i) {
        const QString &text = m_strings[i];
        const bool compressed = biff::fitsCompressed(text);
        const qsizetype charSize = compressed ? 1 : 2;
        const quint8 flags = compressed ? 0 : 1;

        // A string's count and flags never end a record without its first
        // character, which may be a surrogate pair.
        if (roomLeft() < 3 + charSize * std::min<qsizetype>(text.size(), 2))
            continueRecord();
        if (i % perBucket == 0)
            buckets.append({quint32(out.pos()), quint16(out.pos() - out.recordStart())});
        d.u16(quint16(text.size()));
        d.u8(flags);
        for (qsizetype done = 0;;) {
            // A record never ends between the two halves of a surrogate pair.
            const QStringView part = leftWhole(QStringView(text).sliced(done), roomLeft() / charSize);
            biff::writeChars(d, part, compressed);
            done += part.size();
            if (done == text.size())
                break;
            // The characters go on in a CONTINUE record that repeats the flags.
            continueRecord();
            d.u8(flags);
        }
    }
    out.end();

    out.begin(biff::ExtSst);
    d.u16(quint16(perBucket));
    for (const Bucket &bucket : buckets) {
        d.u32(bucket.streamPos);
        d.u16(bucket.recordOffset);
        d.u16(0);
    }
    out.end();
}

void writeBof(RecordWriter &out, quint16 substream)
{
    out.header(biff::Bof, 16);
    ByteWriter &d = out.data();
    d.u16(biff::Biff8);
    d.u16(substream);
    d.u16(BuildId);
    d.u16(BuildYear);
    d.u32(0); // file history flags
    d.u32(6); // lowest Excel version that can read all of it: BIFF8
}

void writeFont(RecordWriter &out, bool bold)
{
    out.begin(biff::Font);
    ByteWriter &d = out.data();
    d.u16(200);          // 10 points, in twips
    d.u16(0);            // not italic, struck out, outlined or shadowed
    d.u16(0x7FFF);       // the window text colour
    d.u16(bold ? 700 : 400);
    d.u16(0);            // neither super- nor subscript
    d.u8(0);             // not underlined
    d.u8(2);             // swiss family
    d.u8(162);           // Turkish character set
    d.u8(0);
    biff::writeShortString(d, u"Arial");
    out.end();
}

void writeFormat(RecordWriter &out, quint16 id, QStringView code)
{
    out.begin(biff::Format);
    out.data().u16(id);
    biff::writeString(out.data(), code);
    out.end();
}

void writeXf(RecordWriter &out, quint16 font, quint16 format, bool style, quint8 usedAttributes)
{
    out.header(biff::Xf, 20);
    ByteWriter &d = out.data();
    d.u16(font);
    d.u16(format);
    d.u16(style ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell format's parent is style 0
    d.u8(0x20);                     // general horizontal, bottom vertical alignment
    d.u8(0);                        // no rotation
    d.u8(0);                        // no indent
    d.u8(usedAttributes);
    d.u32(0);                       // no borders
    d.u32(0);
    d.u16(0x20C0);                  // no fill: the default pattern colours 64 and 65
}

void writeFormats(RecordWriter &out)
{
    for (int i = 0; i < 4; ++i)
        writeFont(out, false);
    writeFont(out, true);

    writeFormat(out, AmountFormatId, u"#,##0.00");
    writeFormat(out, DateFormatId, u"dd.mm.yyyy");

    constexpr quint8 NumberUsed = 0x04, FontUsed = 0x08, StyleDefaults = 0xF4;
    writeXf(out, 0, 0, true, 0); // the "Normal" style
    for (quint16 i = 1; i < XfCell; ++i)
        writeXf(out, i <= 2 ? 1 : i <= 4 ? 2 : 0, 0, true, StyleDefaults);
    writeXf(out, 0, 0, false, 0);
    writeXf(out, 0, AmountFormatId, false, NumberUsed);
    writeXf(out, 0, DateFormatId, false, NumberUsed);
    writeXf(out, BoldFont, 0, false, FontUsed);
    writeXf(out, BoldFont, AmountFormatId, false, NumberUsed | FontUsed);
    writeXf(out, BoldFont, DateFormatId, false, NumberUsed | FontUsed);

    out.header(biff::Style, 4);
    out.data().u16(0x8000 | 0); // built-in style on XF 0
    out.data().u8(0);           // "Normal"
    out.data().u8(0xFF);        // no outline level
}

// The worksheet substream: its cells and the few records around them.
class SheetWriter
{
public:
    SheetWriter(const Sheet &sheet, SharedStrings &strings, QByteArray &out)
        : m_sheet(sheet), m_strings(strings), m_out(out)
    {}

    void write();

private:
    void writeCell(quint16 row, quint16 col, const Cell &cell, quint16 columnXf);
    void writeText(quint16 row, quint16 col, const QString &text, quint16 xf);
    void writeNumber(quint16 row, quint16 col, double value, quint16 xf);
    void writeBlank(quint16 row, quint16 col, quint16 xf);
    void cellHeader(quint16 type, quint16 length, quint16 row, quint16 col, quint16 xf);

    const Sheet &m_sheet;
    SharedStrings &m_strings;
    RecordWriter m_out;
};

void SheetWriter::write()
{
    ByteWriter &d = m_out.data();
    const auto columnCount = quint16(m_sheet.columns.size());
    const quint32 rowCount = columnCount > 0 ? quint32(m_sheet.rowCount + 1) : 0;

    writeBof(m_out, biff::WorksheetSubstream);
    m_out.header(biff::DefColWidth, 2);
    d.u16(8);
    for (quint16 c = 0; c < columnCount; ++c) {
        const int width = m_sheet.columns[c].widthChars;
        if (width <= 0)
            continue;
        m_out.header(biff::ColInfo, 12);
        d.u16(c);
        d.u16(c);
        d.u16(quint16(std::min(width, 255) * 256));
        d.u16(XfCell);
        d.u16(0); // visible, no outline
        d.u16(0);
    }
    m_out.header(biff::Dimensions, 14);
    d.u32(0);
    d.u32(rowCount); // one past the last row
    d.u16(0);
    d.u16(columnCount); // one past the last column
    d.u16(0);

    QList<quint16> columnXf;
    for (quint16 c = 0; c < columnCount; ++c) {
        const Column &column = m_sheet.columns[c];
        writeText(0, c, column.caption, XfHeader);
        columnXf.append(column.numberFormat == Column::Amount ? XfAmount : XfCell);
    }
    if (columnCount > 0 && m_sheet.fillRow) {
        QList<Cell> cells(columnCount);
        for (qsizetype r = 0; r < m_sheet.rowCount; ++r) {
            std::fill(cells.begin(), cells.end(), Cell());
            m_sheet.fillRow(r, cells);
            for (quint16 c = 0; c < columnCount; ++c)
                writeCell(quint16(r + 1), c, cells[c], columnXf[c]);
        }
    }

    m_out.header(biff::Window2, 18);
    d.u16(0x06B6); // grid lines, headers, zeros, outline symbols shown; sheet selected
    d.u16(0);      // top row
    d.u16(0);      // left column
    d.u16(64);     // grid line colour: automatic
    d.u16(0);
    d.u16(0);      // zoom of page break preview: default
    d.u16(0);      // zoom: default
    d.u32(0);
    m_out.header(biff::Eof, 0);
}

// The bold twin of a cell format: the header's for plain cells.
quint16 boldXf(quint16 xf)
{
    return xf == XfAmount ? XfBoldAmount : xf == XfDate ? XfBoldDate : XfHeader;
}

void SheetWriter::writeCell(quint16 row, quint16 col, const Cell &cell, quint16 columnXf)
{
    if (cell.bold)
        columnXf = boldXf(columnXf);
    const quint16 dateXf = cell.bold ? XfBoldDate : XfDate;
    const quint16 textXf = cell.bold ? XfHeader : XfCell;
    switch (cell.kind) {
    case Cell::Text:
        writeText(row, col, cell.text, textXf);
        return;
    case Cell::Number:
        if (std::isfinite(cell.number))
            writeNumber(row, col, cell.number, columnXf);
        else
            writeBlank(row, col, columnXf);
        return;
    case Cell::Date:
        if (const double serial = excelSerialFromDate(cell.date); serial > 0)
            writeNumber(row, col, serial, dateXf);
        else if (cell.date.isValid()) // before 1900: Excel has no serial for it
            writeText(row, col, cell.date.toString(u"dd.MM.yyyy"), textXf);
        else
            writeBlank(row, col, dateXf);
        return;
    case Cell::Empty:
        writeBlank(row, col, columnXf);
        return;
    }
}

void SheetWriter::cellHeader(quint16 type, quint16 length, quint16 row, quint16 col, quint16 xf)
{
    m_out.header(type, length);
    ByteWriter &d = m_out.data();
    d.u16(row);
    d.u16(col);
    d.u16(xf);
}

void SheetWriter::writeText(quint16 row, quint16 col, const QString &text, quint16 xf)
{
    if (text.isEmpty()) {
        writeBlank(row, col, xf);
        return;
    }
    const quint32 index = m_strings.add(
        text.size() > biff::MaxStringLength ? leftWhole(text, biff::MaxStringLength).toString() : text);
    cellHeader(biff::LabelSst, 10, row, col, xf);
    m_out.data().u32(index);
}

void SheetWriter::writeNumber(quint16 row, quint16 col, double value, quint16 xf)
{
    cellHeader(biff::Number, 14, row, col, xf);
    m_out.data().f64(value);
}

void SheetWriter::writeBlank(quint16 row, quint16 col, quint16 xf)
{
    cellHeader(biff::Blank, 6, row, col, xf);
}

} // namespace

bool XlsWriter::buildWorkbookStream(const Sheet &sheet, QByteArray &stream)
{
    m_error.clear();
    if (sheet.columns.size() > biff::MaxColumns) {
        m_error = tooManyColumnsForXls();
        return false;
    }
    if (sheet.rowCount + 1 > biff::MaxRows) {
        m_error = tooManyRowsForXls();
        return false;
    }

    SharedStrings strings;
    QByteArray sheetStream;
    sheetStream.reserve((sheet.rowCount + 1) * sheet.columns.size() * 16 + 256);
    SheetWriter(sheet, strings, sheetStream).write();

    stream.clear();
    stream.reserve(sheetStream.size() + 64 * 1024);
    RecordWriter out(stream);
    writeBof(out, biff::GlobalsSubstream);
    out.header(biff::CodePage, 2);
    out.data().u16(biff::Codepage1200);
    out.header(biff::Window1, 18);
    for (quint16 value : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 600})
        out.data().u16(value); // position, size, scroll bars and tabs shown, first tab, one selected, tab bar width
    out.header(biff::DateMode, 2);
    out.data().u16(0); // 1900 date system
    writeFormats(out);

    out.begin(biff::BoundSheet);
    const qsizetype sheetOffsetAt = out.pos();
    out.data().u32(0); // patched below
    out.data().u8(0);  // visible
    out.data().u8(0);  // worksheet
    biff::writeShortString(out.data(), validSheetName(sheet.name));
    out.end();

    strings.write(out);
    out.header(biff::Eof, 0);

    out.data().patchU32(sheetOffsetAt, quint32(stream.size()));
    stream.append(sheetStream);
    return true;
}

bool XlsWriter::write(const Sheet &sheet, const QString &path)
{
    QByteArray stream;
    if (!buildWorkbookStream(sheet, stream))
        return false;
    // Streams under 4,096 bytes would belong in the mini stream; zeros after
    // the last EOF keep the workbook in normal sectors and mean nothing.
    if (stream.size() < CompoundFileWriter::MinStreamSize)
        stream.append(CompoundFileWriter::MinStreamSize - stream.size(), '\0');

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !CompoundFileWriter::write(file, u"Workbook"_s, stream)
        || !file.commit()) {
        m_error = cannotCreateExportFile();
        return false;
    }
    return true;
}

} // namespace excel
