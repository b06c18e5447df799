// The shared window kit on a real firm database.
#include "Modal.h"
#include "OpenFirm.h"

#include "data/FirmDatabase.h"
#include "fb/Statement.h"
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
    void balanceDetailShowsEveryRowWithoutScrolling()
    {
        // Eight movement types give eleven rows: the totals and the balance come last.
        testsupport::OpenFirm firm;
        data::FirmDatabase& db = *firm.db;
        fb::Statement s(db.database, db.cardTransaction);
        s.setSql(u"insert into muvekkil (id, adi_unvani) values (1, 'Ali')"_s);
        s.execute();
        for (int type = 1; type <= 8; ++type) {
            s.setSql(u"insert into islem_turu values (?, ?, ?)"_s);
            s.setParam(0, type);
            s.setParam(1, u"Tür %1"_s.arg(type));
            s.setParam(2, type % 2 + 1);
            s.execute();
            s.setSql(u"insert into dosya_hareket (id, muvekkil_id, islem_turu, tutar) values (?, 1, ?, 100)"_s);
            s.setParam(0, type);
            s.setParam(1, type);
            s.execute();
        }
        db.cardTransaction->commit();

        const bool ran = testsupport::whileModal<QDialog>(
            [&] { kit::TotalsDialog::openBalanceDetail(nullptr, db, u"SP_GENEL_DETAY"_s, 1); },
            [](QDialog* dialog) {
                auto* table = dialog->findChild<QTableView*>(u"totalsTable"_s);
                QCOMPARE(table->model()->rowCount(), 11);
                QCOMPARE(table->verticalScrollBar()->maximum(), 0);
                const QModelIndex last = table->model()->index(10, 1);
                QCOMPARE(last.data().toString(), u"BAKİYE"_s);
                QVERIFY(table->viewport()->rect().contains(table->visualRect(last)));
            });
        QVERIFY(ran);
    }
};

QTEST_MAIN(TestKit)
#include "test_kit.moc"
