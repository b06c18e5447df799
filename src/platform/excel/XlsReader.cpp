/*
 * Reads the first worksheet of a BIFF8 workbook stream taken out of a compound file. Cells are
 * kept as compact Values, whose text index points into the shared-string list or the list of texts
 * read from the records. openData checks the container and the Workbook stream, then Parser makes
 * one pass. readGlobals gathers the date system, number formats, cell formats, shared strings and
 * the offset of the first worksheet. readSheet then reads that worksheet's cell records. Texts are
 * made only when asked for, in valueText. On any failure all data is cleared and only the message
 * is kept.
 */
#include "XlsReader.h"

#include "Biff.h"
#include "CellText.h"
#include "CompoundFile.h"
#include "Sheet.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cstring>

using namespace Qt::StringLiterals;

namespace excel {

namespace {

// Records only the reader needs.
enum ReaderRecord : quint16 {
    SharedFormula = 0x04BC,
    ArrayFormula = 0x0221,
    DataTable = 0x0236,
};

constexpr quint16 WorksheetOrDialog = 0;

QString notAnXlsFile()
{
    return u"Dosya bir Excel 97–2003 çalışma kitabı (.xls) değil."_s;
}

QString damagedFile()
{
    return u"Excel dosyası bozuk; okunamıyor."_s;
}

QString olderExcelFormat()
{
    return u"Dosya eski bir Excel sürümünün (Excel 5.0/95 veya öncesi) biçiminde; "
           u"Excel 97–2003 biçiminde kaydedip yeniden deneyin."_s;
}

// Bit 1 set means the upper 30 bits are a signed integer: 5 is stored as (5 << 2) | 2 = 22.
// Otherwise they are the top 30 bits of a double. Bit 0 set divides by 100, so (12345 << 2) | 3
// reads as 123.45.
double rkValue(quint32 rk)
{
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        // The low 34 bits of the double are zero, because the two flag bits are masked off and the
        // low word is empty.
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

QString errorValueText(int code)
{
    switch (code) {
    case 0x00: return u"#NULL!"_s;
    case 0x07: return u"#DIV/0!"_s;
    case 0x0F: return u"#VALUE!"_s;
    case 0x17: return u"#REF!"_s;
    case 0x1D: return u"#NAME?"_s;
    case 0x24: return u"#NUM!"_s;
    case 0x2A: return u"#N/A"_s;
    // Any code not listed reads as #GETTING_DATA.
    default: return u"#GETTING_DATA"_s;
    }
}

} // namespace

// One pass over the workbook stream: the globals give the strings, the cell
// formats and where the first worksheet starts; then that worksheet's cells.
class XlsReader::Parser
{
public:
    Parser(XlsReader &reader, QByteArrayView stream) : m_reader(reader), m_stream(stream) {}

    bool run()
    {
        // Stays -1 until a BoundSheet names a worksheet; readSheet runs only when readGlobals
        // succeeded.
        qsizetype sheetOffset = -1;
        return readGlobals(sheetOffset) && readSheet(sheetOffset);
    }

private:
    bool fail(const QString &message)
    {
        m_reader.m_error = message;
        return false;
    }

    bool readGlobals(qsizetype &sheetOffset);
    bool readSharedStrings(biff::RecordStream &records, const biff::Record &sst);
    bool readSheet(qsizetype offset);
    bool readCell(biff::RecordStream &records, const biff::Record &record);
    // An XF index past the XF records read counts as not a date.
    bool isDateXf(quint16 xf) const { return xf < m_xfIsDate.size() && m_xfIsDate[xf]; }
    Value numberValue(quint16 xf, double number) const
    {
        // The text index -1 marks a value that holds no text.
        return {number, -1, isDateXf(xf) ? Kind::Date : Kind::Number};
    }
    Value ownText(const QString &text)
    {
        m_reader.m_ownTexts.append(text);
        // The index of the text just appended.
        return {0, qint32(m_reader.m_ownTexts.size() - 1), Kind::OwnText};
    }
    // 0-based, as the records count. A cell the sheet cannot hold stops the reading.
    void setCell(int row, int column, const Value &value);

