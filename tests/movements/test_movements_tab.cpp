// The movements tab on a real data folder, signed in as the folder's administrator: the
// listings and their conditions, the date presets, grouping and the delete's rules.
#include "movements/MovementsPage.h"
#include "Committed.h"
#include "Find.h"
#include "ListPageTest.h"
#include "ManyMovements.h"
#include "OpenFirm.h"
#include "SignedInRegistry.h"

#include "data/FirmDatabase.h"
#include "data/RegistryDatabase.h"
#include "kit/FilterRecord.h"
#include "fb/Statement.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "kit/AmountTotalsBar.h"
#include "widgets/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

// Drives the movements page against a firm database that init fills with seventeen movements, and
// checks what the page shows after each click: its list dataset, count label, totals bar, grid
// grouping and message boxes, all found as named child widgets. Each test gets a fresh firm,
// registry sign-in, filter record and page from init. cleanup destroys the page first, then the
// filter record, sign-in and firm, so the page never outlives what it was built on. Conditions are
// set by editing the shared filter record and then clicking a query or preset control. The dates
// the page treats as today come from the replaceable MovementsPage::today.
class TestMovementsTab : public QObject
{
    Q_OBJECT

private:
    // Owned per test: created in init and destroyed in cleanup in the reverse of their creation
    // order.
    std::unique_ptr<testsupport::OpenFirm> firm_;
    std::unique_ptr<testsupport::SignedInRegistry> signedIn_;
    std::unique_ptr<fb::Dataset> filterRecord_;
    std::unique_ptr<movements::MovementsPage> page_;

    // The open firm's database; valid only between init and cleanup, while firm_ is set.
    data::FirmDatabase& db() const { return *firm_->db; }
    // The page's list dataset, read directly so that tests check the rows themselves rather than
    // what the grid draws.
    fb::Dataset* list() const { return db().movements.list; }

    // Finds a child of the page by object name, which is how nearly every control is reached here;
    // renaming an object in the page breaks the tests that look it up.
    template <typename T = QPushButton>
    T* part(const QString& name) const { return testsupport::childNamed<T>(page_.get(), name); }
    void click(const QString& name) const { QTest::mouseClick(part(name), Qt::LeftButton); }
    QString label() const { return part<QLabel>(u"recordCountLabel"_s)->text(); }
    grid::DataGrid* grid() const { return part<grid::DataGrid>(u"movementsGrid"_s); }

    // Triggers the action with the given text directly instead of opening the menu. An item that
    // is not found ends the whole test run through qFatal, not only the current test.
    void chooseFromMenu(const QString& button, const QString& item) const
    {
        for (QAction* action : part(button)->menu()->actions())
            if (action->text() == item)
                return action->trigger();
        qFatal("no menu item %s", qPrintable(item));
    }

    // Runs one SQL statement on the firm database through testsupport; the setup in init calls it
    // once for each row it inserts.
    void sql(const QString& text) { testsupport::executeCommitted(db().database, text); }

    // Document numbers (EVRAK_NO) of the list's rows, in list order; most assertions compare
    // these.
    QStringList listed() const { return testsupport::columnTexts(*list(), u"EVRAK_NO"_s); }

