// The clients tab on a real data folder, with the signed-in administrator's registry row:
// queries, balances, the buttons' rules, the balance detail and the export of the filtered grid.
#include "clients/ClientsPage.h"
#include "clients/ClientImportDialog.h"
#include "Modal.h"
#include "Committed.h"
#include "Find.h"
#include "ListPageTest.h"
#include "OpenFirm.h"
#include "SignedInRegistry.h"

#include "data/FirmDatabase.h"
#include "data/RegistryDatabase.h"
#include "kit/FilterRecord.h"
#include "kit/TotalsDialog.h"
#include "excel/XlsReader.h"
#include "fb/Statement.h"
#include "grid/DataGrid.h"
#include "widgets/Application.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBTextEdit.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

// Each test gets a newly made firm from init() and loses it in cleanup(), so rows that one test
// adds or deletes never reach the next. The seeded firm has seven clients. Clients 1, 3, 5 and 7
// are in group 1. Client 2 has one debit and one credit movement and no case file. Client 1 has a
// case file.
class TestClientsTab : public QObject
{
    Q_OBJECT

private:
    // The firm, the registry sign-in, the filter record and the page are made in that order in
    // init(). They are released in the reverse order in cleanup().
    std::unique_ptr<testsupport::OpenFirm> firm_;
    std::unique_ptr<testsupport::SignedInRegistry> signedIn_;
    std::unique_ptr<fb::Dataset> filterRecord_;
    std::unique_ptr<clients::ClientsPage> page_;

    data::FirmDatabase& db() const { return *firm_->db; }
    // The dataset the page fills. Tests read listed names and balances from it rather than from
    // the grid, except where the grid's own filter is under test.
    fb::Dataset* list() const { return db().clients.list; }

    // Finds a widget under the page by object name, so a renamed widget makes the test fail at
    // that lookup.
    template <typename T>
    T* part(const QString& name) const { return testsupport::childNamed<T>(page_.get(), name); }
    QPushButton* button(const QString& name) const { return part<QPushButton>(name); }
    void click(const QString& buttonName) const { QTest::mouseClick(button(buttonName), Qt::LeftButton); }
    widgets::DBTextEdit* nameFilter() const { return part<widgets::DBTextEdit>(u"nameFilterEdit"_s); }
    widgets::DBLookupCombo* groupFilter() const { return part<widgets::DBLookupCombo>(u"groupFilterCombo"_s); }
    grid::DataGrid* grid() const { return part<grid::DataGrid>(u"clientsGrid"_s); }

    // The grid column of the client's name, found by its field: the id only keys the saved layout.
    QString nameColumn() const
    {
        for (int c = 0; c < grid()->columnCount(); ++c)
            if (grid()->column(c).field == u"ADI_UNVANI"_s)
                return grid()->column(c).id;
        // An empty id means no grid column shows the name field. The export test checks for this
        // before filtering.
        return {};
    }

    // Each statement is committed at once, so the page's own transactions see it when they next
    // read.
    void sql(const QString& text) { testsupport::executeCommitted(db().database, text); }

    // Names in the list's current row order, which is the order the query sorted them in.
    QStringList listedNames() const { return testsupport::columnTexts(*list(), u"ADI_UNVANI"_s); }