    XlsReader &m_reader;
    QByteArrayView m_stream;
    QList<bool> m_xfIsDate;
    // The cell whose formula has a text result: the STRING record after it holds the text.
    qint32 m_pendingStringRow = -1;
    quint16 m_pendingStringColumn = 0;
    bool m_refused = false; // a cell beyond what a sheet may hold
};

bool XlsReader::Parser::readGlobals(qsizetype &sheetOffset)
{
    // The globals substream begins the workbook stream at offset 0.
    biff::RecordStream records(m_stream, 0);
    biff::Record record;
    if (!records.next(record) || record.type != biff::Bof)
        return fail(damagedFile());
    ByteReader bof(record.data);
    const quint16 version = bof.u16();
    const quint16 substream = bof.u16();
    // The version is checked first, so an older BIFF file gets the older-format message rather
    // than the damaged one.
    if (!bof.ok() || version != biff::Biff8)
        return fail(olderExcelFormat());
    if (substream != biff::GlobalsSubstream)
        return fail(damagedFile());

    QList<quint16> xfFormats;
    QHash<quint16, QString> formatCodes;
    bool ended = false;
    while (!ended && records.next(record)) {
        ByteReader r(record.data);
        switch (record.type) {
        case biff::FilePass:
            return fail(u"Dosya parola ile korunuyor; parolasız kaydedip yeniden deneyin."_s);
        case biff::DateMode:
            // A short record leaves r failed, and the check after the switch then reports damage.
            m_reader.m_dates1904 = r.u16() == 1;
            break;
        case biff::Format: {
            const quint16 id = r.u16();
            // The format code follows the 2-byte id; the min keeps a record shorter than 2 bytes
            // from slicing past its end.
            biff::ContinuedReader code({record.data.sliced(std::min<qsizetype>(2, record.data.size()))});
            formatCodes.insert(id, code.string());
            break;
        }
        case biff::Xf:
            r.u16(); // font
            // The n-th XF record is cell format n, so its position in this list is the index that
            // cell records use.
            xfFormats.append(r.u16());
            break;
        case biff::BoundSheet: {
            const quint32 offset = r.u32();
            r.u8(); // visibility: a hidden first sheet is still the first
            const quint8 type = r.u8();
            // Only the first worksheet in BoundSheet order is taken; later ones are passed over.
            if (r.ok() && type == WorksheetOrDialog && sheetOffset < 0)
                sheetOffset = offset;
            break;
        }
        case biff::Sst:
            if (!readSharedStrings(records, record))
                return fail(damagedFile());
            break;
        case biff::Eof:
            ended = true;
            break;
        default:
            break;
        }
        if (!r.ok())
            return fail(damagedFile());
    }
    // Running out of records before the globals' EOF counts as damage, like a broken record.
    if (records.corrupt() || !ended)
        return fail(damagedFile());
    if (sheetOffset < 0)
        return fail(u"Çalışma kitabında çalışma sayfası yok."_s);

    // The date flags are built after the loop, so a FORMAT record anywhere in the globals still
    // applies to every XF. A format is a date if its id is built in as a date or its code reads as
    // one.
    m_xfIsDate.reserve(xfFormats.size());
    for (quint16 format : xfFormats) {
        const auto code = formatCodes.constFind(format);
        m_xfIsDate.append(isBuiltInDateFormat(format)
                          || (code != formatCodes.cend() && isDateFormatCode(*code)));
    }
    return true;
}

bool XlsReader::Parser::readSharedStrings(biff::RecordStream &records, const biff::Record &sst)
{
    biff::ContinuedReader data(records.withContinuations(sst));
    data.u32(); // references in the workbook
    // The first count is skipped; only the count of unique strings bounds the loop.
    const quint32 unique = data.u32();
    // Every string takes at least three bytes, so the data bounds the loop
    // whatever count a damaged record claims.
    for (quint32 i = 0; i < unique && data.ok() && !data.atEnd(); ++i)
        m_reader.m_sharedStrings.append(data.string());
    return data.ok();
}

bool XlsReader::Parser::readSheet(qsizetype offset)
{
    biff::RecordStream records(m_stream, offset);
    biff::Record record;
    if (!records.next(record) || record.type != biff::Bof)
        return fail(damagedFile());

    // Charts embedded in the sheet bring substreams of their own, BOF to EOF.
    int depth = 1;
    while (depth > 0 && records.next(record)) {
        if (record.type == biff::Bof)
            ++depth;
        else if (record.type == biff::Eof)
            --depth;
        else if (depth == 1 && !readCell(records, record))
            return fail(damagedFile());
        // Checked after every record, so a refused cell stops the read with the SparseCells
        // message instead of the damaged-file one.
        if (m_refused)
            return fail(m_reader.m_cells.refusal());
    }
    if (records.corrupt() || depth > 0)
        return fail(damagedFile());
    // Sorts the cells and drops duplicates, which find() and lastRow() need.
    m_reader.m_cells.finish();
    return true;
}

bool XlsReader::Parser::readCell(biff::RecordStream &records, const biff::Record &record)
{
    ByteReader r(record.data);
    const auto cellStart = [&r](quint16 &row, quint16 &column, quint16 &xf) {
        row = r.u16();
        column = r.u16();
        xf = r.u16();
    };
    quint16 row = 0, column = 0, xf = 0;

    switch (record.type) {
    case biff::Number:
        cellStart(row, column, xf);
        setCell(row, column, numberValue(xf, r.f64()));
        break;
    case biff::Rk:
        cellStart(row, column, xf);
        setCell(row, column, numberValue(xf, rkValue(r.u32())));
        break;
    case biff::MulRk: {
        row = r.u16();
        column = r.u16();
        // The record is row and first column (4 bytes), 6 bytes per cell, then a 2-byte last
        // column. A record of 18 bytes gives (18 - 6) / 6 = 2 cells.
        const qsizetype count = (record.data.size() - 6) / 6;
        for (qsizetype i = 0; i < count && r.ok(); ++i) {
            xf = r.u16();
            const quint32 rk = r.u32();
            // A run reaching past the last column a sheet may have is refused through setCell.
            setCell(row, column + int(i), numberValue(xf, rkValue(rk)));
        }
        break;
    }
    case biff::LabelSst: {
        cellStart(row, column, xf);
        const quint32 index = r.u32();
        // An index outside the shared strings leaves the cell out without an error.
        if (index < quint32(m_reader.m_sharedStrings.size()))
            setCell(row, column, {0, qint32(index), Kind::SharedText});
        break;
    }
    case biff::Label:
    case biff::RString: {
        cellStart(row, column, xf);
        biff::ContinuedReader text(records.withContinuations(record));
        // The continued reader starts at the beginning of the record, so the row, column and XF
        // are skipped again.
        text.skip(6);
        const QString value = text.string();
        if (!text.ok())
            return false;
        setCell(row, column, ownText(value));
        break;
    }
    case biff::Blank:
        cellStart(row, column, xf);
        setCell(row, column, {});
        break;
    case biff::MulBlank: {
        row = r.u16();
        column = r.u16();
        // MULBLANK has the same layout with only a 2-byte XF per cell, so 2 bytes per cell.
        const qsizetype count = (record.data.size() - 6) / 2;
        for (qsizetype i = 0; i < count; ++i)
            setCell(row, column + int(i), {});
        break;
    }
    case biff::BoolErr: {
        cellStart(row, column, xf);
        const quint8 value = r.u8();
        const bool isError = r.u8() != 0;
        // The first byte is the boolean or the error code; the second tells which of the two it
        // is.
        setCell(row, column, {double(value), -1, isError ? Kind::Error : Kind::Boolean});
        break;
    }
    case biff::Formula: {
        cellStart(row, column, xf);
        const QByteArrayView result = r.bytes(8);
        if (!r.ok())
            return false;
        ByteReader value(result);
        // A result that is not a number is marked by 0xFFFF in its top bytes.
        if (quint8(result[6]) != 0xFF || quint8(result[7]) != 0xFF) {
            setCell(row, column, numberValue(xf, value.f64()));
            break;
        }
        const quint8 type = quint8(result[0]);
        const quint8 detail = quint8(result[2]);
        if (type == 1)
            setCell(row, column, {double(detail), -1, Kind::Boolean});
        else if (type == 2)
            setCell(row, column, {double(detail), -1, Kind::Error});
        else
            setCell(row, column, {}); // an empty text, or a text that follows
        // Only a text result waits for a STRING record.
        if (type == 0) {
            m_pendingStringRow = row;
            m_pendingStringColumn = column;
        }
        // Returning here skips the reset at the end, so the pending place stays set for the STRING
        // record.
        return true;
    }
    case biff::String: {
        // A STRING record with no formula waiting for it is ignored.
        if (m_pendingStringRow < 0)
            break;
        biff::ContinuedReader text(records.withContinuations(record));
        const QString value = text.string();
        if (!text.ok())
            return false;
        setCell(m_pendingStringRow, m_pendingStringColumn, ownText(value));
        m_pendingStringRow = -1;
        return true;
    }
    case SharedFormula:
    case ArrayFormula:
    case DataTable:
        return true; // these may stand between a formula and its STRING record
    default:
        // Any other record also keeps a pending STRING target in place.
        return true;
    }
    // Any other cell record ends the wait, so a later STRING record cannot land on an earlier
    // formula.
    m_pendingStringRow = -1;
    return r.ok();
}

void XlsReader::Parser::setCell(int row, int column, const Value &value)
{
    // Once one cell is refused, later cells are ignored; the 0-based record indices become the
    // 1-based indices SparseCells uses.
    if (!m_refused)
        m_refused = !m_reader.m_cells.add(row + 1, column + 1, value, value.kind == Kind::Empty);
}

void XlsReader::clear()
{
    m_error.clear();
    m_cells.clear();
    m_sharedStrings.clear();
    m_ownTexts.clear();
    m_dates1904 = false;
}

bool XlsReader::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // clear() empties m_error, so it runs before the message is set.
        clear();
        m_error = u"Dosya açılamıyor: %1"_s.arg(QDir::toNativeSeparators(path));
        return false;
    }
    return openData(file.readAll());
}