    // Edits one field of the shared filter record and posts it. Tests click the query button
    // afterwards before they read the list.
    void setFilter(const QString& field, const QVariant& value)
    {
        filterRecord_->edit();
        filterRecord_->field(field).setValue(value);
        filterRecord_->post();
    }

private slots:
    void init()
    {
        // Message boxes are recorded instead of shown and answered from a queue;
        // deleteNeedsTheAdministratorAndAsks reads them back through shown().
        MessageBox::setTestMode(true);
        firm_ = std::make_unique<testsupport::OpenFirm>();
        // Signs in to the folder's registry. deleteNeedsTheAdministratorAndAsks later switches the
        // administrator flag of this sign-in.
        signedIn_ = std::make_unique<testsupport::SignedInRegistry>(firm_->folder);

        // The main window's filter record.
        filterRecord_.reset(kit::makeFilterRecord(nullptr));

        // Two clients; an open file "5/120" of Ali and a closed file "1'2" of O'Brien; fifteen
        // movements on the open file dated 1 to 15 January 2009 (D1 … D15), one on the closed
        // file (K1, 20 January), one without a file (X1, 16 January).
        sql(u"insert into personel values (1, 'Ayşe')"_s);
        // Type 1 and type 2 differ in their third value. The totals tests show type 1 movements
        // (even days, K1, X1) as debits and type 2 movements (odd days) as credits.
        sql(u"insert into islem_turu values (1, 'Vekalet', 1)"_s);
        sql(u"insert into islem_turu values (2, 'Tahsilat', 2)"_s);
        sql(u"insert into muvekkil (id, adi_unvani) values (1, 'Ali Işık')"_s);
        sql(u"insert into muvekkil (id, adi_unvani) values (2, 'O''Brien Ltd')"_s);
        // File 1 is open and file 2 is closed. The text values 'False' and 'True' are what the
        // KAPANDI condition later matches.
        sql(u"insert into dosya (id, muvekkil_id, dosya_no, kapandi) values (1, 1, '5/120', 'False')"_s);
        // The doubled quote stores the file number 1'2, so the quote rows in queryConditions can
        // check that a condition containing a quote still matches.
        sql(u"insert into dosya (id, muvekkil_id, dosya_no, kapandi) values (2, 2, '1''2', 'True')"_s);
        // Day d gets id d, document D<d>, type d % 2 + 1 and an amount of 100. Only day 3 gets
        // staff 1, so the staff condition finds one row and the type 2 condition finds the eight
        // odd days.
        for (int day = 1; day <= 15; ++day)
            sql(u"insert into dosya_hareket (id, tarih, evrak_no, muvekkil_id, dosya_id, islem_turu, personel_id, "
                u"tutar) values (%1, '%1.01.2009', 'D%1', 1, 1, %2, %3, 100)"_s.arg(day)
                    .arg(day % 2 + 1)
                    .arg(day == 3 ? u"1"_s : u"null"_s));
        // K1 is the only movement on the closed file and the latest of all, so it comes last in
        // any date-ordered list that includes closed files.
        sql(u"insert into dosya_hareket (id, tarih, evrak_no, muvekkil_id, dosya_id, islem_turu, tutar) "
            u"values (16, '20.01.2009', 'K1', 2, 2, 1, 50)"_s);
        // X1 leaves dosya_id null. It appears only when the open/closed condition is empty, yet it
        // still counts in Ali's running balance.
        sql(u"insert into dosya_hareket (id, tarih, evrak_no, muvekkil_id, islem_turu, tutar) "
            u"values (17, '16.01.2009', 'X1', 1, 1, 70)"_s);

        db().references.staff->open();
        db().references.movementTypes->open();
        // The page is built on the signed-in registry, the database and the shared filter record;
        // cleanup destroys it before any of them.
        page_ = std::make_unique<movements::MovementsPage>(signedIn_->registry, db(), *filterRecord_);
        QVERIFY(testsupport::showAndEnter(*page_, 1200));
    }

    void cleanup()
    {
        // The page goes first, before the filter record, sign-in and firm it was built on.
        page_.reset();
        filterRecord_.reset();
        signedIn_.reset();
        firm_.reset();
        // Restores the real date, so a test that fixed today cannot change the presets of the next
        // test.
        movements::MovementsPage::today = [] { return QDate::currentDate(); };
    }

    void entryListsTheLastTenOfOpenFilesOldestFirst()
    {
        // On entry the page lists the last ten movements of open files. Of D1 to D15 that is days
        // 6 to 15, oldest first. K1 and X1 stay out because KAPANDI starts as False.
        QStringList expected;
        for (int day = 6; day <= 15; ++day)
            expected << u"D%1"_s.arg(day);
        QCOMPARE(listed(), expected);
        QCOMPARE(label(), u"Son 10 Kayıt Listelendi."_s);
        QCOMPARE(filterRecord_->field(u"KAPANDI"_s).asString(), u"False"_s);
        // After the page is entered, focus lands on the new-record button.
        QCOMPARE(QApplication::focusWidget(), part(u"newButton"_s));
    }

