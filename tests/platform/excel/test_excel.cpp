/*
 * Tests the Excel code from both sides. The .xls reader is run against fixture files, hand-built
 * BIFF8 workbooks and randomly damaged bytes, and the number and date conversions it shares with
 * the writers are checked on their own. The .xls and .xlsx writers are tested through round trips,
 * checked both by our reader and by dump_sheet.py, an external Python script that prints a
 * workbook's first sheet as JSON. Hand-built inputs come from small byte-level helpers: bytesOf
 * and record produce BIFF records, workbookOf and handMadeWorkbook assemble the globals and sheet
 * substreams and patch the sheet's offset into BOUNDSHEET, and compoundFile wraps the result as
 * the Workbook stream of a compound file. SampleSheet describes a sheet whose every cell can be
 * computed again from its row and column, so written files are compared cell by cell without being
 * kept in memory.
 */
#include "../grid/GridFixture.h"

#include "excel/Biff.h"
#include "excel/CellText.h"
#include "excel/CompoundFile.h"
#include "excel/SheetReader.h"
#include "excel/XlsReader.h"
#include "excel/XlsWriter.h"
#include "excel/XlsxWriter.h"
#include "MemoryCeiling.h"
#include "fb/Dataset.h"
#include "grid/DataGrid.h"
#include "grid/GridOperations.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace excel;

namespace {

// Folder of the checked-in fixture workbooks, given at build time through EXCEL_FIXTURES.
const QString FixtureDir = QStringLiteral(EXCEL_FIXTURES);
// The error text both writers give when the target file cannot be created; unwritablePath expects
// it for both formats.
const QString CannotCreate = u"Export edilecek dosya oluşturulamıyor"_s;

// A sheet whose every cell can be computed again for checking: each column
// kind comes back in its own way (distinct Turkish and ASCII texts, amounts,
// dates, numbers above 2^31, repeated texts, fractions, long texts, empties).
class SampleSheet
{
public:
    SampleSheet(int rows, int columns) : m_rows(rows), m_columns(columns) {}

    // Columns repeat a cycle of eight kinds. From the ninth column on, the caption gets a number:
    // column 8 is Adı/Ünvanı 2 and column 17 is Kod 3. Only kind 2 uses the amount format, and
    // only kind 0 has a width.
    Column column(int c) const
    {
        static const QStringList captions = {u"Adı/Ünvanı"_s, u"Kod"_s,    u"Tutar"_s, u"Tarih"_s,
                                             u"Telefon"_s,    u"Not"_s,    u"Oran"_s,  u"Açıklama"_s};
        Column column;
        column.caption = captions[c % 8] + (c >= 8 ? u" %1"_s.arg(c / 8 + 1) : QString());
        column.numberFormat = c % 8 == 2 ? Column::Amount : Column::General;
        column.widthChars = c % 8 == 0 ? 30 : 0;
        return column;
    }

    // Every cell depends only on its row and column, so the checks compute it again instead of
    // keeping the written sheet.
    Cell cell(int r, int c) const
    {
        static const QStringList notes = {u"İlk görüşme 05.03.2009"_s, u"ÇELİK İNŞAAT LTD. ŞTİ."_s,
                                          u"ğüşıöç ĞÜŞİÖÇ"_s, u"Ankara"_s, QString()};
        switch (c % 8) {
        case 0: return Cell::fromText(u"Müvekkil %1 — Şişli/İSTANBUL"_s.arg(r + c));
        case 1: return Cell::fromText(u"KOD-%1-ABCDEFGH"_s.arg(r));
        // Amounts run from -10000.00 to 10000.00. Row 1 gives 7919 % 2000001 - 1000000 = -992081,
        // which becomes -9920.81.
        case 2: return Cell::fromNumber(double((qint64(r) * 7919) % 2000001 - 1000000) / 100);
        // Dates advance one day per row and wrap around after 6000 rows.
        case 3: return Cell::fromDate(QDate(2008, 12, 15).addDays(r % 6000));
        // Values above 2^31 show whether a reader or writer narrows numbers to 32-bit integers.
        case 4: return Cell::fromNumber(5321112233.0 + r);
        // The five notes come in turn, and every fifth row meets the empty one and gets an empty
        // cell.
        case 5: return notes[r % notes.size()].isEmpty() ? Cell() : Cell::fromText(notes[r % notes.size()]);
        // Every third row is empty. The others are multiples of 1/8, which a double holds exactly,
        // so comparing texts and values is exact.
        case 6: return r % 3 == 0 ? Cell() : Cell::fromNumber((r % 1000) / 8.0);
        default:
            // Every 97th row holds a text padded with 300 to 349 ğ characters; the other rows are
            // empty.
            return r % 97 == 0 ? Cell::fromText(u"Uzun %1 "_s.arg(r) + QString(300 + r % 50, u'ğ')) : Cell();
        }
    }

