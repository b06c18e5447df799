// The case files tab on a real data folder, with the signed-in administrator's registry row:
// its query pieces, the buttons' rules, the balance detail, the footer sums and the double click.
#include "kit/AmountTotalsBar.h"
#include "casefiles/CaseFileDialog.h"
#include "casefiles/CaseFilesPage.h"
#include "Committed.h"
#include "Modal.h"
#include "Find.h"
#include "ListPageTest.h"
#include "OpenFirm.h"
#include "SignedInRegistry.h"

#include "data/FirmDatabase.h"
#include "kit/FilterRecord.h"
#include "kit/TotalsDialog.h"
#include "excel/XlsReader.h"
#include "fb/Statement.h"
#include "grid/DataGrid.h"
#include "widgets/Application.h"
#include "widgets/DBImageCombo.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBTextEdit.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

// The case files page is built on a fresh firm, a registry row from SignedInRegistry and a filter
// record made by makeFilterRecord. Each slot drives the page's filter widgets and buttons and then
// reads the shared list dataset, the grid, the totals strip or the modal windows the page opens.
class TestCaseFilesTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::OpenFirm> firm_;
    std::unique_ptr<testsupport::SignedInRegistry> signedIn_;
    std::unique_ptr<fb::Dataset> filterRecord_;
    // cleanup resets the page first, before the registry, filter record and firm it was built
    // from.
    std::unique_ptr<casefiles::CaseFilesPage> page_;

    data::FirmDatabase& db() const { return *firm_->db; }
    // This is the dataset the page queries and its grid shows. The tests move its current row with
    // locateKey.
    fb::Dataset* list() const { return db().caseFiles.list; }

    template <typename T = QWidget>
    T* part(const QString& name) const { return testsupport::childNamed<T>(page_.get(), name); }
    void click(const QString& buttonName) const { QTest::mouseClick(part<QPushButton>(buttonName), Qt::LeftButton); }
    grid::DataGrid* grid() const { return part<grid::DataGrid>(u"caseFilesGrid"_s); }

    void sql(const QString& text) { testsupport::executeCommitted(db().database, text); }

    // The texts come in list order, so each comparison checks the sort as well as the membership.
    QStringList listedNumbers() const { return testsupport::columnTexts(*list(), u"DOSYA_NO"_s); }

    // Changes the signed-in row's administrator flag, which the delete button checks before
    // anything else.
    void setAdministrator(const QString& flag) { signedIn_->setAdministrator(flag); }

    // Moves the state choice ("Tümü", "Kapalı", "Açık") by keyboard, as a user does.
    void chooseState(const QString& caption)
    {
        // Home goes to the first entry, and Down steps until the caption matches.
        auto* state = part<widgets::DBImageCombo>(u"closedFilterCombo"_s);
        state->setFocus();
        QTest::keyClick(state, Qt::Key_Home);
        while (state->currentText() != caption)
            QTest::keyClick(state, Qt::Key_Down);
    }