    void footerSumsTheRowsThatPassTheFilter()
    {
        // Totals are kept in hundredths. One movement of 100 is 10000, so five debits make 50000,
        // shown as 500,00.
        auto* totals = part<kit::AmountTotalsBar>(u"totalsBar"_s);
        // D6 … D15: five debits and five credits of 100.
        QCOMPARE(totals->total(u"BORCU"_s), 50000);
        QCOMPARE(totals->total(u"ALACAGI"_s), 50000);
        // The grid filter on the text D1 keeps D10 to D15, three debits and three credits. Both
        // totals drop to 30000, and the footer label shows 300,00.
        grid()->setFilterText(u"EVRAK_NO"_s, u"D1"_s); // D10 … D15
        QCOMPARE(totals->total(u"BORCU"_s), 30000);
        QCOMPARE(totals->total(u"ALACAGI"_s), 30000);
        QVERIFY(part<QLabel>(u"BORCUTotal"_s)->text().startsWith(u"Borcu: 300,00"_s));
    }

    void runningBalanceOfOneClientStartsFromWhatCameBefore()
    {
        // Ali from 10 January: days 1 to 9 left 100 on the credit side, carried in; the last row
        // is Ali's balance at the end of January.
        setFilter(u"UNVANI"_s, u"ali"_s);
        // An empty KAPANDI condition takes in X1, which has no file, beside the open file's
        // movements.
        setFilter(u"KAPANDI"_s, QString());
        setFilter(u"ftarih"_s, QDate(2009, 1, 10));
        setFilter(u"etarih"_s, QDate(2009, 1, 31));
        // The query may still be loading after the click, so the test waits for loading to end
        // before it reads the label.
        click(u"queryButton"_s);
        QTRY_VERIFY(!list()->isLoading());
        // Days 1 to 9 hold five credits and four debits of 100, a net credit of 100, which the
        // label shows as -100,00. The listed rows are D10 to D15 and X1.
        QCOMPARE(label(), u"7 Kayıt Listelendi.  Devreden: -100,00"_s);
        const int running = list()->fieldIndex(u"YURUYEN_BAKIYE"_s);
        // The running balance starts from the carried -10000, and D10's debit of 10000 brings it
        // to 0.
        QCOMPARE(list()->rows().integer(0, running), 0);       // D10, a debit of 100
        // From 0, D11 to D15 alternate credit and debit and end on a credit, back to -10000. X1's
        // debit of 7000 then ends the balance at -3000.
        QCOMPARE(list()->rows().integer(6, running), -3000); // 7 × 100 + 70 debit, 8 × 100 credit
    }

    void lastAndAllTakeEveryMovement()
    {
        // Only 17 movements exist, so the last-20 list holds them all, K1 included, in date order:
        // D15, then X1 on the 16th, then K1 on the 20th.
        click(u"last20Button"_s);
        QCOMPARE(list()->rowCount(), 17);
        QCOMPARE(listed().mid(14), (QStringList{u"D15"_s, u"X1"_s, u"K1"_s}));
        QCOMPARE(label(), u"Son 20 Kayıt Listelendi."_s);
        click(u"last1000Button"_s);
        QCOMPARE(label(), u"Son 1.000 Kayıt Listelendi."_s);
        click(u"last10Button"_s);
        QCOMPARE(listed().last(), u"K1"_s); // the closed file's movement too
        click(u"allButton"_s);
        QCOMPARE(list()->rowCount(), 17);
        QCOMPARE(label(), u"Tüm Kayıtlar Listelendi."_s);
    }

