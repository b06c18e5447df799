/*
 * Drives grid::DataGrid over the shared movement fixture and checks what it shows and keeps. The
 * areas covered are Turkish case folding and filtering, sorting by value, grouping with footers,
 * the group-by strip, layouts saved to file, and export to .xls and .xlsx. Most tests build a
 * GridUnderTest from Sample or manyMovements and act through the grid's API or simulated clicks
 * and keys. They read results back from the GridModel's lines, header geometry, the dataset's
 * current row, a saved layout file, or the exported workbook opened with XlsReader. Because filter
 * edits apply after a typing pause, tests that type wait with QTRY.
 */
#include "GridFixture.h"

#include "excel/ExportErrors.h"
#include "excel/XlsReader.h"
#include "grid/DataGrid.h"
#include "grid/FilterHeader.h"
#include "grid/GridDelegate.h"
#include "grid/GridEngine.h"
#include "grid/GridLayoutStore.h"
#include "grid/GridModel.h"
#include "grid/GridOperations.h"
#include "grid/GridView.h"
#include "grid/GroupByStrip.h"
#include "grid/TurkishText.h"
#include "settings/IniFile.h"
#include "text/TextFormat.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using grid::DataGrid;
using grid::GridModel;
using grid::RowKind;

namespace {

// Eight movements whose clients spell the Turkish letters that case folding gets wrong.
const QList<Movement> Sample = {
    {u"15.12.2008"_s, u"E-10"_s, u"İSTANBUL TİCARET"_s, u"2008/1"_s, 150000, NoAmount, u"False"_s, 1},
    {u"02.01.2009"_s, u"E-2"_s, u"IŞIK HUKUK"_s, u"2009/4"_s, 900, 0, u"True"_s, 2},
    {u"10.03.2009"_s, u"A-7"_s, u"ılık su"_s, u"2009/5"_s, 10000, 1000, u"False"_s, 0},
    {u"11.03.2009"_s, u"B-1"_s, u"ilik"_s, u"2009/6"_s, -1250, 500, u"True"_s, 1},
    {u"01.12.2008"_s, u"C-3"_s, u"Şeker Ltd"_s, u"2008/2"_s, 1000, NoAmount, u"False"_s, 2},
    {u"31.01.2009"_s, u"D-4"_s, u"Çağrı Gündoğdu"_s, u"2009/1"_s, NoAmount, 2500, u"False"_s, 0},
    {u"20.02.2009"_s, u"F-5"_s, u"Ahmet Yılmaz"_s, u"2009/2"_s, 25, 100, u"False"_s, 1},
    {u"05.05.2008"_s, u"G-6"_s, u"istanbul şube"_s, u"2008/3"_s, 99999, 0, u"True"_s, 2},
};

// A few hundred movements of five clients with three case files each.
QList<Movement> manyMovements()
{
    const QStringList clients{u"Ömer Çelik"_s, u"İlker Işık"_s, u"ayşe şahin"_s, u"Ümit Ünal"_s, u"Irmak Ltd"_s};
    QList<Movement> rows;
    quint32 seed = 12345;
    // A linear congruential step from a fixed seed, so the same 300 rows come out on every run;
    // the high bits modulo n give 0 to n − 1.
    auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 300; ++i) {
        const QString client = clients[int(next(5))];
        // client.left(2) of "Ömer Çelik" is "Öm", so the files are Öm/0 to Öm/2, three per client,
        // and the five prefixes differ, so no file name is shared between clients.
        const QString file = u"%1/%2"_s.arg(client.left(2)).arg(next(3));
        // The debit is left empty when next(10) gives 0 and is otherwise −20000 to 479999 kuruş,
        // so some debits are negative. The credit is left empty when next(7) gives 0 and is
        // otherwise 0 to 299999.
        const qint64 debit = next(10) == 0 ? NoAmount : qint64(next(500000)) - 20000;
        const qint64 credit = next(7) == 0 ? NoAmount : qint64(next(300000));
        // A braced initializer evaluates its items left to right, so the calls to next run in a
        // fixed order and the rows stay the same. Those calls give a day offset of 0 to 699 from
        // the base date, the closed flag and a code of 0 to 2.
        rows.append({QDate(2009, 1, 1).addDays(next(700)).toString(u"dd.MM.yyyy"_s), u"E-%1"_s.arg(i), client, file,
                     debit, credit, next(2) ? u"True"_s : u"False"_s, int(next(3))});
    }
    return rows;
}

// Returns the model column of a column id. It stays the column's place in setColumns order even
// after the column is moved on screen.
int column(const DataGrid& g, const QString& id)
{
    return g.columnIndex(id);
}

// The texts of one column down the grid's lines.
QStringList columnTexts(const DataGrid& g, const QString& id)
{
    // Reads the display text of every model line, group headings and footers included when the
    // grid is grouped.
    QStringList texts;
    for (int line = 0; line < g.model()->rowCount(); ++line)
        texts << g.model()->index(line, column(g, id)).data().toString();
    return texts;
}

QStringList clientsShown(const DataGrid& g)
{
    // Sorted so comparisons ignore the grid's order; QStringList::sort compares case-sensitively,
    // and the expected lists are sorted the same way.
    QStringList clients = columnTexts(g, u"MUVEKKIL"_s);
    clients.sort();
    return clients;
}

// Member order matters: data is declared before grid, so the grid is destroyed first, while the
// dataset it was given is still alive.
struct GridUnderTest {
    std::unique_ptr<fb::Dataset> data;
    DataGrid grid;

    explicit GridUnderTest(const QList<Movement>& rows = Sample) : data(movementDataset(rows))
    {
        grid.setObjectName(u"movementsGrid"_s);
        grid.setColumns(movementColumns());
        grid.setDataset(data.get());
        // 900 by 400 unless a test resizes it, as filterCellsFollowColumns and
        // footerCaptionShowsSumsOutOfSight do.
        grid.resize(900, 400);
    }
    void showActive()
    {
        // Tests that type or click need the window active, so that focus can land in the editors.
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
    }
};