private slots:
    // File dialogs answer from queueChoice in test mode. Files 1 to 7 mix clients, staff and
    // states: file 5 is closed, file 6 has a null state and no client or staff, and file 7 has no
    // client. File 2 gets 1234.50 of type 1 and 34.50 of type 2; file 3 gets 10 of type 2.
    void init()
    {
        MessageBox::setTestMode(true);
        MessageBox::clearShown();
        widgets::FileDialog::setTestMode(true);
        firm_ = std::make_unique<testsupport::OpenFirm>();

        signedIn_ = std::make_unique<testsupport::SignedInRegistry>(firm_->folder);

        // The main window's filter record.
        filterRecord_.reset(kit::makeFilterRecord(nullptr));

        sql(u"insert into muvekkil_grup values (1, 'Kurumsal')"_s);
        sql(u"insert into personel values (1, 'Av. Ayşe')"_s);
        sql(u"insert into personel values (2, 'Av. Mehmet')"_s);
        sql(u"insert into muvekkil (id, adi_unvani, muvekkil_grup) values (1, 'Şahin Gıda', 1)"_s);
        sql(u"insert into muvekkil (id, adi_unvani) values (2, 'Ali Veli')"_s);
        sql(u"insert into muvekkil (id, adi_unvani) values (3, 'O''Brien Ltd')"_s);
        sql(u"insert into islem_turu values (1, 'Vekalet', 1)"_s);
        sql(u"insert into islem_turu values (2, 'Tahsilat', 2)"_s);
        // id, number, client, staff, closed
        const QStringList files{u"1, '12', 1, 1, 'False'"_s,     u"2, '112', 2, 2, 'False'"_s,
                                u"3, '2012/12', 3, 1, 'False'"_s, u"4, 'Ç-4', 1, 2, 'False'"_s,
                                u"5, 'D-5', 2, null, 'True'"_s,   u"6, 'C-6', null, null, null"_s,
                                u"7, 'B-7', null, 1, 'False'"_s};
        for (const QString& f : files)
            sql(u"insert into dosya (id, dosya_no, muvekkil_id, personel_id, kapandi) values (%1)"_s.arg(f));
        sql(u"insert into dosya_hareket (id, dosya_id, muvekkil_id, islem_turu, tutar) values (1, 2, 2, 1, 1234.50)"_s);
        sql(u"insert into dosya_hareket (id, dosya_id, muvekkil_id, islem_turu, tutar) values (2, 2, 2, 2, 34.50)"_s);
        sql(u"insert into dosya_hareket (id, dosya_id, muvekkil_id, islem_turu, tutar) values (3, 3, 3, 2, 10)"_s);
        sql(u"alter sequence GEN_DOSYA_ID restart with 100"_s); // keys of files the card adds

        // As the main window does: the look-ups open, the page shown, then entered.
        db().clients.groups->open();
        db().references.staff->open();
        // The page is built only after the look-ups are open and is then shown 1200 pixels wide
        // and entered.
        page_ = std::make_unique<casefiles::CaseFilesPage>(signedIn_->registry, db(), *filterRecord_);
        QVERIFY(testsupport::showAndEnter(*page_, 1200));
    }

    void cleanup()
    {
        page_.reset();
        filterRecord_.reset();
        signedIn_.reset();
        firm_.reset();
    }

    // Entering focuses the new button and picks the state Açık, which leaves out closed file 5 and
    // null-state file 6. Ç-4 sorts after B-7, the Turkish order.
    void enteringListsTheOpenFilesInTurkishOrder()
    {
        QVERIFY(part<QPushButton>(u"newButton"_s)->hasFocus());
        QCOMPARE(part<widgets::DBImageCombo>(u"closedFilterCombo"_s)->currentText(), u"Açık"_s);
        QCOMPARE(listedNumbers(), (QStringList{u"112"_s, u"12"_s, u"2012/12"_s, u"B-7"_s, u"Ç-4"_s}));
        QCOMPARE(grid()->columnCount(), 18);
    }

    // group and staff count rows down from an empty combo, with -1 leaving it untouched. Staff row
    // 0 lists the open files with personel_id 1 (12, 2012/12, B-7). Staff row 1 with number 12
    // keeps only 112. Group row 0 lists client 1's files, 12 and Ç-4.
    void conditions_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group"); // rows down in the look-up; -1 for none
        QTest::addColumn<int>("staff");
        QTest::addColumn<QStringList>("listed");
        const QString open = u"Açık"_s;
        QTest::newRow("all, an empty state among them")
            << u"Tümü"_s << QString() << QString() << -1 << -1
            << QStringList{u"112"_s, u"12"_s, u"2012/12"_s, u"B-7"_s, u"C-6"_s, u"Ç-4"_s, u"D-5"_s};
        QTest::newRow("closed") << u"Kapalı"_s << QString() << QString() << -1 << -1 << QStringList{u"D-5"_s};
        QTest::newRow("number fragment") << open << u"12"_s << QString() << -1 << -1
                                         << QStringList{u"112"_s, u"12"_s, u"2012/12"_s};
        // Upper and lower case are matched the Turkish way, so ç- finds Ç-4, and ŞAHİN finds Şahin
        // Gıda's two files.
        QTest::newRow("lower-case number") << open << u"ç-"_s << QString() << -1 << -1 << QStringList{u"Ç-4"_s};
        QTest::newRow("name, any case") << open << QString() << u"ŞAHİN"_s << -1 << -1
                                        << QStringList{u"12"_s, u"Ç-4"_s};
        // A quote typed into either filter must still run the query without any message. o'b
        // matches O'Brien Ltd, and a lone quote matches no number.
        QTest::newRow("quote in the name") << open << QString() << u"o'b"_s << -1 << -1 << QStringList{u"2012/12"_s};
        QTest::newRow("quote in the number") << open << u"'"_s << QString() << -1 << -1 << QStringList{};
        QTest::newRow("group") << open << QString() << QString() << 0 << -1 << QStringList{u"12"_s, u"Ç-4"_s};
        QTest::newRow("staff") << open << QString() << QString() << -1 << 0
                               << QStringList{u"12"_s, u"2012/12"_s, u"B-7"_s};
        QTest::newRow("staff and number") << open << u"12"_s << QString() << -1 << 1 << QStringList{u"112"_s};
    }

    void conditions()
    {
        QFETCH(QString, state);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(int, group);
        QFETCH(int, staff);
        QFETCH(QStringList, listed);
        chooseState(state);
        testsupport::typeText(part<widgets::DBTextEdit>(u"fileNumberFilterEdit"_s), number);
        testsupport::typeText(part<widgets::DBTextEdit>(u"nameFilterEdit"_s), name);
        // The loop presses Down index + 1 times, so index 0 gives one press and the first row, and
        // -1 gives none.
        for (const auto& [comboName, index] : {std::pair{u"groupFilterCombo"_s, group}, {u"staffFilterCombo"_s, staff}}) {
            auto* combo = part<widgets::DBLookupCombo>(comboName);
            combo->setFocus();
            for (int i = -1; i < index; ++i)
                QTest::keyClick(combo, Qt::Key_Down);
        }
        click(u"queryButton"_s);
        QCOMPARE(listedNumbers(), listed);
        QVERIFY(MessageBox::shown().isEmpty());
        // The lists with a staff condition are strictly shorter than the unfiltered open list, so
        // a longer list proves the condition was dropped.
        if (staff >= 0) { // Delete clears the staff choice and the next query drops its condition
            auto* combo = part<widgets::DBLookupCombo>(u"staffFilterCombo"_s);
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Delete);
            click(u"queryButton"_s);
            QVERIFY(listedNumbers().size() > listed.size());
        }
    }

    // Edit opens the card on the list's current file, here file 3. A new file saved through the
    // card appears after the list is queried again, sorted between 2012/12 and B-7.
    void theCardOpensOnTheFocusedFileAndItsSaveListsAgain()
    {
        QVERIFY(list()->locateKey(3));
        QVERIFY(testsupport::whileModal<casefiles::CaseFileDialog>(
            [this] { click(u"editButton"_s); },
            [](casefiles::CaseFileDialog* dialog) {
                QCOMPARE(dialog->findChild<QLineEdit*>(u"fileNumberEdit"_s)->text(), u"2012/12"_s);
                QTest::mouseClick(dialog->findChild<QPushButton*>(u"cancelButton"_s), Qt::LeftButton);
            }));
        QVERIFY(testsupport::whileModal<casefiles::CaseFileDialog>(
            [this] { click(u"newButton"_s); },
            [](casefiles::CaseFileDialog* dialog) {
                testsupport::typeText(dialog->findChild<QLineEdit*>(u"fileNumberEdit"_s), u"A-1"_s);
                QTest::mouseClick(dialog->findChild<QPushButton*>(u"saveButton"_s), Qt::LeftButton);
            }));
        QCOMPARE(listedNumbers(), (QStringList{u"112"_s, u"12"_s, u"2012/12"_s, u"A-1"_s, u"B-7"_s, u"Ç-4"_s}));
    }

    // The delete rules are checked in this order. A non-administrator is refused before anything
    // is looked at. Then a file with movements is refused with the caption Bilgi. Then a
    // confirmation is asked, where No keeps all five rows and Yes removes Ç-4.
    void deleteRulesInTheirOrder()
    {
        setAdministrator(u"False"_s);
        click(u"deleteButton"_s);
        QCOMPARE(MessageBox::shown().last().text, u"Giriş Yetkiniz Yok !"_s);
        setAdministrator(u"True"_s);

        QVERIFY(list()->locateKey(2)); // has movements
        click(u"deleteButton"_s);
        QCOMPARE(MessageBox::shown().last().text, u"İşlem gören kayıt silinemez !\r\nÖncelikle işlemleri siliniz."_s);
        QCOMPARE(MessageBox::shown().last().caption, u"Bilgi"_s);

        QVERIFY(list()->locateKey(4));
        MessageBox::queueAnswer(MessageBox::No);
        click(u"deleteButton"_s);
        QCOMPARE(MessageBox::shown().last().text, u"Seçili kaydı silmek istiyor musunuz ?"_s);
        QCOMPARE(list()->rowCount(), 5);
        MessageBox::queueAnswer(MessageBox::Yes);
        click(u"deleteButton"_s);
        QCOMPARE(listedNumbers(), (QStringList{u"112"_s, u"12"_s, u"2012/12"_s, u"B-7"_s}));

        // An empty list: the message of each button.
        testsupport::typeText(part<widgets::DBTextEdit>(u"fileNumberFilterEdit"_s), u"yok"_s);
        click(u"queryButton"_s);
        QVERIFY(list()->isEmpty());
        const QList<QPair<QString, QString>> buttons{{u"copyButton"_s, u"Kayıt bulunamadı !"_s},
                                                     {u"editButton"_s, u"Kayıt bulunumadı !"_s},
                                                     {u"viewButton"_s, u"Kayıt bulunumadı !"_s},
                                                     {u"deleteButton"_s, u"Kayıt bulunumadı !"_s}};
        // Each button is checked against its own expected text on the empty list. The balance
        // detail button then shows no message at all.
        for (const auto& [button, text] : buttons) {
            click(button);
            QCOMPARE(MessageBox::shown().last().text, text);
        }
        MessageBox::clearShown();
        click(u"balanceDetailButton"_s);
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // The detail follows the focused file's key. File 2's number is 112, which matches no file's
    // key. Column 3 must show its 1234.50 and its balance of 1234.50 - 34.50 = 1200.
    void balanceDetailOfTheFocusedFilesKey()
    {
        QVERIFY(list()->locateKey(2)); // its number, 112, is no file's key
        QStringList rows;
        QVERIFY(testsupport::whileModal<kit::TotalsDialog>([this] { click(u"balanceDetailButton"_s); },
                                                           [&rows](kit::TotalsDialog* window) {
                                                               auto* model = window->findChild<QTableView*>()->model();
                                                               for (int r = 0; r < model->rowCount(); ++r)
                                                                   rows << model->index(r, 3).data().toString();
                                                               QTest::keyClick(window, Qt::Key_Escape);
                                                           }));
        QVERIFY(rows.contains(u"1.234,50"_s));
        QVERIFY(rows.contains(u"1.200,00"_s));
    }

    // Totals are in hundredths. BORCU 123450 is 1234.50. ALACAGI 4450 is 34.50 + 10. BAKIYE is
    // 123450 - 4450 = 119000, shown as 1.190,00 with a trailing space. Filtering on 2012 leaves
    // file 3 alone: 10.00 of type 2 gives -1000 and no debt.
    void footerSumsTheRowsThatPassTheFilter()
    {
        auto* totals = part<kit::AmountTotalsBar>(u"totalsBar"_s);
        QCOMPARE(totals->total(u"BORCU"_s), 123450);
        QCOMPARE(totals->total(u"ALACAGI"_s), 4450);
        QCOMPARE(totals->total(u"BAKIYE"_s), 119000);
        QCOMPARE(part<QLabel>(u"BAKIYETotal"_s)->text(), u"1.190,00 "_s);
        grid()->setFilterText(u"DOSYA_NO"_s, u"2012"_s);
        QCOMPARE(totals->total(u"BAKIYE"_s), -1000);
        QCOMPARE(totals->total(u"BORCU"_s), 0);
    }

    // The added movement makes file 2's balance 1285517915.55 + 1200 = 1285519115.55. The detail
    // column must be wider than that text, and both footer labels must be wide enough to show
    // their full text.
    void largeSumsShowWhole()
    {
        // A sum wider than its column shows every digit, in the strip and in the totals window.
        sql(u"insert into dosya_hareket (id, dosya_id, muvekkil_id, islem_turu, tutar) "
            u"values (4, 2, 2, 1, 1285517915.55)"_s);
        click(u"queryButton"_s);
        for (const QString& name : {u"BORCUTotal"_s, u"BAKIYETotal"_s}) {
            auto* label = part<QLabel>(name);
            QVERIFY2(label->text().startsWith(u"1.28"_s), qPrintable(label->text()));
            QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(name));
        }
        QVERIFY(list()->locateKey(2));
        QVERIFY(testsupport::whileModal<kit::TotalsDialog>([this] { click(u"balanceDetailButton"_s); },
                                                           [](kit::TotalsDialog* window) {
                                                               auto* table = window->findChild<QTableView*>();
                                                               const QString widest = u"1.285.519.115,55"_s;
                                                               QVERIFY(table->columnWidth(3)
                                                                       > table->fontMetrics().horizontalAdvance(widest));
                                                               QTest::keyClick(window, Qt::Key_Escape);
                                                           }));
    }

    // With the path queued, the export writes the listed open files below a header row whose first
    // cell is Dosya No, six rows in all. The search button clears the grid filter and focuses the
    // number filter editor.
    void searchExportAndDoubleClick()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"dosyalar.xls"_s);
        widgets::FileDialog::queueChoice(file);
        click(u"exportButton"_s);
        excel::XlsReader reader;
        QVERIFY2(reader.open(file), qPrintable(reader.errorString()));
        QCOMPARE(reader.rowCount(), 6);
        QCOMPARE(reader.cellText(1, 1), u"Dosya No"_s);

        grid()->setFilterText(u"DOSYA_NO"_s, u"12"_s);
        click(u"searchButton"_s);
        QVERIFY(!grid()->hasFilter());
        QVERIFY(grid()->filterEditor(u"DOSYA_NO"_s)->hasFocus());

        // Double-clicking a numbered file emits movementsRequested with its number. A file without
        // a number opens the card in edit mode instead, so the spy count stays at 1.
        QSignalSpy asked(page_.get(), &casefiles::CaseFilesPage::movementsRequested);
        QVERIFY(list()->locateKey(3));
        emit grid()->rowDoubleClicked(list()->currentRow());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toString(), u"2012/12"_s);

        // A file without a number opens for editing.
        sql(u"update dosya set dosya_no = null where id = 7"_s);
        click(u"queryButton"_s);
        QVERIFY(list()->locateKey(7));
        QVERIFY(testsupport::whileModal<casefiles::CaseFileDialog>(
            [this] { emit grid()->rowDoubleClicked(list()->currentRow()); },
            [this](casefiles::CaseFileDialog* dialog) {
                QVERIFY(db().caseFiles.record->isEditing());
                QTest::mouseClick(dialog->findChild<QPushButton*>(u"cancelButton"_s), Qt::LeftButton);
            }));
        QCOMPARE(asked.size(), 1);
    }
};

// qExec runs each private slot with init before it and cleanup after it, under the Application
// created first.
int main(int argc, char** argv)
{
    widgets::Application app(argc, argv);
    TestCaseFilesTab test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_casefiles_tab.moc"