    Sheet sheet() const
    {
        Sheet sheet;
        for (int c = 0; c < m_columns; ++c)
            sheet.columns.append(column(c));
        sheet.rowCount = m_rows;
        // The lambda captures a copy of the sample, so the returned Sheet can produce rows after
        // this object is gone. It writes into the caller's list by index, so that list needs at
        // least m_columns cells.
        sheet.fillRow = [sample = *this](qsizetype row, QList<Cell> &cells) {
            for (int c = 0; c < sample.m_columns; ++c)
                cells[c] = sample.cell(int(row), c);
        };
        return sheet;
    }

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

private:
    int m_rows;
    int m_columns;
};

// The text our reader must give for a written cell.
QString expectedText(const Cell &cell)
{
    // Numbers go through the same numberText the reader uses, and dates are written as
    // day.month.year with a dot between the parts.
    switch (cell.kind) {
    case Cell::Text: return cell.text;
    case Cell::Number: return numberText(cell.number);
    case Cell::Date: return cell.date.toString(u"dd.MM.yyyy");
    case Cell::Empty: return {};
    }
    return {};
}

// A cell as dump_sheet.py prints it.
QJsonArray expectedDump(const Cell &cell, Column::NumberFormat format)
{
    // The kind-value-format array the script prints for one cell; an empty text is printed like an
    // empty cell. It is built only for failure messages.
    switch (cell.kind) {
    case Cell::Text:
        return cell.text.isEmpty() ? QJsonArray{u"e"_s} : QJsonArray{u"s"_s, cell.text};
    case Cell::Number:
        return {u"n"_s, cell.number, format == Column::Amount ? u"#,##0.00"_s : u"General"_s};
    case Cell::Date:
        return {u"d"_s, cell.date.toString(u"dd.MM.yyyy")};
    case Cell::Empty:
        return {u"e"_s};
    }
    return {};
}

// Checks one dumped cell without building the expected array, which compareDump does for each cell
// of large sheets. A number must equal the double exactly and carry its column's format string.
bool dumpMatches(const QJsonArray &dumped, const Cell &cell, Column::NumberFormat format)
{
    const QString kind = dumped.at(0).toString();
    switch (cell.kind) {
    case Cell::Text:
        return cell.text.isEmpty() ? kind == u"e" : kind == u"s" && dumped.at(1).toString() == cell.text;
    case Cell::Number:
        return kind == u"n" && dumped.at(1).toDouble() == cell.number
            && dumped.at(2).toString() == (format == Column::Amount ? u"#,##0.00" : u"General");
    case Cell::Date:
        return kind == u"d" && dumped.at(1).toString() == cell.date.toString(u"dd.MM.yyyy");
    case Cell::Empty:
        return kind == u"e";
    }
    return false;
}

// The record rules Excel relies on and lenient readers forgive: no record
// over 8,224 bytes; in the SST no string's count and flags parted from its
// first character, and every CONTINUE that goes on with characters opening
// with an option byte. Returns how many records the SST took.
qsizetype checkRecordRules(const QByteArray &stream)
{
    // Walks every record of the stream; a payload over MaxRecordData fails at once. The SST is
    // taken together with its CONTINUE records, one view per record.
    biff::RecordStream records(stream, 0);
    biff::Record record;
    QList<QByteArrayView> sst;
    while (records.next(record)) {
        if (record.data.size() > biff::MaxRecordData)
            return -1;
        if (record.type == biff::Sst)
            sst = records.withContinuations(record);
    }
    // A corrupt record stream, or a stream with no SST, gives -1.
    if (records.corrupt() || sst.isEmpty())
        return -1;

    qsizetype segment = 0;
    // Strings start after the SST's two 32-bit counts. The second count, at offset 4, is the
    // number of unique strings to walk.
    qsizetype pos = 8;
    const quint32 unique = qFromLittleEndian<quint32>(sst[0].data() + 4);
    for (quint32 i = 0; i < unique; ++i) {
        // A string that starts exactly at the end of a record starts at offset 0 of the next
        // CONTINUE, with its full header and no extra option byte before it.
        if (pos == sst[segment].size() && ++segment < sst.size())
            pos = 0;
        if (segment >= sst.size() || sst[segment].size() > biff::MaxRecordData)
            return -1;
        const quint16 count = qFromLittleEndian<quint16>(sst[segment].data() + pos);
        qsizetype charSize = (sst[segment][pos + 2] & 1) ? 2 : 1;
        // After the 16-bit count and the option byte, the first character must still fit in the
        // same record, so a header cut off from its text fails.
        pos += 3;
        if (pos + charSize > sst[segment].size())
            return -1;
        // Takes as many characters as the record holds. When some remain, the next CONTINUE must
        // begin with an option byte of 0 or 1 that sets the width of the rest. Example: 30
        // characters with 20 left over continue at offset 1 of the next record.
        for (qsizetype left = count;;) {
            const qsizetype n = std::min(left, (sst[segment].size() - pos) / charSize);
            pos += n * charSize;
            left -= n;
            if (left == 0)
                break;
            if (++segment >= sst.size() || sst[segment].isEmpty() || quint8(sst[segment][0]) > 1)
                return -1;
            charSize = sst[segment][0] == 1 ? 2 : 1;
            pos = 1;
        }
    }
    // The number of records the SST used, itself included; xlsRoundTrip expects more than 100 for
    // its large sheet.
    return sst.size();
}

QString python()
{
    // Debian's interpreter, which has python3-xlrd, even when another python3 comes first on PATH.
    return QFile::exists(u"/usr/bin/python3"_s) ? u"/usr/bin/python3"_s : u"python3"_s;
}

// The first worksheet of a workbook as read by another program (dump_sheet.py).
QJsonObject dumpWithPython(const QString &path, QString &warnings)
{
    QProcess process;
    // The script's path comes from SHEET_DUMP_SCRIPT at build time, and the workbook is its only
    // argument.
    process.start(python(), {QStringLiteral(SHEET_DUMP_SCRIPT), path});
    // A run that lasts over two minutes or ends with a non-zero exit gives an empty object, and
    // its stderr is handed back as the reason.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        warnings = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    // Stderr is handed back on success too, and callers that need a clean read require it to be
    // empty.
    warnings = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QString missingFixture(const QString &file)
{
    return u"The fixture %1/%2 is missing; the README beside the fixtures tells how it is made."_s.arg(
        FixtureDir, file);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs fill on a ByteWriter over a fresh array and returns the bytes it wrote.
template<typename Fill>
QByteArray bytesOf(Fill fill)
{
    QByteArray out;
    ByteWriter w(out);
    fill(w);
    return out;
}

// A BIFF record: a 16-bit type, a 16-bit payload length, then the payload.
QByteArray record(quint16 type, const QByteArray &data)
{
    return bytesOf([&](ByteWriter &w) {
        w.u16(type);
        w.u16(quint16(data.size()));
        w.bytes(data);
    });
}

// Streams shorter than MinStreamSize are first padded with zeros. The stream is then written as
// Workbook through CompoundFileWriter, and an empty result means that write failed.
QByteArray compoundFile(QByteArray stream)
{
    if (stream.size() < CompoundFileWriter::MinStreamSize)
        stream.append(CompoundFileWriter::MinStreamSize - stream.size(), '\0');
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!CompoundFileWriter::write(buffer, u"Workbook"_s, stream))
        return {};
    return buffer.data();
}

// The BOF payload holds the BIFF8 version, the substream type and 12 zero bytes, 16 bytes in all,
// so a BOF record takes 20 bytes.
QByteArray bofRecord(quint16 substream)
{
    return record(biff::Bof, bytesOf([&](ByteWriter &w) {
        w.u16(biff::Biff8);
        w.u16(substream);
        w.zeros(12);
    }));
}

// A workbook of one worksheet holding the given cell records, nothing else.
QByteArray workbookOf(const QByteArray &cells)
{
    using namespace excel::biff;
    QByteArray globals = bofRecord(GlobalsSubstream);
    // The sheet's stream offset is the first field of BOUNDSHEET's payload, 4 bytes past the
    // record's start: 20 + 4 = 24 here. It is written as 0 and patched once the globals' size is
    // known, because the sheet's BOF follows straight after them.
    const qsizetype sheetOffsetAt = globals.size() + 4;
    globals += record(BoundSheet, bytesOf([](ByteWriter &w) {
        w.u32(0);
        w.u8(0);
        w.u8(0);
        writeShortString(w, u"Sayfa1");
    }));
    globals += record(Eof, {});
    qToLittleEndian(quint32(globals.size()), globals.data() + sheetOffsetAt);
    return compoundFile(globals + bofRecord(WorksheetSubstream) + cells + record(Eof, {}));
}

QByteArray numberRecord(quint16 row, quint16 column, double value)
{
    return record(biff::Number, bytesOf([&](ByteWriter &w) {
        w.u16(row);
        w.u16(column);
        w.u16(0);
        w.f64(value);
    }));
}

// A sheet stretched as far as the format goes: a DIMENSIONS record claiming all 65,536 rows
// and 256 columns, a number at IV (the last column) in each of `rows` rows, and in each row
// a run of formatted blanks past the last column.
// Rows widened to their last cell took 268 MB for 65,536 rows.
QByteArray farStretchedWorkbook(int rows)
{
    using namespace excel::biff;
    // DIMENSIONS holds one past the last row and one past the last column, so 65536 and 256 cover
    // rows 0 to 65535 and columns 0 to 255.
    QByteArray cells = record(Dimensions, bytesOf([](ByteWriter &w) {
        w.u32(0);
        w.u32(65536);
        w.u16(0);
        w.u16(256);
        w.u16(0);
    }));
    for (int r = 0; r < rows; ++r) {
        // Column index 255 is IV. Row r holds r + 1, so reader row 65536 reads 65536.
        cells += numberRecord(quint16(r), 255, r + 1);
        // A MULBLANK from column 256 to 265 adds ten formatted blanks, all past the last column.
        // The reader must take them without widening the sheet, since
        // readsStretchedSheetsWithinMemory expects 256 columns.
        cells += record(MulBlank, bytesOf([r](ByteWriter &w) {
            w.u16(quint16(r));
            w.u16(256);
            for (int i = 0; i < 10; ++i)
                w.u16(0);
            w.u16(265);
        }));
    }
    return workbookOf(cells);
}

// A workbook made record by record, with the records and string layouts that
// Excel and LibreOffice write but our writer does not: RK and MULRK numbers,
// LABEL, MULBLANK, BOOLERR, formulas of every result type, date formats
// built in and custom, an SST whose strings carry rich-text runs and phonetic
// data and run on over CONTINUE records, switching from 16-bit to 8-bit
// characters; and an embedded chart substream whose cells are not the sheet's.
QByteArray handMadeWorkbook(bool dates1904 = false)
{
    using namespace excel::biff;
    const auto bof = bofRecord;
    // Writes the characters as 16-bit units with no header, for strings whose option byte marks
    // them as 16-bit.
    const auto u16Chars = [](ByteWriter &w, QStringView text) { writeChars(w, text, false); };

    QByteArray globals = bof(GlobalsSubstream);
    // DATEMODE 1 switches the workbook to the 1904 date system, which readsDates1904 relies on.
    globals += record(DateMode, bytesOf([&](ByteWriter &w) { w.u16(dates1904 ? 1 : 0); }));
    // Custom formats 164 to 166 are a date, a time and a coloured number. Of the three, only the
    // date format should turn a serial into a date.
    const QList<std::pair<quint16, QString>> formats = {{164, u"d/m/yy;@"_s}, {165, u"h:mm"_s},
                                                        {166, u"[Red]#,##0.00"_s}};
    for (const auto &[id, code] : formats) {
        globals += record(Format, bytesOf([&](ByteWriter &w) {
            w.u16(id);
            writeString(w, code);
        }));
    }
    // XF n uses the n-th format in this list. XF 1 is built-in format 14, XF 2 is d/m/yy, XF 3 is
    // h:mm and XF 4 is the red number.
    for (quint16 format : {0, 14, 164, 165, 166}) { // XF 0 to 4
        globals += record(Xf, bytesOf([&](ByteWriter &w) {
            w.u16(0);
            w.u16(format);
            w.zeros(16);
        }));
    }
    // A chart sheet comes first in the tab order; the first worksheet is the one wanted.
    globals += record(BoundSheet, bytesOf([](ByteWriter &w) {
        // This offset is never patched. The entry's non-zero type byte is all that tells a reader
        // to pass it over.
        w.u32(0x7FFFFFF0);
        w.u8(0);
        w.u8(2);
        writeShortString(w, u"Grafik");
    }));
    // Only the worksheet's offset, 4 bytes into its BOUNDSHEET record, is patched at the end.
    const qsizetype sheetOffsetAt = globals.size() + 4;
    globals += record(BoundSheet, bytesOf([](ByteWriter &w) {
        w.u32(0);
        w.u8(0);
        w.u8(0);
        writeShortString(w, u"Sayfa1");
    }));

    const QString longHead(20, u'ş');
    // Five strings, with equal total and unique counts. In the option byte, 0x01 marks 16-bit
    // characters and 0x08 a run count, with 4 bytes per run after the text (two runs give 8
    // bytes). 0x04 marks a 32-bit phonetic size, with that many bytes after the text.
    globals += record(Sst, bytesOf([&](ByteWriter &w) {
        w.u32(5);
        w.u32(5);
        w.u16(4); // "Kısa", 16-bit
        w.u8(0x01);
        u16Chars(w, u"Kısa");
        w.u16(6); // "Zengin", 8-bit, two rich-text runs
        w.u8(0x08);
        w.u16(2);
        writeChars(w, u"Zengin", true);
        w.zeros(8);
        w.u16(7); // "Fonetik", 8-bit, 10 bytes of phonetic data
        w.u8(0x04);
        w.u32(10);
        writeChars(w, u"Fonetik", true);
        w.zeros(10);
        w.u16(30); // 20 × ş here, 10 × a in the next record
        w.u8(0x01);
        u16Chars(w, longHead);
    }));
    globals += record(Continue, bytesOf([](ByteWriter &w) {
        w.u8(0x00); // the characters go on as 8-bit ones
        writeChars(w, u"aaaaaaaaaa", true);
        w.u16(5); // "Son ğ" with one run, which lies in the next record
        w.u8(0x09);
        w.u16(1);
        writeChars(w, u"Son ğ", false);
    }));
    // This record holds only the 4 bytes of Son ğ's single run, so the reader must skip formatting
    // data that begins a CONTINUE without an option byte.
    globals += record(Continue, QByteArray(4, '\0'));
    globals += record(Eof, {});

    // Every cell record begins with row, column and XF index; rest writes the fields of its own
    // type.
    const auto cell = [](quint16 type, quint16 row, quint16 col, quint16 xf, auto rest) {
        return record(type, bytesOf([&](ByteWriter &w) {
            w.u16(row);
            w.u16(col);
            w.u16(xf);
            rest(w);
        }));
    };
    // RK packs a number into 32 bits. Bit 1 set means the upper 30 bits are an integer, and bit 0
    // set means divide by 100; with bit 1 clear, the upper bits are the top of a double. So (1250
    // << 2) | 0x03 reads as 12.5.
    const auto rk = [&](quint16 row, quint16 col, quint16 xf, quint32 value) {
        return cell(Rk, row, col, xf, [&](ByteWriter &w) { w.u32(value); });
    };
    const auto number = [&](quint16 row, quint16 col, quint16 xf, double value) {
        return cell(Number, row, col, xf, [&](ByteWriter &w) { w.f64(value); });
    };
    // The 8 result bytes come first, then 16-bit flags, 32 unused bits and an empty token list.
    const auto formula = [&](quint16 row, quint16 col, quint16 xf, QByteArray result) {
        return cell(Formula, row, col, xf, [&](ByteWriter &w) {
            w.bytes(result);
            w.u16(0);
            w.u32(0);
            w.u16(0); // no tokens: the reader needs only the result
        });
    };
    // A non-number result. The type byte is 0 for a string, 1 for a boolean, 2 for an error and 3
    // for empty, and the closing 0xFFFF keeps the 8 bytes from reading as a double. The expected
    // cells bear this out: R5C3 False, R5C4 #N/A, R5C5 empty.
    const auto special = [](quint8 type, quint8 detail) {
        return bytesOf([&](ByteWriter &w) {
            w.u8(type);
            w.u8(0);
            w.u8(detail);
            w.zeros(3);
            w.u16(0xFFFF);
        });
    };
    // The date's serial as a whole number, used both inside an RK and as a formula result.
    const quint32 dateSerial = quint32(excelSerialFromDate(QDate(2009, 3, 5)));

    QByteArray sheet = bof(WorksheetSubstream);
    // Row 0 holds the five SST strings in order, which the reader shows as row 1.
    for (quint16 c = 0; c < 5; ++c)
        sheet += cell(LabelSst, 0, c, 0, [&](ByteWriter &w) { w.u32(c); });
    sheet += rk(1, 0, 0, (12345u << 2) | 0x02);        // integer
    sheet += rk(1, 1, 0, (1250u << 2) | 0x03);         // integer / 100
    sheet += rk(1, 2, 0, 0x3FE80000);                  // the top of the double 0.75
    // A MULRK at row 1 covers columns 3 to 5, one XF and RK per column. Column 5 uses XF 1, so its
    // serial reads as a date: R2C4 is -7, R2C5 is 1,5, and R2C6 is the date.
    sheet += record(MulRk, bytesOf([&](ByteWriter &w) {
        w.u16(1);
        w.u16(3);
        w.u16(0);
        w.u32(quint32(-7 * 4) | 0x02);
        w.u16(0);
        w.u32(0x3FF80000);                             // 1.5
        w.u16(1);
        w.u32((dateSerial << 2) | 0x02);               // a date in built-in format 14
        w.u16(5);
    }));
    // XF 2 is the custom d/m/yy format, so this serial reads as a date.
    sheet += number(2, 0, 2, excelSerialFromDate(QDate(2008, 12, 15)));
    sheet += number(2, 1, 3, 0.5);                     // h:mm is a time, not a date
    sheet += number(2, 2, 4, 1234.5);                  // [Red] is no day
    sheet += number(2, 3, 0, 12345678901.0);
    sheet += number(2, 4, 0, -0.1);
    sheet += cell(Label, 3, 0, 0, [](ByteWriter &w) { writeString(w, u"Etiket İçerik"); });
    sheet += cell(Blank, 3, 1, 0, [](ByteWriter &) {});
    // A MULBLANK on row 3 from column 2 to 4 with XF 0; together with the BLANK before it, reader
    // cells R4C2 to R4C5 read empty.
    sheet += record(MulBlank, bytesOf([](ByteWriter &w) {
        w.u16(3);
        w.u16(2);
        w.u16(0);
        w.u16(0);
        w.u16(0);
        w.u16(4);
    }));
    // BOOLERR holds a value byte and then a flag, 0 for a boolean and 1 for an error. Value 1
    // reads as True, and error 0x07 reads as #DIV/0!.
    sheet += cell(BoolErr, 3, 5, 0, [](ByteWriter &w) { w.u8(1); w.u8(0); });
    sheet += cell(BoolErr, 3, 6, 0, [](ByteWriter &w) { w.u8(0x07); w.u8(1); });
    sheet += formula(4, 0, 0, bytesOf([](ByteWriter &w) { w.f64(20); }));
    // A string result, whose text follows in the STRING record below: 7 characters split 3 and 4
    // over a CONTINUE that starts with its own option byte, read back as Sonuç ğ.
    sheet += formula(4, 1, 0, special(0, 0));
    sheet += record(0x04BC, QByteArray(10, '\0'));     // a shared formula between formula and text
    sheet += record(String, bytesOf([&](ByteWriter &w) {
        w.u16(7);
        w.u8(0x01);
        u16Chars(w, u"Son");
    }));
    sheet += record(Continue, bytesOf([&](ByteWriter &w) {
        w.u8(0x01);
        u16Chars(w, u"uç ğ");
    }));
    sheet += formula(4, 2, 0, special(1, 0));
    sheet += formula(4, 3, 0, special(2, 0x2A));
    sheet += formula(4, 4, 0, special(3, 0));
    // XF 1 turns this numeric formula result into a date as well.
    sheet += formula(4, 5, 1, bytesOf([&](ByteWriter &w) { w.f64(dateSerial); }));
    // The chart's BOF opens a substream that runs to its own EOF. Its number at row 9 must not
    // reach the sheet, so R10C1 stays empty and rowCount stays 5.
    sheet += bof(0x0020);                              // an embedded chart
    sheet += number(9, 0, 0, 99);
    sheet += record(Eof, {});
    // The second EOF closes the worksheet itself.
    sheet += record(Eof, {});

    // With the globals complete, the worksheet's BOF starts right after them at this offset.
    qToLittleEndian(quint32(globals.size()), globals.data() + sheetOffsetAt);
    return compoundFile(globals + sheet);
}

} // namespace

class TestExcel : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readsFixtures_data();
    void readsFixtures();
    void fixtureSizes_data();
    void fixtureSizes();
    void readsHandMadeRecords_data();
    void readsHandMadeRecords();
    void readsDates1904();
    void numberText_data();
    void numberText();
    void dateFormatCodes_data();
    void dateFormatCodes();
    void dateSerials_data();
    void dateSerials();
    void damagedFilesGiveErrors_data();
    void damagedFilesGiveErrors();
    void survivesRandomDamage();
    void readsStretchedSheetsWithinMemory();
    void refusesOversizedSheets_data();
    void refusesOversizedSheets();

