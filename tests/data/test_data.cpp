// The data modules, the schemas and the setup tool, on real embedded databases made by the
// same code as the setup tool; several workstations against a private loopback server.
#include "DataFolder.h"
#include "DataModule.h"
#include "DataModuleFirma.h"
#include "Schema.h"
#include "FirebirdServer.h"
#include "TempDataFolder.h"

#include "fb/Error.h"
#include "fb/Script.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using data::TFrm_DataModule;
using data::TFrm_DataModule_Firma;

namespace {

qint64 scalar(fb::Database* db, const QString& sql)
{
    fb::Transaction tr(db);
    fb::Statement s(db, &tr);
    s.setSql(sql);
    s.execute();
    s.fetch();
    return s.value(0).toLongLong();
}

// Adds a row through a card-style dataset: begin new, fill, store.
qint64 addRow(fb::Dataset* ds, const QList<QPair<QString, QVariant>>& values)
{
    if (!ds->isOpen())
        ds->open();
    ds->append();
    for (const auto& [field, value] : values)
        ds->field(field).setValue(value);
    ds->post();
    return ds->field(u"ID"_s).asInt64();
}

struct BalanceRow {
    QString text;
    int kind;
    qint64 cents;
    bool operator==(const BalanceRow&) const = default;
};

QList<BalanceRow> balanceDetail(TFrm_DataModule& dm, const QString& procedure, qint64 key)
{
    dm.Tbl_Toplam->replaceSelect(u"select * from %1( %2)"_s.arg(procedure).arg(key));
    QList<BalanceRow> rows;
    for (int r = 0; r < dm.Tbl_Toplam->rowCount(); ++r) {
        dm.Tbl_Toplam->setCurrentRow(r);
        rows << BalanceRow{dm.Tbl_Toplam->field(u"OP_ISLEM_TURU"_s).asString(),
                           dm.Tbl_Toplam->field(u"OP_BORC_ALACAK"_s).asInteger(),
                           dm.Tbl_Toplam->field(u"OP_TUTAR"_s).asCents()};
    }
    return rows;
}

} // namespace

namespace QTest {
template <>
char* toString(const BalanceRow& r)
{
    return qstrdup(u"(%1, %2, %3)"_s.arg(r.text).arg(r.kind).arg(r.cents).toUtf8().constData());
}
} // namespace QTest

class TestData : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempDataFolder> folder_;
    std::unique_ptr<TFrm_DataModule> dm_;

    void openFirm()
    {
        folder_ = std::make_unique<testsupport::TempDataFolder>();
        dm_ = std::make_unique<TFrm_DataModule>();
        dm_->openFirm(folder_->made().firmFile);
    }

