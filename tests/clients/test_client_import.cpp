// The client import on real firm databases and on the Excel fixtures, driven through
// its window: the mapping, the rows, the group, the messages and the one transaction.
#include "clients/ClientImport.h"
#include "clients/ClientImportDialog.h"
#include "Committed.h"
#include "Modal.h"
#include "OpenFirm.h"

#include "data/FirmDatabase.h"
#include "excel/SheetReader.h"
#include "excel/XlsWriter.h"
#include "excel/XlsxWriter.h"
#include "fb/Statement.h"
#include "widgets/Application.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using clients::ClientImportDialog;
using widgets::FileDialog;
using widgets::MessageBox;

namespace {

// The directory comes from the EXCEL_FIXTURES macro given when the tests are compiled. fixture()
// joins file names onto it.
const QString FixtureDir = QStringLiteral(EXCEL_FIXTURES);
// The first line of every successful import's message. Tests check that messages start with it,
// and the sheet-end test builds whole expected texts from it followed by a blank line.
const QString Done = u"Aktarım İşlemi Tamamlandı."_s;
// Every imported column, in the order of the window's editors.
const QString ClientColumns =
    u"MUVEKKIL_GRUP, ADI_UNVANI, YETKILI, ADRES, TEL, GSM, TC_NO, VERGI_DAIRESI, VERGI_NO, OZEL_ALAN, NOTLAR"_s;

// Returns the full path of a fixture file. qFatal stops the whole run when the file does not
// exist, so an absent fixture is never taken for an import that failed.
QString fixture(const QString& file)
{
    const QString path = FixtureDir + u'/' + file;
    if (!QFile::exists(path))
        qFatal("The fixture %s is missing; the README beside the fixtures tells how it is made.", qPrintable(path));
    return path;
}

// Looks the editor up by the accessible name the window gives it, searching every descendant spin
// box and returning the first match. An unknown name ends the run with qFatal, which does not
// return, so nothing follows it.
QSpinBox* editor(QWidget* dialog, const QString& accessibleName)
{
    for (QSpinBox* box : dialog->findChildren<QSpinBox*>())
        if (box->accessibleName() == accessibleName)
            return box;
    qFatal("no editor named %s", qPrintable(accessibleName));
}

// Column editors are named by their field caption with " Kolon No" appended; "Gsm No" is found as
// "Gsm No Kolon No".
QSpinBox* columnEditor(QWidget* dialog, const QString& caption)
{
    return editor(dialog, caption + u" Kolon No"_s);
}

// The two row editors are set independently, so an end row below the start row (5 and 4) reaches
// the window as given. QSpinBox::setValue clamps each value to its box's range, whose minimum is
// 1.
void setRows(QWidget* dialog, int first, int last)
{
    editor(dialog, u"Aktarım Yapılacak Başlanğıç Satır No"_s)->setValue(first);
    editor(dialog, u"Aktarım Yapılacak Bitiş Satır No"_s)->setValue(last);
}

void click(QWidget* dialog, const QString& name)
{
    // The button is found by object name, so this works for both importButton and closeButton.
    QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton);
}

QString lastMessage()
{
    // Returns the text of the newest message box recorded in test mode, or an empty string when
    // none was shown. Comparing against it then fails with a readable difference instead of
    // failing on an empty list.
    return MessageBox::shown().isEmpty() ? QString() : MessageBox::shown().last().text;
}

using Mapping = QList<std::pair<QString, int>>; // editor caption, sheet column

// A workbook written by our own writer: a header row of `captions`, then `rows` from row 2,
// "" an empty cell (an .xls keeps it as a blank cell, so its row still exists).
QString writeWorkbook(const QString& path, const QStringList& captions, const QList<QStringList>& rows)
{
    // Each caption becomes one column of the header row.
    QList<excel::Column> columns;
    for (const QString& caption : captions)
        columns.append({caption});
    QList<QList<excel::Cell>> cells;
    for (const QStringList& row : rows) {
        QList<excel::Cell>& line = cells.emplace_back();
        for (const QString& text : row)
            line.append(text.isEmpty() ? excel::Cell() : excel::Cell::fromText(text));
    }
    const excel::Sheet sheet = excel::Sheet::fromRows(columns, cells);
    // The writer is chosen by extension: a path ending in ".xls" uses XlsWriter, and any other
    // path uses XlsxWriter.
    const bool written = path.endsWith(u".xls"_s) ? excel::XlsWriter().write(sheet, path)
                                                  : excel::XlsxWriter().write(sheet, path);
    if (!written)
        qFatal("could not write %s", qPrintable(path));
    return path;
}

} // namespace