    void xlsRoundTrip_data();
    void xlsRoundTrip();
    void xlsxRoundTrip();
    void tooLargeForXls_data();
    void tooLargeForXls();
    void unwritablePath_data();
    void unwritablePath();
    void textsOutsideTheBmp_data();
    void textsOutsideTheBmp();
    void exportTypeFollowsTheName_data();
    void exportTypeFollowsTheName();
    void groupedExportLabelsGroupsAndTotals_data();
    void groupedExportLabelsGroupsAndTotals();

private:
    std::unique_ptr<SheetReader> openFixture(const QString &file);
    void compareDump(const QString &path, const SampleSheet &sample);
    void compareReader(const QString &path, const SampleSheet &sample);

    // A fresh temporary folder for each test, made in init; every written file goes there.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestExcel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestExcel::readsFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    // Rows and columns count from 1, as the reader does. Whole numbers read without decimals and
    // fractions with a decimal comma. R7C1 and R1C11 lie past the sheet's 6 rows and 10 columns,
    // so they read empty.
    const QList<std::tuple<int, int, QString>> customers = {
        {1, 1, u"Adı/Ünvanı"_s},
        {2, 1, u"ÇELİK İNŞAAT LTD. ŞTİ."_s}, {2, 2, u"Ömer Işık"_s},
        {2, 3, u"Atatürk Cad. No:12 Kadıköy/İSTANBUL"_s}, {2, 4, u"2163334455"_s},
        {2, 5, u"5321112233"_s}, {2, 6, u"12345678901"_s}, {2, 7, u"KADIKÖY"_s}, {2, 8, u"1234567890"_s},
        {2, 9, u"12,5"_s}, {2, 10, u"İlk görüşme 05.03.2009"_s},
        {3, 1, u"ŞAHİN GIDA A.Ş."_s}, {3, 4, u"2324445566"_s}, {3, 5, u"5334445566"_s}, {3, 6, QString()},
        {3, 9, u"7"_s}, {3, 10, QString()},
        {4, 1, QString()}, {4, 4, QString()}, {4, 10, QString()},
        {5, 1, u"ĞÜZEL AVUKATLIK"_s}, {5, 4, QString()}, {5, 5, QString()}, {5, 6, QString()},
        {5, 9, QString()}, {5, 10, u"Boş satırdan sonra"_s},
        {6, 1, u"ali veli"_s}, {6, 4, QString()}, {6, 5, u"5051234567"_s}, {6, 6, QString()},
        {6, 9, u"0,75"_s}, {6, 10, u"küçük harf"_s},
        {7, 1, QString()}, {1, 11, QString()}, // outside the sheet
    };
    const QList<std::tuple<int, int, QString>> formulas = {
        {1, 1, u"Ad"_s}, {1, 2, u"Tutar"_s}, {1, 3, u"Toplam"_s},
        {2, 1, u"AHMET"_s}, {2, 2, u"10"_s}, {2, 3, u"20"_s},
        {3, 1, u"MEHMET"_s}, {3, 2, u"2,5"_s}, {3, 3, u"12,5"_s},
    };
    // Dates read as day.month.year, including a leap day, and a huge whole number keeps all of its
    // digits.
    const QList<std::tuple<int, int, QString>> dates = {
        {2, 2, u"05.03.2009"_s}, {2, 3, u"1234567,25"_s}, {2, 4, u"-42"_s},
        {3, 2, u"29.02.2024"_s}, {3, 3, u"0,1"_s}, {3, 4, u"100000000000000000000"_s},
    };
    // Both formats of each fixture, made from one source, read alike.
    for (const char *suffix : {"xls", "xlsx"}) {
        // Row names carry the file and the cell, such as musteriler.xls R2C1.
        for (const auto &[row, column, text] : customers)
            QTest::addRow("musteriler.%s R%dC%d", suffix, row, column) << u"musteriler."_s + QLatin1StringView(suffix) << row << column << text;
        for (const auto &[row, column, text] : formulas)
            QTest::addRow("formul.%s R%dC%d", suffix, row, column) << u"formul."_s + QLatin1StringView(suffix) << row << column << text;
        for (const auto &[row, column, text] : dates)
            QTest::addRow("tarih.%s R%dC%d", suffix, row, column) << u"tarih."_s + QLatin1StringView(suffix) << row << column << text;
    }
}