    // The flag is compared by its exact text: the delete test shows that "true" is refused while
    // "True" grants the right.
    void setAdministrator(const QString& flag) { signedIn_->setAdministrator(flag); }

private slots:
    // Runs before every test function.
    void init()
    {
        // In test mode, message boxes and file dialogs return queued answers and record what they
        // showed, so no test waits for a person.
        MessageBox::setTestMode(true);
        widgets::FileDialog::setTestMode(true);
        firm_ = std::make_unique<testsupport::OpenFirm>();

        signedIn_ = std::make_unique<testsupport::SignedInRegistry>(firm_->folder);

        // The main window's filter record.
        filterRecord_.reset(kit::makeFilterRecord(nullptr));

        // One group and two movement types. Judging by the balances, type 1 books a debit and type
        // 2 a credit.
        sql(u"insert into muvekkil_grup values (1, 'Kurumsal')"_s);
        sql(u"insert into islem_turu values (1, 'Vekalet', 1)"_s);
        sql(u"insert into islem_turu values (2, 'Tahsilat', 2)"_s);
        const QStringList names{u"Zeynep Şahin"_s, u"Ali Veli"_s, u"Çelik İnşaat"_s, u"O'Brien Ltd"_s,
                                u"Ümit Kaya"_s, u"ALİ KAYA"_s, u"Cem Ak"_s};
        // Ids run from 1 to 7, and only even indexes get group 1. For example, index 2 becomes id
        // 3 in group 1, while index 1 becomes id 2 with a null group.
        for (int i = 0; i < names.size(); ++i)
            sql(u"insert into muvekkil (id, adi_unvani, muvekkil_grup) values (%1, '%2', %3)"_s.arg(i + 1)
                    .arg(QString(names[i]).replace(u'\'', u"''"_s))
                    .arg(i % 2 == 0 ? u"1"_s : u"null"_s));
        // Both of client 2's movements have no case file. This gives it a balance of 1500.50 − 400
        // = 1100.50 and makes it "in use" for the delete test without a file.
        sql(u"insert into dosya_hareket (id, muvekkil_id, islem_turu, tutar) values (1, 2, 1, 1500.50)"_s);
        sql(u"insert into dosya_hareket (id, muvekkil_id, islem_turu, tutar) values (2, 2, 2, 400)"_s);
        // Client 1 is kept from deletion by this case file.
        sql(u"insert into dosya (id, muvekkil_id, dosya_no) values (1, 1, '2024/1')"_s);

        // As the main window does: the group look-up open, the page shown, then entered.
        db().clients.groups->open();
        // The group look-up is opened before this line so the group combo has entries when the
        // page is built.
        page_ = std::make_unique<clients::ClientsPage>(signedIn_->registry, db(), *filterRecord_);
        // Fails the test if the page is not shown and entered within 1000 ms.
        QVERIFY(testsupport::showAndEnter(*page_, 1000));
    }

    // The page goes first, since it was built on the registry, the database and the filter record
    // released after it.
    void cleanup()
    {
        page_.reset();
        filterRecord_.reset();
        signedIn_.reset();
        firm_.reset();
    }

    // Imports two rows from a spreadsheet fixture and expects them merged into the sorted list,
    // growing it from 7 to 9 names.
    void importedClientsJoinTheList()
    {
        QVERIFY(button(u"importButton"_s)->isEnabled());
        sql(u"set generator GEN_MUVEKKIL_ID to 100"_s); // past the clients made here with their own keys
        widgets::FileDialog::queueChoice(QStringLiteral(EXCEL_FIXTURES "/musteriler.xls"));
        const bool ran = testsupport::whileModal<clients::ClientImportDialog>(
            [&] { click(u"importButton"_s); },
            [](clients::ClientImportDialog* dialog) {
                // The dialog's spin boxes are told apart only by accessible name. The name is read
                // from column 1, and rows 2 to 3 are imported, which gives two new clients.
                for (QSpinBox* box : dialog->findChildren<QSpinBox*>()) {
                    if (box->accessibleName() == u"Adı/Ünvanı Kolon No"_s)
                        box->setValue(1);
                    else if (box->accessibleName().endsWith(u"Bitiş Satır No"_s))
                        box->setValue(3);
                    else if (box->accessibleName().endsWith(u"Başlanğıç Satır No"_s))
                        box->setValue(2);
                }
                QTest::mouseClick(dialog->findChild<QPushButton*>(u"importButton"_s), Qt::LeftButton);
            });
        // False when no import dialog opened, so the expected list below would not be reached
        // through the dialog.
        QVERIFY(ran);
        QCOMPARE(listedNames(), (QStringList{u"ALİ KAYA"_s, u"Ali Veli"_s, u"Cem Ak"_s, u"Çelik İnşaat"_s,
                                             u"ÇELİK İNŞAAT LTD. ŞTİ."_s, u"O'Brien Ltd"_s, u"ŞAHİN GIDA A.Ş."_s,
                                             u"Ümit Kaya"_s, u"Zeynep Şahin"_s}));
    }

