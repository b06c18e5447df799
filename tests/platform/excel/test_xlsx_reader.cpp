// The .xlsx reader on packages made here part by part, for what LibreOffice's
// fixtures do not show: shared strings with runs, inline strings, the first sheet
// by the workbook's order, dates by style, damaged packages.
#include "excel/SheetReader.h"
#include "excel/XlsxReader.h"

#include "MemoryCeiling.h"

#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace Qt::StringLiterals;
using excel::XlsxReader;

namespace {

// Folder of the bundled workbooks, set at build time by the EXCEL_FIXTURES macro; only
// survivesRandomDamage reads it, and it needs musteriler.xlsx there.
const QString FixtureDir = QStringLiteral(EXCEL_FIXTURES);
using Package = QMap<QString, QString>;

// Namespace declarations pasted as %1 into the root element of the workbook, styles, shared
// strings and sheet parts. Their elements then sit in the SpreadsheetML namespace, and the r:id
// attributes of the workbook's sheets sit in the relationships namespace.
const QString Main = u"xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     u"xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""_s;
// Common prefix of relationship types; relations() appends the short name, such as "worksheet" or
// "styles".
const QString RelationType = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"_s;

// Builds a .rels part from (type, target) pairs, numbered rId1, rId2 and so on in list order. The
// workbook below depends on that order, since its first sheet names rId2.
QString relations(const QList<std::pair<QString, QString>> &typeAndTarget)
{
    QString xml = u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"_s;
    int id = 0;
    // Pre-increment, so the first relationship is rId1, not rId0.
    for (const auto &[type, target] : typeAndTarget)
        xml += u"<Relationship Id=\"rId%1\" Type=\"%2%3\" Target=\"%4\"/>"_s.arg(++id).arg(RelationType, type, target);
    return xml + u"</Relationships>"_s;
}

// A workbook whose first sheet (by tab order) lives in "worksheets/ilk.xml" and
// holds `cells`, a second sheet in "worksheets/sheet1.xml" that must not be read.
Package workbook(const QString &sheetData, const QString &workbookPr = QString())
{
    // The relation ids make the order matter. sheet1.xml is rId1 and ilk.xml is rId2, and the
    // first <sheet> element, "İlk" with sheetId 2, points at rId2. A reader that took the lowest
    // sheetId, the first relationship or the file named sheet1 would find "İKİNCİ" instead. The
    // styles target is absolute while the others are relative to xl/. Shared string 1 is split
    // over two runs and carries a phonetic rPh that readsCells expects to be left out ("Zengin
    // metin"). String 2 holds the _x000D_ escape, expected as a carriage return.
    return {
        {u"_rels/.rels"_s, relations({{u"officeDocument"_s, u"xl/workbook.xml"_s}})},
        {u"xl/workbook.xml"_s, u"<workbook %1>%2<sheets><sheet name=\"İlk\" sheetId=\"2\" r:id=\"rId2\"/>"
                               u"<sheet name=\"Sonra\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"_s.arg(
                                   Main, workbookPr)},
        {u"xl/_rels/workbook.xml.rels"_s,
         relations({{u"worksheet"_s, u"worksheets/sheet1.xml"_s}, {u"worksheet"_s, u"worksheets/ilk.xml"_s},
                    {u"sharedStrings"_s, u"sharedStrings.xml"_s}, {u"styles"_s, u"/xl/styles.xml"_s}})},
        {u"xl/sharedStrings.xml"_s,
         u"<sst %1><si><t>Düz</t></si>"
         u"<si><r><t>Zen</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">gin metin</t></r>"
         u"<rPh sb=\"0\" eb=\"1\"><t>FONETİK</t></rPh></si>"
         u"<si><t>Satır_x000D_\nsonu</t></si></sst>"_s.arg(Main)},
        // Cell format 0 General, 1 a built-in date, 2 a custom date, 3 a custom number.
        // The cell style formats (cellStyleXfs) are not cell formats.
        {u"xl/styles.xml"_s,
         u"<styleSheet %1><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy;@\"/>"
         u"<numFmt numFmtId=\"165\" formatCode=\"#,##0.00\"/></numFmts>"
         u"<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
         u"<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs>"
         u"</styleSheet>"_s.arg(Main)},
        {u"xl/worksheets/ilk.xml"_s, u"<worksheet %1><sheetData>%2</sheetData></worksheet>"_s.arg(Main, sheetData)},
        {u"xl/worksheets/sheet1.xml"_s,
         u"<worksheet %1><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>İKİNCİ</t></is></c></row>"
         u"</sheetData></worksheet>"_s.arg(Main)},
    };
}

// D1 names shared string 99, which does not exist, and must read empty. B2 reads "12,5" with a
// decimal comma. C2 and D2 use cell formats 1 and 2, so 39877 and 39877.75 both read 05.03.2009,
// the time dropped. E2's custom number format is not a date and reads "1234,5". The row without a
// reference becomes row 4, its cells A4 and B4. Row 7 makes rowCount 7 and columnCount 28 (AB);
// the blank at XFD7 adds neither.
const QString Cells =
    u"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
    u"<c r=\"D1\" t=\"s\"><v>99</v></c><c r=\"E1\" t=\"inlineStr\"><is><t>Satır içi ğ</t></is></c></row>"
    u"<row r=\"2\"><c r=\"A2\"><v>12345678901</v></c><c r=\"B2\"><v>12.5</v></c><c r=\"C2\" s=\"1\"><v>39877</v></c>"
    u"<c r=\"D2\" s=\"2\"><v>39877.75</v></c><c r=\"E2\" s=\"3\"><v>1234.5</v></c></row>"
    // Formulas: their cached results, of each type; one never computed.
    u"<row r=\"3\"><c r=\"A3\"><f>B2*2</f><v>25</v></c><c r=\"B3\" t=\"str\"><f>A1&amp;\"!\"</f><v>Düz!</v></c>"
    u"<c r=\"C3\" t=\"b\"><f>1=1</f><v>1</v></c><c r=\"D3\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
    u"<c r=\"E3\"><f>A2</f></c></row>"
    // Rows and cells that leave out their reference follow the last one.
    u"<row><c><v>1</v></c><c t=\"b\"><v>0</v></c><c r=\"F4\" t=\"d\"><v>2009-03-05T00:00:00</v></c></row>"
    // A formatted blank stretches the sheet; beyond the last column read it is passed over.
    u"<row r=\"7\"><c r=\"AB7\" s=\"0\"/><c r=\"XFD7\" s=\"1\"/></row>"_s;

// `rows` rows, each with one number in `column` ("XFD"), the row's number.
QString oneCellPerRow(int rows, const QString &column)
{
    QString xml;
    // For example (2, "IV") gives <row r="1"><c r="IV1"><v>1</v></c></row> and then the same for
    // row 2; %1 stands in the row, the reference and the value, so one arg fills all three.
    for (int r = 1; r <= rows; ++r)
        xml += u"<row r=\"%1\"><c r=\"%2%1\"><v>%1</v></c></row>"_s.arg(QString::number(r), column);
    return xml;
}

// Rows of 250 numbers, `cells` in all; the cells leave out their reference.
QString manyCells(int cells)
{
    // A row closes after 250 cells or when the count is reached, so 501 cells make rows of 250,
    // 250 and 1. With no r attributes, the reader has to place each cell after the one before it.
    QString xml;
    for (int done = 0; done < cells;) {
        xml += u"<row>"_s;
        for (int c = 0; c < 250 && done < cells; ++c, ++done)
            xml += u"<c><v>1</v></c>"_s;
        xml += u"</row>"_s;
    }
    return xml;
}

// Takes the package by value and returns the copy; QMap::insert replaces a part of that name or
// adds it.
Package with(Package parts, const QString &name, const QString &content)
{
    parts.insert(name, content);
    return parts;
}

// Writes every part as a deflated entry with minizip and stops at the first step that fails.
// Returns false if the file cannot be created or any step fails. QMap hands the parts over sorted
// by name, not in the order workbook() lists them.
bool writePackage(const QString &path, const Package &parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (auto it = parts.begin(); it != parts.end() && ok; ++it) {
        const QByteArray content = it.value().toUtf8();
        // Zeroed, so the entries carry no time stamp or attributes.
        zip_fileinfo info{};
        ok = zipOpenNewFileInZip64(zip, it.key().toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK
            && zipWriteInFileInZip(zip, content.constData(), unsigned(content.size())) == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose comes first in the expression, so the archive is closed even after a failed entry.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace

// Qt Test runs each private slot as a test. init runs before each test function and before each of
// its data rows, so every case writes into a new temporary folder.
class TestXlsxReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsCells_data();
    void readsCells();
    void readsDates1904();
    void damagedPackagesGiveErrors_data();
    void damagedPackagesGiveErrors();
    void readsTallSheetsWithinMemory();
    void survivesRandomDamage();

private:
    QString write(const Package &parts);
    // Replaced by init before each case; the previous folder goes with its QTemporaryDir, which
    // removes its folder by default.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestXlsxReader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Every case uses the same name, kitap.xlsx, in its own folder, and an old file is removed first.
// The failure is fatal because QVERIFY can only be used in a function returning void.
QString TestXlsxReader::write(const Package &parts)
{
    const QString path = m_dir->filePath(u"kitap.xlsx"_s);
    QFile::remove(path);
    if (!writePackage(path, parts))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestXlsxReader::readsCells_data()
{
    // One row per cell, named R<row>C<column>. An empty text means the cell must read as empty:
    // D1's missing shared string (1,4), the never-computed formula E3 (3,5), the absent row 5, and
    // row 8 past the sheet's end.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    const QList<std::tuple<int, int, QString>> cells = {
        {1, 1, u"Düz"_s}, {1, 2, u"Zengin metin"_s}, {1, 3, u"Satır\r\nsonu"_s}, {1, 4, QString()},
        {1, 5, u"Satır içi ğ"_s},
        {2, 1, u"12345678901"_s}, {2, 2, u"12,5"_s}, {2, 3, u"05.03.2009"_s}, {2, 4, u"05.03.2009"_s},
        {2, 5, u"1234,5"_s},
        {3, 1, u"25"_s}, {3, 2, u"Düz!"_s}, {3, 3, u"True"_s}, {3, 4, u"#DIV/0!"_s}, {3, 5, QString()},
        {4, 1, u"1"_s}, {4, 2, u"False"_s}, {4, 6, u"05.03.2009"_s},
        {5, 1, QString()}, {7, 28, QString()}, {8, 1, QString()},
    };
    for (const auto &[row, column, text] : cells)
        QTest::addRow("R%dC%d", row, column) << row << column << text;
}

void TestXlsxReader::readsCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);

    XlsxReader reader;
    QVERIFY2(reader.open(write(workbook(Cells))), qPrintable(reader.errorString()));
    // Every row also checks the extents, which Cells fixes at 7 rows and 28 columns.
    QCOMPARE(reader.cellText(row, column), text);
    QCOMPARE(reader.rowCount(), 7);
    QCOMPARE(reader.columnCount(), 28);
}

void TestXlsxReader::readsDates1904()
{
    XlsxReader reader;
    // With date1904 the serials count from 1904, which moves every date 1462 days later than the
    // 1900 system. C2's 39877 therefore reads 06.03.2013 instead of 05.03.2009, while the General
    // number in A2 must not change.
    QVERIFY(reader.open(write(workbook(Cells, u"<workbookPr date1904=\"1\"/>"_s))));
    QCOMPARE(reader.cellText(2, 3), QDate(2009, 3, 5).addDays(1462).toString(u"dd.MM.yyyy"));
    QCOMPARE(reader.cellText(2, 1), u"12345678901"_s);
}

// Each row pairs a package with the exact message open() must leave in errorString(); damaged and
// noSheet are the two texts most rows share.
void TestXlsxReader::damagedPackagesGiveErrors_data()
{
    QTest::addColumn<Package>("parts");
    QTest::addColumn<QString>("error");

    const QString damaged = u"Excel dosyası bozuk; okunamıyor."_s;
    const QString noSheet = u"Çalışma kitabında çalışma sayfası yok."_s;
    // A zip without xl/workbook.xml, though its rels still point there, is not taken for a
    // workbook at all.
    Package noWorkbook = workbook(Cells);
    noWorkbook.remove(u"xl/workbook.xml"_s);
    QTest::newRow("a zip of other files") << noWorkbook << u"Dosya bir Excel çalışma kitabı (.xlsx) değil."_s;
    Package sheetMissing = workbook(Cells);
    sheetMissing.remove(u"xl/worksheets/ilk.xml"_s);
    QTest::newRow("first sheet missing") << sheetMissing << noSheet;
    // A bare <workbook/> with no namespace and no sheets gives the same message as a sheet whose
    // part is missing.
    QTest::newRow("no sheets") << with(workbook(Cells), u"xl/workbook.xml"_s, u"<workbook/>"_s) << noSheet;
    // The <c> element is never closed.
    QTest::newRow("broken sheet xml") << workbook(u"<row r=\"1\"><c r=\"A1\"><v>1</v></row>"_s) << damaged;
    QTest::newRow("broken shared strings")
        << with(workbook(Cells), u"xl/sharedStrings.xml"_s, u"<sst><si><t>a</si>"_s) << damaged;
    // One past Excel's last row, 1048576; XFE below is one past its last column, XFD (16384).
    QTest::newRow("row beyond Excel") << workbook(u"<row r=\"1048577\"><c><v>1</v></c></row>"_s) << damaged;
    QTest::newRow("column beyond Excel") << workbook(u"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"_s) << damaged;
    QTest::newRow("nonsense reference") << workbook(u"<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"_s) << damaged;

    // Sheets beyond what the readers take: each row widened to its last cell took gigabytes.
    QTest::newRow("a cell at XFD in each of 20,000 rows")
        << workbook(oneCellPerRow(20000, u"XFD"_s)) << excel::sheetTooWide(1, 16384);
    // The expected message names the first cell out of range by row and column. XFD1 gives (1,
    // 16384), and IW9 gives (9, 257), one column past IV, the 256th.
    QTest::newRow("a cell just past IV") << workbook(u"<row r=\"9\"><c r=\"IW9\" t=\"inlineStr\"><is><t>x</t></is></c>"
                                                     u"</row>"_s)
                                         << excel::sheetTooWide(9, 257);
    // One cell more than MaxSheetCells, written by manyCells without references.
    QTest::newRow("over two million cells") << workbook(manyCells(int(excel::MaxSheetCells) + 1))
                                            << excel::sheetTooLarge();
    // MaxSheetCells + 1 empty shared strings, since the loop runs through i == MaxSheetCells. The
    // shared string table alone trips the size limit, though no cell uses those strings.
    QString texts;
    for (qsizetype i = 0; i <= excel::MaxSheetCells; ++i)
        texts += u"<si/>"_s;
    QTest::newRow("over two million shared texts")
        << with(workbook(Cells), u"xl/sharedStrings.xml"_s, u"<sst %1>%2</sst>"_s.arg(Main, texts))
        << excel::sheetTooLarge();
}

void TestXlsxReader::damagedPackagesGiveErrors()
{
    QFETCH(Package, parts);
    QFETCH(QString, error);

    // After a failed open the reader must hold nothing of what it read before the failure: no rows
    // and empty cells.
    XlsxReader reader;
    QVERIFY(!reader.open(write(parts)));
    QCOMPARE(reader.errorString(), error);
    QCOMPARE(reader.rowCount(), 0);
    QCOMPARE(reader.cellText(1, 1), QString());
}

void TestXlsxReader::readsTallSheetsWithinMemory()
{
    // A number at IV, the last column read, in each of 65,536 rows, and one at the last
    // row Excel has: rows widened to 256 cells took over 400 MB.
    const QString path = write(workbook(oneCellPerRow(65536, u"IV"_s)
                                        + u"<row r=\"1048576\"><c r=\"A1048576\"><v>7</v></c></row>"_s));
    // runsWithin from MemoryCeiling.h gets a ceiling of 128 << 20 bytes (128 MiB) and the whole
    // read. The last row stretches the sheet to 1048576 rows, and IV gives it 256 columns. (65536,
    // 256) holds that row's own number, (65536, 255) must be empty, and lastRowWithText reaches
    // the final row.
    const bool read = runsWithin(128 << 20, [&path] {
        XlsxReader reader;
        return reader.open(path) && reader.rowCount() == 1048576 && reader.columnCount() == 256
            && reader.cellText(65536, 256) == u"65536"_s && reader.cellText(65536, 255).isEmpty()
            && reader.cellText(1048576, 1) == u"7"_s && reader.lastRowWithText() == 1048576;
    });
    QVERIFY2(read, "the sheet was not read within 128 MB");
}

void TestXlsxReader::survivesRandomDamage()
{
    // Random byte changes and cuts in a real workbook: cells or an error, never a crash.
    QFile original(FixtureDir + u"/musteriler.xlsx"_s);
    QVERIFY2(original.open(QIODevice::ReadOnly), "the fixture musteriler.xlsx is missing; see the README beside it");
    const QByteArray bytes = original.readAll();
    const QString path = m_dir->filePath(u"bozuk.xlsx"_s);
    // A fixed seed makes the 1000 rounds the same damage on every run, so a crash can be repeated.
    QRandomGenerator random(20261213);
    int failures = 0;
    for (int round = 0; round < 1000; ++round) {
        QByteArray data = bytes;
        // bounded(8) gives 0 to 7, so each round changes 1 to 8 bytes, each at a random offset to
        // a random value.
        for (int i = 0, changes = 1 + random.bounded(8); i < changes; ++i)
            data[random.bounded(data.size())] = char(random.bounded(256));
        // Every tenth round also cuts the file to a random length below its size, always at least
        // one byte shorter.
        if (round % 10 == 0)
            data.truncate(random.bounded(data.size()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
        file.close();

        QString error;
        // openSheet from SheetReader.h opens the damaged file by path; a null reader must come
        // with a message.
        const auto reader = excel::openSheet(path, error);
        if (!reader) {
            QVERIFY(!error.isEmpty());
            ++failures;
            continue;
        }
        // Every cell is read so damage inside the sheet data is reached too; only a crash matters,
        // and the texts are not checked.
        for (int r = 1; r <= reader->rowCount(); ++r) {
            for (int c = 1; c <= reader->columnCount(); ++c)
                reader->cellText(r, c);
        }
    }
    // If no open ever failed, the damage never reached the reader and the test would prove
    // nothing.
    QVERIFY(failures > 0);
}

QTEST_GUILESS_MAIN(TestXlsxReader)
#include "test_xlsx_reader.moc"