void TestExcel::readsFixtures()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);

    // A fixture that does not exist or will not open has already been recorded as a failure, so
    // the test simply stops.
    const auto reader = openFixture(file);
    if (!reader)
        return;
    QCOMPARE(reader->cellText(row, column), text);
}

void TestExcel::fixtureSizes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    for (const QString &suffix : {u"xls"_s, u"xlsx"_s}) {
        QTest::newRow(qPrintable(u"musteriler."_s + suffix)) << u"musteriler."_s + suffix << 6 << 10;
        QTest::newRow(qPrintable(u"formul."_s + suffix)) << u"formul."_s + suffix << 3 << 3;
    }
}

void TestExcel::fixtureSizes()
{
    QFETCH(QString, file);
    QFETCH(int, rows);
    QFETCH(int, columns);
    const auto reader = openFixture(file);
    if (!reader)
        return;
    QCOMPARE(reader->rowCount(), rows);
    QCOMPARE(reader->columnCount(), columns);
}

// Reports a fixture that does not exist, or an open error, through QTest::qFail. qFail marks the
// test failed but does not return, so callers must check for null.
std::unique_ptr<SheetReader> TestExcel::openFixture(const QString &file)
{
    const QString path = FixtureDir + u'/' + file;
    if (!QFileInfo::exists(path)) {
        QTest::qFail(qPrintable(missingFixture(file)), __FILE__, __LINE__);
        return nullptr;
    }
    QString error;
    auto reader = openSheet(path, error);
    if (!reader)
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    return reader;
}

void TestExcel::readsHandMadeRecords_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    // Expected cells of handMadeWorkbook: reader row n is BIFF row n - 1, and the same holds for
    // columns. R1C4 is the string split between the SST and its CONTINUE.
    const QList<std::tuple<int, int, QString>> cells = {
        {1, 1, u"Kısa"_s}, {1, 2, u"Zengin"_s}, {1, 3, u"Fonetik"_s},
        {1, 4, QString(20, u'ş') + QString(10, u'a')}, {1, 5, u"Son ğ"_s},
        {2, 1, u"12345"_s}, {2, 2, u"12,5"_s}, {2, 3, u"0,75"_s}, {2, 4, u"-7"_s}, {2, 5, u"1,5"_s},
        {2, 6, u"05.03.2009"_s},
        {3, 1, u"15.12.2008"_s}, {3, 2, u"0,5"_s}, {3, 3, u"1234,5"_s}, {3, 4, u"12345678901"_s},
        {3, 5, u"-0,1"_s},
        {4, 1, u"Etiket İçerik"_s}, {4, 2, QString()}, {4, 4, QString()}, {4, 6, u"True"_s},
        {4, 7, u"#DIV/0!"_s},
        {5, 1, u"20"_s}, {5, 2, u"Sonuç ğ"_s}, {5, 3, u"False"_s}, {5, 4, u"#N/A"_s}, {5, 5, QString()},
        {5, 6, u"05.03.2009"_s},
        {10, 1, QString()}, // a cell of the embedded chart, not of the sheet
    };
    for (const auto &[row, column, text] : cells)
        QTest::addRow("R%dC%d", row, column) << row << column << text;
}

