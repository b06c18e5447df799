// The shared window kit on a real firm database.
#include "ServerFirm.h"
#include "Committed.h"
#include "Modal.h"
#include "OpenFirm.h"

#include "data/FirmDatabase.h"
#include "data/Schema.h"
#include "fb/Error.h"
#include "fb/Script.h"
#include "fb/Statement.h"
#include "kit/RecordMode.h"
#include "kit/TotalsDialog.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

class TestKit : public QObject
{
    Q_OBJECT

private slots:
    // Both connections open the same server-held firm, so each has its own card transaction while
    // sharing one database, as two workstations would.
    void editingHoldsTheRowSoNoSaveOverwritesAnother()
    {
        // Two workstations through the server: the second is told at once that the client is
        // being edited, and once the first has saved it edits what the first saved.
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        testsupport::FirebirdServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const QString name = testsupport::createServerFirm(server);
        // The two FirmDatabase objects stand for two workstations; each gets its own connection
        // and its own cardTransaction on the server firm.
        data::FirmDatabase first, second;
        for (data::FirmDatabase* db : {&first, &second})
            testsupport::openOnServer(*db, server, name);
        fb::Dataset& a = *first.clients.record;
        fb::Dataset& b = *second.clients.record;
        // The client is created on the first workstation in New mode, then edited, named and
        // posted; its key is read only after post.
        kit::prepareRecord(a, kit::RecordMode::New);
        a.edit();
        a.field(u"ADI_UNVANI"_s).setString(u"Ali"_s);
        a.post();
        const qint64 id = a.field(u"ID"_s).asInt64();
        // commitRetaining stores the new client so the second connection can reach it, while the
        // first keeps its transaction open for the edit that follows.
        first.cardTransaction->commitRetaining();

        // The first workstation now holds the client in Edit mode, which is the hold the second
        // must run into.
        kit::prepareRecord(a, kit::RecordMode::Edit, id);
        try {
            // A second Edit on the same key must throw; reaching QFAIL means both workstations got
            // the row at once.
            kit::prepareRecord(b, kit::RecordMode::Edit, id);
            QFAIL("two workstations edit one client at once");
        } catch (const fb::Error& e) {
            // The error must be a conflict, and its message must say the record is in use at
            // another workstation rather than give the raw server text.
            QVERIFY(e.isConflict());
            QVERIFY2(e.message().contains(u"başka bir iş istasyonunda"_s), qPrintable(e.message()));
        }
        // The failed attempt may have left work in the second card transaction, so it is discarded
        // before the second workstation tries again.
        second.cardTransaction->rollbackRetaining();
        a.field(u"ADI_UNVANI"_s).setString(u"Ali Bey"_s);
        a.post();
        // Committing ends the first workstation's hold, so the next Edit from the second is
        // expected to succeed.
        first.cardTransaction->commitRetaining();

        kit::prepareRecord(b, kit::RecordMode::Edit, id);
        // The second workstation must read the name the first saved, "Ali Bey", not the "Ali" it
        // could have seen earlier.
        QCOMPARE(b.field(u"ADI_UNVANI"_s).asString(), u"Ali Bey"_s);
        b.field(u"TEL"_s).setString(u"0212 555 00 00"_s);
        b.post();
        second.cardTransaction->commitRetaining();
        // refresh rereads the dataset and locateKey moves back onto the client, so the checks
        // below read the row as the second workstation stored it.
        a.refresh();
        a.locateKey(id);
        QCOMPARE(a.field(u"ADI_UNVANI"_s).asString(), u"Ali Bey"_s);
        QCOMPARE(a.field(u"TEL"_s).asString(), u"0212 555 00 00"_s);
        // Both connections are closed while the server, declared before them, is still running.
        first.close();
        second.close();
    }