    void enteringListsEveryClientInTurkishOrder()
    {
        QVERIFY(button(u"newButton"_s)->hasFocus());
        QCOMPARE(listedNames(), (QStringList{u"ALİ KAYA"_s, u"Ali Veli"_s, u"Cem Ak"_s, u"Çelik İnşaat"_s,
                                             u"O'Brien Ltd"_s, u"Ümit Kaya"_s, u"Zeynep Şahin"_s}));
        QCOMPARE(grid()->visibleRowCount(), 7);
    }

    void balancesAreSummedAndZeroWithoutMovements()
    {
        // Client 2: 1500.50 debit and 400.00 credit give 150050 and 40000 kuruş, and 150050 −
        // 40000 = 110050.
        QVERIFY(list()->locateKey(2));
        QCOMPARE(list()->field(u"BORCU"_s).asCents(), 150050);
        QCOMPARE(list()->field(u"ALACAGI"_s).asCents(), 40000);
        QCOMPARE(list()->field(u"BAKIYE"_s).asCents(), 110050);
        // Client 3 has no movements. Its balance must be zero, not null.
        QVERIFY(list()->locateKey(3));
        QCOMPARE(list()->field(u"BAKIYE"_s).isNull(), false);
        QCOMPARE(list()->field(u"BAKIYE"_s).asCents(), 0);
    }