void TestExcel::readsHandMadeRecords()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);

    XlsReader reader;
    QVERIFY2(reader.openData(handMadeWorkbook()), qPrintable(reader.errorString()));
    QCOMPARE(reader.cellText(row, column), text);
    // Five rows (0 to 4) and seven columns, because the BOOLERR at index 6 is the rightmost cell;
    // the chart's row 9 does not count.
    QCOMPARE(reader.rowCount(), 5);
    QCOMPARE(reader.columnCount(), 7);
}

void TestExcel::readsDates1904()
{
    // Workbooks from old Macintosh Excel count days from 1 January 1904.
    XlsReader reader;
    QVERIFY2(reader.openData(handMadeWorkbook(true)), qPrintable(reader.errorString()));
    // In the 1904 system the same serial lands 1462 days later than in the 1900 system, while the
    // plain number in R3C4 is unaffected.
    QCOMPARE(reader.cellText(3, 1), QDate(2008, 12, 15).addDays(1462).toString(u"dd.MM.yyyy"));
    QCOMPARE(reader.cellText(3, 4), u"12345678901"_s);
}

void TestExcel::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // The cases expect a decimal comma, no thousands separator and no exponent. Negative zero
    // prints 0, 1e20 prints all 21 digits, 1e-7 prints seven decimals, and 0.1 + 0.2 prints 0,3
    // without binary noise.
    QTest::newRow("zero") << 0.0 << u"0"_s;
    QTest::newRow("negative zero") << -0.0 << u"0"_s;
    QTest::newRow("whole") << 7.0 << u"7"_s;
    QTest::newRow("above 2^31") << 2163334455.0 << u"2163334455"_s;
    QTest::newRow("eleven digits") << 12345678901.0 << u"12345678901"_s;
    QTest::newRow("negative whole") << -1500.0 << u"-1500"_s;
    QTest::newRow("huge whole") << 1e20 << u"100000000000000000000"_s;
    QTest::newRow("fraction") << 12.5 << u"12,5"_s;
    QTest::newRow("below one") << 0.75 << u"0,75"_s;
    QTest::newRow("negative fraction") << -1234.56 << u"-1234,56"_s;
    QTest::newRow("binary noise") << 0.1 + 0.2 << u"0,3"_s;
    QTest::newRow("tiny") << 1e-7 << u"0,0000001"_s;
    QTest::newRow("large fraction") << 123456789012.345 << u"123456789012,345"_s;
}

void TestExcel::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(excel::numberText(value), text);
}

void TestExcel::dateFormatCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("isDate");

    // A date is expected for codes with day, month or year parts, even after a locale tag or
    // beside a time. Colours, quoted or escaped letters and minutes (mm beside h or ss) do not
    // make a date.
    QTest::newRow("ours") << u"dd.mm.yyyy"_s << true;
    QTest::newRow("upper case") << u"DD.MM.YYYY"_s << true;
    QTest::newRow("with locale and text") << u"[$-41F]d mmmm yyyy;@"_s << true;
    QTest::newRow("date and time") << u"dd.mm.yyyy hh:mm"_s << true;
    QTest::newRow("month and year") << u"mmm.yy"_s << true;
    QTest::newRow("general") << u"General"_s << false;
    QTest::newRow("german general") << u"Standard"_s << false;
    QTest::newRow("amount") << u"#,##0.00"_s << false;
    QTest::newRow("colour in brackets") << u"[Red]#,##0.00;[Red]-#,##0.00"_s << false;
    QTest::newRow("quoted text") << u"0 \"day\""_s << false;
    QTest::newRow("escaped letter") << u"0\\d"_s << false;
    QTest::newRow("time") << u"h:mm"_s << false;
    QTest::newRow("minutes and seconds") << u"mm:ss"_s << false;
}

void TestExcel::dateFormatCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, isDate);
    QCOMPARE(isDateFormatCode(code), isDate);
}

void TestExcel::dateSerials_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("serial");

    // The 1900 system counts a 29th of February that 1900 lacked, so serial 60 has no date and the
    // first of March is 61.
    QTest::newRow("first day") << QDate(1900, 1, 1) << 1.0;
    QTest::newRow("before the phantom leap day") << QDate(1900, 2, 28) << 59.0;
    QTest::newRow("after the phantom leap day") << QDate(1900, 3, 1) << 61.0;
    QTest::newRow("a fixture's date") << QDate(2009, 3, 5) << 39877.0;
    QTest::newRow("last day") << QDate(9999, 12, 31) << 2958465.0;
}

void TestExcel::dateSerials()
{
    QFETCH(QDate, date);
    QFETCH(double, serial);
    // Each serial must convert both ways, from date to serial and back.
    QCOMPARE(excelSerialFromDate(date), serial);
    QCOMPARE(dateFromExcelSerial(serial), date);
    QCOMPARE(dateFromExcelSerial(serial + 0.75), date); // the time of day is dropped
}

void TestExcel::damagedFilesGiveErrors_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");

    // Input that is not a compound file gets notXls; a compound file whose workbook stream cannot
    // be parsed gets damaged.
    const QString notXls = u"Dosya bir Excel 97–2003 çalışma kitabı (.xls) değil."_s;
    const QString damaged = u"Excel dosyası bozuk; okunamıyor."_s;
    QTest::newRow("empty") << QByteArray() << notXls;
    QTest::newRow("text") << QByteArray("Ad;Soyad\r\nAli;Veli\r\n") << notXls;
    // A zip signature gets its own message, asking for the file to be saved as .xls.
    QTest::newRow("xlsx") << QByteArray("PK\x03\x04 rest of a zip")
                          << u"Dosya .xlsx biçiminde; yalnız Excel 97–2003 (.xls) dosyaları okunabilir. "
                             u"Dosyayı Excel'de .xls olarak kaydedip yeniden deneyin."_s;
    // A compound file whose Workbook stream is nothing but zero padding.
    QTest::newRow("blank workbook stream") << compoundFile(QByteArray()) << damaged;

    // The other cases damage a real file.
    const QByteArray customers = fileBytes(FixtureDir + u"/musteriler.xls"_s);
    if (customers.isEmpty()) {
        QTest::newRow("musteriler.xls") << QByteArray() << missingFixture(u"musteriler.xls"_s);
        return;
    }
    QByteArray badSignature = customers;
    // Changing the first byte of the signature makes the file no compound file at all.
    badSignature[0] = 'X';
    // The first 3000 bytes keep a valid signature, so the reader must report damage rather than a
    // wrong type.
    QByteArray truncated = customers.left(3000);
    QByteArray loopingFat = customers;
    // Point the FAT entry of the directory's first sector at itself.
    const quint32 directorySector = qFromLittleEndian<quint32>(customers.constData() + 48);
    const quint32 fatSector = qFromLittleEndian<quint32>(customers.constData() + 76);
    qToLittleEndian(directorySector, loopingFat.data() + 512 * (fatSector + 1) + directorySector * 4);

    QTest::newRow("bad signature") << badSignature << notXls;
    QTest::newRow("truncated") << truncated << damaged;
    QTest::newRow("looping chain") << loopingFat << damaged;
}

void TestExcel::damagedFilesGiveErrors()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, error);

    XlsReader reader;
    // After a failed open the reader acts empty: no rows, and empty text for any cell.
    QVERIFY(!reader.openData(data));
    QCOMPARE(reader.errorString(), error);
    QCOMPARE(reader.rowCount(), 0);
    QCOMPARE(reader.cellText(1, 1), QString());

    // yok.xls is never created in the temporary folder, so opening it fails with the cannot-open
    // message.
    const QString path = m_dir->filePath(u"yok.xls"_s);
    QVERIFY(!reader.open(path));
    QVERIFY(reader.errorString().startsWith(u"Dosya açılamıyor: "_s));
}