bool XlsReader::openData(const QByteArray &file)
{
    clear();
    // An .xlsx handed to this reader gets its own message rather than the not-an-xls one.
    if (file.startsWith("PK\x03\x04")) {
        m_error = u"Dosya .xlsx biçiminde; yalnız Excel 97–2003 (.xls) dosyaları okunabilir. "
                  u"Dosyayı Excel'de .xls olarak kaydedip yeniden deneyin."_s;
        return false;
    }

    CompoundFileReader container;
    switch (container.open(file)) {
    case CompoundFileReader::Status::NotCompoundFile:
        m_error = notAnXlsFile();
        return false;
    case CompoundFileReader::Status::Corrupt:
        m_error = damagedFile();
        return false;
    case CompoundFileReader::Status::Ok:
        break;
    }
    QByteArray stream;
    if (!container.hasStream(u"Workbook"_s)) {
        // A stream named "Book" without "Workbook" is taken as an older Excel format.
        m_error = container.hasStream(u"Book"_s) ? olderExcelFormat() : notAnXlsFile();
        return false;
    }
    if (!container.readStream(u"Workbook"_s, stream)) {
        m_error = damagedFile();
        return false;
    }

    if (!Parser(*this, stream).run()) {
        // The message is saved across clear(), which also drops the cells read before the failure.
        const QString error = m_error;
        clear();
        m_error = error;
        return false;
    }
    return true;
}

QString XlsReader::cellText(int row, int column) const
{
    const Value *value = m_cells.find(row, column);
    return value ? valueText(*value) : QString();
}

int XlsReader::lastRowWithText() const
{
    // The cells are sorted row by row, so scanning from the end finds the highest row first.
    return m_cells.lastRow([this](const Value &value) { return !valueText(value).trimmed().isEmpty(); });
}

QString XlsReader::valueText(const Value &value) const
{
    switch (value.kind) {
    case Kind::Empty:
        return {};
    case Kind::Number:
        return numberText(value.number);
    case Kind::Date: {
        const QDate date = dateFromExcelSerial(value.number, m_dates1904);
        // A serial outside Excel's range, or the phantom leap day, reads as its number instead of
        // a date.
        return date.isValid() ? date.toString(u"dd.MM.yyyy") : numberText(value.number);
    }
    case Kind::SharedText:
        // An index outside the list gives an empty text.
        return m_sharedStrings.value(value.text);
    case Kind::OwnText:
        return m_ownTexts.value(value.text);
    case Kind::Boolean:
        return value.number != 0 ? u"True"_s : u"False"_s;
    case Kind::Error:
        return errorValueText(int(value.number));
    }
    return {};
}

} // namespace excel