    // Each row gives a name fragment, whether to pick a group, and the names the query must list
    // in order.
    void nameAndGroupConditions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("ali, any İ or I") << u"ali"_s << false << QStringList{u"ALİ KAYA"_s, u"Ali Veli"_s};
        QTest::newRow("quote") << u"o'b"_s << false << QStringList{u"O'Brien Ltd"_s};
        QTest::newRow("kaya") << u"kaya"_s << false << QStringList{u"ALİ KAYA"_s, u"Ümit Kaya"_s};
        QTest::newRow("nothing") << QString() << false
                                 << QStringList{u"ALİ KAYA"_s, u"Ali Veli"_s, u"Cem Ak"_s, u"Çelik İnşaat"_s,
                                                u"O'Brien Ltd"_s, u"Ümit Kaya"_s, u"Zeynep Şahin"_s};
        // Only the group condition applies here, and it lists exactly ids 1, 3, 5 and 7.
        QTest::newRow("group") << QString() << true
                               << QStringList{u"Cem Ak"_s, u"Çelik İnşaat"_s, u"Ümit Kaya"_s, u"Zeynep Şahin"_s};
        QTest::newRow("lower-case Turkish letter matches either case")
            << u"ş"_s << false << QStringList{u"Çelik İnşaat"_s, u"Zeynep Şahin"_s};
        QTest::newRow("both") << u"Ş"_s << true << QStringList{u"Çelik İnşaat"_s, u"Zeynep Şahin"_s};
    }

    // Fills the query fields as a user would, then presses the query button.
    void nameAndGroupConditions()
    {
        QFETCH(QString, name);
        QFETCH(bool, group);
        QFETCH(QStringList, listed);
        nameFilter()->setFocus();
        testsupport::typeText(nameFilter(), name);
        if (group) {
            groupFilter()->setFocus();
            // One Down key in the empty combo picks its first entry, the only group.
            QTest::keyClick(groupFilter(), Qt::Key_Down);
        }
        click(u"queryButton"_s);
        QCOMPARE(listedNames(), listed);
        // After a grouped query, the group is cleared and the name field is emptied by typing a
        // character and erasing it. The next query must list all seven clients again.
        if (group) { // Delete clears the group and the next query drops its condition
            groupFilter()->setFocus();
            QTest::keyClick(groupFilter(), Qt::Key_Delete);
            nameFilter()->clear();
            nameFilter()->setFocus();
            testsupport::typeText(nameFilter(), u"x"_s);
            QTest::keyClick(nameFilter(), Qt::Key_Backspace);
            click(u"queryButton"_s);
            QCOMPARE(list()->rowCount(), 7);
        }
    }

    // Return in the name field queries by name only. Return after also choosing the group adds
    // that condition, and only one "kaya" client is in group 1.
    void enterInAQueryFieldRunsTheQuery_data()
    {
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("ad alanında Enter") << false << QStringList{u"ALİ KAYA"_s, u"Ümit Kaya"_s};
        QTest::newRow("grup seçiminde Enter") << true << QStringList{u"Ümit Kaya"_s};
    }

    void enterInAQueryFieldRunsTheQuery()
    {
        QFETCH(bool, inGroup);
        QFETCH(QStringList, listed);
        nameFilter()->setFocus();
        testsupport::typeText(nameFilter(), u"kaya"_s);
        QWidget* field = nameFilter();
        if (inGroup) {
            groupFilter()->setFocus();
            QTest::keyClick(groupFilter(), Qt::Key_Down);
            field = groupFilter();
        }
        // Return must run the query and leave focus in the same field.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(listedNames(), listed);
        QCOMPARE(QApplication::focusWidget(), field); // the user goes on typing conditions
    }

    // After a name query leaves one row, leaving the tab closes the list. Coming back empties the
    // name condition and lists all seven clients again.
    void leavingAndComingBackClearsTheQuery()
    {
        testsupport::typeText(nameFilter(), u"veli"_s);
        click(u"queryButton"_s);
        QCOMPARE(list()->rowCount(), 1);
        page_->leaveTab(); // as the main window does when the focus leaves the tab
        QVERIFY(!list()->isOpen());
        page_->enterTab();
        QVERIFY(nameFilter()->text().isEmpty());
        QCOMPARE(list()->rowCount(), 7);
    }

    // The delete button checks three things in order: the right to delete, then whether the client
    // is in use, then a confirmation. Each refusal shows its own message.
    void deleteRulesInTheirOrder()
    {
        // A lower-case flag is refused before anything else is looked at.
        setAdministrator(u"true"_s);
        click(u"deleteButton"_s);
        QCOMPARE(MessageBox::shown().last().text, u"Giriş Yetkiniz Yok !"_s);
        setAdministrator(u"True"_s);

        // A case file, or movements booked without one, keep the client.
        for (const qint64 used : {1, 2}) {
            QVERIFY(list()->locateKey(used));
            click(u"deleteButton"_s);
            QCOMPARE(MessageBox::shown().last().text, u"İşlem gören kayıt silinemez !\r\nÖncelikle işlemleri siliniz."_s);
            QCOMPARE(MessageBox::shown().last().caption, u"Bilgi"_s);
        }
        QCOMPARE(testsupport::committedRows(db().database, u"select count(*) from muvekkil where id in (1, 2)"_s),
                 (QList<QStringList>{{u"2"_s}}));

        QVERIFY(list()->locateKey(3)); // nothing booked: may go
        // Answering No leaves all seven rows. Answering Yes removes client 3 from the list,
        // leaving six.
        MessageBox::queueAnswer(MessageBox::No);
        click(u"deleteButton"_s);
        QCOMPARE(MessageBox::shown().last().text, u"Seçili kaydı silmek istiyor musunuz ?"_s);
        QCOMPARE(list()->rowCount(), 7);
        MessageBox::queueAnswer(MessageBox::Yes);
        click(u"deleteButton"_s);
        QCOMPARE(list()->rowCount(), 6);
        QVERIFY(!list()->locateKey(3));

        // An empty list: the message of each button.
        testsupport::typeText(nameFilter(), u"yok böyle biri"_s);
        click(u"queryButton"_s);
        QVERIFY(list()->isEmpty());
        const QList<QPair<QString, QString>> buttons{{u"copyButton"_s, u"Kayıt bulunamadı !"_s},
                                                     {u"editButton"_s, u"Kayıt bulunumadı !"_s},
                                                     {u"viewButton"_s, u"Kayıt bulunumadı !"_s},
                                                     {u"deleteButton"_s, u"Kayıt bulunumadı !"_s}};
        for (const auto& [name, text] : buttons) {
            click(name);
            QCOMPARE(MessageBox::shown().last().text, text);
        }
        MessageBox::clearShown();
        click(u"balanceDetailButton"_s); // "Bakiye Detay": nothing
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Client 2's balance detail lists one row per movement type and then the totals. Columns 1 to
    // 3 are type, side and amount. The closing row is 1.500,50 − 400,00 = 1.100,50, on the debtor
    // side.
    void balanceDetailOfTheFocusedClient()
    {
        QVERIFY(list()->locateKey(2));
        QStringList rows;
        const bool ran = testsupport::whileModal<kit::TotalsDialog>(
            [this] { click(u"balanceDetailButton"_s); },
            [&rows](kit::TotalsDialog* window) {
                QCOMPARE(window->windowTitle(), u"Toplamlar"_s);
                auto* table = window->findChild<QTableView*>(u"totalsTable"_s);
                QVERIFY(table);
                auto* model = table->model();
                for (int r = 0; r < model->rowCount(); ++r)
                    rows << model->index(r, 1).data().toString() + u'|' + model->index(r, 2).data().toString()
                                + u'|' + model->index(r, 3).data().toString();
                // Escape closes the modal dialog so whileModal can return.
                QTest::keyClick(window, Qt::Key_Escape);
            });
        QVERIFY(ran);
        QCOMPARE(rows, (QStringList{u"Vekalet|BORÇU|1.500,50"_s, u"Tahsilat|ALACAĞI|400,00"_s,
                                    u"TOPLAM BORÇ|BORÇU|1.500,50"_s, u"TOPLAM ALACAK|ALACAĞI|400,00"_s,
                                    u"BAKİYE|BORÇLU|1.100,50"_s}));
    }

    // The grid's own filter on the name column leaves two rows. The export must write only those
    // two under a header row, so the spreadsheet holds three rows.
    void exportHoldsOnlyTheFilteredRows()
    {
        const QString name = nameColumn();
        QVERIFY(!name.isEmpty());
        grid()->setFilterText(name, u"kaya"_s);
        QCOMPARE(grid()->visibleRowCount(), 2);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"müvekkiller.xls"_s);
        widgets::FileDialog::queueChoice(file);
        click(u"exportButton"_s);
        // Only the first section of the dialog's filter string (before "|") is compared.
        QCOMPARE(widgets::FileDialog::shown().last().filter.section(u'|', 0, 0),
                 u"Microsoft Excel Belgesi (*.xls)"_s);
        excel::XlsReader reader;
        QVERIFY2(reader.open(file), qPrintable(reader.errorString()));
        QCOMPARE(reader.rowCount(), 3);
        QCOMPARE(reader.cellText(1, 1), u"Adı/Ünvanı"_s);
        QCOMPARE(reader.cellText(2, 1), u"ALİ KAYA"_s);
        QCOMPARE(reader.cellText(3, 1), u"Ümit Kaya"_s);

        // "Kayıt Ara" clears the filter and opens the name's filter cell.
        click(u"searchButton"_s);
        // The search button clears the grid filter and puts focus in the name column's filter
        // editor.
        QVERIFY(!grid()->hasFilter());
        QVERIFY(grid()->filterEditor(name)->hasFocus());
    }

    // A double click on a row must raise caseFilesRequested once, carrying that row's client name.
    void doubleClickOnANamedClientAsksForItsCaseFiles()
    {
        QSignalSpy asked(page_.get(), &clients::ClientsPage::caseFilesRequested);
        QVERIFY(list()->locateKey(2));
        emit grid()->rowDoubleClicked(list()->currentRow());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toString(), u"Ali Veli"_s);
    }
};

int main(int argc, char** argv)
{
    // The program's own application class is used instead of a plain QApplication before the test
    // object runs.
    widgets::Application app(argc, argv);
    TestClientsTab test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_clients_tab.moc"