void TestExcel::survivesRandomDamage()
{
    // Random byte changes and cuts in real files: the reader must answer with
    // cells or with an error, and never read outside the data.
    QList<QByteArray> originals;
    for (const QString &file : {u"musteriler.xls"_s, u"formul.xls"_s}) {
        originals.append(fileBytes(FixtureDir + u'/' + file));
        QVERIFY2(!originals.last().isEmpty(), qPrintable(missingFixture(file)));
    }
    originals.append(handMadeWorkbook());
    originals.append(farStretchedWorkbook(50));
    // A fixed seed makes every run damage the same bytes, so a failing round can be repeated.
    QRandomGenerator random(20240117);
    int failures = 0;
    // The 20000 rounds cycle over the four originals. Each round changes 1 to 8 random bytes, and
    // every tenth round is also cut at a random length.
    for (int round = 0; round < 20000; ++round) {
        QByteArray data = originals[round % originals.size()];
        const int changes = 1 + random.bounded(8);
        for (int i = 0; i < changes; ++i)
            data[random.bounded(data.size())] = char(random.bounded(256));
        if (round % 10 == 0)
            data.truncate(random.bounded(data.size()));

        XlsReader reader;
        if (!reader.openData(data)) {
            QVERIFY(!reader.errorString().isEmpty());
            ++failures;
            continue;
        }
        // Every cell of a damaged file that still opens is read; only that reading finishes is
        // checked, not the texts.
        for (int r = 1; r <= reader.rowCount(); ++r) {
            for (int c = 1; c <= reader.columnCount(); ++c)
                reader.cellText(r, c);
        }
    }
    QVERIFY(failures > 0); // the damage did reach the parsers
}

void TestExcel::readsStretchedSheetsWithinMemory()
{
    const QByteArray data = farStretchedWorkbook(65536);
    // runsWithin forks, and the child may grow only 128 << 20 bytes, 128 MiB, beyond this process,
    // so a reader that needs more fails in the child and read is false.
    const bool read = runsWithin(128 << 20, [&data] {
        XlsReader reader;
        // Checks the last two rows of column IV, that column 255 beside them stays empty, and that
        // the last row holding text is 65536.
        return reader.openData(data) && reader.rowCount() == 65536 && reader.columnCount() == 256
            && reader.cellText(65535, 256) == u"65535"_s && reader.cellText(65536, 256) == u"65536"_s
            && reader.cellText(65536, 255).isEmpty() && reader.lastRowWithText() == 65536;
    });
    QVERIFY2(read, "the sheet was not read within 128 MB");
}

void TestExcel::refusesOversizedSheets_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");

    // BIFF row 4, column 256 is reader row 5, column 257, one past IV.
    QTest::newRow("a number past IV") << workbookOf(numberRecord(4, 256, 1)) << sheetTooWide(5, 257);
    // A MULRK on row 2 from column 250 to 259 holds ten numbers. The first one past IV sits at
    // index 256, reported as reader row 3, column 257.
    const QByteArray runPastIV = record(biff::MulRk, bytesOf([](ByteWriter &w) {
        w.u16(2);
        w.u16(250);
        for (int i = 0; i < 10; ++i) {
            w.u16(0);
            w.u32((1u << 2) | 0x02);
        }
        w.u16(259);
    }));
    QTest::newRow("a run of numbers past IV") << workbookOf(runPastIV) << sheetTooWide(3, 257);

    // Over two million numbers: rows of 256, in MULRK records.
    QByteArray cells;
    // Emits rows of 256 numbers until exactly MaxSheetCells + 1 cells are written, with the last
    // row holding whatever remains. Each value is the RK integer 1.
    for (qsizetype row = 0, done = 0; done <= MaxSheetCells; ++row) {
        const int count = int(std::min<qsizetype>(256, MaxSheetCells + 1 - done));
        cells += record(biff::MulRk, bytesOf([&](ByteWriter &w) {
            w.u16(quint16(row));
            w.u16(0);
            for (int i = 0; i < count; ++i) {
                w.u16(0);
                w.u32((1u << 2) | 0x02);
            }
            w.u16(quint16(count - 1));
        }));
        done += count;
    }
    QTest::newRow("over two million cells") << workbookOf(cells) << sheetTooLarge();
}

void TestExcel::refusesOversizedSheets()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, error);

    XlsReader reader;
    QVERIFY(!reader.openData(data));
    QCOMPARE(reader.errorString(), error);
    // A refused sheet leaves the reader empty, just like a damaged file.
    QCOMPARE(reader.rowCount(), 0);
    QCOMPARE(reader.cellText(1, 1), QString());
}

void TestExcel::compareReader(const QString &path, const SampleSheet &sample)
{
    QString error;
    const auto opened = openSheet(path, error);
    QVERIFY2(opened, qPrintable(error));
    const SheetReader &reader = *opened;
    // One header row of captions sits above the data, so sample row r is reader row r + 2 and
    // sample column c is reader column c + 1.
    QCOMPARE(reader.rowCount(), sample.rows() + 1);
    QCOMPARE(reader.columnCount(), sample.columns());
    for (int c = 0; c < sample.columns(); ++c)
        QCOMPARE(reader.cellText(1, c + 1), sample.column(c).caption);
    for (int r = 0; r < sample.rows(); ++r) {
        for (int c = 0; c < sample.columns(); ++c) {
            const QString expected = expectedText(sample.cell(r, c));
            // The first mismatch ends the comparison through QFAIL, which returns only from this
            // helper, so callers check QTest::currentTestFailed.
            if (reader.cellText(r + 2, c + 1) != expected)
                QFAIL(qPrintable(u"row %1, column %2: \"%3\" instead of \"%4\""_s.arg(r + 2).arg(c + 1).arg(
                    reader.cellText(r + 2, c + 1), expected)));
        }
    }
}

void TestExcel::compareDump(const QString &path, const SampleSheet &sample)
{
    QString warnings;
    const QJsonObject dump = dumpWithPython(path, warnings);
    // No output at all means the script failed, and its stderr becomes the message.
    QVERIFY2(!dump.isEmpty(), qPrintable(warnings));
    // Warnings fail the test even when a dump was produced.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
    // The written file must hold exactly one sheet.
    QCOMPARE(dump.value(u"sheets"_s).toInt(), 1);

    const QJsonArray rows = dump.value(u"rows"_s).toArray();
    QCOMPARE(rows.size(), sample.rows() + 1);
    const QJsonArray header = rows.first().toArray();
    QCOMPARE(header.size(), sample.columns());
    for (int c = 0; c < sample.columns(); ++c)
        QCOMPARE(header[c].toArray(), (QJsonArray{u"s"_s, sample.column(c).caption}));
    for (int r = 0; r < sample.rows(); ++r) {
        const QJsonArray row = rows[r + 1].toArray();
        QCOMPARE(row.size(), sample.columns());
        for (int c = 0; c < sample.columns(); ++c) {
            const Cell cell = sample.cell(r, c);
            // The expected array is built only when a cell does not match, for the failure
            // message.
            if (!dumpMatches(row[c].toArray(), cell, sample.column(c).numberFormat)) {
                const QJsonArray expected = expectedDump(cell, sample.column(c).numberFormat);
                QFAIL(qPrintable(u"row %1, column %2: %3 instead of %4"_s.arg(r + 2).arg(c + 1).arg(
                    QString::fromUtf8(QJsonDocument(row[c].toArray()).toJson(QJsonDocument::Compact)),
                    QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)))));
            }
        }
    }
}

void TestExcel::xlsRoundTrip_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");

    // Under 4,096 bytes of workbook stream: padded out of the mini stream's range.
    QTest::newRow("small") << 3 << 8;
    // The format's full 65,536 rows: thousands of strings run over CONTINUE
    // records, and at over 6.8 MiB the FAT needs DIFAT sectors.
    QTest::newRow("65536 rows") << 65535 << 16;
}