// Keys with their text, for letters outside ASCII that QTest::keyClicks cannot send.
void typeText(QWidget* widget, const QString& text)
{
    // Key_unknown carries the character as the event text, so the widget receives letters such as
    // ı or ş that have no key code QTest can send.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A column header of `owner` dropped on the group-by box at x.
void dropOnGroupBox(grid::GroupByStrip* strip, const QWidget* owner, const QString& id, int x)
{
    // Built from the owning grid and the column id, which lets the strip refuse another grid's
    // column. The mime data is freed once the event has been handled.
    const std::unique_ptr<QMimeData> mime(grid::GroupByStrip::mimeFor(owner, id));
    // The drop lands halfway down the strip at the given x, and x decides where the level goes.
    // QWidget::event is protected while QObject::event is public, so the call goes through a
    // QObject pointer and still reaches the strip's override.
    QDropEvent event(QPointF(x, strip->height() / 2), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    // Straight to the widget: the application delivers drops only to a live drag's target.
    static_cast<QObject*>(strip)->event(&event);
}

// The cells of one row of a workbook, as text.
QStringList sheetRow(const excel::XlsReader& reader, int row)
{
    // Columns are counted from 1, as the reader numbers them.
    QStringList cells;
    for (int c = 1; c <= reader.columnCount(); ++c)
        cells << reader.cellText(row, c);
    return cells;
}

// An empty amount counts as 0, as it does in the footers' sums.
qint64 amountOf(const Movement& m, bool debit)
{
    const qint64 v = debit ? m.debit : m.credit;
    return v == NoAmount ? 0 : v;
}

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. In test mode, file dialogs answer from queueChoice, and the
    // shown() of both classes records what was displayed, which the export tests read.
    void initTestCase()
    {
        widgets::MessageBox::setTestMode(true);
        widgets::FileDialog::setTestMode(true);
    }

    // The fast Latin path folds exactly as the Turkish locale does, with every i one letter.
    void turkishFold_data()
    {
        // Each text is folded two ways and compared byte for byte. The rows cover ASCII, Latin-1,
        // a combining dot, Greek final sigma, three-byte UTF-8 characters, and letters whose small
        // form is longer in UTF-8 than the capital.
        QTest::addColumn<QString>("text");
        QTest::newRow("dotted capital") << u"İSTANBUL"_s;
        QTest::newRow("dotless capital") << u"IŞIK Irmak"_s;
        QTest::newRow("all four i") << u"Iİıi"_s;
        QTest::newRow("other Turkish letters") << u"ŞÜKRÜ ÖZTÜRK ÇAĞRI Ğ"_s;
        QTest::newRow("Latin-1 and digraph") << u"NAÏVE Ǆemal ÅSA"_s;
        QTest::newRow("I with combining dot") << u"I\u0307STANBUL"_s;
        QTest::newRow("Greek final sigma") << u"ΟΔΟΣ"_s;
        QTest::newRow("beyond two bytes") << u"東京 İZMİR €"_s;
        QTest::newRow("small letter longer than its capital") << u"ȺȾ İNŞAAT"_s;
    }
    void turkishFold()
    {
        QFETCH(QString, text);
        // The expected text is the Turkish locale's lower case with ı then turned into i. For
        // example, "IŞIK Irmak" gives "ışık ırmak" and then "işik irmak".
        const QByteArray expected = QLocale(QLocale::Turkish).toLower(text).replace(u'ı', u'i').toUtf8();
        // foldedTurkishUtf8 returns a std::string, which is turned into a QByteArray for the
        // comparison.
        QCOMPARE(QByteArray::fromStdString(grid::foldedTurkishUtf8(text)), expected);
    }

    // Large columns are folded in two halves at once; the joined halves must filter as one.
    void filterOverManyRows()
    {
        fb::Dataset data(u"names"_s);
        data.declareField(u"AD"_s, fb::FieldType::Text);
        data.open();
        const QStringList names{u"Şükrü IŞIK"_s, u"ayşe"_s, u"İlker"_s, u"Ilgaz"_s, u"東京 Işık"_s};
        // 200003 rows is not a multiple of five, so the cycle of names ends part way; row i holds
        // names[i % 5] followed by i.
        const int rows = 200003;
        for (int i = 0; i < rows; ++i) {
            data.append();
            data.setCurrentValue(0, names[i % names.size()] + QString::number(i));
            data.post();
        }
        grid::GridEngine engine;
        engine.data().setColumns({grid::GridColumn{.id = u"AD"_s, .caption = u"Ad"_s, .field = u"AD"_s}});
        engine.data().setDataset(&data);
        // ışık folds to işik. It is found in Şükrü IŞIK (i % 5 == 0, 40001 rows) and 東京 Işık (i %
        // 5 == 4, 40000 rows), 80001 in all.
        engine.setFilters({{0, u"ışık"_s}});
        engine.update();
        QCOMPARE(int(engine.rows().size()), 2 * (rows / 5) + 1); // rows 0 and 4 of every five
        // Only row 199999 carries that number after 東京 Işık, as 199999 % 5 is 4.
        engine.setFilters({{0, u"ışık199999"_s}});
        engine.update();
        QCOMPARE(engine.rows(), std::vector<int>{199999});
        // Every name but ayşe has an i once folded. ayşe sits at i % 5 == 1, which 40001 rows
        // hold, leaving 160002.
        engine.setFilters({{0, u"ı"_s}});
        engine.update();
        QCOMPARE(int(engine.rows().size()), rows - (rows / 5 + 1)); // every name but ayşe
    }

    // Typed into a filter cell as a user types: every i is one letter whichever dot the data or
    // the typing has, the other Turkish letters are case pairs, amounts are found as typed.
    void filterRow_data()
    {
        // Each row names the column typed into, the text typed and the clients expected. The grid
        // holds Sample plus two extras: ALI VELI with 141700 kuruş (1.417,00) and Ödemiş Ltd with
        // −108600 (−1.086,00).
        QTest::addColumn<QString>("columnId");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("clients");
        const QStringList istanbul{u"istanbul şube"_s, u"İSTANBUL TİCARET"_s};
        QTest::newRow("istanbul finds İSTANBUL") << u"MUVEKKIL"_s << u"istanbul"_s << istanbul;
        QTest::newRow("İSTANBUL finds istanbul") << u"MUVEKKIL"_s << u"İSTANBUL"_s << istanbul;
        QTest::newRow("ali finds ALI VELI") << u"MUVEKKIL"_s << u"ali"_s << QStringList{u"ALI VELI"_s};
        QTest::newRow("ışık finds IŞIK") << u"MUVEKKIL"_s << u"ışık"_s << QStringList{u"IŞIK HUKUK"_s};
        QTest::newRow("a wrong dot still finds") << u"MUVEKKIL"_s << u"işik"_s << QStringList{u"IŞIK HUKUK"_s};
        // ılık and ilik both fold to ilik, and so does İLİK.
        QTest::newRow("İLİK finds ılık and ilik") << u"MUVEKKIL"_s << u"İLİK"_s << QStringList{u"ilik"_s, u"ılık su"_s};
        QTest::newRow("ş pair") << u"MUVEKKIL"_s << u"ŞEKER"_s << QStringList{u"Şeker Ltd"_s};
        QTest::newRow("ç, ğ, ü pairs") << u"MUVEKKIL"_s << u"ÇAĞRI GÜNDOĞDU"_s << QStringList{u"Çağrı Gündoğdu"_s};
        QTest::newRow("ö pair") << u"MUVEKKIL"_s << u"ödemiş"_s << QStringList{u"Ödemiş Ltd"_s};
        QTest::newRow("substring inside") << u"MUVEKKIL"_s << u"EKER"_s << QStringList{u"Şeker Ltd"_s};
        // 15.12.2008 and 01.12.2008 contain the text as the date column shows them.
        QTest::newRow("date as shown") << u"TARIH"_s << u".12.2008"_s
                                       << QStringList{u"Şeker Ltd"_s, u"İSTANBUL TİCARET"_s};
        const QStringList positive{u"ALI VELI"_s}, negative{u"Ödemiş Ltd"_s};
        // 1417 is 1.417,00 as shown. With or without the thousands dot or the decimals it finds
        // the same row, and no other amount contains those digits.
        QTest::newRow("amount, digits only") << u"BORCU"_s << u"1417"_s << positive;
        QTest::newRow("amount with decimals") << u"BORCU"_s << u"1417,00"_s << positive;
        QTest::newRow("amount with thousands") << u"BORCU"_s << u"1.417"_s << positive;
        // 150000 kuruş, typed as the grid shows it.
        QTest::newRow("amount as shown") << u"BORCU"_s << u"1.500,00"_s << QStringList{u"İSTANBUL TİCARET"_s};
        QTest::newRow("negative amount") << u"BORCU"_s << u"-1086"_s << negative;
        // U+2212, the minus sign, in place of the hyphen.
        QTest::newRow("negative with a minus sign") << u"BORCU"_s << u"\u22121.086,00"_s << negative;
        // Typed without its minus, the negative amount is still found.
        QTest::newRow("amount without its sign") << u"BORCU"_s << u"1086"_s << negative;
        // ilik's −1250 kuruş, shown as −12,50.
        QTest::newRow("negative decimals") << u"BORCU"_s << u"-12,5"_s << QStringList{u"ilik"_s};
        QTest::newRow("nothing") << u"MUVEKKIL"_s << u"zz"_s << QStringList{};
    }
    void filterRow()
    {
        QFETCH(QString, columnId);
        QFETCH(QString, text);
        QFETCH(QStringList, clients);
        const QList<Movement> extras = {
            {u"07.07.2009"_s, u"H-8"_s, u"ALI VELI"_s, u"2009/7"_s, 141700, NoAmount, u"False"_s, 1},
            {u"08.07.2009"_s, u"K-9"_s, u"Ödemiş Ltd"_s, u"2009/8"_s, -108600, NoAmount, u"False"_s, 2},
        };
        // The ten rows of Sample and the extras.
        GridUnderTest t(Sample + extras);
        t.showActive();
        // openFilterCell shows the column's editor; focus reaches it through the event loop, hence
        // the QTRY_COMPARE.
        t.grid.openFilterCell(columnId);
        QLineEdit* editor = t.grid.filterEditor(columnId);
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        typeText(editor, text);
        clients.sort();
        // QTRY is needed because the filter applies after a typing pause, as filterRowTyping
        // shows.
        QTRY_COMPARE(clientsShown(t.grid), clients);
        QCOMPARE(t.grid.visibleRowCount(), clients.size());
        t.grid.clearFilters();
        // Clearing every filter brings all ten rows back.
        QCOMPARE(t.grid.visibleRowCount(), t.data->rowCount());
    }

    // The real path: click the prompt, type, the rows filter after the pause; the prompt comes
    // back once the row is empty and the focus has left it.
    void filterRowTyping()
    {
        GridUnderTest t;
        t.showActive();
        grid::FilterHeader* header = t.grid.mainView()->filterHeader();
        QLineEdit* editor = t.grid.filterEditor(u"MUVEKKIL"_s);
        // The editor stays hidden until its prompt is clicked.
        QVERIFY(!editor->isVisible());
        const int c = column(t.grid, u"MUVEKKIL"_s);
        // 10 pixels into the client's section and 5 below the caption row, which is inside the
        // filter row, where the prompt widget lies.
        const QPoint inCell(header->sectionViewportPosition(c) + 10, grid::FilterHeader::CaptionHeight + 5);
        QWidget* prompt = header->childAt(inCell);
        QVERIFY(prompt);
        QTest::mouseClick(prompt, Qt::LeftButton, {}, prompt->mapFrom(header, inCell));
        QVERIFY(editor->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), editor);

        typeText(editor, u"istanbul"_s);
        QCOMPARE(t.grid.visibleRowCount(), Sample.size()); // not before the pause
        // İSTANBUL TİCARET and istanbul şube.
        QTRY_COMPARE(t.grid.visibleRowCount(), 2);
        QCOMPARE(t.grid.filterText(u"MUVEKKIL"_s), u"istanbul"_s);

        // Emptying the text brings back every row. Moving focus away from the empty cell then
        // hides the editor again.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTRY_COMPARE(t.grid.visibleRowCount(), Sample.size());
        t.grid.mainView()->setFocus();
        QTRY_VERIFY(!editor->isVisible());
    }

    // Each filter cell stays over its column through resizing, moving and sideways scrolling.
    void filterCellsFollowColumns()
    {
        GridUnderTest t;
        // At 400 pixels the columns together are wider than the view, so it can scroll sideways.
        t.grid.resize(400, 300);
        t.showActive();
        t.grid.openFilterCell(u"DOSYA_NO"_s);
        grid::FilterHeader* header = t.grid.mainView()->filterHeader();
        QLineEdit* editor = t.grid.filterEditor(u"DOSYA_NO"_s);
        const int c = column(t.grid, u"DOSYA_NO"_s);
        // The editor must start at the section's left edge, be one pixel narrower than the
        // section, and sit just below the caption row.
        auto overItsColumn = [&] {
            return editor->x() == header->sectionViewportPosition(c) && editor->width() == header->sectionSize(c) - 1
                   && editor->y() == grid::FilterHeader::CaptionHeight;
        };
        QVERIFY(overItsColumn());
        // Widening TARIH, the first column, pushes DOSYA_NO to the right.
        t.grid.setColumnWidth(u"TARIH"_s, 200);
        QVERIFY(overItsColumn());
        // Moved to visual place 0, the column starts at x 0.
        t.grid.moveColumn(u"DOSYA_NO"_s, 0);
        QVERIFY(overItsColumn());
        QCOMPARE(editor->x(), 0);
        // Scrolling by 60 moves the column's left edge off the viewport, and the editor must
        // follow to a negative x.
        t.grid.mainView()->horizontalScrollBar()->setValue(60);
        QTRY_VERIFY(header->sectionViewportPosition(c) < 0);
        QVERIFY(overItsColumn());
    }

    void cellDisplay()
    {
        GridUnderTest t;
        const GridModel* m = t.grid.model();
        // Reads one role of a model line by column id; with no sort or grouping, line n is Sample
        // row n.
        auto cell = [&](int line, const QString& id, int role = Qt::DisplayRole) {
            return m->index(line, column(t.grid, id)).data(role);
        };
        QCOMPARE(cell(0, u"TARIH"_s).toString(), u"15.12.2008"_s);
        // Amounts come from kuruş with thousands dots, a decimal comma and a trailing space:
        // 150000 is "1.500,00 " and −1250 is "-12,50 ".
        QCOMPARE(cell(0, u"BORCU"_s).toString(), u"1.500,00 "_s);
        QCOMPARE(cell(3, u"BORCU"_s).toString(), u"-12,50 "_s);
        QCOMPARE(cell(0, u"ALACAGI"_s).toString(), QString()); // empty, not 0,00
        // A credit of 0 was written, so it shows.
        QCOMPARE(cell(1, u"ALACAGI"_s).toString(), u"0,00 "_s);
        QCOMPARE(cell(0, u"BORCU"_s, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(Qt::Alignment(cell(0, u"BORCU"_s, Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        // KAPANDI's "True" or "False" text becomes a check state, and the cell shows no text.
        QCOMPARE(cell(1, u"KAPANDI"_s, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(cell(0, u"KAPANDI"_s, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(cell(0, u"KAPANDI"_s).toString(), QString());
        // Codes 1, 2 and 0 in BORC_ALACAK map to Debit, Credit and Neutral.
        QCOMPARE(cell(0, u"BORC_ALACAK"_s, GridModel::BalanceKindRole).toInt(), int(grid::BalanceKind::Debit));
        QCOMPARE(cell(1, u"BORC_ALACAK"_s, GridModel::BalanceKindRole).toInt(), int(grid::BalanceKind::Credit));
        QCOMPARE(cell(2, u"BORC_ALACAK"_s, GridModel::BalanceKindRole).toInt(), int(grid::BalanceKind::Neutral));
        QVERIFY(!cell(0, u"BORC_ALACAK"_s, Qt::DecorationRole).value<QIcon>().isNull());
        // ALACAGI is in the FixedRight band, so its section is hidden in the main view and shown
        // in the fixed view.
        QVERIFY(t.grid.mainView()->filterHeader()->isSectionHidden(column(t.grid, u"ALACAGI"_s)));
        QVERIFY(!t.grid.fixedView()->filterHeader()->isSectionHidden(column(t.grid, u"ALACAGI"_s)));
    }

    // Sorting compares values: dates as dates, amounts as amounts, text in Turkish order.
    void sortByValue_data()
    {
        QTest::addColumn<QString>("columnId");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("documents");
        // G-6 (05.05.2008) comes first and C-3 (01.12.2008) second, an order that text comparison
        // of dd.MM.yyyy would reverse.
        QTest::newRow("date") << u"TARIH"_s << false
                              << QStringList{u"G-6"_s, u"C-3"_s, u"E-10"_s, u"E-2"_s, u"D-4"_s, u"F-5"_s, u"A-7"_s, u"B-1"_s};
        QTest::newRow("date descending") << u"TARIH"_s << true
                                         << QStringList{u"B-1"_s, u"A-7"_s, u"F-5"_s, u"D-4"_s, u"E-2"_s, u"E-10"_s, u"C-3"_s, u"G-6"_s};
        // D-4's empty debit comes before B-1's −1250, then 25, 900, 1000, 10000, 99999 and 150000
        // kuruş.
        QTest::newRow("amount, empty first") << u"BORCU"_s << false
                                             << QStringList{u"D-4"_s, u"B-1"_s, u"F-5"_s, u"E-2"_s, u"C-3"_s, u"A-7"_s, u"G-6"_s, u"E-10"_s};
        // Ahmet, then Çağrı (Ç after C), then ılık su before IŞIK HUKUK (l before ş). The i names
        // follow: ilik, istanbul şube, İSTANBUL TİCARET (ş before t), and last Şeker.
        QTest::newRow("Turkish alphabet") << u"MUVEKKIL"_s << false
                                          << QStringList{u"F-5"_s, u"D-4"_s, u"A-7"_s, u"E-2"_s, u"B-1"_s, u"G-6"_s, u"E-10"_s, u"C-3"_s};
    }
    void sortByValue()
    {
        QFETCH(QString, columnId);
        QFETCH(bool, descending);
        QFETCH(QStringList, documents);
        GridUnderTest t;
        t.grid.sortBy(columnId, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        QCOMPARE(columnTexts(t.grid, u"EVRAK_NO"_s), documents);
        // The sort indicator shows on the main view's header at the column's model index.
        QVERIFY(t.grid.mainView()->filterHeader()->isSortIndicatorShown());
        QCOMPARE(t.grid.mainView()->filterHeader()->sortIndicatorSection(), column(t.grid, columnId));
    }

    void headerClickTogglesSort()
    {
        GridUnderTest t;
        t.showActive();
        QHeaderView* header = t.grid.mainView()->horizontalHeader();
        QCOMPARE(header->viewport()->height(), grid::FilterHeader::CaptionHeight); // the filter row lies below
        // 10 pixels in and 10 down lands on the date caption, above the filter row.
        const QPoint onDateHeader(header->sectionViewportPosition(column(t.grid, u"TARIH"_s)) + 10, 10);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onDateHeader);
        QCOMPARE(t.grid.sortColumn(), u"TARIH"_s);
        QCOMPARE(t.grid.sortOrder(), Qt::AscendingOrder);
        QCOMPARE(columnTexts(t.grid, u"TARIH"_s).first(), u"05.05.2008"_s);
        // A second click on the same header flips the order.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onDateHeader);
        QCOMPARE(t.grid.sortOrder(), Qt::DescendingOrder);
        QCOMPARE(columnTexts(t.grid, u"TARIH"_s).first(), u"11.03.2009"_s);
    }

    // Two levels, every group expanded: each footer holds the sums of its group's rows,
    // checked against sums taken here from the rows themselves.
    void groupingTwoLevelsWithFooterSums()
    {
        const QList<Movement> rows = manyMovements();
        GridUnderTest t(rows);
        t.grid.groupBy(u"MUVEKKIL"_s);
        t.grid.groupBy(u"DOSYA_NO"_s);
        QCOMPARE(t.grid.groupColumns(), (QStringList{u"MUVEKKIL"_s, u"DOSYA_NO"_s}));
        QVERIFY(t.grid.mainView()->filterHeader()->isSectionHidden(column(t.grid, u"MUVEKKIL"_s)));
        QCOMPARE(t.grid.model()->rowCount(), 5); // a new grouping starts collapsed

        // The expected counts and sums, taken from the rows themselves. Outer groups are keyed by
        // client and inner groups by client|file.
        QMap<QString, int> count;
        QMap<QString, qint64> debit, credit;
        for (const Movement& m : rows) {
            for (const QString& key : {m.client, m.client + u'|' + m.file}) {
                ++count[key];
                debit[key] += amountOf(m, true);
                credit[key] += amountOf(m, false);
            }
        }

        t.grid.expandAll();
        const GridModel* model = t.grid.model();
        // Group headings read "<caption> : <value> (<count>)".
        const QRegularExpression groupText(u"^(.+) : (.+) \\((\\d+)\\)$"_s);
        QString client, file;
        int footers = 0, dataRows = 0;
        for (int line = 0; line < model->rowCount(); ++line) {
            const QModelIndex first = model->index(line, 0);
            switch (model->rowKind(line)) {
            case RowKind::Group: {
                const auto match = groupText.match(first.data().toString());
                QVERIFY2(match.hasMatch(), qPrintable(first.data().toString()));
                // Depth 0 is a client heading and sets client; an inner heading sets file, so both
                // name the groups around the lines that follow.
                const bool outer = model->depth(line) == 0;
                QCOMPARE(match.captured(1), outer ? u"Müvekkil"_s : u"Dosya No"_s);
                (outer ? client : file) = match.captured(2);
                QCOMPARE(match.captured(3).toInt(), count.value(outer ? client : client + u'|' + file));
                break;
            }
            case RowKind::Data: {
                // datasetRow indexes rows directly because the dataset was built from rows in the
                // same order.
                const int row = model->datasetRow(line);
                QCOMPARE(rows[row].client, client);
                QCOMPARE(rows[row].file, file);
                ++dataRows;
                break;
            }
            case RowKind::Footer: {
                // A footer sits one level below its group: depth 1 closes a client group and depth
                // 2 a file group.
                const QString key = model->depth(line) == 1 ? client : client + u'|' + file;
                QCOMPARE(model->index(line, column(t.grid, u"BORCU"_s)).data().toString(), platform::formatMoney(debit[key]));
                QCOMPARE(model->index(line, column(t.grid, u"ALACAGI"_s)).data().toString(), platform::formatMoney(credit[key]));
                // Columns that are not summed, such as the date, stay empty in a footer.
                QCOMPARE(model->index(line, column(t.grid, u"TARIH"_s)).data().toString(), QString());
                ++footers;
                break;
            }
            }
        }
        QCOMPARE(dataRows, rows.size());
        QCOMPARE(footers, count.size()); // one per group, and no grand total
        // The last line closes the last client group.
        QCOMPARE(model->rowKind(model->rowCount() - 1), RowKind::Footer);
        QCOMPARE(model->depth(model->rowCount() - 1), 1);

        t.grid.collapseAll();
        QCOMPARE(model->rowCount(), 5);
        // Ungrouping the outer level shows the client column again and leaves DOSYA_NO as the only
        // level.
        t.grid.ungroup(u"MUVEKKIL"_s);
        QVERIFY(!t.grid.mainView()->filterHeader()->isSectionHidden(column(t.grid, u"MUVEKKIL"_s)));
        QCOMPARE(t.grid.groupColumns(), QStringList{u"DOSYA_NO"_s});
    }

    // Headers dropped on the group-by box become levels where they land; chips toggle their
    // order when clicked and close with their button; another grid's column is refused.
    void groupByBox()
    {
        GridUnderTest t;
        t.showActive();
        grid::GroupByStrip* strip = t.grid.groupStrip();
        auto drop = [strip](const QWidget* owner, const QString& id, int x) { dropOnGroupBox(strip, owner, id, x); };
        // Five pixels in from the strip's right edge, past every chip, so a drop there appends a
        // level.
        const int farRight = strip->width() - 5;
        // DOSYA_NO first; MUVEKKIL dropped at x 2, left of it, becomes the outer level.
        drop(&t.grid, u"DOSYA_NO"_s, 5);
        drop(&t.grid, u"MUVEKKIL"_s, 2);
        drop(&t.grid, u"TARIH"_s, farRight);
        QCOMPARE(t.grid.groupColumns(), (QStringList{u"MUVEKKIL"_s, u"DOSYA_NO"_s, u"TARIH"_s}));
        // The first chip dragged into the gap before the last one.
        const int gap = strip->findChild<QWidget*>(u"groupChip_TARIH"_s)->geometry().left() - 2;
        // A column already grouped is moved, not added twice.
        drop(&t.grid, u"MUVEKKIL"_s, gap);
        QCOMPARE(t.grid.groupColumns(), (QStringList{u"DOSYA_NO"_s, u"MUVEKKIL"_s, u"TARIH"_s}));
        drop(&t.grid, u"DOSYA_NO"_s, farRight);
        QCOMPARE(t.grid.groupColumns(), (QStringList{u"MUVEKKIL"_s, u"TARIH"_s, u"DOSYA_NO"_s}));
        DataGrid other;
        other.setColumns(movementColumns());
        // A header from another grid, even one with the same columns, leaves the levels as they
        // were.
        drop(&other, u"EVRAK_NO"_s, 5);
        QCOMPARE(t.grid.groupColumns().size(), 3);

        QWidget* chip = strip->findChild<QWidget*>(u"groupChip_DOSYA_NO"_s);
        QVERIFY(chip);
        // A click on the chip body toggles the last level, DOSYA_NO, to descending.
        QTest::mouseClick(chip, Qt::LeftButton);
        QVERIFY(t.grid.currentLayout().groups.last().descending);
        chip = strip->findChild<QWidget*>(u"groupChip_MUVEKKIL"_s);
        QTest::mouseClick(chip->findChild<QToolButton*>(u"ungroup"_s), Qt::LeftButton);
        QCOMPARE(t.grid.groupColumns(), (QStringList{u"TARIH"_s, u"DOSYA_NO"_s}));
        // TARIH is now the outer level, and its earliest value holds one movement.
        QCOMPARE(t.grid.model()->index(0, 0).data().toString(), u"Tarih : 05.05.2008 (1)"_s);
    }

    // Under groups the first column steps in by one indent per level; it is widened by as
    // much, so a date keeps the room it was designed with (a cut "14...." otherwise). The
    // width the user sets and the layout keeps do not count the indent.
    void groupIndentWidensTheFirstColumn()
    {
        GridUnderTest t;
        t.showActive();
        const grid::FilterHeader* header = t.grid.mainView()->filterHeader();
        const int date = column(t.grid, u"TARIH"_s), document = column(t.grid, u"EVRAK_NO"_s);
        const int dateWidth = t.grid.columnWidth(u"TARIH"_s), documentWidth = t.grid.columnWidth(u"EVRAK_NO"_s);
        QCOMPARE(header->sectionSize(date), dateWidth);
        // There are two grouping levels, so the first column is to grow by two indents.
        const int indent = 2 * grid::GridDelegate::IndentWidth;

        t.grid.groupBy(u"MUVEKKIL"_s);
        t.grid.groupBy(u"DOSYA_NO"_s);
        t.grid.expandAll();
        int line = 0;
        // Skips group headings down to the first data line, which sits at depth 2.
        while (t.grid.model()->rowKind(line) != RowKind::Data)
            ++line;
        QCOMPARE(t.grid.model()->depth(line) * grid::GridDelegate::IndentWidth, indent);
        // The section on screen includes the indent, while columnWidth and the stored layout keep
        // the designed width.
        QCOMPARE(header->sectionSize(date), dateWidth + indent);
        QCOMPARE(t.grid.columnWidth(u"TARIH"_s), dateWidth);
        QCOMPARE(t.grid.currentLayout().columns.first().width, dateWidth);

        // Another column moved first takes the indent with it.
        t.grid.moveColumn(u"EVRAK_NO"_s, 0);
        QCOMPARE(header->sectionSize(document), documentWidth + indent);
        QCOMPARE(header->sectionSize(date), dateWidth);
        // Dragged wider by the user: the indent is not stored as width.
        t.grid.mainView()->horizontalHeader()->resizeSection(document, documentWidth + indent + 10);
        // Only the part beyond the indent counts: the extra 10 pixels.
        QCOMPARE(t.grid.columnWidth(u"EVRAK_NO"_s), documentWidth + 10);

        t.grid.clearGrouping();
        // With no groups left, the section loses the indent but keeps the user's extra 10.
        QCOMPARE(header->sectionSize(document), documentWidth + 10);
    }

    // A footer names its group at the band's left edge and adds the sums the user cannot
    // see where they stand: hidden, or scrolled out of the band.
    void footerCaptionShowsSumsOutOfSight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("named"); // the summed columns the caption lists
        // At 1600 pixels every column fits. At 420, BORCU lies past the main band's right edge,
        // while ALACAGI in the FixedRight band stays in sight.
        QTest::newRow("all in sight") << 1600 << QStringList{} << QStringList{};
        QTest::newRow("Borcu hidden") << 1600 << QStringList{u"BORCU"_s} << QStringList{u"BORCU"_s};
        QTest::newRow("both hidden") << 1600 << QStringList{u"BORCU"_s, u"ALACAGI"_s}
                                     << QStringList{u"BORCU"_s, u"ALACAGI"_s};
        QTest::newRow("Borcu scrolled off") << 420 << QStringList{} << QStringList{u"BORCU"_s};
    }

    void footerCaptionShowsSumsOutOfSight()
    {
        QFETCH(int, width);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, named);
        GridUnderTest t(manyMovements());
        t.grid.resize(width, 400);
        // The columns are hidden before the grid is shown and grouped.
        for (const QString& id : hidden)
            t.grid.setColumnVisible(id, false);
        t.showActive();
        t.grid.groupBy(u"MUVEKKIL"_s);
        t.grid.expandAll();
        // Lets pending events run so the views' geometry is settled before the captions are read.
        QCoreApplication::processEvents();
        const GridModel* model = t.grid.model();
        int footers = 0;
        QString group; // "Müvekkil : name", from the group's line
        for (int line = 0; line < model->rowCount(); ++line) {
            if (model->rowKind(line) == RowKind::Group)
                group = model->groupText(line).section(u" ("_s, 0, 0);
            if (model->rowKind(line) != RowKind::Footer) {
                QCOMPARE(t.grid.footerCaption(line), QString());
                continue;
            }
            // The expected caption is "<group> Toplamı" followed by "<caption>: <sum>" for each
            // named column, joined by four spaces.
            QStringList parts{group + u" Toplamı"_s};
            for (const QString& id : named)
                parts << u"%1: %2"_s.arg(t.grid.column(column(t.grid, id)).caption,
                                         model->index(line, column(t.grid, id)).data().toString());
            QCOMPARE(t.grid.footerCaption(line), parts.join(u"    "_s));
            ++footers;
        }
        // One footer per client, five in all.
        QCOMPARE(footers, 5);
    }

    void columnChooser()
    {
        GridUnderTest t;
        QMenu* menu = t.grid.columnChooser()->menu();
        // The menu is filled on aboutToShow, emitted here by hand without showing it.
        emit menu->aboutToShow();
        QAction* showDocument = menu->findChild<QAction*>(u"show_EVRAK_NO"_s);
        QVERIFY(showDocument && showDocument->isChecked());
        // One action per column.
        QCOMPARE(menu->actions().size(), t.grid.columnCount());
        // Triggering unchecks the action and hides both the column and its header section.
        showDocument->trigger();
        QVERIFY(!t.grid.isColumnVisible(u"EVRAK_NO"_s));
        QVERIFY(t.grid.mainView()->horizontalHeader()->isSectionHidden(column(t.grid, u"EVRAK_NO"_s)));
        // Rebuilt, the menu reflects the new state.
        emit menu->aboutToShow();
        QVERIFY(!menu->findChild<QAction*>(u"show_EVRAK_NO"_s)->isChecked());
        // A column whose header is blank for want of room is listed by its title.
        QCOMPARE(menu->findChild<QAction*>(u"show_BORC_ALACAK"_s)->text(), u"Borç/Alacak"_s);
    }

    // Only groups of the chosen group columns show footers; groups by others have none.
    void footersOnlyForChosenGroupColumns()
    {
        GridUnderTest t(manyMovements());
        // Sums of BORCU and ALACAGI, with footers only for groups by MUVEKKIL.
        t.grid.setSummary({u"BORCU"_s, u"ALACAGI"_s}, {u"MUVEKKIL"_s});
        t.grid.groupBy(u"DOSYA_NO"_s);
        // Index 0 places MUVEKKIL before DOSYA_NO as the outer level.
        t.grid.groupBy(u"MUVEKKIL"_s, 0);
        QCOMPARE(t.grid.groupColumns(), (QStringList{u"MUVEKKIL"_s, u"DOSYA_NO"_s}));
        t.grid.expandAll();
        const GridModel* model = t.grid.model();
        int footers = 0;
        for (int line = 0; line < model->rowCount(); ++line) {
            if (model->rowKind(line) == RowKind::Footer) {
                // Client footers sit at depth 1; the file groups get none.
                QCOMPARE(model->depth(line), 1);
                ++footers;
            }
        }
        QCOMPARE(footers, 5);
    }

    // The model stays consistent through every kind of change, and expanding one group
    // inserts its lines rather than resetting.
    void modelStaysConsistent()
    {
        GridUnderTest t(manyMovements());
        // The tester checks the model's structure on each signal it emits and fails the test
        // through QtTest.
        QAbstractItemModelTester tester(t.grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        GridModel* model = t.grid.model();

        t.grid.setFilterText(u"MUVEKKIL"_s, u"i"_s);
        t.grid.sortBy(u"BORCU"_s, Qt::DescendingOrder);
        t.grid.groupBy(u"MUVEKKIL"_s);
        t.grid.groupBy(u"DOSYA_NO"_s);

        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        const int before = model->rowCount();
        model->setExpanded(0, true);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserted.count(), 1);
        const int children = model->rowCount() - before;
        QVERIFY(children > 0);
        model->setExpanded(1, true); // a file group inside the first client
        QCOMPARE(model->rowKind(2), RowKind::Data);
        model->setExpanded(0, false);
        QCOMPARE(model->rowCount(), before);
        model->setExpanded(0, true); // the inner group stays open
        QCOMPARE(model->rowKind(2), RowKind::Data);

        t.grid.expandAll();
        int dataLines = 0;
        for (int line = 0; line < model->rowCount(); ++line)
            dataLines += model->rowKind(line) == RowKind::Data;
        // After expandAll, the data lines are exactly the rows that pass the filter.
        QCOMPARE(dataLines, t.grid.visibleRowCount());

        // Dataset changes made while grouped and filtered, each checked by the tester through the
        // signals the model sends.
        t.grid.setFilterText(u"MUVEKKIL"_s, u"ı"_s);
        t.data->append();
        t.data->field(u"MUVEKKIL"_s).setString(u"Irmak Ltd"_s);
        t.data->field(u"DOSYA_NO"_s).setString(u"Yeni/1"_s);
        t.data->post();
        t.data->remove();
        t.grid.collapseAll();
        t.grid.ungroup(u"DOSYA_NO"_s);
        t.grid.clearGrouping();
        t.grid.clearFilters();
        t.grid.clearSort();
        // With nothing left applied, the model has one line per dataset row.
        QCOMPARE(model->rowCount(), t.data->rowCount());
        t.data->close();
        // Closing the dataset empties the model.
        QCOMPARE(model->rowCount(), 0);
    }

    void currentRowFollowsDataset()
    {
        GridUnderTest t;
        const GridModel* model = t.grid.model();
        t.data->setCurrentRow(5);
        // currentLine is a model line; datasetRow maps it back to the dataset row.
        QCOMPARE(model->datasetRow(t.grid.currentLine()), 5);

        t.grid.sortBy(u"TARIH"_s);
        QCOMPARE(model->datasetRow(t.grid.currentLine()), 5); // the same row after a reorder
        QCOMPARE(t.data->currentRow(), 5);

        // A row inside a collapsed group opens its group.
        t.grid.groupBy(u"KAPANDI"_s);
        // A new grouping starts collapsed, so the current line is a group heading.
        QCOMPARE(model->rowKind(t.grid.currentLine()), RowKind::Group);
        t.data->setCurrentRow(3);
        QCOMPARE(model->datasetRow(t.grid.currentLine()), 3);
    }

    void currentRowFollowsGrid()
    {
        GridUnderTest t;
        t.showActive();
        QTableView* view = t.grid.mainView();
        const QModelIndex target = t.grid.model()->index(4, column(t.grid, u"EVRAK_NO"_s));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(target).center());
        QCOMPARE(t.data->currentRow(), 4);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(t.data->currentRow(), 5);
        QSignalSpy doubleClicked(&t.grid, &DataGrid::rowDoubleClicked);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(target).center());
        QCOMPARE(doubleClicked.count(), 1);
        // The signal carries the dataset row.
        QCOMPARE(doubleClicked.first().first().toInt(), 4);

        // Filtering out the focused row moves the focus, and the dataset, to the first row left.
        t.grid.setFilterText(u"MUVEKKIL"_s, u"istanbul"_s);
        // Row 5 (Çağrı Gündoğdu) is filtered out, and row 0 is the first line left.
        QCOMPARE(t.data->currentRow(), 0);
        // A filter that hides every row leaves the dataset where it was.
        t.grid.setFilterText(u"MUVEKKIL"_s, u"zz"_s);
        QCOMPARE(t.data->currentRow(), 0);
        // -1 means no current line.
        QCOMPARE(t.grid.currentLine(), -1);
    }

    // Typing on a row searches the focused column by folded prefix, every i alike.
    void incrementalSearch()
    {
        GridUnderTest t;
        t.showActive();
        QTableView* view = t.grid.mainView();
        view->setCurrentIndex(t.grid.model()->index(0, column(t.grid, u"MUVEKKIL"_s)));
        typeText(view, u"ı"_s);
        QCOMPARE(t.data->currentRow(), 0); // İSTANBUL TİCARET starts with the letter too
        typeText(view, u"ş"_s);
        // ı then ş make "iş" once folded, which is the start of IŞIK HUKUK.
        QCOMPARE(t.data->currentRow(), 1); // IŞIK HUKUK
        // Waiting past the keyboard input interval starts a new search text.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        // İLI folds to "ili". Both ılık su (row 2) and ilik (row 3) start that way, and the test
        // expects row 2.
        typeText(view, u"İLI"_s);
        QCOMPARE(t.data->currentRow(), 2); // ılık su
        typeText(view, u"x"_s);
        QCOMPARE(t.data->currentRow(), 2); // nothing starts so; the key is refused
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        typeText(view, u"şe"_s);
        QCOMPARE(t.data->currentRow(), 4); // Şeker Ltd
    }

    void layoutRoundTrip()
    {
        QTemporaryDir dir;
        // A file name without an extension; the layout is written there in the INI form that
        // IniFile reads in layoutKeepsUserWidthsAndScalesDesignedOnes.
        const QString path = dir.filePath(u"GrdIslem"_s);
        GridUnderTest a;
        a.grid.moveColumn(u"DOSYA_NO"_s, 0);
        a.grid.setColumnVisible(u"EVRAK_NO"_s, false);
        a.grid.setColumnWidth(u"TARIH"_s, 140);
        a.grid.groupBy(u"MUVEKKIL"_s);
        a.grid.sortBy(u"BORCU"_s, Qt::DescendingOrder);
        // Sums of BORCU, with footers for groups by MUVEKKIL and TARIH.
        a.grid.setSummary({u"BORCU"_s}, {u"MUVEKKIL"_s, u"TARIH"_s});
        a.grid.setFilterText(u"DOSYA_NO"_s, u"2009"_s);
        QVERIFY(grid::saveGridLayout(a.grid, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("2009")); // filters are never stored

        GridUnderTest b;
        QVERIFY(grid::restoreGridLayout(b.grid, path));
        // Every stored part of the layout must come back equal.
        QCOMPARE(b.grid.currentLayout(), a.grid.currentLayout());
        QCOMPARE(b.grid.filterText(u"DOSYA_NO"_s), QString());
        const QHeaderView* header = b.grid.mainView()->horizontalHeader();
        QCOMPARE(header->visualIndex(column(b.grid, u"DOSYA_NO"_s)), 0);
        QVERIFY(header->isSectionHidden(column(b.grid, u"EVRAK_NO"_s)));
        // A grouped column is hidden from the header.
        QVERIFY(header->isSectionHidden(column(b.grid, u"MUVEKKIL"_s)));
        QCOMPARE(header->sectionSize(column(b.grid, u"TARIH"_s)), 140);
        QCOMPARE(b.grid.groupColumns(), QStringList{u"MUVEKKIL"_s});
        QCOMPARE(b.grid.sortColumn(), u"BORCU"_s);

        // Ungrouping shows the column again, with its stored width; the hidden one stays hidden.
        b.grid.ungroup(u"MUVEKKIL"_s);
        QVERIFY(!header->isSectionHidden(column(b.grid, u"MUVEKKIL"_s)));
        // Ungrouping shows MUVEKKIL at the width grid a has for it.
        QCOMPARE(header->sectionSize(column(b.grid, u"MUVEKKIL"_s)), a.grid.columnWidth(u"MUVEKKIL"_s));
        QVERIFY(header->isSectionHidden(column(b.grid, u"EVRAK_NO"_s)));
    }

    // Designed widths follow the font, so the data they were made for fits: an 11-digit phone
    // number and a date, in the default font and in a large one.
    void designedWidthsFitTheirData_data()
    {
        QTest::addColumn<int>("pixelSize");
        // 0 keeps the grid's default font.
        QTest::newRow("default font") << 0;
        QTest::newRow("large font") << 22;
    }
    void designedWidthsFitTheirData()
    {
        QFETCH(int, pixelSize);
        fb::Dataset data(u"clients"_s);
        data.declareField(u"TEL"_s, fb::FieldType::Text);
        data.declareField(u"TARIH"_s, fb::FieldType::Date);
        data.open();
        data.append();
        // An 11-digit phone number and a date, the data the designed widths of 85 and 75 were made
        // for.
        data.setCurrentValue(0, u"02163456789"_s);
        data.setCurrentValue(1, QDate(2008, 12, 31));
        data.post();
        DataGrid g;
        if (pixelSize > 0) {
            QFont font = g.font();
            font.setPixelSize(pixelSize);
            g.setFont(font);
        }
        g.setColumns({{.id = u"TEL"_s, .caption = u"Telefon 1"_s, .field = u"TEL"_s, .width = 85},
                      {.id = u"TARIH"_s, .caption = u"Tarih"_s, .field = u"TARIH"_s, .width = 75, .kind = grid::ColumnKind::Date}});
        g.setDataset(&data);
        const QFontMetrics metrics(g.mainView()->font());
        // Subtracted from each section before the text must fit: twice the style's focus frame
        // margin plus one.
        const int margins = 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        for (const QString& id : {u"TEL"_s, u"TARIH"_s}) {
            const int c = g.columnIndex(id);
            const QString text = g.model()->index(0, c).data().toString();
            QVERIFY2(g.mainView()->horizontalHeader()->sectionSize(c) - margins >= metrics.horizontalAdvance(text),
                     qPrintable(text));
        }
    }

    // A width the user set is kept as the file stores it. A column left at its designed width
    // is stored as designed and shown scaled to the font, also when an older file holds it.
    void layoutKeepsUserWidthsAndScalesDesignedOnes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"GrdIslem"_s);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A hand-written format 1 file: TARIH at 75, its designed width, and DOSYA_NO at 70,
            // unlike its designed 100.
            file.write("[Grid]\nFormat=1\nColumns=TARIH,DOSYA_NO\nGroups=\nGroupsDescending=\n"
                       "[Column.TARIH]\nWidth=75\nVisible=1\n[Column.DOSYA_NO]\nWidth=70\nVisible=1\n");
        }
        const std::unique_ptr<fb::Dataset> data = movementDataset(Sample);
        DataGrid g;
        QFont large = g.font();
        large.setPixelSize(22); // well above the designed font, whatever this machine's default
        g.setFont(large);
        g.setColumns(movementColumns());
        g.setDataset(data.get());
        const int designedDate = g.columnWidth(u"TARIH"_s);
        // At 22 pixels the designed 75 is shown scaled up.
        QVERIFY(designedDate > 75);
        QVERIFY(grid::restoreGridLayout(g, path));
        // TARIH, stored at its designed width, is shown scaled like the design, while DOSYA_NO's
        // 70 counts as a user width and is shown as it is.
        QCOMPARE(g.columnWidth(u"TARIH"_s), designedDate);
        QCOMPARE(g.mainView()->horizontalHeader()->sectionSize(column(g, u"DOSYA_NO"_s)), 70);

        g.setColumnWidth(u"EVRAK_NO"_s, 120);
        QVERIFY(grid::saveGridLayout(g, path));
        const platform::IniFile ini(path);
        // TARIH is written back as 75, not as its scaled width, and EVRAK_NO's new 120 is written
        // as set.
        QCOMPARE(ini.readString(u"Column.TARIH"_s, u"Width"_s), u"75"_s);
        QCOMPARE(ini.readString(u"Column.DOSYA_NO"_s, u"Width"_s), u"70"_s);
        QCOMPARE(ini.readString(u"Column.EVRAK_NO"_s, u"Width"_s), u"120"_s);
    }

    void damagedLayoutLeavesDesign_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A file restoreGridLayout accepts; each row below spoils one thing in it.
        const QByteArray good = "[Grid]\nFormat=1\nColumns=TARIH\nGroups=\nGroupsDescending=\n[Column.TARIH]\nWidth=90\nVisible=1\n";
        // An empty content means no file is written.
        QTest::newRow("missing") << QByteArray();
        // Twelve bytes, NULs included, given by length.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe[Grid\x00=", 12);
        QTest::newRow("other format") << QByteArray(good).replace("Format=1", "Format=7");
        QTest::newRow("bad width") << QByteArray(good).replace("Width=90", "Width=abc");
        QTest::newRow("bad flag") << QByteArray(good).replace("Visible=1", "Visible=maybe");
        QTest::newRow("repeated column") << QByteArray(good).replace("Columns=TARIH", "Columns=TARIH,TARIH");
        QTest::newRow("unknown group") << QByteArray(good).replace("Groups=\nGroupsDescending=", "Groups=NOPE\nGroupsDescending=0");
        // One group level with no order to go with it.
        QTest::newRow("levels and orders differ") << QByteArray(good).replace("Groups=\n", "Groups=TARIH\n");
    }
    void damagedLayoutLeavesDesign()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"GrdIslem"_s);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        GridUnderTest t;
        // Changes made before the restore, which the failed restore must undo.
        t.grid.setColumnVisible(u"EVRAK_NO"_s, false);
        t.grid.groupBy(u"MUVEKKIL"_s);
        QVERIFY(!grid::restoreGridLayout(t.grid, path));
        QCOMPARE(t.grid.currentLayout(), t.grid.designedLayout());
        QVERIFY(!t.grid.mainView()->horizontalHeader()->isSectionHidden(column(t.grid, u"EVRAK_NO"_s)));
    }

    void startRecordSearch()
    {
        GridUnderTest t;
        t.showActive();
        t.grid.setFilterText(u"MUVEKKIL"_s, u"şeker"_s);
        QCOMPARE(t.grid.visibleRowCount(), 1);
        // Clears every filter, the client's editor text included, then opens and focuses the
        // EVRAK_NO filter cell.
        grid::startRecordSearch(&t.grid, u"EVRAK_NO"_s);
        QCOMPARE(t.grid.visibleRowCount(), Sample.size());
        QCOMPARE(t.grid.filterText(u"MUVEKKIL"_s), QString());
        QCOMPARE(t.grid.filterEditor(u"MUVEKKIL"_s)->text(), QString());
        QLineEdit* editor = t.grid.filterEditor(u"EVRAK_NO"_s);
        QVERIFY(editor->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        typeText(editor, u"e-"_s);
        // e- matches E-10 and E-2.
        QTRY_COMPARE(t.grid.visibleRowCount(), 2);
    }

    // The file holds what passes the filter, in the grid's order with every group expanded:
    // the "Grup" column names each group's heading as the grid shows it and each footer as
    // its group's total, and is empty on data rows; the footer's sums are numbers under their
    // columns; the shown columns in their order, numbers as numbers and dates as dates, check
    // boxes and debit/credit marks in Turkish words.
    void exportGroupedGrid()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"hareket.xls"_s);
        GridUnderTest t;
        t.grid.setFilterText(u"MUVEKKIL"_s, u"İL"_s); // Ahmet Yılmaz, ılık su, ilik
        t.grid.sortBy(u"TARIH"_s);
        t.grid.setColumnVisible(u"EVRAK_NO"_s, false);
        // BORCU is moved first, and EVRAK_NO, now hidden, is not exported.
        t.grid.moveColumn(u"BORCU"_s, 0);
        t.grid.groupBy(u"KAPANDI"_s); // collapsed groups are exported in full
        // The save dialog answers with the path and filter 0, the .xls entry.
        widgets::FileDialog::queueChoice(path, 0);
        grid::exportToExcel(&t.grid, &t.grid);

        excel::XlsReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        // A header row, then each group's heading, rows and footer: 1 + (1 + 2 + 1) + (1 + 1 + 1)
        // = 8.
        QCOMPARE(reader.rowCount(), 8);
        QCOMPARE(sheetRow(reader, 1), (QStringList{u"Grup"_s, u"Borcu"_s, u"Tarih"_s, u"Müvekkil"_s, u"Dosya No"_s,
                                                   u"Dosya Kapandı"_s, u"Alacağı"_s, u"Borç/Alacak"_s}));
        const QString empty;
        // "Hayır" before "Evet", each group by date, each footer summing its group.
        QCOMPARE(sheetRow(reader, 2), (QStringList{u"Dosya Kapandı : Hayır (2)"_s, empty, empty, empty, empty, empty, empty, empty}));
        QCOMPARE(sheetRow(reader, 2).first(), t.grid.model()->index(0, 0).data().toString());
        // Amounts are numbers from kuruş: a debit of 25 is 0,25 and a credit of 100 is 1. Code 1
        // reads Borç, and code 0 is left empty.
        QCOMPARE(sheetRow(reader, 3), (QStringList{empty, u"0,25"_s, u"20.02.2009"_s, u"Ahmet Yılmaz"_s, u"2009/2"_s, u"Hayır"_s, u"1"_s, u"Borç"_s}));
        QCOMPARE(sheetRow(reader, 4), (QStringList{empty, u"100"_s, u"10.03.2009"_s, u"ılık su"_s, u"2009/5"_s, u"Hayır"_s, u"10"_s, empty}));
        // Footer sums: 25 + 10000 kuruş gives 100,25, and 100 + 1000 gives 11.
        QCOMPARE(sheetRow(reader, 5), (QStringList{u"Dosya Kapandı : Hayır Toplamı"_s, u"100,25"_s, empty, empty, empty, empty, u"11"_s, empty}));
        QCOMPARE(sheetRow(reader, 6), (QStringList{u"Dosya Kapandı : Evet (1)"_s, empty, empty, empty, empty, empty, empty, empty}));
        QCOMPARE(sheetRow(reader, 7), (QStringList{empty, u"-12,5"_s, u"11.03.2009"_s, u"ilik"_s, u"2009/6"_s, u"Evet"_s, u"5"_s, u"Borç"_s}));
        QCOMPARE(sheetRow(reader, 8), (QStringList{u"Dosya Kapandı : Evet Toplamı"_s, u"-12,5"_s, empty, empty, empty, empty, u"5"_s, empty}));
        // No message box was shown, so the export reported no error.
        QVERIFY(widgets::MessageBox::shown().isEmpty());
    }

    // Ungrouped, the sheet has no label column; the debit/credit column is named and its
    // marks written out.
    void exportPlainGrid()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"hareket.xls"_s);
        GridUnderTest t;
        t.grid.sortBy(u"TARIH"_s);
        widgets::FileDialog::queueChoice(path, 0);
        grid::exportToExcel(&t.grid, &t.grid);
        excel::XlsReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        // One header row and one row per movement, with no label column.
        QCOMPARE(reader.rowCount(), 1 + Sample.size());
        QCOMPARE(sheetRow(reader, 1), (QStringList{u"Tarih"_s, u"Evrak No"_s, u"Müvekkil"_s, u"Dosya No"_s,
                                                   u"Dosya Kapandı"_s, u"Borcu"_s, u"Alacağı"_s, u"Borç/Alacak"_s}));
        // G-6 comes first by date. 99999 kuruş is 999,99, a credit of 0 is written as 0, code 2 is
        // Alacak and True is Evet.
        QCOMPARE(sheetRow(reader, 2), (QStringList{u"05.05.2008"_s, u"G-6"_s, u"istanbul şube"_s, u"2008/3"_s,
                                                   u"Evet"_s, u"999,99"_s, u"0"_s, u"Alacak"_s}));
    }

    // The steps of a user: type "ışık" in the client's filter cell, drag the client header to
    // the group-by box. The same rows stay, on screen and in the export; the chip shows the
    // filter, and ungrouping brings the cell back with its text.
    void groupingKeepsTheFilter()
    {
        const QList<Movement> rows = manyMovements();
        // Only İlker Işık's rows match ışık, and the count comes from the generated rows.
        const int matching = int(std::count_if(rows.begin(), rows.end(), [](const Movement& m) { return m.client == u"İlker Işık"_s; }));
        GridUnderTest t(rows);
        t.showActive();
        t.grid.openFilterCell(u"MUVEKKIL"_s);
        QLineEdit* editor = t.grid.filterEditor(u"MUVEKKIL"_s);
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        typeText(editor, u"ışık"_s);
        QTRY_COMPARE(t.grid.visibleRowCount(), matching);

        dropOnGroupBox(t.grid.groupStrip(), &t.grid, u"MUVEKKIL"_s, 5);
        QCOMPARE(t.grid.groupColumns(), QStringList{u"MUVEKKIL"_s});
        QCOMPARE(t.grid.visibleRowCount(), matching);
        // One collapsed group heading holds them all.
        QCOMPARE(t.grid.model()->rowCount(), 1);
        QCOMPARE(t.grid.model()->index(0, 0).data().toString(), u"Müvekkil : İlker Işık (%1)"_s.arg(matching));
        QWidget* chip = t.grid.groupStrip()->findChild<QWidget*>(u"groupChip_MUVEKKIL"_s);
        QVERIFY(chip);
        // The chip shows the filter of the column it groups.
        QCOMPARE(chip->findChild<QLabel*>(u"groupFilter"_s)->text(), u"(filtre: ışık)"_s);

        QTemporaryDir dir;
        const QString path = dir.filePath(u"hareket.xls"_s);
        widgets::FileDialog::queueChoice(path, 0);
        grid::exportToExcel(&t.grid, &t.grid);
        excel::XlsReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        QCOMPARE(reader.rowCount(), 1 + 1 + matching + 1); // header, group, rows, footer
        // After the label column, which is empty on the data rows.
        const int clientColumn = int(t.grid.shownColumns().indexOf(u"MUVEKKIL"_s)) + 2;
        // Rows 3 up to the one before the last, since the last row is the footer.
        for (int r = 3; r < reader.rowCount(); ++r) {
            QCOMPARE(reader.cellText(r, 1), QString());
            QCOMPARE(reader.cellText(r, clientColumn), u"İlker Işık"_s);
        }

        QTest::mouseClick(chip->findChild<QToolButton*>(u"ungroup"_s), Qt::LeftButton);
        QVERIFY(t.grid.groupColumns().isEmpty());
        // The filter cell comes back with its text, and the filter still applies.
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), u"ışık"_s);
        QCOMPARE(t.grid.visibleRowCount(), matching);
    }

    void exportDialogAndErrors()
    {
        QTemporaryDir dir;
        GridUnderTest t;
        widgets::MessageBox::clearShown();
        widgets::FileDialog::setTestMode(true);

        grid::exportToExcel(&t.grid, &t.grid); // an empty queue cancels
        QCOMPARE(widgets::FileDialog::shown().size(), 1);
        const widgets::FileDialog::Shown dialog = widgets::FileDialog::shown().first();
        QVERIFY(dialog.save);
        // The filter lists .xls first and .xlsx second, with the entries separated by |.
        QCOMPARE(dialog.filter, u"Microsoft Excel Belgesi (*.xls)|*.xls|Excel Çalışma Kitabı (*.xlsx)|*.xlsx"_s);
        QCOMPARE(dialog.defaultSuffix, u"xls"_s);
        // Cancelled: nothing is written and no message is shown.
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(widgets::MessageBox::shown().isEmpty());

        // A path inside folders that do not exist, so the file cannot be created and one warning
        // is shown.
        widgets::FileDialog::queueChoice(dir.filePath(u"yok/olmayan/klasor.xls"_s), 0);
        grid::exportToExcel(&t.grid, &t.grid);
        QCOMPARE(widgets::MessageBox::shown().size(), 1);
        QCOMPARE(widgets::MessageBox::shown().first().text, u"Export edilecek dosya oluşturulamıyor"_s);
        QCOMPARE(widgets::MessageBox::shown().first().caption, u"Uyarı"_s);

        const QString xlsx = dir.filePath(u"hareket.xlsx"_s);
        // Filter 1 picks .xlsx, and the file starts with PK, the zip signature.
        widgets::FileDialog::queueChoice(xlsx, 1);
        grid::exportToExcel(&t.grid, &t.grid);
        QFile file(xlsx);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("PK"));
        // Still one message: the .xlsx export showed none.
        QCOMPARE(widgets::MessageBox::shown().size(), 1);
    }

    // More rows than .xls holds: the reason is shown and a .xlsx save is offered instead.
    void exportTooManyRowsOffersXlsx()
    {
        fb::Dataset data(u"documents"_s);
        data.declareField(u"EVRAK_NO"_s, fb::FieldType::Text);
        data.open();
        // 65536 rows plus the header row make 65537, one more than an .xls sheet holds.
        for (int i = 0; i < 65536; ++i) {
            data.append();
            data.setCurrentValue(0, QString::number(i));
            data.post();
        }
        DataGrid g;
        g.setColumns({grid::GridColumn{.id = u"EVRAK_NO"_s, .caption = u"Evrak No"_s, .field = u"EVRAK_NO"_s}});
        g.setDataset(&data);
        QTemporaryDir dir;
        widgets::MessageBox::clearShown();
        widgets::FileDialog::setTestMode(true);
        // Two answers are queued: the .xls path for the first dialog and the .xlsx path for the
        // one offered after the message.
        widgets::FileDialog::queueChoice(dir.filePath(u"hareket.xls"_s), 0);
        widgets::FileDialog::queueChoice(dir.filePath(u"hareket.xlsx"_s), 0);
        grid::exportToExcel(&g, &g);
        QCOMPARE(widgets::MessageBox::shown().size(), 1);
        QCOMPARE(widgets::MessageBox::shown().first().text, excel::tooManyRowsForXls());
        QCOMPARE(widgets::FileDialog::shown().size(), 2);
        QCOMPARE(widgets::FileDialog::shown().last().filter, u"Excel Çalışma Kitabı (*.xlsx)|*.xlsx"_s);
        QCOMPARE(widgets::FileDialog::shown().last().defaultSuffix, u"xlsx"_s);
        // The .xls file is never written; the .xlsx file is.
        QVERIFY(!QFile::exists(dir.filePath(u"hareket.xls"_s)));
        QVERIFY(QFile::exists(dir.filePath(u"hareket.xlsx"_s)));
    }
};

QTEST_MAIN(TestGrid)
#include "test_grid.moc"