    void recordWindowsReadTheirOwnRowAlone()
    {
        // Ten rows in each table; a window's record holds its own row in every mode, and "Kopyala"
        // the row it copies beside the copy.
        testsupport::OpenFirm firm;
        data::FirmDatabase& db = *firm.db;
        // Keys 1 to 10 are written by hand; each file and each movement points at the client with
        // the same key.
        for (int i = 1; i <= 10; ++i)
            for (const QString& sql : {u"insert into muvekkil (id, adi_unvani) values (%1, 'M%1')"_s,
                                       u"insert into dosya (id, dosya_no, muvekkil_id) values (%1, 'D%1', %1)"_s,
                                       u"insert into dosya_hareket (id, muvekkil_id, dosya_id) values (%1, %1, %1)"_s})
                testsupport::executeCommitted(db.database, sql.arg(i));
        // Sequences restart at 100, so a row that New or Copy draws a key for cannot collide with
        // keys 1 to 10.
        for (const QString& generator : {u"GEN_MUVEKKIL_ID"_s, u"GEN_DOSYA_ID"_s, u"GEN_DOSYA_HAREKET_ID"_s})
            testsupport::executeCommitted(db.database, u"alter sequence %1 restart with 100"_s.arg(generator));
        // Expected row counts per mode: New holds one blank row, Copy two, Edit and View only the
        // row read.
        const QList<QPair<kit::RecordMode, int>> modes{
            {kit::RecordMode::New, 1}, {kit::RecordMode::Copy, 2}, {kit::RecordMode::Edit, 1}, {kit::RecordMode::View, 1}};
        for (fb::Dataset* record : {db.clients.record, db.caseFiles.record, db.movements.record}) {
            for (const auto& [mode, rows] : modes) {
                // Key 7 is passed in every mode; for New only the row count is checked, since its
                // row is not row 7.
                kit::prepareRecord(*record, mode, 7);
                QCOMPARE(record->rowCount(), rows);
                if (mode != kit::RecordMode::New)
                    QCOMPARE(record->rows().integer(0, record->fieldIndex(u"ID"_s)), 7);
                // Each round is undone fully before the next: edits cancelled, card transaction
                // rolled back, dataset closed and made modifiable again, so one mode's leftovers
                // cannot change the next mode's counts.
                record->cancel();
                db.cardTransaction->rollback();
                record->close();
                record->setCanModify(true);
            }
        }
    }

    void balanceDetailShowsEveryRowWithoutScrolling()
    {
        // Eight movement types give eleven rows: the totals and the balance come last.
        testsupport::OpenFirm firm;
        data::FirmDatabase& db = *firm.db;
        // One statement on the card transaction does all inserts; nothing is visible to the dialog
        // until the single commit below.
        fb::Statement s(db.database, db.cardTransaction);
        s.setSql(u"insert into muvekkil (id, adi_unvani) values (1, 'Ali')"_s);
        s.execute();
        for (int type = 1; type <= 8; ++type) {
            s.setSql(u"insert into islem_turu values (?, ?, ?)"_s);
            s.setParam(0, type);
            s.setParam(1, u"Tür %1"_s.arg(type));
            // type % 2 + 1 alternates the third column: type 1 gets 2, type 2 gets 1, so four
            // types fall on each side.
            s.setParam(2, type % 2 + 1);
            s.execute();
            // Every movement is for client 1 with amount 100, one movement per type.
            s.setSql(u"insert into dosya_hareket (id, muvekkil_id, islem_turu, tutar) values (?, 1, ?, 100)"_s);
            s.setParam(0, type);
            s.setParam(1, type);
            s.execute();
        }
        db.cardTransaction->commit();

        // whileModal runs the first lambda, which opens the dialog modally, and the second on the
        // open dialog; it returns whether the second ran.
        const bool ran = testsupport::whileModal<QDialog>(
            [&] { kit::TotalsDialog::openBalanceDetail(nullptr, db, u"SP_GENEL_DETAY"_s, 1); },
            [](QDialog* dialog) {
                auto* table = dialog->findChild<QTableView*>(u"totalsTable"_s);
                // Eight types plus three closing rows make eleven.
                QCOMPARE(table->model()->rowCount(), 11);
                // A scroll bar maximum of 0 means the table needs no scrolling at all.
                QCOMPARE(table->verticalScrollBar()->maximum(), 0);
                // Row 10 is the last of the eleven; column 1 carries its caption.
                const QModelIndex last = table->model()->index(10, 1);
                QCOMPARE(last.data().toString(), u"BAKİYE"_s);
                // Beyond the scroll range, the last row's rectangle must lie wholly inside the
                // viewport, so no row is cut off at the bottom.
                QVERIFY(table->viewport()->rect().contains(table->visualRect(last)));
            });
        // False here means the dialog never opened.
        QVERIFY(ran);
    }
};

QTEST_MAIN(TestKit)
#include "test_kit.moc"