void TestExcel::xlsRoundTrip()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    const SampleSheet sample(rows, columns);
    const QString path = m_dir->filePath(u"Dışa Aktarım.xls"_s);

    XlsWriter writer;
    QByteArray stream;
    // The stream is built in memory first, so its records can be checked before any file is
    // written.
    QVERIFY(writer.buildWorkbookStream(sample.sheet(), stream));
    const qsizetype sstRecords = checkRecordRules(stream);
    QVERIFY(sstRecords > 0);
    // The small stream must stay below MinStreamSize, and the large one must spread its strings
    // over more than 100 SST records.
    if (rows < 10)
        QVERIFY(stream.size() < CompoundFileWriter::MinStreamSize);
    else
        QVERIFY(sstRecords > 100);

    QElapsedTimer timer;
    timer.start();
    // The file name holds non-ASCII letters and a space.
    QVERIFY2(writer.write(sample.sheet(), path), qPrintable(writer.errorString()));
    if (rows > 10)
        qInfo("%d rows × %d columns written to .xls in %lld ms", rows + 1, columns, timer.elapsed());

    if (rows > 10) {
        const QByteArray file = fileBytes(path);
        // 109 × 128 × 512 = 7,143,424 bytes: the header's 109 FAT sector slots, each FAT sector
        // mapping 128 sectors of 512 bytes, run out above that size. The field at offset 72 counts
        // the DIFAT sectors.
        QVERIFY(file.size() > 109 * 128 * 512);
        QVERIFY(qFromLittleEndian<quint32>(file.constData() + 72) > 0); // DIFAT sectors in use
    }
    compareReader(path, sample);
    // A mismatch in our reader stops the test here, so the external dump does not add a second
    // report.
    if (QTest::currentTestFailed())
        return;
    compareDump(path, sample);
}

void TestExcel::xlsxRoundTrip()
{
    const SampleSheet sample(500, 16);
    const QString path = m_dir->filePath(u"Dışa Aktarım.xlsx"_s);

    // This time from rows held in memory.
    QList<Column> columns;
    for (int c = 0; c < sample.columns(); ++c)
        columns.append(sample.column(c));
    QList<QList<Cell>> rows(sample.rows());
    for (int r = 0; r < sample.rows(); ++r) {
        for (int c = 0; c < sample.columns(); ++c)
            rows[r].append(sample.cell(r, c));
    }

    XlsxWriter writer;
    QVERIFY2(writer.write(Sheet::fromRows(columns, rows), path), qPrintable(writer.errorString()));
    compareDump(path, sample);
    if (QTest::currentTestFailed())
        return;
    compareReader(path, sample); // our .xlsx reader gives what the .xls reader gives
    // Only the finished file remains in the folder, and no temporary file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Dışa Aktarım.xlsx"_s});
}

void TestExcel::tooLargeForXls_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("error");

    // 65536 data rows plus the header make 65537 rows, one more than the format holds.
    QTest::newRow("65537 rows with the header")
        << 65536 << 3
        << u"Excel 97–2003 biçimi başlık satırının altına en çok 65.535 veri satırı alır; daha fazla satır için "
           u".xlsx olarak kaydedin."_s;
    QTest::newRow("257 columns")
        << 2 << 257
        << u"Excel 97–2003 biçimi en çok 256 sütun alır; daha fazla sütun için .xlsx olarak kaydedin."_s;
}

void TestExcel::tooLargeForXls()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, error);

    Sheet sheet;
    sheet.columns.resize(columns);
    sheet.rowCount = rows;
    bool rowsAsked = false;
    // fillRow only records that it was called; the size check must refuse the sheet before any row
    // is asked for.
    sheet.fillRow = [&rowsAsked](qsizetype, QList<Cell> &) { rowsAsked = true; };

    const QString path = m_dir->filePath(u"büyük.xls"_s);
    XlsWriter writer;
    QVERIFY(!writer.write(sheet, path));
    QCOMPARE(writer.errorString(), error);
    QVERIFY(!rowsAsked);
    // A refused write leaves the folder empty, without even a partial file.
    QVERIFY(QDir(m_dir->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // The same sheet fits an .xlsx.
    QVERIFY2(XlsxWriter().write(sheet, m_dir->filePath(u"büyük.xlsx"_s)), "xlsx refused");
}

void TestExcel::unwritablePath_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("where");

    for (const QString &format : {u"xls"_s, u"xlsx"_s}) {
        QTest::addRow("%s in a missing folder", qPrintable(format)) << format << u"missing"_s;
        QTest::addRow("%s over a folder", qPrintable(format)) << format << u"folder"_s;
    }
}

void TestExcel::unwritablePath()
{
    QFETCH(QString, format);
    QFETCH(QString, where);

    QString path;
    // In the missing case the target's folder yok does not exist; in the folder case a directory
    // already sits at the target path.
    if (where == u"missing") {
        path = m_dir->filePath(u"yok/dosya."_s + format);
    } else {
        path = m_dir->filePath(u"klasör."_s + format);
        QVERIFY(QDir(m_dir->path()).mkdir(u"klasör."_s + format));
    }

    const Sheet sheet = SampleSheet(3, 4).sheet();
    QString error;
    if (format == u"xls") {
        XlsWriter writer;
        QVERIFY(!writer.write(sheet, path));
        error = writer.errorString();
    } else {
        XlsxWriter writer;
        QVERIFY(!writer.write(sheet, path));
        error = writer.errorString();
    }
    QCOMPARE(error, CannotCreate);
    // Nothing is left behind: no file, no temporary file beside it.
    const QStringList left = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, where == u"missing" ? QStringList() : QStringList{u"klasör."_s + format});
    // The directory in the way is left as it was.
    QVERIFY(QFileInfo(path).isDir() == (where == u"folder"));
}

void TestExcel::textsOutsideTheBmp_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("xls") << u"xls"_s;
    QTest::newRow("xlsx") << u"xlsx"_s;
}

// An emoji is a surrogate pair in UTF-16. No SST record boundary and no cut at
// a cell's 32,767 units may part one: a lone half makes xlrd refuse the file.
void TestExcel::textsOutsideTheBmp()
{
    QFETCH(QString, format);
    // The emoji is two UTF-16 units, so 3000 of them make 6000 units.
    const QString emoji = u"😀"_s;
    // Long texts crossing SST record boundaries, one for each offset of the pairs.
    QStringList texts;
    // Zero to three leading ş shift the pairs by one unit at a time, so they meet the record
    // boundaries at different offsets.
    for (int lead = 0; lead < 4; ++lead)
        texts << QString(lead, u'ş') + emoji.repeated(3000);
    texts << u"Dosya notu 📎 ekte"_s;
    // MaxStringLength - 1 letters leave room for one more unit, and the emoji's pair needs two.
    const QString cutText = QString(biff::MaxStringLength - 1, u'a');
    texts << cutText + emoji + u"b"_s;

    Column column;
    column.caption = u"Not"_s;
    QList<QList<Cell>> rows;
    for (const QString &text : texts)
        rows.append({Cell::fromText(text)});
    const Sheet sheet = Sheet::fromRows({column}, rows);
    const QString path = m_dir->filePath(u"notlar."_s + format);
    if (format == u"xls") {
        XlsWriter writer;
        QVERIFY2(writer.write(sheet, path), qPrintable(writer.errorString()));
    } else {
        XlsxWriter writer;
        QVERIFY2(writer.write(sheet, path), qPrintable(writer.errorString()));
    }

    // The emoji and everything after it are dropped, so both formats must read back just the
    // letters.
    texts.last() = cutText; // the pair that would straddle the limit goes whole
    QString warnings;
    const QJsonObject dump = dumpWithPython(path, warnings);
    QVERIFY2(!dump.isEmpty(), qPrintable(warnings));
    const QJsonArray dumped = dump.value(u"rows"_s).toArray();
    QCOMPARE(dumped.size(), texts.size() + 1);
    XlsReader reader;
    // Only the .xls file is also read with XlsReader; the .xlsx file is checked through the dump
    // alone.
    if (format == u"xls")
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    for (qsizetype r = 0; r < texts.size(); ++r) {
        // Lengths, not the texts, in the message: these are thousands of characters.
        const QString read = dumped[r + 1].toArray().first().toArray().at(1).toString();
        QVERIFY2(read == texts[r], qPrintable(u"row %1: %2 units read, %3 written"_s.arg(r + 2).arg(read.size()).arg(
                                       texts[r].size())));
        if (format == u"xls")
            QVERIFY2(reader.cellText(int(r) + 2, 1) == texts[r], qPrintable(u"row %1 in our reader"_s.arg(r + 2)));
    }
}