private slots:
    void cleanup()
    {
        dm_.reset();
        folder_.reset();
    }

    // --- setup tool

    void setupToolMakesAReadyFolder()
    {
        testsupport::TempDataFolder f;
        const QDir dir(f.folder());
        QVERIFY(dir.exists(u"FIRMA.FDB"_s));
        QVERIFY(dir.exists(u"Bos_Data/DATA.FDB"_s));
        QCOMPARE(data::readDataFolderSetting(f.settingsFolder()), dir.absolutePath());
        QVERIFY(QRegularExpression(u"^\\d{4}_\\d{2}_\\d{2}_\\d{2}$"_s).match(f.made().firmDataYol).hasMatch());
        QCOMPARE(f.made().firmFile, dir.absolutePath() + u'/' + f.made().firmDataYol + u".FDB"_s);

        TFrm_DataModule_Firma registry;
        registry.openRegistry(f.folder());
        registry.Tbl_Firmalar->open();
        QCOMPARE(registry.Tbl_Firmalar->rowCount(), 1);
        QCOMPARE(registry.Tbl_Firmalar->field(u"FIRMA_KODU"_s).asString(), f.request().firmCode);
        QCOMPARE(registry.Tbl_Firmalar->field(u"DATA_YOL"_s).asString(), f.made().firmDataYol);
        registry.Tbl_Kullanicilar->open();
        QVERIFY(registry.Tbl_Kullanicilar->locate(u"KULLANICI_ADI"_s, f.request().userName));
        QCOMPARE(registry.Tbl_Kullanicilar->field(u"SIFRE"_s).asString(), f.request().password);
        QCOMPARE(registry.Tbl_Kullanicilar->field(u"YONETICI"_s).asString(), u"True"_s);

        // The firm database is the template's copy: its tables are there and empty.
        TFrm_DataModule dm;
        dm.openFirm(f.made().firmFile);
        dm.Tbl_Muvekkil->open();
        QVERIFY(dm.Tbl_Muvekkil->isEmpty());

        // A second setup on the same folder is refused and changes nothing.
        const qint64 size = QFileInfo(dir.filePath(u"FIRMA.FDB"_s)).size();
        data::NewDataFolder again = f.request();
        try {
            data::createDataFolder(again);
            QFAIL("an existing data folder was overwritten");
        } catch (const fb::Error& e) {
            QVERIFY(e.message().contains(u"zaten veri var"_s));
        }
        QCOMPARE(QFileInfo(dir.filePath(u"FIRMA.FDB"_s)).size(), size);
    }

    void demoDataIsAWorkingOffice()
    {
        testsupport::TempDataFolder f(true);
        fb::Database db;
        db.setDatabaseName(f.made().firmFile);
        db.open();
        QVERIFY(scalar(&db, u"select count(*) from muvekkil"_s) >= 30);
        QVERIFY(scalar(&db, u"select count(*) from dosya"_s) >= 40);
        QVERIFY(scalar(&db, u"select count(*) from dosya where kapandi = 'False'"_s) > 0);
        QVERIFY(scalar(&db, u"select count(*) from dosya_hareket where borc_alacak = 1"_s) > 0);
        QVERIFY(scalar(&db, u"select count(*) from dosya_hareket where borc_alacak = 2"_s) > 0);
        QVERIFY(scalar(&db, u"select count(*) from dosya_hareket where dosya_id is null"_s) > 0);
        QCOMPARE(scalar(&db, u"select count(*) from dosya_hareket where borcu is null or alacagi is null"_s), 0);
        QVERIFY(scalar(&db, u"select datediff(day, min(tarih), max(tarih)) from dosya_hareket"_s) > 365);
        QCOMPARE(scalar(&db, u"select count(*) from muvekkil where adi_unvani like '%Ş%' or adi_unvani like '%ş%'"_s) > 0,
                 true);
    }

    // --- registry

    void firmAndUserKeysShareOneSequence()
    {
        testsupport::TempDataFolder f;
        TFrm_DataModule_Firma registry;
        registry.openRegistry(f.folder());
        const qint64 firm = addRow(registry.Tbl_Firma_Tanim, {{u"FIRMA_KODU"_s, u"02"_s}});
        const qint64 user = addRow(registry.Tbl_Kullanici, {{u"KULLANICI_ADI"_s, u"ayse"_s}});
        QCOMPARE(user, firm + 1);
        QCOMPARE(registry.Tbl_Kullanici->field(u"YONETICI"_s).asString(), QString()); // no right by default
        QCOMPARE(registry.Tbl_Kullanici->field(u"EKLE"_s).asString(), u"False"_s);
        registry.IBTransaction->commitRetaining();

        // A cancelled new record leaves a gap.
        addRow(registry.Tbl_Kullanici, {});
        registry.IBTransaction->rollbackRetaining();
        const qint64 next = addRow(registry.Tbl_Firma_Tanim, {});
        QCOMPARE(next, user + 2);
    }

    // --- firm module

    void datasetsAreCreatedClosedOnTheirTransactions()
    {
        TFrm_DataModule dm;
        QCOMPARE(data::Frm_DataModule, &dm);
        QVERIFY(!dm.IBDatabase->isOpen());
        const QStringList main{u"Tbl_Muvekkil"_s, u"Tbl_Dosya"_s, u"Tbl_Islem"_s, u"Tbl_Personel"_s,
                               u"Tbl_Mahkeme"_s, u"Tbl_Islem_Turu"_s, u"Tbl_Islem_Turu_Detay"_s};
        const QStringList lists{u"Tbl_Muvekkil_Liste"_s, u"Tbl_Dosya_Liste"_s, u"Tbl_Islem_Liste"_s,
                                u"Tbl_Muvekkil_Kart"_s, u"Tbl_Dosya_Kart"_s, u"Tbl_Muvekkil_Grup"_s, u"Tbl_Toplam"_s};
        for (const QString& name : main + lists) {
            auto* ds = dm.findChild<fb::Dataset*>(name);
            QVERIFY2(ds, qPrintable(name));
            QVERIFY(!ds->isOpen());
            QCOMPARE(ds->transaction(), main.contains(name) ? dm.IBTransaction : dm.IBTransaction1);
        }
        QCOMPARE(dm.Tbl_Tmp->transaction(), dm.IBTransaction1);
        QCOMPARE(dm.Tbl_Genel->transaction(), dm.IBTransaction1);
        QCOMPARE(dm.Tbl_Muvekkil->generator(), u"GEN_MUVEKKIL_ID"_s);
        QCOMPARE(dm.Tbl_Islem->generator(), u"GEN_DOSYA_HAREKET_ID"_s);
        QVERIFY(dm.Tbl_Muvekkil_Liste->generator().isEmpty());
        QVERIFY(!dm.Tbl_Dosya_Kart->insertSql().contains(u"KAPANDI"_s));
        QVERIFY(dm.Tbl_Dosya->insertSql().contains(u"KAPANDI"_s));
    }

    void newCaseFileIsOpenAndCancelLeavesNoRow()
    {
        openFirm();
        dm_->Tbl_Dosya->open();
        dm_->Tbl_Dosya->append();
        QCOMPARE(dm_->Tbl_Dosya->field(u"KAPANDI"_s).asString(), u"False"_s);
        QCOMPARE(dm_->Tbl_Dosya->field(u"SMM"_s).asString(), u"False"_s);
        dm_->Tbl_Dosya->post();
        const qint64 id = dm_->Tbl_Dosya->field(u"ID"_s).asInt64();
        dm_->IBTransaction->rollbackRetaining();
        dm_->Tbl_Dosya->refresh();
        QVERIFY(dm_->Tbl_Dosya->isEmpty());
        QCOMPARE(scalar(dm_->IBDatabase, u"select gen_id(GEN_DOSYA_ID, 0) from rdb$database"_s), id);
    }

    void triggerDerivesDebitAndCredit()
    {
        openFirm();
        const qint64 fee = addRow(dm_->Tbl_Islem_Turu, {{u"ISLEM_TURU"_s, u"Vekâlet Ücreti"_s}, {u"BORC_ALACAK"_s, 1}});
        const qint64 paid = addRow(dm_->Tbl_Islem_Turu, {{u"ISLEM_TURU"_s, u"Tahsilat"_s}, {u"BORC_ALACAK"_s, 2}});
        fb::Dataset* m = dm_->Tbl_Islem;
        struct Case { QVariant type; QString amount; QVariant kind; qint64 debit, credit; };
        const Case cases[] = {
            {fee, u"1.250,50"_s, 1, 125050, 0},
            {paid, u"300"_s, 2, 0, 30000},
            {QVariant(), u"99"_s, QVariant(), 0, 0},  // no type: nothing either side, but never null
            {fee, QString(), 1, 0, 0},               // no amount
            {qlonglong(9999), u"5"_s, QVariant(), 0, 0}, // a type that does not exist
        };
        for (const Case& c : cases) {
            addRow(m, {{u"ISLEM_TURU"_s, c.type}, {u"TUTAR"_s, c.amount}});
            // Read back at once after the store, as the editor shows it.
            QCOMPARE(m->field(u"BORC_ALACAK"_s).value().isNull(), c.kind.isNull());
            QCOMPARE(m->field(u"BORC_ALACAK"_s).asInteger(), c.kind.toInt());
            QCOMPARE(m->field(u"BORCU"_s).asCents(), c.debit);
            QCOMPARE(m->field(u"ALACAGI"_s).asCents(), c.credit);
            QVERIFY(!m->field(u"BORCU"_s).isNull() && !m->field(u"ALACAGI"_s).isNull());
        }
        QVERIFY(m->locate(u"TUTAR"_s, u"1250,50"_s));
        QCOMPARE(m->field(u"ISLEM_TURU1"_s).asString(), u"Vekâlet Ücreti"_s); // the joined type name
        const qint64 first = m->field(u"ID"_s).asInt64();

        // A type changed later leaves stored movements alone until they are stored again.
        dm_->Tbl_Islem_Turu->locateKey(fee);
        dm_->Tbl_Islem_Turu->edit();
        dm_->Tbl_Islem_Turu->field(u"BORC_ALACAK"_s).setValue(2);
        dm_->Tbl_Islem_Turu->post();
        QCOMPARE(scalar(dm_->IBDatabase, u"select count(*) from dosya_hareket"_s), 0); // nothing committed yet
        m->refresh();
        QVERIFY(m->locateKey(first));
        QCOMPARE(m->field(u"BORCU"_s).asCents(), 125050);
        m->edit();
        m->field(u"ACIKLAMA"_s).setString(u"yeniden kaydedildi"_s);
        m->post();
        QCOMPARE(m->field(u"BORCU"_s).asCents(), 0);
        QCOMPARE(m->field(u"ALACAGI"_s).asCents(), 125050);
    }

    void caseFileLookupFollowsTheMovementsClient()
    {
        openFirm();
        const qint64 ali = addRow(dm_->Tbl_Muvekkil, {{u"ADI_UNVANI"_s, u"Ali"_s}});
        const qint64 veli = addRow(dm_->Tbl_Muvekkil, {{u"ADI_UNVANI"_s, u"Veli"_s}});
        for (const auto& [client, no] : {std::pair{ali, u"1"_s}, std::pair{ali, u"2"_s}, std::pair{veli, u"3"_s}})
            addRow(dm_->Tbl_Dosya, {{u"MUVEKKIL_ID"_s, client}, {u"DOSYA_NO"_s, no}});
        dm_->IBTransaction->commitRetaining();

        dm_->Tbl_Islem->open();
        dm_->Tbl_Dosya_Kart->open();
        dm_->Tbl_Islem->append();
        dm_->Tbl_Islem->post();
        QVERIFY(dm_->Tbl_Dosya_Kart->isEmpty()); // no client chosen yet
        dm_->Tbl_Islem->edit();
        dm_->Tbl_Islem->field(u"MUVEKKIL_ID"_s).setInt64(ali);
        dm_->Tbl_Islem->post();
        QCOMPARE(dm_->Tbl_Dosya_Kart->rowCount(), 2);
        QCOMPARE(dm_->Tbl_Dosya_Kart->field(u"MUVEKKIL"_s).asString(), u"Ali"_s);
        dm_->Tbl_Islem->edit();
        dm_->Tbl_Islem->field(u"MUVEKKIL_ID"_s).setInt64(veli);
        dm_->Tbl_Islem->post();
        QCOMPARE(dm_->Tbl_Dosya_Kart->rowCount(), 1);
        QCOMPARE(dm_->Tbl_Dosya_Kart->field(u"DOSYA_NO"_s).asString(), u"3"_s);
    }

    void turkishOrderAndUpperCaseFilter()
    {
        openFirm();
        const QStringList names{u"Zeki"_s, u"Çetin"_s, u"Cem"_s, u"İlker"_s, u"Irmak"_s, u"Ömer"_s, u"Oya"_s,
                                u"Şule"_s, u"Sema"_s, u"Ümit"_s, u"Uğur"_s, u"Ğıda"_s, u"Gül"_s, u"ali"_s};
        for (const QString& n : names)
            addRow(dm_->Tbl_Muvekkil, {{u"ADI_UNVANI"_s, n}});
        dm_->IBTransaction->commitRetaining();
        dm_->Tbl_Muvekkil_Liste->replaceSelect(data::TFrm_DataModule::clientListSql()
                                               + u" order by ADI_UNVANI collate pxw_turk"_s);
        QStringList got;
        for (int r = 0; r < dm_->Tbl_Muvekkil_Liste->rowCount(); ++r)
            got << dm_->Tbl_Muvekkil_Liste->rows().text(r, dm_->Tbl_Muvekkil_Liste->fieldIndex(u"ADI_UNVANI"_s));
        QCOMPARE(got, (QStringList{u"ali"_s, u"Cem"_s, u"Çetin"_s, u"Gül"_s, u"Ğıda"_s, u"Irmak"_s, u"İlker"_s,
                                   u"Oya"_s, u"Ömer"_s, u"Sema"_s, u"Şule"_s, u"Uğur"_s, u"Ümit"_s, u"Zeki"_s}));
        QCOMPARE(scalar(dm_->IBDatabase, u"select count(*) from muvekkil where upper(ADI_UNVANI) LIKE '%ALI%'"_s), 1);
    }

    void balanceDetailProcedures()
    {
        openFirm();
        const qint64 fee = addRow(dm_->Tbl_Islem_Turu, {{u"ISLEM_TURU"_s, u"Vekâlet"_s}, {u"BORC_ALACAK"_s, 1}});
        const qint64 cost = addRow(dm_->Tbl_Islem_Turu, {{u"ISLEM_TURU"_s, u"Harç"_s}, {u"BORC_ALACAK"_s, 1}});
        const qint64 paid = addRow(dm_->Tbl_Islem_Turu, {{u"ISLEM_TURU"_s, u"Tahsilat"_s}, {u"BORC_ALACAK"_s, 2}});
        const qint64 client = addRow(dm_->Tbl_Muvekkil, {{u"ADI_UNVANI"_s, u"Ali"_s}});
        const qint64 empty = addRow(dm_->Tbl_Muvekkil, {{u"ADI_UNVANI"_s, u"Veli"_s}});
        const qint64 file = addRow(dm_->Tbl_Dosya, {{u"MUVEKKIL_ID"_s, client}});
        const struct { qint64 type; const char* amount; bool inFile; } moves[] = {
            {fee, "1000", true}, {fee, "500", false}, {cost, "120,50", true}, {paid, "2000", true}};
        for (const auto& mv : moves)
            addRow(dm_->Tbl_Islem, {{u"MUVEKKIL_ID"_s, client},
                                    {u"DOSYA_ID"_s, mv.inFile ? QVariant(file) : QVariant()},
                                    {u"ISLEM_TURU"_s, mv.type},
                                    {u"TUTAR"_s, QString::fromLatin1(mv.amount)}});
        dm_->IBTransaction->commitRetaining();

        const QList<BalanceRow> clientRows{{u"Harç"_s, 1, 12050}, {u"Vekâlet"_s, 1, 150000},
                                           {u"Tahsilat"_s, 2, 200000}, {u"TOPLAM BORÇ"_s, 1, 162050},
                                           {u"TOPLAM ALACAK"_s, 2, 200000}, {u"BAKİYE"_s, 4, 37950}};
        QCOMPARE(balanceDetail(*dm_, u"SP_GENEL_DETAY"_s, client), clientRows);
        const QList<BalanceRow> fileRows{{u"Harç"_s, 1, 12050}, {u"Vekâlet"_s, 1, 100000},
                                         {u"Tahsilat"_s, 2, 200000}, {u"TOPLAM BORÇ"_s, 1, 112050},
                                         {u"TOPLAM ALACAK"_s, 2, 200000}, {u"BAKİYE"_s, 4, 87950}};
        QCOMPARE(balanceDetail(*dm_, u"SP_DOSYA_DETAY"_s, file), fileRows);
        const QList<BalanceRow> none{{u"TOPLAM BORÇ"_s, 1, 0}, {u"TOPLAM ALACAK"_s, 2, 0}, {u"BAKİYE"_s, 5, 0}};
        QCOMPARE(balanceDetail(*dm_, u"SP_GENEL_DETAY"_s, empty), none);
    }

    void scratchStatementsCheckThenDelete()
    {
        openFirm();
        const qint64 client = addRow(dm_->Tbl_Muvekkil, {{u"ADI_UNVANI"_s, u"Ali"_s}});
        const qint64 lonely = addRow(dm_->Tbl_Muvekkil, {{u"ADI_UNVANI"_s, u"Veli"_s}});
        addRow(dm_->Tbl_Dosya, {{u"MUVEKKIL_ID"_s, client}});
        dm_->IBTransaction->commitRetaining();

        auto casesOf = [&](qint64 id) {
            dm_->Tbl_Tmp->close();
            dm_->Tbl_Tmp->setSql(u"Select * from DOSYA where  MUVEKKIL_ID = :ID"_s);
            dm_->Tbl_Tmp->setParam(0, id);
            dm_->Tbl_Tmp->execute();
            while (dm_->Tbl_Tmp->fetch()) {}
            return dm_->Tbl_Tmp->rowsFetched();
        };
        QCOMPARE(casesOf(client), 1);
        QCOMPARE(casesOf(lonely), 0);

        dm_->IBTransaction1->start();
        dm_->Tbl_Genel->close();
        dm_->Tbl_Genel->setSql(u" delete from MUVEKKIL where ID =:p1"_s);
        dm_->Tbl_Genel->setParam(0, lonely);
        dm_->Tbl_Genel->execute();
        dm_->IBTransaction1->commitRetaining();
        dm_->Tbl_Genel->close();
        QCOMPARE(scalar(dm_->IBDatabase, u"select count(*) from muvekkil"_s), 1);
    }

    // --- several workstations

    void secondWorkstationMeetsAConflictAtOnce()
    {
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        testsupport::FirebirdServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const QString name = server.connectionPrefix() + server.databaseDir() + u"/firma.fdb"_s;
        fb::Database::create(name, u"SYSDBA"_s, server.password());

        TFrm_DataModule first, second;
        for (TFrm_DataModule* dm : {&first, &second}) {
            dm->IBDatabase->setPassword(server.password());
            dm->openFirm(name);
        }
        fb::runScript(first.IBDatabase, data::firmSchemaScript());
        const qint64 id = addRow(first.Tbl_Muvekkil, {{u"ADI_UNVANI"_s, u"Ali"_s}});
        first.IBTransaction->commitRetaining();

        first.Tbl_Muvekkil->edit();
        first.Tbl_Muvekkil->field(u"ADI_UNVANI"_s).setString(u"Ali Bey"_s);
        first.Tbl_Muvekkil->post(); // stored, not committed

        second.Tbl_Muvekkil->open();
        QVERIFY(second.Tbl_Muvekkil->locateKey(id));
        second.Tbl_Muvekkil->edit();
        second.Tbl_Muvekkil->field(u"ADI_UNVANI"_s).setString(u"Ali Efendi"_s);
        QElapsedTimer waited;
        waited.start();
        try {
            second.Tbl_Muvekkil->post();
            QFAIL("the second workstation overwrote an uncommitted change");
        } catch (const fb::Error& e) {
            QVERIFY2(e.isConflict(), qPrintable(e.message()));
            QVERIFY(e.message().contains(u"başka bir kullanıcı"_s));
        }
        QVERIFY(waited.elapsed() < 5000); // no wait for the lock
        QCOMPARE(second.Tbl_Muvekkil->state(), fb::Dataset::State::Edit);

        first.IBTransaction->commitRetaining();
        second.Tbl_Muvekkil->post();
        second.IBTransaction->commitRetaining();
        first.Tbl_Muvekkil->refresh();
        QCOMPARE(first.Tbl_Muvekkil->field(u"ADI_UNVANI"_s).asString(), u"Ali Efendi"_s);
        first.closeFirm();
        second.closeFirm();
    }
};

QTEST_GUILESS_MAIN(TestData)
#include "test_data.moc"