// Each test gets a fresh firm database from init() holding two client groups. Message boxes and
// file dialogs run in test mode, so questions are answered from MessageBox::queueAnswer and the
// file choice from FileDialog::queueChoice.
class TestClientImport : public QObject
{
    Q_OBJECT

private:
    // Recreated in init() and released in cleanup(), so no client row carries over from one test
    // to the next.
    std::unique_ptr<testsupport::OpenFirm> firm_;
    // Lives as long as the test object. It holds the damaged workbook and the workbooks the tests
    // write, and each data row rewrites its file under the same name.
    QTemporaryDir tempDir_;
    QString unreadable_; // a damaged workbook
    // Valid only between init() and cleanup(), while firm_ holds a database.
    data::FirmDatabase& db() const { return *firm_->db; }

    // Runs one statement in its own transaction and commits it, so the rows are visible to the
    // window's transactions and to committedRows.
    void sql(const QString& text)
    {
        fb::Transaction tr(db().database);
        fb::Statement s(db().database, &tr);
        s.setSql(text);
        s.execute();
        tr.commit();
    }

    // The committed clients, each as its group and imported columns, in the order they were written.
    QList<QStringList> clients() const
    {
        // Column 0 holds the group id as text, for example "7" for Bireysel, followed by the
        // eleven columns of ClientColumns in that order.
        return testsupport::committedRows(db().database,
                                          u"select %1 from MUVEKKIL order by ID"_s.arg(ClientColumns));
    }

    // Opens the window, runs `steps` in it; true when it closed having imported.
    bool inWindow(const std::function<void(ClientImportDialog*)>& steps)
    {
        // whileModal first runs the open call, then runs steps while the modal window shows.
        // imported takes open's return value, which is only known once the window has closed.
        bool imported = false;
        const bool ran = testsupport::whileModal<ClientImportDialog>(
            [&] { imported = ClientImportDialog::open(nullptr, db()); }, steps);
        // A false result from whileModal means the steps never ran, so the test would check
        // nothing. The run stops instead.
        if (!ran)
            qFatal("the import window did not open");
        return imported;
    }

    // Maps the columns, sets the rows and imports `file`; true when the window closed
    // having imported, false when it stayed open.
    bool importFile(const QString& file, const Mapping& mapping, int first, int last,
                    const std::function<void(ClientImportDialog*)>& more = {})
    {
        bool stayedOpen = false;
        const bool imported = inWindow([&](ClientImportDialog* dialog) {
            // Sheet columns are numbered from 1; the every-field case maps Adı/Ünvanı to 1, and
            // the performance test maps field c to c + 1.
            for (const auto& [caption, column] : mapping)
                columnEditor(dialog, caption)->setValue(column);
            setRows(dialog, first, last);
            if (more)
                more(dialog);
            // Queued only after the editors are set, so the file dialog opened by the import
            // button returns this path.
            FileDialog::queueChoice(file);
            click(dialog, u"importButton"_s);
            // Read as soon as the click returns, while the window still exists and before
            // whileModal finishes.
            stayedOpen = dialog->isVisible();
        });
        // Importing must close the window, and not importing must leave it open. Any other
        // combination stops the run, so callers can rely on the single boolean.
        if (imported == stayedOpen)
            qFatal("the import window closed without importing, or imported and stayed open");
        return imported;
    }

private slots:
    // Runs once before any test or data function, so unreadable_ is already set when
    // aFailurePartWayLeavesNoClient_data reads it.
    void initTestCase()
    {
        // A damaged workbook: the first half of a real one.
        unreadable_ = tempDir_.filePath(u"bozuk.xlsx"_s);
        QFile source(fixture(u"musteriler.xlsx"_s));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QFile damaged(unreadable_);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // Integer division keeps the first half of the bytes. A 9001-byte file gives 4500, which
        // cuts the zip archive short so the reader cannot open it.
        damaged.write(source.readAll().left(int(source.size() / 2)));
    }

    void init()
    {
        // Test modes are switched on and the record of shown messages is cleared before the firm
        // opens, so each test sees only its own messages.
        MessageBox::setTestMode(true);
        MessageBox::clearShown();
        FileDialog::setTestMode(true);
        firm_ = std::make_unique<testsupport::OpenFirm>();
        // Group 7 is inserted before group 3. The window is expected to list Kurumsal (3) first
        // and Bireysel (7) second, which is why importsTheMappedCells picks item 1 to get group 7.
        sql(u"insert into muvekkil_grup values (7, 'Bireysel')"_s);
        sql(u"insert into muvekkil_grup values (3, 'Kurumsal')"_s);
    }