void TestExcel::exportTypeFollowsTheName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("saved");

    // Filter 0 is "Microsoft Excel Belgesi (*.xls)", 1 "Excel Çalışma Kitabı (*.xlsx)".
    QTest::newRow("workbook chosen, no suffix typed") << u"rapor"_s << 1 << u"rapor.xlsx"_s;
    QTest::newRow("xls chosen, no suffix typed") << u"rapor"_s << 0 << u"rapor.xls"_s;
    QTest::newRow("typed .xls wins over the workbook filter") << u"rapor.xls"_s << 1 << u"rapor.xls"_s;
    QTest::newRow("typed .XLSX wins over the xls filter") << u"RAPOR.XLSX"_s << 0 << u"RAPOR.XLSX"_s;
    // 13.12 names no known type, so the chosen filter's .xlsx is appended.
    QTest::newRow("a dot that names no type") << u"rapor 13.12"_s << 1 << u"rapor 13.12.xlsx"_s;
}

// "Excel'e Aktar": the file's name and its content always agree.
void TestExcel::exportTypeFollowsTheName()
{
    QFETCH(QString, typed);
    QFETCH(int, filterIndex);
    QFETCH(QString, saved);

    // A dataset of one field and one row behind a grid is enough for exportToExcel.
    fb::Dataset data(u"Tbl"_s);
    data.declareField(u"EVRAK_NO"_s, fb::FieldType::Text);
    data.open();
    data.append();
    data.setCurrentValue(0, u"2009/6"_s);
    data.post();
    grid::DataGrid grid;
    grid.setColumns({grid::GridColumn{.id = u"EVRAK_NO"_s, .caption = u"Evrak No"_s, .field = u"EVRAK_NO"_s}});
    grid.setDataset(&data);

    widgets::MessageBox::setTestMode(true);
    widgets::FileDialog::setTestMode(true);
    // The queued path and filter index answer the save dialog that exportToExcel opens.
    widgets::FileDialog::queueChoice(m_dir->filePath(typed), filterIndex);
    grid::exportToExcel(&grid, &grid);
    // No message box means the export raised no error and asked no question.
    QVERIFY(widgets::MessageBox::shown().isEmpty());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{saved});

    const QByteArray head = fileBytes(m_dir->filePath(saved)).left(4);
    const bool workbook = saved.endsWith(u".xlsx"_s, Qt::CaseInsensitive);
    // The first four bytes tell the formats apart: a zip signature for .xlsx and the compound file
    // signature for .xls.
    QCOMPARE(head, workbook ? QByteArray("PK\x03\x04") : QByteArray("\xD0\xCF\x11\xE0"));
}

void TestExcel::groupedExportLabelsGroupsAndTotals_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("xls") << u"xls"_s;
    QTest::newRow("xlsx") << u"xlsx"_s;
}

// A grouped grid exported and read back by another program: the first column, "Grup", names
// each group and each footer in bold and is empty on data rows, so summing a column's rows
// whose label is empty (a filter on the column for empty cells, or SUMIF) gives the data's
// total, while summing the whole column counts every amount twice.
void TestExcel::groupedExportLabelsGroupsAndTotals()
{
    QFETCH(QString, format);
    // Amounts are in hundredths: 100000 becomes 1000 and 2550 becomes 25.5, and NoAmount gives an
    // empty cell.
    const auto data = movementDataset({
        {u"01.03.2009"_s, u"E-1"_s, u"Ahmet Yılmaz"_s, u"2009/1"_s, 100000, 0, u"True"_s, 1},
        {u"02.03.2009"_s, u"E-2"_s, u"Ahmet Yılmaz"_s, u"2009/2"_s, 2550, 50000, u"False"_s, 2},
        {u"03.03.2009"_s, u"E-3"_s, u"Zeynep Şahin"_s, u"2009/3"_s, NoAmount, 7000, u"False"_s, 0},
    });
    grid::DataGrid grid;
    grid.setColumns(movementColumns());
    grid.setDataset(data.get());
    // The hidden EVRAK_NO is not exported, which leaves eight columns counting Grup.
    grid.setColumnVisible(u"EVRAK_NO"_s, false);
    grid.groupBy(u"MUVEKKIL"_s);
    const QString path = m_dir->filePath(u"hareket."_s + format);
    widgets::FileDialog::setTestMode(true);
    widgets::FileDialog::queueChoice(path, format == u"xls" ? 0 : 1);
    grid::exportToExcel(&grid, &grid);

    QString warnings;
    const QJsonObject dump = dumpWithPython(path, warnings);
    QVERIFY2(!dump.isEmpty(), qPrintable(warnings));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
    const auto s = [](const QString &text) { return QJsonArray{u"s"_s, text}; };
    const auto n = [](double value) { return QJsonArray{u"n"_s, value, u"#,##0.00"_s}; };
    const auto d = [](const QString &date) { return QJsonArray{u"d"_s, date}; };
    const QJsonArray e{u"e"_s};
    // Group rows name the client and the row count. Footer rows end in Toplamı and carry the sums:
    // for Ahmet, 1000 + 25.5 = 1025.5 debit and 0 + 500 = 500 credit; for Zeynep, 0 and 70.
    const QList<QJsonArray> expected = {
        {s(u"Grup"_s), s(u"Tarih"_s), s(u"Müvekkil"_s), s(u"Dosya No"_s), s(u"Dosya Kapandı"_s), s(u"Borcu"_s),
         s(u"Alacağı"_s), s(u"Borç/Alacak"_s)},
        {s(u"Müvekkil : Ahmet Yılmaz (2)"_s), e, e, e, e, e, e, e},
        {e, d(u"01.03.2009"_s), s(u"Ahmet Yılmaz"_s), s(u"2009/1"_s), s(u"Evet"_s), n(1000), n(0), s(u"Borç"_s)},
        {e, d(u"02.03.2009"_s), s(u"Ahmet Yılmaz"_s), s(u"2009/2"_s), s(u"Hayır"_s), n(25.5), n(500), s(u"Alacak"_s)},
        {s(u"Müvekkil : Ahmet Yılmaz Toplamı"_s), e, e, e, e, n(1025.5), n(500), e},
        {s(u"Müvekkil : Zeynep Şahin (1)"_s), e, e, e, e, e, e, e},
        {e, d(u"03.03.2009"_s), s(u"Zeynep Şahin"_s), s(u"2009/3"_s), s(u"Hayır"_s), e, n(70), e},
        {s(u"Müvekkil : Zeynep Şahin Toplamı"_s), e, e, e, e, n(0), n(70), e},
    };
    const QJsonArray rows = dump.value(u"rows"_s).toArray();
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype r = 0; r < expected.size(); ++r)
        QVERIFY2(rows[r].toArray() == expected[r],
                 qPrintable(u"row %1: %2"_s.arg(r + 1).arg(
                     QString::fromUtf8(QJsonDocument(rows[r].toArray()).toJson(QJsonDocument::Compact)))));

    // Bold: the header, and every labelled row's cells that hold a value.
    QJsonArray bold;
    // Row 0 is the header, rows 1 and 5 are group labels, and rows 4 and 7 are footers whose two
    // sums are bold as well.
    for (int c = 0; c < 8; ++c)
        bold.append(QJsonArray{0, c});
    for (const QJsonArray &cell : {QJsonArray{1, 0}, {4, 0}, {4, 5}, {4, 6}, {5, 0}, {7, 0}, {7, 5}, {7, 6}})
        bold.append(cell);
    QCOMPARE(dump.value(u"bold"_s).toArray(), bold);

    // The data rows' debits are 1000 + 25.5 = 1025.5, and the footers add 1025.5 + 0, so the whole
    // column sums to 2051, twice the data.
    double all = 0, dataOnly = 0;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QJsonArray row = rows[r].toArray();
        // Empty cells count as 0.
        const double debit = row[5].toArray().at(0) == u"n"_s ? row[5].toArray().at(1).toDouble() : 0;
        all += debit;
        if (row[0].toArray() == e)
            dataOnly += debit;
    }
    QCOMPARE(dataOnly, 1025.5);
    QCOMPARE(all, 2 * dataOnly);
}

QTEST_MAIN(TestExcel)
#include "test_excel.moc"