    void allMovementsStreamInAndEscKeepsThoseLoaded()
    {
        // Adds 400 movements dated after the seventeen, for 417 rows in all, so the all-rows query
        // is still loading when the next lines look.
        testsupport::addDailyMovements(db().database, 100, 400, u"2010-01-01"_s); // after the 17
        click(u"allButton"_s);
        // Right after the click the load is still running. The label shows progress together with
        // the Esc hint, and the grid already has its first rows.
        QVERIFY(list()->isLoading());
        QVERIFY2(label().contains(u"yükleniyor"_s) && label().contains(u"Esc"_s), qPrintable(label()));
        QVERIFY(grid()->model()->rowCount() > 0);
        QTRY_COMPARE(label(), u"Tüm Kayıtlar Listelendi."_s);
        QCOMPARE(grid()->model()->rowCount(), 417);
        // Debits in hundredths: seven of 100 from D2 to D14, K1's 50, X1's 70 and the 400 added
        // rows of 10 each, all multiplied by 100.
        QCOMPARE(part<kit::AmountTotalsBar>(u"totalsBar"_s)->total(u"BORCU"_s), (7 * 100 + 50 + 70 + 400 * 10) * 100);

        // Grouped while loading: the groups take in every row once the last has come.
        click(u"allButton"_s);
        // Grouping is chosen while the load is running. Once it ends, the counts of the root
        // groups must still add up to all 417 rows.
        chooseFromMenu(u"groupButton"_s, u"Müvekkil"_s);
        QTRY_VERIFY(!list()->isLoading());
        const grid::GroupTree& groups = grid()->model()->engine().groups();
        int grouped = 0;
        for (int g = 0; g < groups.rootCount(); ++g)
            grouped += groups[g].count();
        QCOMPARE(grouped, 417);
        chooseFromMenu(u"groupButton"_s, u"Gruplama İptal"_s);

        // Stopped at once: the first screenful stays, and the label says so.
        click(u"allButton"_s);
        const int shown = list()->rowCount();
        QVERIFY(page_->stopLoading());
        QCOMPARE(label(), u"Yükleme durduruldu: %1 Kayıt Listelendi."_s.arg(shown));
        // The short wait lets any queued load steps run; the row count must not grow after the
        // stop.
        QTest::qWait(50);
        QCOMPARE(grid()->model()->rowCount(), shown);
        // The rows that are kept are the first ones, oldest first, starting with D1.
        QCOMPARE(listed().first(), u"D1"_s);
        QVERIFY(!page_->stopLoading()); // nothing more to stop
    }

    void queryConditions_data()
    {
        QTest::addColumn<QString>("closed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("rows");
        // Open files only gives D1 to D15, closed files only gives K1, and an empty condition
        // takes all 17, including X1.
        QTest::newRow("open files") << u"False"_s << QString() << QVariant() << 15;
        QTest::newRow("closed files") << u"True"_s << QString() << QVariant() << 1;
        QTest::newRow("all, with no file too") << QString() << QString() << QVariant() << 17;
        // 12 is a fragment of 5/120, so every movement of that file matches.
        QTest::newRow("file number fragment 12") << QString() << u"DOSYA_NO"_s << QVariant(u"12"_s) << 15;
        QTest::newRow("quote in the file number") << QString() << u"DOSYA_NO"_s << QVariant(u"1'2"_s) << 1;
        QTest::newRow("quote in the name") << QString() << u"UNVANI"_s << QVariant(u"o'b"_s) << 1;
        // Lower case with the Turkish dotless ı still matches Ali Işık: D1 to D15 and X1, 16 rows.
        QTest::newRow("name in lower case") << QString() << u"UNVANI"_s << QVariant(u"ali ışık"_s) << 16;
        QTest::newRow("staff") << QString() << u"PERSONEL"_s << QVariant(1) << 1;
        QTest::newRow("type") << QString() << u"ISLEM_TURU"_s << QVariant(2) << 8;
        // A from date with no end date leaves the rows unrestricted: all 17 come back.
        QTest::newRow("only the from date") << QString() << u"ftarih"_s << QVariant(QDate(2009, 1, 10)) << 17;
    }

    void queryConditions()
    {
        QFETCH(QString, closed);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, rows);
        // Each row sets the open/closed condition first, an empty string meaning both, and then
        // the optional second condition.
        setFilter(u"KAPANDI"_s, closed);
        if (!field.isEmpty())
            setFilter(field, value);
        click(u"queryButton"_s);
        QCOMPARE(list()->rowCount(), rows);
        QCOMPARE(label(), u"%1 Kayıt Listelendi."_s.arg(rows));
    }

