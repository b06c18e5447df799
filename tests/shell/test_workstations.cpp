// Two workstations on one firm through the loopback server, each using the program's own record
// windows: what one holds open, the other cannot change until it is saved or cancelled.
#include "Committed.h"
#include "ListPageTest.h"
#include "Modal.h"
#include "ServerFirm.h"

#include "casefiles/CaseFileDialog.h"
#include "clients/ClientDialog.h"
#include "clients/ClientsPage.h"
#include "data/DataFolder.h"
#include "data/RegistryDatabase.h"
#include "kit/FilterRecord.h"
#include "data/FirmDatabase.h"
#include "fb/Error.h"
#include "kit/RecordMode.h"
#include "movements/MovementDialog.h"
#include "widgets/Application.h"
#include "widgets/DBTextEdit.h"
#include "widgets/MessageBox.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using kit::RecordMode;

namespace {

// One row of the data-driven test: how to open a record window in edit mode, which dataset backs
// it, and which fields the two workstations change, so the same hold-until-saved scenario runs
// unchanged for each kind of window.
struct RecordWindow {
    // Opens the window on the given key against the given workstation's database; it is called
    // inside whileModal, whose second callback then works on the dialog it shows.
    std::function<void(data::FirmDatabase&, qint64)> openForEdit;
    // Picks the record dataset of whichever database is passed in, so one accessor serves both A's
    // window and B's direct attempt on the same table.
    std::function<fb::Dataset&(data::FirmDatabase&)> record;
    // Only used to build the final committed read, so it must name the table that the record
    // dataset edits, or the check reads a different row.
    QString table;
    QString firstEditor, firstField; // what the first workstation types in its window
    QString secondField;             // what the second changes afterwards
};

// Starts the loopback server with a firm database on it; empty when it did not start.
QString startWithFirm(testsupport::FirebirdServer& server)
{
    // The && short-circuits, so a server that failed to start never gets a firm created; the empty
    // name makes the caller's QVERIFY2 fail and print server.errorString().
    return server.start() ? testsupport::createServerFirm(server) : QString();
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a RecordWindow as a column value.
Q_DECLARE_METATYPE(RecordWindow)

class TestWorkstations : public QObject
{
    Q_OBJECT

private slots:
    // Later tests read what was shown through MessageBox::shown() and feed answers through
    // queueAnswer, so no box may wait for a user.
    void initTestCase() { widgets::MessageBox::setTestMode(true); }

    // Each row's firstEditor must be the control bound to its firstField, because after A saves, B
    // reads firstField and expects the text A typed into that editor.
    void anOpenWindowHoldsItsRowUntilSaved_data()
    {
        QTest::addColumn<RecordWindow>("window");
        // For the client card: A types into phoneEdit, which is checked later as column TEL of
        // muvekkil, and B then changes GSM.
        QTest::newRow("client card") << RecordWindow{
            [](data::FirmDatabase& db, qint64 key) { clients::ClientDialog::open(nullptr, db, RecordMode::Edit, key); },
            [](data::FirmDatabase& db) -> fb::Dataset& { return *db.clients.record; }, u"muvekkil"_s,
            u"phoneEdit"_s, u"TEL"_s, u"GSM"_s};
        QTest::newRow("case file card") << RecordWindow{
            [](data::FirmDatabase& db, qint64 key) { casefiles::CaseFileDialog::open(nullptr, db, RecordMode::Edit, key); },
            [](data::FirmDatabase& db) -> fb::Dataset& { return *db.caseFiles.record; }, u"dosya"_s,
            u"subjectEdit"_s, u"KONUSU"_s, u"REFERANS"_s};
        QTest::newRow("movement editor") << RecordWindow{
            [](data::FirmDatabase& db, qint64 key) { movements::MovementDialog::open(nullptr, db, RecordMode::Edit, key); },
            [](data::FirmDatabase& db) -> fb::Dataset& { return *db.movements.record; }, u"dosya_hareket"_s,
            u"descriptionEdit"_s, u"ACIKLAMA"_s, u"EVRAK_NO"_s};
    }

    void anOpenWindowHoldsItsRowUntilSaved()
    {
        // A opens the row in its window (the window's look-ups read meanwhile); B is refused at
        // once. A saves; B then edits what A saved, and both changes are kept.
        QFETCH(RecordWindow, window);
        // Skips rather than fails where the server binary is not executable.
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        testsupport::FirebirdServer server;
        const QString name = startWithFirm(server);
        QVERIFY2(!name.isEmpty(), qPrintable(server.errorString()));
        // Two FirmDatabase objects stand for two workstations; each opens its own connection to
        // the same firm on the one server.
        data::FirmDatabase a, b;
        for (data::FirmDatabase* db : {&a, &b})
            testsupport::openOnServer(*db, server, name);
        // Every table a window edits gets a row with id 1, and parents go in before the rows that
        // point at them by id; each insert commits alone, so B's connection sees them all.
        for (const QString& sql : {u"insert into personel values (1, 'Av. Ece')"_s,
                                   u"insert into mahkeme values (1, 'Ankara 2. İcra')"_s,
                                   u"insert into islem_turu values (1, 'Vekalet', 1)"_s,
                                   u"insert into muvekkil (id, adi_unvani) values (1, 'Ali')"_s,
                                   u"insert into dosya (id, dosya_no, muvekkil_id, konusu) values (1, '2026/1', 1, 'ilk')"_s,
                                   u"insert into dosya_hareket (id, tarih, muvekkil_id, dosya_id, islem_turu, tutar) "
                                   u"values (1, '2026-03-01', 1, 1, 1, 100)"_s})
            testsupport::executeCommitted(a.database, sql);

        // Stays false if B's prepareRecord succeeds or throws any other error, and the QVERIFY2
        // after whileModal then fails.
        bool refused = false;
        // The first lambda opens A's window on row 1; the second runs while that dialog is
        // showing. ran is checked afterwards so that a window that never appeared fails the test.
        const bool ran = testsupport::whileModal<QDialog>([&] { window.openForEdit(a, 1); }, [&](QDialog* dialog) {
            try {
                // While A's open window holds row 1, B tries to take the same row for editing;
                // this is expected to throw at once rather than wait.
                kit::prepareRecord(window.record(b), RecordMode::Edit, 1);
            } catch (const fb::Error& e) {
                // A conflict alone is not enough: the message must also carry the text users are
                // shown for a row held elsewhere.
                refused = e.isConflict() && e.message().contains(u"başka bir iş istasyonunda"_s);
            }
            // Rolled back whether or not B was refused, so B holds nothing while A saves and can
            // take the row afresh afterwards.
            b.cardTransaction->rollback();
            // On a missing editor, QVERIFY records the failure and returns from this lambda only,
            // so saveButton is never clicked.
            auto* editor = dialog->findChild<widgets::DBTextEdit*>(window.firstEditor);
            QVERIFY(editor);
            // Focus and select-all first, so the typed text replaces the field's contents instead
            // of being appended to them.
            editor->setFocus();
            editor->selectAll();
            testsupport::typeText(editor, u"A yazdı"_s);
            // Saving in A's window commits its change and closes the dialog, which ends
            // whileModal.
            QTest::mouseClick(dialog->findChild<QPushButton*>(u"saveButton"_s), Qt::LeftButton);
        });
        QVERIFY(ran);
        QVERIFY2(refused, "the second workstation opened a row the first holds");

        // Same call that was refused above; with A's window closed it must now succeed.
        fb::Dataset& second = window.record(b);
        kit::prepareRecord(second, RecordMode::Edit, 1);
        // B's new read must already show A's committed text, not a value from before A saved.
        QCOMPARE(second.field(window.firstField).asString(), u"A yazdı"_s);
        // B changes a different field, so the final read can show both workstations' changes side
        // by side.
        second.field(window.secondField).setString(u"B yazdı"_s);
        second.post();
        // Commits B's card transaction, which makes its change visible to A's separate read below.
        b.cardTransaction->commit();
        second.close();
        // Read through A's connection in a transaction of its own. For the client row this runs
        // select TEL, GSM from muvekkil where id = 1 and must give exactly [["A yazdı", "B
        // yazdı"]].
        QCOMPARE(testsupport::committedRows(a.database, u"select %1, %2 from %3 where id = 1"_s.arg(
                                                            window.firstField, window.secondField, window.table)),
                 (QList<QStringList>{{u"A yazdı"_s, u"B yazdı"_s}}));
        a.close();
        b.close();
    }

    void aCardAfterALostConnectionRetakesItsRowBeforeSaving()
    {
        // A's client card is open when the server goes away and comes back; meanwhile B changes
        // the telephone. A's first "Kaydet" meets the loss; the next one locks and reads the row
        // again and says that it changed, keeping A's name beside B's telephone; the third saves.
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        testsupport::FirebirdServer server;
        const QString name = startWithFirm(server);
        QVERIFY2(!name.isEmpty(), qPrintable(server.errorString()));
        data::FirmDatabase a, b;
        testsupport::openOnServer(a, server, name);
        // Only A is connected at first; B connects after the restart, so it starts with a fresh
        // connection.
        testsupport::executeCommitted(a.database, u"insert into muvekkil (id, adi_unvani, tel) values (1, 'Ali', '1')"_s);

        const bool ran = testsupport::whileModal<QDialog>(
            [&] { clients::ClientDialog::open(nullptr, a, RecordMode::Edit, 1); },
            [&](QDialog* dialog) {
                // Kills the server process but keeps its directory and databases. A's open card is
                // not told, so its connection is now dead.
                server.stopKeepingData();
                QVERIFY2(server.startAgain(), qPrintable(server.errorString()));
                // B's update commits before A first presses save, so the row A will lock again
                // already differs from what A read.
                testsupport::openOnServer(b, server, name);
                testsupport::executeCommitted(b.database, u"update muvekkil set tel = 'B' where id = 1"_s);
                auto* nameEdit = dialog->findChild<widgets::DBTextEdit*>(u"nameEdit"_s);
                nameEdit->setFocus();
                nameEdit->selectAll();
                testsupport::typeText(nameEdit, u"Ali Bey"_s);
                auto* save = dialog->findChild<QPushButton*>(u"saveButton"_s);
                // Emptied so that shown().last() below refers to a box raised by these clicks.
                widgets::MessageBox::clearShown();
                QTest::mouseClick(save, Qt::LeftButton);
                // A failed save must leave the card open with A's typing intact.
                QVERIFY(dialog->isVisible());
                QVERIFY(widgets::MessageBox::shown().last().text.contains(u"bağlantı"_s));
                // Second save: the card locks and rereads the row over a working connection and
                // reports the change. The typed name must survive while the telephone now shows
                // B's committed value.
                QTest::mouseClick(save, Qt::LeftButton);
                QVERIFY(dialog->isVisible());
                QVERIFY2(widgets::MessageBox::shown().last().text.contains(u"başka bir iş istasyonunda değiştirildi"_s),
                         qPrintable(widgets::MessageBox::shown().last().text));
                QCOMPARE(nameEdit->text(), u"Ali Bey"_s);
                QCOMPARE(dialog->findChild<widgets::DBTextEdit*>(u"phoneEdit"_s)->text(), u"B"_s);
                // Third save stores the merged row and closes the card.
                QTest::mouseClick(save, Qt::LeftButton);
                QVERIFY(!dialog->isVisible());
            });
        QVERIFY(ran);
        // Read through B's connection: A's name and B's telephone must both be in the one
        // committed row.
        QCOMPARE(testsupport::committedRows(b.database, u"select adi_unvani, tel from muvekkil where id = 1"_s),
                 (QList<QStringList>{{u"Ali Bey"_s, u"B"_s}}));
        a.close();
        b.close();
    }

    // A new client card is typed in, the server restarts before the first save, and the card
    // stores the record again only after a Yes.
    void aNewCardAfterALostConnectionIsStoredAgainOnlyWhenAsked()
    {
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        testsupport::FirebirdServer server;
        const QString name = startWithFirm(server);
        QVERIFY2(!name.isEmpty(), qPrintable(server.errorString()));
        data::FirmDatabase a;
        testsupport::openOnServer(a, server, name);
        const bool ran = testsupport::whileModal<QDialog>(
            [&] { clients::ClientDialog::open(nullptr, a, RecordMode::New); },
            [&](QDialog* dialog) {
                auto* nameEdit = dialog->findChild<widgets::DBTextEdit*>(u"nameEdit"_s);
                nameEdit->setFocus();
                testsupport::typeText(nameEdit, u"Yeni Müvekkil"_s);
                // The restart comes after typing but before any save, so the first save meets the
                // dead connection.
                server.stopKeepingData();
                QVERIFY2(server.startAgain(), qPrintable(server.errorString()));
                auto* save = dialog->findChild<QPushButton*>(u"saveButton"_s);
                QTest::mouseClick(save, Qt::LeftButton); // meets the loss
                // Queued before the click, so the question the next save raises gets No; the card
                // must then stay open without storing.
                widgets::MessageBox::queueAnswer(widgets::MessageBox::No);
                QTest::mouseClick(save, Qt::LeftButton);
                QVERIFY(widgets::MessageBox::shown().last().text.contains(u"yeniden yazılıp kaydedilsin mi"_s));
                QVERIFY(dialog->isVisible());
                // With Yes queued, the next save stores the record and closes the card.
                widgets::MessageBox::queueAnswer(widgets::MessageBox::Yes);
                QTest::mouseClick(save, Qt::LeftButton);
                QVERIFY(!dialog->isVisible());
            });
        QVERIFY(ran);
        // Reads every client row, so a single row means neither the failed save nor the declined
        // one left a record behind.
        QCOMPARE(testsupport::committedRows(a.database, u"select adi_unvani from muvekkil"_s),
                 QList<QStringList>{{u"Yeni Müvekkil"_s}});
        a.close();
    }

    void deleteTakesTheLockThatEditTakes()
    {
        // A has Ali's card open: B's "Sil" on the clients tab is refused, and Ali stays. Once A
        // cancels, B deletes him; A's "Düzenle" on the row it still lists then says it is gone.
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        testsupport::FirebirdServer server;
        // A full data folder is used, registry included, because ClientsPage is built on a
        // RegistryDatabase as well as a firm database.
        const testsupport::ServerDataFolder folder = testsupport::createServerDataFolder(server);
        data::RegistryDatabase registry;
        // The password is set before open, since the registry connects as the server's SYSDBA with
        // the password the server generated.
        registry.database->setPassword(server.password());
        registry.open(folder.onServer);
        registry.signInUsers->open();
        QVERIFY(registry.signInUsers->locate(u"KULLANICI_ADI"_s, u"admin"_s));
        registry.firms->open();
        // The firm database's name comes from the DATA_YOL field of the current firms row, joined
        // with the folder on the server; both workstations open that firm.
        const QString firm = data::firmDatabaseName(folder.onServer, registry.firms->field(u"DATA_YOL"_s).asString());
        data::FirmDatabase a, b;
        for (data::FirmDatabase* db : {&a, &b})
            testsupport::openOnServer(*db, server, firm);
        testsupport::executeCommitted(a.database, u"insert into muvekkil (id, adi_unvani) values (1, 'Ali')"_s);

        // Declared before page, so it is destroyed after the page that is given a reference to it.
        std::unique_ptr<fb::Dataset> filter(kit::makeFilterRecord(nullptr));
        clients::ClientsPage page(registry, b, *filter);
        QVERIFY(testsupport::showAndEnter(page, 1000));
        // Puts B's client list on row 1, so the delete button acts on Ali.
        QVERIFY(b.clients.list->locateKey(1));
        // A takes the same lock an open card takes, with no window; the lock stays until A cancels
        // and rolls back below.
        kit::prepareRecord(*a.clients.record, RecordMode::Edit, 1);
        widgets::MessageBox::clearShown();
        // B's delete must be refused with the held-elsewhere message, and the committed count must
        // still be 1.
        QTest::mouseClick(page.findChild<QPushButton*>(u"deleteButton"_s), Qt::LeftButton);
        QVERIFY(!widgets::MessageBox::shown().isEmpty());
        QVERIFY2(widgets::MessageBox::shown().last().text.contains(u"başka bir iş istasyonunda"_s),
                 qPrintable(widgets::MessageBox::shown().last().text));
        QCOMPARE(testsupport::committedRows(b.database, u"select count(*) from muvekkil"_s), QList<QStringList>{{u"1"_s}});

        // Cancel and rollback together release A's lock; only then can B's delete go through.
        a.clients.record->cancel();
        a.cardTransaction->rollback();
        // Answers the confirmation the delete asks for; the count must drop to 0.
        widgets::MessageBox::queueAnswer(widgets::MessageBox::Yes);
        QTest::mouseClick(page.findChild<QPushButton*>(u"deleteButton"_s), Qt::LeftButton);
        QCOMPARE(testsupport::committedRows(b.database, u"select count(*) from muvekkil"_s), QList<QStringList>{{u"0"_s}});
        // A still has a row to ask for, but it no longer exists: prepareRecord must throw with
        // kind RowGone, and QFAIL catches the case where it opens the row instead.
        try {
            kit::prepareRecord(*a.clients.record, RecordMode::Edit, 1);
            QFAIL("a deleted row was opened for editing");
        } catch (const fb::Error& e) {
            QCOMPARE(e.kind(), fb::Error::Kind::RowGone);
        }
        // Ends the transaction the refused prepareRecord used before the databases close.
        a.cardTransaction->rollback();
        a.close();
        b.close();
    }
};

// An explicit main, so the tests run under widgets::Application rather than a plain application
// object.
int main(int argc, char** argv)
{
    widgets::Application app(argc, argv); // shows what an action throws, as the program does
    TestWorkstations test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_workstations.moc"