    void cleanup() { firm_.reset(); }

    void editorsAreNamedByTheirCaptions()
    {
        inWindow([](ClientImportDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), u"Excel'den Veri Al"_s);
            QTreeWidget* groups = dialog->findChild<QTreeWidget*>(u"groupTree"_s);
            // The group tree, not a column editor, has the focus when the window opens.
            QVERIFY(groups->hasFocus());
            QList<QSpinBox*> order;
            for (const clients::ImportField& field : clients::importFields()) {
                QSpinBox* box = columnEditor(dialog, field.caption);
                // Every column editor starts at -1, its minimum. Fields the tests leave unmapped
                // keep this value and arrive in the database as empty columns.
                QCOMPARE(box->value(), -1);
                QCOMPARE(box->minimum(), -1);
                order << box;
            }
            for (const QString& caption : {u"Aktarım Yapılacak Başlanğıç Satır No"_s, u"Aktarım Yapılacak Bitiş Satır No"_s}) {
                QSpinBox* box = editor(dialog, caption);
                // Both row editors start at 1, their minimum.
                QCOMPARE(box->value(), 1);
                QCOMPARE(box->minimum(), 1);
                order << box;
            }
            // Tab runs through the editors in this order.
            order.first()->setFocus();
            for (int i = 1; i < order.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* focused = QApplication::focusWidget();
                // A spin box passes the focus to its inner line edit, so landing on that child
                // counts as landing on the editor itself.
                QVERIFY2(focused == order[i] || focused->parentWidget() == order[i], qPrintable(order[i]->accessibleName()));
            }
            // The groups in the order they were made, the first chosen.

            QCOMPARE(groups->headerItem()->text(0), u"Aktarım yapılacak müvekkil grubu seçiniz."_s);
            QCOMPARE(groups->topLevelItemCount(), 2);
            QCOMPARE(groups->currentItem()->text(0), u"Kurumsal"_s);
            QCOMPARE(groups->topLevelItem(1)->text(0), u"Bireysel"_s);
        });
    }

    void importsTheMappedCells_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Mapping>("mapping");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<QStringList>>("expected"); // group, then the eleven columns

        // Builds one expected row of eleven entries. Entry 0 is group "7", and each (index, text)
        // pair fills an entry. For example, {"1","ali veli","5","5051234567"} sets the name (1)
        // and GSM (5) and leaves the rest empty. A trailing odd element is ignored because of the
        // i + 1 bound.
        const auto client = [](QStringList set) {
            // The group "Bireysel" (7), then Adı/Ünvanı … Notlar; set holds (index, text) pairs.
            QStringList row(11);
            row[0] = u"7"_s;
            for (qsizetype i = 0; i + 1 < set.size(); i += 2)
                row[set[i].toInt()] = set[i + 1];
            return row;
        };
        // Every case runs on both formats of the same fixture, so the .xls and .xlsx readers must
        // give the same clients.
        for (const QString& suffix : {u"xls"_s, u"xlsx"_s}) {
            const QString file = fixture(u"musteriler."_s + suffix);
            // Rows 2-11, name and GSM only: the fixture's empty row 4 and the rows after the
            // sheet's end give no client.
            QTest::addRow("%s rows 2-11 name and gsm", qPrintable(suffix))
                << file << Mapping{{u"Adı/Ünvanı"_s, 1}, {u"Gsm No"_s, 5}} << 2 << 11
                << QList<QStringList>{client({u"1"_s, u"ÇELİK İNŞAAT LTD. ŞTİ."_s, u"5"_s, u"5321112233"_s}),
                                      client({u"1"_s, u"ŞAHİN GIDA A.Ş."_s, u"5"_s, u"5334445566"_s}),
                                      client({u"1"_s, u"ĞÜZEL AVUKATLIK"_s}),
                                      client({u"1"_s, u"ali veli"_s, u"5"_s, u"5051234567"_s})};
            // Row 1 is the header row, but it is imported like any other row when asked for,
            // giving a client named by the header text.
            QTest::addRow("%s row 1", qPrintable(suffix))
                << file << Mapping{{u"Adı/Ünvanı"_s, 1}} << 1 << 1
                << QList<QStringList>{client({u"1"_s, u"Adı/Ünvanı"_s})};
            // Every column, two fields from one column, numbers as the program writes them.
            QTest::addRow("%s every field", qPrintable(suffix))
                << file
                << Mapping{{u"Adı/Ünvanı"_s, 1}, {u"Yetkili"_s, 2}, {u"Adres"_s, 3}, {u"Telefon"_s, 4},
                           {u"Gsm No"_s, 5}, {u"TC No"_s, 6}, {u"Vergi Dairesi"_s, 7}, {u"Vergi No"_s, 8},
                           {u"Özel Alan"_s, 9}, {u"Notlar"_s, 1}}
                << 2 << 2
                << QList<QStringList>{{u"7"_s, u"ÇELİK İNŞAAT LTD. ŞTİ."_s, u"Ömer Işık"_s,
                                       u"Atatürk Cad. No:12 Kadıköy/İSTANBUL"_s, u"2163334455"_s,
                                       u"5321112233"_s, u"12345678901"_s, u"KADIKÖY"_s, u"1234567890"_s,
                                       u"12,5"_s, u"ÇELİK İNŞAAT LTD. ŞTİ."_s}};
            // Without a name column the rows still come in.
            QTest::addRow("%s no name column", qPrintable(suffix))
                << file << Mapping{{u"Gsm No"_s, 5}} << 2 << 3
                << QList<QStringList>{client({u"5"_s, u"5321112233"_s}), client({u"5"_s, u"5334445566"_s})};
        }
        // A formula's stored result.
        QTest::addRow("formulas") << fixture(u"formul.xls"_s) << Mapping{{u"Adı/Ünvanı"_s, 1}, {u"Özel Alan"_s, 3}}
                                  << 3 << 3 << QList<QStringList>{client({u"1"_s, u"MEHMET"_s, u"9"_s, u"12,5"_s})};
    }

    void importsTheMappedCells()
    {
        QFETCH(QString, file);
        QFETCH(Mapping, mapping);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<QStringList>, expected);

        // Bireysel is chosen after the mapping is set and before the file is picked. Every
        // expected row therefore carries group 7.
        const bool closed = importFile(file, mapping, first, last, [](ClientImportDialog* dialog) {
            auto* groups = dialog->findChild<QTreeWidget*>(u"groupTree"_s);
            groups->setCurrentItem(groups->topLevelItem(1)); // "Bireysel"
        });
        QVERIFY(closed);
        QVERIFY2(lastMessage().startsWith(Done), qPrintable(lastMessage()));
        // The reported count must equal the number of expected clients, for example "4 müvekkil
        // eklendi." for the first case.
        QVERIFY(lastMessage().contains(u"%1 müvekkil eklendi."_s.arg(expected.size())));
        QCOMPARE(MessageBox::shown().last().caption, u"Bilgi"_s);
        QCOMPARE(clients(), expected);
    }

    // An eight-row sheet asked for up to row 30: the import reads to the sheet's last row with
    // text and skips rows whose imported cells are all blank (empty, spaces, or text only in
    // a column not imported), and says so. No row to import leaves the window open.
    void readsUpToTheSheetsLastRow_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<QStringList>>("expected"); // name, GSM
        QTest::addColumn<QString>("message");

        // Each expected pair is (name, GSM). A null QString stands for a blank cell in the
        // workbook below.
        const QStringList celik{u"ÇELİK İNŞAAT"_s, u"5321112233"_s}, sahin{u"ŞAHİN GIDA"_s, QString()},
            ali{u"ali veli"_s, QString()}, gsmOnly{QString(), u"5051234567"_s};
        // The warning prefix for imports that add nothing. The file name is filled in from the
        // suffix, because the workbook is always written as satirlar.xls or satirlar.xlsx.
        const QString none = u"«satirlar.%1» içinde aktarılacak dolu satır yok; hiçbir müvekkil eklenmedi.\n\n"_s;
        for (const QString& suffix : {u"xls"_s, u"xlsx"_s}) {
            const QByteArray tag = suffix.toLatin1();
            // The workbook has data in rows 2 to 10, but rows 9 and 10 are empty, so the sheet
            // ends at row 8: rows 2 to 8 make 7 rows read. Rows 4 (empty), 5 (spaces) and 6 (only
            // the unmapped note) are the 3 skipped, and rows 2, 3, 7 and 8 give the 4 clients.
            QTest::addRow("%s rows 2-30", tag.data())
                << suffix << 2 << 30 << QList<QStringList>{celik, sahin, ali, gsmOnly}
                << Done + u"\n\n4 müvekkil eklendi.\n7 satır okundu (2-8).\n"
                          u"Sayfa 8. satırda bitiyor; 9-30 arası satırlar okunmadı.\n"
                          u"Aktarılacak kolonlarının hepsi boş olan 3 satır atlandı."_s;
            // With the end row equal to the sheet's last row, the message leaves out the line
            // about unread rows.
            QTest::addRow("%s rows 2-8", tag.data())
                << suffix << 2 << 8 << QList<QStringList>{celik, sahin, ali, gsmOnly}
                << Done + u"\n\n4 müvekkil eklendi.\n7 satır okundu (2-8).\n"
                          u"Aktarılacak kolonlarının hepsi boş olan 3 satır atlandı."_s;
            QTest::addRow("%s row 3", tag.data())
                << suffix << 3 << 3 << QList<QStringList>{sahin}
                << Done + u"\n\n1 müvekkil eklendi.\n1 satır okundu (3-3)."_s;
            // A start row past row 8 reads nothing, and the message still names the sheet's last
            // row and the asked range 10-30.
            QTest::addRow("%s start past the end", tag.data())
                << suffix << 10 << 30 << QList<QStringList>{}
                << none.arg(suffix) + u"Hiç satır okunmadı.\nSayfa 8. satırda bitiyor; 10-30 arası satırlar okunmadı."_s;
            // Rows 4 to 6 are exactly the three blank rows, so rows are read but none is imported,
            // and the window stays open.
            QTest::addRow("%s blank rows only", tag.data())
                << suffix << 4 << 6 << QList<QStringList>{}
                << none.arg(suffix) + u"3 satır okundu (4-6).\nAktarılacak kolonlarının hepsi boş olan 3 satır atlandı."_s;
            // With the end row below the start row, no row is read and no sheet-end line is given.
            QTest::addRow("%s end before start", tag.data())
                << suffix << 5 << 4 << QList<QStringList>{} << none.arg(suffix) + u"Hiç satır okunmadı."_s;
        }
    }

    void readsUpToTheSheetsLastRow()
    {
        QFETCH(QString, suffix);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<QStringList>, expected);
        QFETCH(QString, message);
        // Rows 9 and 10 hold only empty cells (in the .xls, blank cell records).
        const QString file = writeWorkbook(tempDir_.filePath(u"satirlar."_s + suffix), {u"Ad"_s, u"Gsm"_s, u"Not"_s},
                                           {{u"ÇELİK İNŞAAT"_s, u"5321112233"_s, u""_s},
                                            {u"ŞAHİN GIDA"_s, u""_s, u""_s},
                                            {u""_s, u""_s, u""_s},
                                            {u"   "_s, u""_s, u""_s},
                                            {u""_s, u""_s, u"yalnız not"_s},
                                            {u"ali veli"_s, u""_s, u""_s},
                                            {u""_s, u"5051234567"_s, u""_s},
                                            {u""_s, u""_s, u""_s},
                                            {u""_s, u""_s, u""_s}});

        // Column 3 ("Not") is left unmapped, which is what makes row 6 count as blank.
        const bool closed = importFile(file, {{u"Adı/Ünvanı"_s, 1}, {u"Gsm No"_s, 2}}, first, last);
        // The window closes only when at least one client was added.
        QCOMPARE(closed, !expected.isEmpty());
        // Exactly one message is shown either way: no question is asked, only the final report.
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(lastMessage(), message);
        // Bilgi goes with a completed import and Uyarı with one that added nothing.
        QCOMPARE(MessageBox::shown().last().caption, expected.isEmpty() ? u"Uyarı"_s : u"Bilgi"_s);
        QCOMPARE(testsupport::committedRows(db().database, u"select ADI_UNVANI, GSM from MUVEKKIL order by ID"_s),
                 expected);
    }

    // A character the database cannot store is found with the over-long cells, before anything
    // is written or asked: the one message names its row and column in Turkish.
    void unencodableCellsAreRefusedBeforeAnything_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("note");
        // An empty value means the note is accepted and imported. Otherwise it holds the character
        // the message must name.
        QTest::addColumn<QString>("refused"); // the character named; empty: imported
        for (const QString& suffix : {u"xls"_s, u"xlsx"_s}) {
            const QByteArray tag = suffix.toLatin1();
            QTest::addRow("%s emoji", tag.data()) << suffix << u"Görüşme 😀 yapıldı"_s << u"😀"_s;
            QTest::addRow("%s Cyrillic", tag.data()) << suffix << u"Жалоба"_s << u"Ж"_s;
            // The euro sign and the Turkish letters are all in Windows-1254, so this case imports.
            QTest::addRow("%s euro sign and Turkish letters", tag.data()) << suffix << u"€ 100, ğüşiöç ĞÜŞİÖÇ"_s << QString();
        }
    }

    void unencodableCellsAreRefusedBeforeAnything()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, note);
        QFETCH(QString, refused);
        // Row 2 has a tax office longer than its column, row 3 the note.
        const QString file = writeWorkbook(tempDir_.filePath(u"karakter."_s + suffix),
                                           {u"Ad"_s, u"Vergi Dairesi"_s, u"Not"_s},
                                           {{u"ÇELİK İNŞAAT"_s, QString(120, u'V'), u"ilk"_s},
                                            {u"ŞAHİN GIDA"_s, u"KADIKÖY"_s, note}});
        // Row 2's 120-character tax office is longer than its column, which brings the
        // cut-to-length question. The Yes answer is queued in case it is asked.
        MessageBox::queueAnswer(MessageBox::Yes); // to the over-long question, if it comes
        const bool imported =
            importFile(file, {{u"Adı/Ünvanı"_s, 1}, {u"Vergi Dairesi"_s, 2}, {u"Notlar"_s, 3}}, 2, 3);

        if (refused.isEmpty()) {
            QVERIFY(imported);
            // In the accepted case the over-long question does come, so two messages are shown:
            // the question and the final report.
            QCOMPARE(MessageBox::shown().size(), 2); // the over-long question, then done
            QCOMPARE(testsupport::committedValues(db().database, u"select NOTLAR from MUVEKKIL order by ID"_s),
                     (QStringList{u"ilk"_s, note}));
            return;
        }
        QVERIFY(!imported);
        // Only one message is shown, so the unencodable character in row 3 is reported before the
        // question about row 2's over-long cell is ever asked.
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(lastMessage(),
                 u"«karakter.%1» aktarılamadı: satır 3, Notlar (kolon 3).\n\nHücredeki «%2» karakteri Türkçe kod "
                 u"sayfasında (Windows-1254) yok; veritabanı bu karakteri saklayamaz. Hücreyi düzeltip yeniden "
                 u"aktarın.\n\nAktarım başlamadı; hiçbir müvekkil eklenmedi."_s.arg(suffix, refused));
        QCOMPARE(MessageBox::shown().last().caption, u"Uyarı"_s);
        // Nothing is committed, not even row 2, which had no bad character.
        QVERIFY(clients().isEmpty());
    }

    void groupEntriesShowTheirPicture()
    {
        inWindow([](ClientImportDialog* dialog) {
            QTreeWidget* groups = dialog->findChild<QTreeWidget*>(u"groupTree"_s);
            QCOMPARE(groups->topLevelItemCount(), 2);
            for (int i = 0; i < groups->topLevelItemCount(); ++i)
                QVERIFY(!groups->topLevelItem(i)->icon(0).isNull());
        });
    }

    void leavingWithoutImporting()
    {
        // A cancelled open dialog: nothing happens and the window stays.
        QVERIFY(!inWindow([](ClientImportDialog* dialog) {
            columnEditor(dialog, u"Adı/Ünvanı"_s)->setValue(1);
            click(dialog, u"importButton"_s);
            QVERIFY(dialog->isVisible());
            // The file dialog offers .xls and .xlsx files under one filter.
            QCOMPARE(FileDialog::shown().last().filter, u"Excel Dosyaları (*.xls *.xlsx)|*.xls *.xlsx"_s);
            // Escape closes the import window without importing, so inWindow returns false.
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        }));
        // The close button likewise ends without importing.
        QVERIFY(!inWindow([](ClientImportDialog* dialog) { click(dialog, u"closeButton"_s); }));
        QVERIFY(MessageBox::shown().isEmpty());
        QVERIFY(clients().isEmpty());
    }

    void emptyStartRowIsRefused()
    {
        inWindow([](ClientImportDialog* dialog) {
            QSpinBox* first = editor(dialog, u"Aktarım Yapılacak Başlanğıç Satır No"_s);
            first->setFocus();
            // Ctrl+A then Delete empties the spin box's text while its value is still 1.
            QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(first, Qt::Key_Delete);
            // Counted before the call, so the comparison below shows the import asked for no file.
            const qsizetype fileDialogs = FileDialog::shown().size();
            // While the editor has the focus: leaving it would bring its last value back.
            dialog->importClients();
            QCOMPARE(lastMessage(), u"Aktarım Yapılacak Kayıt Sayısını Seçiniz !"_s);
            // This refusal is shown with an empty caption, unlike the Bilgi and Uyarı reports.
            QCOMPARE(MessageBox::shown().last().caption, QString());
            QCOMPARE(FileDialog::shown().size(), fileDialogs); // no file asked for
        });
    }

    void aFailurePartWayLeavesNoClient_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        // Row 4 holds Cyrillic letters, which the database's Turkish code page cannot store:
        // found before rows 2 and 3 are written.
        QTest::newRow("row 4 cannot be stored")
            << fixture(u"yabanci_harf.xls"_s) << u"«yabanci_harf.xls» aktarılamadı: satır 4, Adı/Ünvanı (kolon 1)."_s;
        // The file truncated in initTestCase, which the reader cannot open.
        QTest::newRow("unreadable file") << unreadable_ << u"«bozuk.xlsx» okunamadı; hiçbir müvekkil eklenmedi."_s;
    }

    void aFailurePartWayLeavesNoClient()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        // Rows 2 to 5 with the name in column 1 and the GSM in column 2; a failure must leave the
        // window open.
        QVERIFY(!importFile(file, {{u"Adı/Ünvanı"_s, 1}, {u"Gsm No"_s, 2}}, 2, 5)); // the window stays open
        QVERIFY2(lastMessage().startsWith(error), qPrintable(lastMessage()));
        QVERIFY(lastMessage().contains(u"hiçbir müvekkil eklenmedi"_s));
        QCOMPARE(MessageBox::shown().last().caption, u"Uyarı"_s);
        QVERIFY(clients().isEmpty());
        // The wait cursor set during the import must be removed on the failure path too.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void overlongTextsAreCutOnlyWhenAsked_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("clientCount");
        // The answer is kept as an int in the data table and passed to queueAnswer unchanged. No
        // leaves nothing imported.
        QTest::newRow("no") << int(MessageBox::No) << 0;
        // Yes imports all fourteen rows, 2 to 15, with the over-long cells cut.
        QTest::newRow("yes") << int(MessageBox::Yes) << 14;
    }

    void overlongTextsAreCutOnlyWhenAsked()
    {
        QFETCH(int, answer);
        QFETCH(int, clientCount);
        MessageBox::queueAnswer(answer);
        // No leaves the window open to change the mapping.
        QCOMPARE(importFile(fixture(u"uzun.xlsx"_s), {{u"Adı/Ünvanı"_s, 1}, {u"Vergi Dairesi"_s, 7}}, 2, 15),
                 clientCount > 0);

        // The question is the first message shown, before any report. It counts the cells that are
        // too long and names the first one.
        const MessageBox::Shown question = MessageBox::shown().first();
        QCOMPARE(question.text, u"2 hücre alan uzunluğunu aşıyor (ilk: satır 14, Vergi Dairesi, 112 karakter; "
                                u"en çok 100). Kısaltılarak aktarılsın mı?"_s);
        QCOMPARE(question.caption, u"Dikkat"_s);
        const QList<QStringList> rows = clients();
        QCOMPARE(rows.size(), clientCount);
        if (clientCount == 0)
            return;
        QVERIFY(lastMessage().startsWith(Done));
        // Index 7 of a committed row is VERGI_DAIRESI: group, name, contact, address, phone,
        // mobile and ID number come before it.
        QCOMPARE(rows[0][7], u"KADIKÖY"_s);
        // Rows 14 and 15 of the sheet are rows[12] and rows[13]. Each is cut to 100 characters,
        // and the Ş row is cut by characters, not bytes.
        QCOMPARE(rows[12][7], QString(100, u'V'));
        QCOMPARE(rows[13][7], QString(100, u'Ş'));
    }

    void cancelRollsBackTheImport()
    {
        bool sawProgress = false;
        const bool closed = importFile(fixture(u"musteriler.xlsx"_s), {{u"Adı/Ünvanı"_s, 1}}, 2, 11,
                                       [&](ClientImportDialog* dialog) {
            // Pressed once three rows are written.
            auto* poll = new QTimer(dialog);
            connect(poll, &QTimer::timeout, dialog, [&sawProgress, dialog, poll] {
                auto* progress = dialog->findChild<QProgressDialog*>(u"importProgress"_s);
                if (progress && progress->value() >= 3) {
                    // The cursor is checked at the moment of cancelling, showing that the wait
                    // cursor is set while the import runs.
                    sawProgress = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                    progress->cancel();
                    poll->stop();
                }
            });
            poll->start(0);
        });
        // A cancelled import keeps the window open, and the rows already written are not
        // committed.
        QVERIFY(!closed);
        QVERIFY(sawProgress);
        QCOMPARE(lastMessage(), u"Aktarım iptal edildi; bu aktarımdan hiçbir müvekkil eklenmedi."_s);
        QVERIFY(clients().isEmpty());
    }

    // Not a check of speed: the numbers go to the log for the record.
    void measuresTenThousandRows()
    {
        constexpr int Rows = 10000;
        // The peak resident set size before anything is built, logged later beside the peak after
        // both imports. On Linux, ru_maxrss is given in KiB.
        rusage start{};
        getrusage(RUSAGE_SELF, &start);
        QTemporaryDir dir;
        excel::Sheet sheet;
        for (const clients::ImportField& field : clients::importFields())
            sheet.columns.append({field.caption});
        // fillRow produces each row's cells on request instead of holding 10000 rows in memory.
        // The writers are expected to call it with a cell list sized to the columns.
        sheet.rowCount = Rows;
        sheet.fillRow = [](qsizetype row, QList<excel::Cell>& cells) {
            cells[0] = excel::Cell::fromText(u"MÜVEKKİL %1 ŞİRKETİ"_s.arg(row));
            cells[1] = excel::Cell::fromText(u"Yetkili Kişi %1"_s.arg(row % 97));
            cells[2] = excel::Cell::fromText(u"Atatürk Cad. No:%1 Kadıköy/İSTANBUL"_s.arg(row));
            cells[3] = excel::Cell::fromNumber(2160000000.0 + row);
            // The GSM column, 5320000000 + row, so for these 10000 rows every GSM begins with 532,
            // which the count below relies on.
            cells[4] = excel::Cell::fromNumber(5320000000.0 + row);
            cells[5] = excel::Cell::fromNumber(10000000000.0 + row);
            cells[6] = excel::Cell::fromText(u"KADIKÖY"_s);
            cells[7] = excel::Cell::fromNumber(1000000000.0 + row);
            // A fractional value, for example row 5 gives 1.25.
            cells[8] = excel::Cell::fromNumber(row / 4.0);
            cells[9] = excel::Cell::fromText(u"Not %1"_s.arg(row));
        };
        for (const QString& suffix : {u"xls"_s, u"xlsx"_s}) {
            const QString path = dir.filePath(u"on_bin."_s + suffix);
            const bool written = suffix == u"xls"_s ? excel::XlsWriter().write(sheet, path)
                                                    : excel::XlsxWriter().write(sheet, path);
            QVERIFY(written);
            // The table is emptied before each format, so the count below covers only this
            // workbook.
            sql(u"delete from MUVEKKIL"_s);

            QElapsedTimer timer;
            timer.start();
            QString error;
            // Times opening the sheet alone, apart from the import through the window.
            QVERIFY2(excel::openSheet(path, error), qPrintable(error));
            const qint64 readMs = timer.elapsed();

            // Through the window, with its progress dialog, as a user imports.
            Mapping everyColumn;
            for (int c = 0; c < clients::importFields().size(); ++c)
                everyColumn.append({clients::importFields()[c].caption, c + 1});
            timer.restart();
            // The header takes row 1, so the 10000 data rows run from row 2 to row Rows + 1.
            QVERIFY(importFile(path, everyColumn, 2, Rows + 1));
            const qint64 importMs = timer.elapsed();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);

            const QStringList count = testsupport::committedValues(
                db().database, u"select count(*) from MUVEKKIL where GSM starting with '532'"_s);
            // Every row must be imported, with its GSM stored as digits starting with 532.
            QCOMPARE(count, QStringList{QString::number(Rows)});
            qInfo("%d rows from .%s: the sheet read in %lld ms; read and imported through the window in %lld ms; "
                  "peak resident memory %ld KiB (%ld KiB before the workbooks were made)",
                  Rows, qPrintable(suffix), readMs, importMs, usage.ru_maxrss, start.ru_maxrss);
        }
    }

};

int main(int argc, char** argv)
{
    // The application object must exist before the test object's widgets are made. qExec then runs
    // the private slots in order.
    widgets::Application app(argc, argv);
    TestClientImport test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_client_import.moc"