    void runningBalanceForOneClientsList()
    {
        QVERIFY(!grid()->isColumnVisible(u"YURUYEN_BAKIYE"_s)); // offered, not shown at first
        const int running = list()->fieldIndex(u"YURUYEN_BAKIYE"_s);
        setFilter(u"KAPANDI"_s, QString());
        setFilter(u"UNVANI"_s, u"ali"_s);
        click(u"queryButton"_s);
        // Ali's movements: D1 … D15 alternate credit and debit of 100, X1 on 16 January a debit of 70.
        QCOMPARE(list()->rowCount(), 16);
        // With a single client named, the running balance has values: D1 is a credit, so -10000,
        // and D2's debit brings it back to 0.
        QCOMPARE(list()->rows().integer(0, running), -10000); // D1 is a credit
        QCOMPARE(list()->rows().integer(1, running), 0);
        QCOMPARE(list()->rows().integer(14, running), -10000);
        QCOMPARE(list()->rows().integer(15, running), -3000); // X1, without a file, counts too
        setFilter(u"UNVANI"_s, QString());
        click(u"queryButton"_s); // two clients: no running balance
        // With no client named, the list spans two clients and the running balance is left null.
        QVERIFY(list()->rows().isNull(0, running));
    }

    void dateRangeIncludesBothEndsAndAnInvertedOneFindsNothing()
    {
        // Both ends count: the 3rd to the 5th gives D3, D4 and D5.
        setFilter(u"ftarih"_s, QDate(2009, 1, 3));
        setFilter(u"etarih"_s, QDate(2009, 1, 5));
        click(u"queryButton"_s);
        QCOMPARE(listed(), (QStringList{u"D3"_s, u"D4"_s, u"D5"_s}));
        // From the 6th to the 5th is an inverted range. It finds nothing and shows a zero count
        // label rather than an error.
        setFilter(u"ftarih"_s, QDate(2009, 1, 6));
        click(u"queryButton"_s);
        QCOMPARE(list()->rowCount(), 0);
        QCOMPARE(label(), u"0 Kayıt Listelendi."_s);
    }

    void datePresetsUseTheComputersDay()
    {
        // Today is fixed to the 8th. Yesterday is then the 7th, and the week runs from Monday the
        // 5th to Sunday the 11th.
        movements::MovementsPage::today = [] { return QDate(2009, 1, 8); };
        chooseFromMenu(u"datePresetButton"_s, u"Dünkü"_s);
        QCOMPARE(listed(), QStringList{u"D7"_s});
        chooseFromMenu(u"datePresetButton"_s, u"Haftalık"_s); // Monday 5 to Sunday 11 January
        QCOMPARE(listed(), (QStringList{u"D5"_s, u"D6"_s, u"D7"_s, u"D8"_s, u"D9"_s, u"D10"_s, u"D11"_s}));
        // The preset writes its range into the filter record, here the week's end as etarih.
        QCOMPARE(filterRecord_->field(u"etarih"_s).asDate(), QDate(2009, 1, 11));

        click(u"clearButton"_s); // empties the panel but keeps "Açık"; the list stays
        QVERIFY(filterRecord_->field(u"ftarih"_s).isNull());
        QCOMPARE(filterRecord_->field(u"KAPANDI"_s).asString(), u"False"_s);
        QCOMPARE(list()->rowCount(), 7);
        // A query after clearing uses only the kept open-files condition, so all 15 movements of
        // the open file come back.
        click(u"queryButton"_s);
        QCOMPARE(list()->rowCount(), 15);
    }

    void groupingMenuNestsAndToggles()
    {
        click(u"allButton"_s);
        chooseFromMenu(u"groupButton"_s, u"Müvekkil"_s);
        chooseFromMenu(u"groupButton"_s, u"Dosya No"_s);
        chooseFromMenu(u"groupButton"_s, u"Personel"_s);
        QCOMPARE(grid()->groupColumns(), (QStringList{u"MUVEKKIL"_s, u"ADI_UNVANI"_s, u"DOSYA_NO"_s}));
        // Choosing Müvekkil again removes only its column, MUVEKKIL; the other groupings keep
        // their order.
        chooseFromMenu(u"groupButton"_s, u"Müvekkil"_s);
        QCOMPARE(grid()->groupColumns(), (QStringList{u"ADI_UNVANI"_s, u"DOSYA_NO"_s}));
        // Gruplama İptal removes every grouping at once.
        chooseFromMenu(u"groupButton"_s, u"Gruplama İptal"_s);
        QVERIFY(grid()->groupColumns().isEmpty());
    }

    // Every column the chooser offers is named in Turkish, the debit/credit mark among them.
    void columnChooserNamesEveryColumn()
    {
        QMenu* menu = grid()->columnChooser()->menu();
        // aboutToShow is emitted by hand, as a real opening would emit it, before the chooser's
        // actions are read.
        emit menu->aboutToShow();
        for (const QAction* action : menu->actions()) {
            // Each action is named show_ followed by a column id. An action whose text equals that
            // id has been given no caption.
            const QString id = action->objectName().mid(int(qstrlen("show_")));
            QVERIFY2(action->text() != id, qPrintable(id));
        }
        QCOMPARE(menu->findChild<QAction*>(u"show_BORC_ALACAK"_s)->text(), u"Borç/Alacak"_s);
    }

    // A long count message takes only the room the query panel leaves: the page needs no more
    // width for it, and the date editors keep the width they had beside a short count.
    void countMessageLeavesTheDateEditorsTheirRoom()
    {
        auto* count = part<QLabel>(u"recordCountLabel"_s);
        auto* from = part<QLineEdit>(u"fromDateEdit"_s);
        auto* to = part<QLineEdit>(u"toDateEdit"_s);
        count->setText(u"Kayıt Sayısı"_s);
        // The page is set to its narrowest width while the label is short; the editors' widths at
        // that size become the reference.
        const int narrowest = page_->minimumSizeHint().width();
        page_->resize(narrowest, page_->height());
        QCoreApplication::processEvents();
        const int fromWidth = from->width(), toWidth = to->width();
        // The from editor must be wider than a full date in its own font, so the reference width
        // is a usable one.
        QVERIFY(fromWidth > from->fontMetrics().horizontalAdvance(u"31.12.2026"_s));

        count->setText(u"1.000.000 kayıt yüklendi, yükleniyor… (Esc: durdur)"_s);
        QCoreApplication::processEvents();
        // With the long label, the page asks for no more width and keeps its size, and neither
        // date editor shrinks.
        QCOMPARE(page_->minimumSizeHint().width(), narrowest);
        QCOMPARE(page_->width(), narrowest);
        QCOMPARE(from->width(), fromWidth);
        QCOMPARE(to->width(), toWidth);
    }

    void deleteNeedsTheAdministratorAndAsks()
    {
        // As a non-administrator the delete is refused with a message, and the ten rows stay.
        signedIn_->setAdministrator(u"False"_s);
        click(u"deleteButton"_s);
        QCOMPARE(MessageBox::shown().last().text, u"Giriş Yetkiniz Yok !"_s);
        QCOMPARE(list()->rowCount(), 10);

        signedIn_->setAdministrator(u"True"_s);
        // The current row is the first one, D6, and the queued Yes answers the confirmation.
        list()->first();
        MessageBox::queueAnswer(MessageBox::Yes);
        click(u"deleteButton"_s);
        QCOMPARE(MessageBox::shown().last().text, u"Seçili kaydı silmek istiyor musunuz ?"_s);
        // The list is read again with its statement: D6 is gone and D5 moves up into the last ten.
        QCOMPARE(listed().first(), u"D5"_s);
        QVERIFY(!listed().contains(u"D6"_s));
    }
};

QTEST_MAIN(TestMovementsTab)
#include "test_movements_tab.moc"
