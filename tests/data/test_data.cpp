// The data modules, the schemas and the setup tool, on real embedded databases made by the
// same code as the setup tool; several workstations against a private loopback server.
#include "data/DataFolder.h"
#include "data/FilterCondition.h"
#include "data/FirmDatabase.h"
#include "data/FirmSchema.h"
#include "data/ListSql.h"
#include "data/MovementListing.h"
#include "data/NewFirmDatabase.h"
#include "data/RegistryDatabase.h"
#include "data/Schema.h"
#include "Committed.h"
#include "ServerFirm.h"
#include "TempDataFolder.h"

#include "fb/Error.h"
#include "fb/Script.h"
#include "fb/Statement.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using data::FirmDatabase;
using data::RegistryDatabase;

namespace {

// Runs one query in a transaction of its own and returns the first column of the first row as an
// integer, for counts and sums.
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
    // Opens the dataset if needed, appends and fills the given fields, then stores the row. It
    // returns the ID field as read after the store, which the tests use as the new row's key.
    if (!ds->isOpen())
        ds->open();
    ds->append();
    for (const auto& [field, value] : values)
        ds->field(field).setValue(value);
    ds->post();
    return ds->field(u"ID"_s).asInt64();
}

// One row of a balance-detail procedure: the label, the kind, and the amount in kuruş. Defaulted
// equality lets whole lists be compared with QCOMPARE.
struct BalanceRow {
    QString text;
    int kind;
    qint64 cents;
    bool operator==(const BalanceRow&) const = default;
};

// Points the totals dataset at a procedure called with one key, then reads every row by moving the
// current row. The key is placed straight into the select text.
QList<BalanceRow> balanceDetail(FirmDatabase& db, const QString& procedure, qint64 key)
{
    db.movements.totals->replaceSelect(u"select * from %1( %2)"_s.arg(procedure).arg(key));
    QList<BalanceRow> rows;
    for (int r = 0; r < db.movements.totals->rowCount(); ++r) {
        db.movements.totals->setCurrentRow(r);
        rows << BalanceRow{db.movements.totals->field(u"OP_ISLEM_TURU"_s).asString(),
                           db.movements.totals->field(u"OP_BORC_ALACAK"_s).asInteger(),
                           db.movements.totals->field(u"OP_TUTAR"_s).asCents()};
    }
    return rows;
}

// Two workstations signed in to one firm on a private loopback server.
struct TwoWorkstations {
    testsupport::FirebirdServer server;
    QString firm;
    FirmDatabase first, second;

    bool start()
    {
        // False only when the server did not start. Callers print the server's error string in
        // that case.
        if (!server.start())
            return false;
        firm = testsupport::createServerFirm(server);
        for (FirmDatabase* db : {&first, &second})
            testsupport::openOnServer(*db, server, firm);
        return true;
    }
};

} // namespace

namespace QTest {
// Lets QCOMPARE print a mismatching BalanceRow as "(text, kind, cents)".
template <>
char* toString(const BalanceRow& r)
{
    return qstrdup(u"(%1, %2, %3)"_s.arg(r.text).arg(r.kind).arg(r.cents).toUtf8().constData());
}
} // namespace QTest

// Each test that calls open() gets a fresh data folder and firm database, and cleanup() drops
// both. Tests on several workstations start a private server and skip when none is installed.
class TestData : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempDataFolder> folder_;
    std::unique_ptr<FirmDatabase> db_;

    void sql(const QString& text) { testsupport::executeCommitted(db_->database, text); }

    // Every client's and case file's debit and credit as the lists show them, and as the sums
    // of the movements give them: the two must always be equal.
    void checkListsAgreeWithTheMovements()
    {
        auto compare = [&](fb::Dataset& list, const fb::RowSourceFactory& listing, const QString& sumSql) {
            list.openFrom(listing, fb::Dataset::Loading::AllAtOnce);
            QMap<qint64, QPair<qint64, qint64>> listed;
            const int id = list.fieldIndex(u"ID"_s), debit = list.fieldIndex(u"BORCU"_s),
                      credit = list.fieldIndex(u"ALACAGI"_s);
            for (int r = 0; r < list.rowCount(); ++r)
                listed[list.rows().integer(r, id)] = {list.rows().integer(r, debit), list.rows().integer(r, credit)};
            list.close();
            fb::Transaction tr(db_->database);
            fb::Statement sums(db_->database, &tr);
            sums.setSql(sumSql);
            sums.execute();
            QMap<qint64, QPair<qint64, qint64>> summed;
            while (sums.fetch())
                summed[sums.value(0).toLongLong()] = {sums.value(1).toLongLong(), sums.value(2).toLongLong()};
            // The sums are read inside a transaction started here, so they reflect only what is
            // committed.
            tr.commit();
            QCOMPARE(listed, summed);
        };
        compare(*db_->clients.list, data::clientList(*db_->database, QString(), QString()),
                u"select m.id, coalesce(sum(h.borcu), 0), coalesce(sum(h.alacagi), 0) from muvekkil m "
                u"left join dosya_hareket h on h.muvekkil_id = m.id group by m.id"_s);
        compare(*db_->caseFiles.list, data::caseFileList(*db_->database, {}),
                u"select d.id, coalesce(sum(h.borcu), 0), coalesce(sum(h.alacagi), 0) from dosya d "
                u"left join dosya_hareket h on h.dosya_id = d.id group by d.id"_s);
    }

    // A firm whose movements try every join of the movement listing: missing and unknown keys,
    // a file without a court, open and closed files, ties and gaps in the dates, and more
    // clients of one name than are sent to the server as keys.
    void fillMovementMix()
    {
        QStringList script{u"insert into islem_turu values (1, 'Vekalet', 1);"_s,
                           u"insert into islem_turu values (2, 'Tahsilat', 2);"_s,
                           u"insert into islem_turu_detay values (1, 'Dava açıldı');"_s,
                           u"insert into personel values (1, 'Av. İpek Öztürk');"_s,
                           u"insert into mahkeme values (1, 'İstanbul 3. Asliye');"_s};
        // Client 7 alone gets a name with Turkish letters. The other 129 share one name pattern,
        // so a fragment of it matches many clients.
        for (int c = 1; c <= 130; ++c)
            script << u"insert into muvekkil (id, adi_unvani) values (%1, '%2');"_s.arg(c).arg(
                c == 7 ? u"Işıl Şahin"_s : u"Müvekkil %1"_s.arg(c));
        // For each case file f: the subject is null when f is a multiple of 7, the court is null
        // when f is a multiple of 3, the client is f % 130 + 1, and the file is closed when f is a
        // multiple of 4. For example, file 12 has a subject, no court, client 13, and is closed.
        for (int f = 1; f <= 200; ++f)
            script << u"insert into dosya (id, dosya_no, konusu, mahkeme_id, muvekkil_id, kapandi) "
                      u"values (%1, 'D-%1', %2, %3, %4, '%5');"_s.arg(f)
                          .arg(f % 7 ? u"'Alacak %1'"_s.arg(f) : u"null"_s)
                          .arg(f % 3 ? u"1"_s : u"null"_s)
                          .arg(f % 130 + 1)
                          .arg(f % 4 ? u"False"_s : u"True"_s);
        // key() returns "null" when m divides by every, the unknown value when m divides by
        // unknownEvery, and otherwise the real value. With m at most 700, m % 2^30 is never 0, so
        // the unknown branch is never taken. For example, movement 50 has no client, and movement
        // 51 has client 52.
        constexpr int NeverUnknown = 1 << 30;
        auto key = [](int m, int every, int unknownEvery, int unknown, int value) {
            return m % every == 0 ? u"null"_s : m % unknownEvery == 0 ? QString::number(unknown) : QString::number(value);
        };
        // For movement m: the date is null when m is a multiple of 97, and otherwise is m * 37 %
        // 90 days after the start. The type is null when m is a multiple of 11, and otherwise
        // alternates between 1 and 2. The amount is null when m is a multiple of 13.
        for (int m = 1; m <= 700; ++m)
            script << u"insert into dosya_hareket (id, tarih, muvekkil_id, dosya_id, islem_turu, islem_turu_detay, "
                      u"personel_id, tutar) values (%1, %2, %3, %4, %5, %6, %7, %8);"_s.arg(m)
                          .arg(m % 97 ? u"dateadd(%1 day to date '2026-01-01')"_s.arg(m * 37 % 90) : u"null"_s)
                          .arg(key(m, 50, NeverUnknown, 0, m % 130 + 1)) // the database refuses unknown
                          .arg(key(m, 30, NeverUnknown, 0, m % 200 + 1)) // clients and case files
                          .arg(m % 11 ? QString::number(1 + m % 2) : u"null"_s)
                          .arg(m % 3 ? u"null"_s : u"1"_s)
                          .arg(m % 5 ? u"null"_s : u"1"_s)
                          .arg(m % 13 ? u"%1.25"_s.arg(m * 10) : u"null"_s);
        fb::runScript(db_->database, script.join(u'\n'));
    }

    // The rows of a dataset, each as its values in column order.
    static QList<QVariantList> rowsOf(fb::Dataset& dataset)
    {
        // Values are compared exactly as QVariants, so two listings agree only if their types
        // match as well as their values.
        QList<QVariantList> rows;
        for (int r = 0; r < dataset.rowCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < dataset.fieldCount(); ++c)
                row << dataset.value(r, c);
            rows << row;
        }
        return rows;
    }

    // Creates a new data folder and opens its firm database as db_, for tests that work on a
    // single workstation.
    void open()
    {
        folder_ = std::make_unique<testsupport::TempDataFolder>();
        db_ = std::make_unique<FirmDatabase>();
        db_->open(folder_->made().firmFile);
    }

private slots:
    void cleanup()
    {
        db_.reset();
        folder_.reset();
    }

    // --- setup tool

    void setupToolMakesAReadyFolder()
    {
        // A folder made by the setup code must hold the registry, the blank template and a firm
        // file named after firmDataYol. It must also be recorded in the settings.
        testsupport::TempDataFolder f;
        const QDir dir(f.folder());
        QVERIFY(dir.exists(u"FIRMA.FDB"_s));
        QVERIFY(dir.exists(u"Bos_Data/DATA.FDB"_s));
        QCOMPARE(data::readDataFolderSetting(f.settingsFolder()), dir.absolutePath());
        // The firm's data name must be four digits followed by three two-digit groups, joined by
        // underscores.
        QVERIFY(QRegularExpression(u"^\\d{4}_\\d{2}_\\d{2}_\\d{2}$"_s).match(f.made().firmDataYol).hasMatch());
        QCOMPARE(f.made().firmFile, dir.absolutePath() + u'/' + f.made().firmDataYol + u".FDB"_s);

        // The registry lists exactly one firm and the signed-in user with the request's password.
        // The administrator flag is the text "True", which is the exact case the clients tab
        // accepts.
        RegistryDatabase registry;
        registry.open(f.folder());
        registry.firmCodes->open();
        QCOMPARE(registry.firmCodes->rowCount(), 1);
        QCOMPARE(registry.firmCodes->field(u"FIRMA_KODU"_s).asString(), f.request().firmCode);
        QCOMPARE(registry.firmCodes->field(u"DATA_YOL"_s).asString(), f.made().firmDataYol);
        registry.signInUsers->open();
        QVERIFY(registry.signInUsers->locate(u"KULLANICI_ADI"_s, f.request().userName));
        QCOMPARE(registry.signInUsers->field(u"SIFRE"_s).asString(), f.request().password);
        QCOMPARE(registry.signInUsers->field(u"YONETICI"_s).asString(), u"True"_s);

        // The firm database is the template's copy: its tables are there and empty.
        FirmDatabase db;
        db.open(f.made().firmFile);
        db.clients.record->open();
        QVERIFY(db.clients.record->isEmpty());

        // A second setup on the same folder is refused and changes nothing.
        const qint64 size = QFileInfo(dir.filePath(u"FIRMA.FDB"_s)).size();
        // Running the setup again with the same request must throw, and must leave the registry
        // file's size unchanged.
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
        // The argument true asks for demo data. The checks require a sizable office: open files,
        // movements on both sides, movements without a file, no null debit or credit, more than a
        // year of dates, and a name with ş or Ş.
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
        // Firms and users take keys from one generator, so a user added right after a firm gets
        // the firm's key plus one.
        testsupport::TempDataFolder f;
        RegistryDatabase registry;
        registry.open(f.folder());
        const qint64 firm = addRow(registry.firms, {{u"FIRMA_KODU"_s, u"02"_s}});
        const qint64 user = addRow(registry.users, {{u"KULLANICI_ADI"_s, u"ayse"_s}});
        QCOMPARE(user, firm + 1);
        // A new user has no administrator text but has EKLE set to "False".
        QCOMPARE(registry.users->field(u"YONETICI"_s).asString(), QString()); // no right by default
        QCOMPARE(registry.users->field(u"EKLE"_s).asString(), u"False"_s);
        registry.transaction->commitRetaining();

        // A cancelled new record leaves a gap.
        addRow(registry.users, {});
        registry.transaction->rollbackRetaining();
        const qint64 next = addRow(registry.firms, {});
        QCOMPARE(next, user + 2);
    }

    // --- firm module

    void datasetsAreCreatedClosedOnTheirTransactions()
    {
        // No dataset opens with the module. The card datasets share cardTransaction and the list
        // datasets share listTransaction, so committing one side never commits the other.
        FirmDatabase db;
        QVERIFY(!db.database->isOpen());
        const QList<fb::Dataset*> onCards{db.clients.record, db.caseFiles.record, db.movements.record,
                                          db.references.staff, db.references.courts, db.references.movementTypes,
                                          db.references.actionTypes};
        const QList<fb::Dataset*> onLists{db.clients.list, db.caseFiles.list, db.movements.list, db.clients.lookup,
                                          db.caseFiles.lookup, db.clients.groups, db.movements.totals};
        for (fb::Dataset* ds : onCards + onLists) {
            QVERIFY(!ds->isOpen());
            QCOMPARE(ds->transaction(), onCards.contains(ds) ? db.cardTransaction : db.listTransaction);
        }
        // A message about a dataset names its table.
        QCOMPARE(db.clients.list->objectName(), u"MUVEKKIL"_s);
        // Only card datasets name a generator. The list dataset has none, and the case-file
        // look-up does not write KAPANDI.
        QCOMPARE(db.clients.record->generator(), u"GEN_MUVEKKIL_ID"_s);
        QCOMPARE(db.movements.record->generator(), u"GEN_DOSYA_HAREKET_ID"_s);
        QVERIFY(db.clients.list->generator().isEmpty());
        QVERIFY(!db.caseFiles.lookup->insertSql().contains(u"KAPANDI"_s));
        QVERIFY(db.caseFiles.record->insertSql().contains(u"KAPANDI"_s));
    }

    // A new case file starts with both flags set to "False". Rolling back removes the row but not
    // its key: the generator's current value stays at the discarded id.
    void newCaseFileIsOpenAndCancelLeavesNoRow()
    {
        open();
        db_->caseFiles.record->open();
        db_->caseFiles.record->append();
        QCOMPARE(db_->caseFiles.record->field(u"KAPANDI"_s).asString(), u"False"_s);
        QCOMPARE(db_->caseFiles.record->field(u"SMM"_s).asString(), u"False"_s);
        db_->caseFiles.record->post();
        const qint64 id = db_->caseFiles.record->field(u"ID"_s).asInt64();
        db_->cardTransaction->rollbackRetaining();
        db_->caseFiles.record->refresh();
        QVERIFY(db_->caseFiles.record->isEmpty());
        QCOMPARE(scalar(db_->database, u"select gen_id(GEN_DOSYA_ID, 0) from rdb$database"_s), id);
    }

    // Each case is stored and then read back at once. The trigger copies the type's side into
    // BORC_ALACAK and puts the amount on that side. For example, "1.250,50" with a debit type
    // gives 125050 debit kuruş and 0 credit.
    void triggerDerivesDebitAndCredit()
    {
        open();
        const qint64 fee = addRow(db_->references.movementTypes, {{u"ISLEM_TURU"_s, u"Vekâlet Ücreti"_s}, {u"BORC_ALACAK"_s, 1}});
        const qint64 paid = addRow(db_->references.movementTypes, {{u"ISLEM_TURU"_s, u"Tahsilat"_s}, {u"BORC_ALACAK"_s, 2}});
        fb::Dataset* m = db_->movements.record;
        struct Case { QVariant type; QString amount; QVariant kind; qint64 debit, credit; };
        const Case cases[] = {
            {fee, u"1.250,50"_s, 1, 125050, 0},
            {paid, u"300"_s, 2, 0, 30000},
            {QVariant(), u"99"_s, QVariant(), 0, 0},  // no type: nothing either side, but never null
            {fee, QString(), 1, 0, 0},               // no amount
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
        db_->references.movementTypes->locateKey(fee);
        db_->references.movementTypes->edit();
        db_->references.movementTypes->field(u"BORC_ALACAK"_s).setValue(2);
        db_->references.movementTypes->post();
        // scalar() uses its own transaction, so the rows still uncommitted in cardTransaction are
        // not counted.
        QCOMPARE(scalar(db_->database, u"select count(*) from dosya_hareket"_s), 0); // nothing committed yet
        m->setParam(u"ID"_s, first); // the editor reads its own row
        m->refresh();
        QVERIFY(m->locateKey(first));
        QCOMPARE(m->field(u"BORCU"_s).asCents(), 125050);
        m->edit();
        m->field(u"ACIKLAMA"_s).setString(u"yeniden kaydedildi"_s);
        m->post();
        QCOMPARE(m->field(u"BORCU"_s).asCents(), 0);
        QCOMPARE(m->field(u"ALACAGI"_s).asCents(), 125050);
    }

    // The case-file look-up lists only the files of the movement's current client. It is empty
    // before a client is chosen, shows the first client's two files, then the second client's
    // single file.
    void caseFileLookupFollowsTheMovementsClient()
    {
        open();
        const qint64 ali = addRow(db_->clients.record, {{u"ADI_UNVANI"_s, u"Ali"_s}});
        const qint64 veli = addRow(db_->clients.record, {{u"ADI_UNVANI"_s, u"Veli"_s}});
        for (const auto& [client, no] : {std::pair{ali, u"1"_s}, std::pair{ali, u"2"_s}, std::pair{veli, u"3"_s}})
            addRow(db_->caseFiles.record, {{u"MUVEKKIL_ID"_s, client}, {u"DOSYA_NO"_s, no}});
        db_->cardTransaction->commitRetaining();

        db_->movements.record->open();
        db_->caseFiles.lookup->open();
        db_->movements.record->append();
        db_->movements.record->post();
        QVERIFY(db_->caseFiles.lookup->isEmpty()); // no client chosen yet
        db_->movements.record->edit();
        db_->movements.record->field(u"MUVEKKIL_ID"_s).setInt64(ali);
        db_->movements.record->post();
        QCOMPARE(db_->caseFiles.lookup->rowCount(), 2);
        QCOMPARE(db_->caseFiles.lookup->field(u"MUVEKKIL"_s).asString(), u"Ali"_s);
        db_->movements.record->edit();
        db_->movements.record->field(u"MUVEKKIL_ID"_s).setInt64(veli);
        db_->movements.record->post();
        QCOMPARE(db_->caseFiles.lookup->rowCount(), 1);
        QCOMPARE(db_->caseFiles.lookup->field(u"DOSYA_NO"_s).asString(), u"3"_s);
    }

    void turkishOrderAndUpperCaseFilter()
    {
        open();
        const QStringList names{u"Zeki"_s, u"Çetin"_s, u"Cem"_s, u"İlker"_s, u"Irmak"_s, u"Ömer"_s, u"Oya"_s,
                                u"Şule"_s, u"Sema"_s, u"Ümit"_s, u"Uğur"_s, u"Ğıda"_s, u"Gül"_s, u"ali"_s};
        for (const QString& n : names)
            addRow(db_->clients.record, {{u"ADI_UNVANI"_s, n}});
        db_->cardTransaction->commitRetaining();
        db_->clients.list->openFrom(data::clientList(*db_->database, QString(), QString()),
                                    fb::Dataset::Loading::AllAtOnce);
        QStringList got;
        for (int r = 0; r < db_->clients.list->rowCount(); ++r)
            got << db_->clients.list->rows().text(r, db_->clients.list->fieldIndex(u"ADI_UNVANI"_s));
        QCOMPARE(got, (QStringList{u"ali"_s, u"Cem"_s, u"Çetin"_s, u"Gül"_s, u"Ğıda"_s, u"Irmak"_s, u"İlker"_s,
                                   u"Oya"_s, u"Ömer"_s, u"Sema"_s, u"Şule"_s, u"Uğur"_s, u"Ümit"_s, u"Zeki"_s}));
        // Of these names, only the lower-case "ali" contains that sequence once upper-cased, so
        // exactly one row matches.
        QCOMPARE(scalar(db_->database, u"select count(*) from muvekkil where upper(ADI_UNVANI) LIKE '%ALI%'"_s), 1);
    }

    // Each fragment must find exactly the listed client among eight names. The literal rows show
    // that "%" and "_" match only themselves, so "a_b" does not also find "axb Ltd".
    void nameFragmentMatchesTurkishLetters_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("dotless i typed in lower case") << u"Işıl"_s << QStringList{u"IŞIL Hukuk"_s};
        QTest::newRow("ö in lower case") << u"öz"_s << QStringList{u"Özgür Öztürk"_s};
        QTest::newRow("dotted capital") << u"ipek"_s << QStringList{u"İpek Ltd"_s};
        QTest::newRow("plain I in the data") << u"ali"_s << QStringList{u"ALI VELI"_s};
        QTest::newRow("a wrong dot") << u"alı"_s << QStringList{u"ALI VELI"_s};
        QTest::newRow("percent is literal") << u"%"_s << QStringList{u"%100 Yapı"_s};
        QTest::newRow("underscore is literal") << u"a_b"_s << QStringList{u"a_b Ltd"_s};
        QTest::newRow("quote mark") << u"o'n"_s << QStringList{u"O'Neil"_s};
    }

    void nameFragmentMatchesTurkishLetters()
    {
        QFETCH(QString, fragment);
        QFETCH(QStringList, found);
        open();
        for (const QString& n : {u"IŞIL Hukuk"_s, u"Özgür Öztürk"_s, u"İpek Ltd"_s, u"ALI VELI"_s, u"%100 Yapı"_s,
                                 u"a_b Ltd"_s, u"axb Ltd"_s, u"O'Neil"_s})
            addRow(db_->clients.record, {{u"ADI_UNVANI"_s, n}});
        db_->cardTransaction->commitRetaining();
        // The query is built from the fragment alone, with no group key.
        db_->clients.list->replaceSelect(data::clientListQuery(fragment, QString()));
        QStringList got;
        for (int r = 0; r < db_->clients.list->rowCount(); ++r)
            got << db_->clients.list->rows().text(r, db_->clients.list->fieldIndex(u"ADI_UNVANI"_s));
        QCOMPARE(got, found);
    }

    // A fragment holding a NUL character, or one longer than MaxFilterLength, is refused with an
    // error before any query is built. A group key that is not a plain number gives no condition
    // at all.
    void filterTextThatNoColumnHoldsIsRefused()
    {
        for (const QString& odd : {u"a"_s + QChar(0) + u"b"_s, QString(data::MaxFilterLength + 1, u'a')}) {
            try {
                data::clientListQuery(odd, QString());
                QFAIL("an odd filter text reached the query");
            } catch (const fb::Error& e) {
                QVERIFY(e.message().startsWith(u"Sorgu alan"_s));
            }
        }
        QVERIFY(data::keyEqualsCondition(u"MUVEKKIL_GRUP"_s, u"3 or 1=1"_s).isEmpty());
    }

    // One client has three debit movements (1000 and 120,50 in its file, 500 without a file) and a
    // 2000 credit in the file. The client's detail sums all of them: debit 1620,50 − credit 2000 =
    // 379,50. The file's detail leaves out the 500: 1120,50 − 2000 = 879,50. In both, the closing
    // row's kind is 4. A client with no movements gets only the three total rows, with kind 5 on
    // the balance.
    void balanceDetailProcedures()
    {
        open();
        const qint64 fee = addRow(db_->references.movementTypes, {{u"ISLEM_TURU"_s, u"Vekâlet"_s}, {u"BORC_ALACAK"_s, 1}});
        const qint64 cost = addRow(db_->references.movementTypes, {{u"ISLEM_TURU"_s, u"Harç"_s}, {u"BORC_ALACAK"_s, 1}});
        const qint64 paid = addRow(db_->references.movementTypes, {{u"ISLEM_TURU"_s, u"Tahsilat"_s}, {u"BORC_ALACAK"_s, 2}});
        const qint64 client = addRow(db_->clients.record, {{u"ADI_UNVANI"_s, u"Ali"_s}});
        const qint64 empty = addRow(db_->clients.record, {{u"ADI_UNVANI"_s, u"Veli"_s}});
        const qint64 file = addRow(db_->caseFiles.record, {{u"MUVEKKIL_ID"_s, client}});
        const struct { qint64 type; const char* amount; bool inFile; } moves[] = {
            {fee, "1000", true}, {fee, "500", false}, {cost, "120,50", true}, {paid, "2000", true}};
        for (const auto& mv : moves)
            addRow(db_->movements.record, {{u"MUVEKKIL_ID"_s, client},
                                    {u"DOSYA_ID"_s, mv.inFile ? QVariant(file) : QVariant()},
                                    {u"ISLEM_TURU"_s, mv.type},
                                    {u"TUTAR"_s, QString::fromLatin1(mv.amount)}});
        db_->cardTransaction->commitRetaining();

        const QList<BalanceRow> clientRows{{u"Harç"_s, 1, 12050}, {u"Vekâlet"_s, 1, 150000},
                                           {u"Tahsilat"_s, 2, 200000}, {u"TOPLAM BORÇ"_s, 1, 162050},
                                           {u"TOPLAM ALACAK"_s, 2, 200000}, {u"BAKİYE"_s, 4, 37950}};
        QCOMPARE(balanceDetail(*db_, u"SP_GENEL_DETAY"_s, client), clientRows);
        const QList<BalanceRow> fileRows{{u"Harç"_s, 1, 12050}, {u"Vekâlet"_s, 1, 100000},
                                         {u"Tahsilat"_s, 2, 200000}, {u"TOPLAM BORÇ"_s, 1, 112050},
                                         {u"TOPLAM ALACAK"_s, 2, 200000}, {u"BAKİYE"_s, 4, 87950}};
        QCOMPARE(balanceDetail(*db_, u"SP_DOSYA_DETAY"_s, file), fileRows);
        const QList<BalanceRow> none{{u"TOPLAM BORÇ"_s, 1, 0}, {u"TOPLAM ALACAK"_s, 2, 0}, {u"BAKİYE"_s, 5, 0}};
        QCOMPARE(balanceDetail(*db_, u"SP_GENEL_DETAY"_s, empty), none);
    }

    void existenceCheckThenDelete()
    {
        open();
        const qint64 client = addRow(db_->clients.record, {{u"ADI_UNVANI"_s, u"Ali"_s}});
        const qint64 lonely = addRow(db_->clients.record, {{u"ADI_UNVANI"_s, u"Veli"_s}});
        addRow(db_->caseFiles.record, {{u"MUVEKKIL_ID"_s, client}});
        db_->cardTransaction->commitRetaining();

        // Counts the case files of a client by fetching every row and reading rowsFetched(), on
        // the list transaction.
        auto casesOf = [&](qint64 id) {
            fb::Statement check(db_->database, db_->listTransaction);
            check.setSql(u"Select * from DOSYA where  MUVEKKIL_ID = :ID"_s);
            check.setParam(0, id);
            check.execute();
            while (check.fetch()) {}
            return check.rowsFetched();
        };
        QCOMPARE(casesOf(client), 1);
        QCOMPARE(casesOf(lonely), 0);

        // The list transaction is started before the delete and committed with retaining, so it
        // stays usable afterwards. Only the client without a case file is deleted.
        db_->listTransaction->start();
        fb::Statement del(db_->database, db_->listTransaction);
        del.setSql(u" delete from MUVEKKIL where ID =:p1"_s);
        del.setParam(0, lonely);
        del.execute();
        del.close();
        db_->listTransaction->commitRetaining();
        QCOMPARE(scalar(db_->database, u"select count(*) from muvekkil"_s), 1);
    }

    // Each row is a statement that makes a row used, then the delete the database must refuse
    // because of it.
    void rowsInUseCannotBeDeleted_data()
    {
        // What points at the row, then the row's delete; the database refuses each, whoever asks.
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("deletion");
        QTest::newRow("client with a movement but no case file")
            << u"insert into dosya_hareket (id, muvekkil_id, tutar) values (1, 1, 10)"_s << u"delete from muvekkil where id = 1"_s;
        QTest::newRow("client with a case file")
            << u"insert into dosya (id, muvekkil_id) values (3, 1)"_s << u"delete from muvekkil where id = 1"_s;
        QTest::newRow("case file with a movement")
            << u"insert into dosya_hareket (id, muvekkil_id, dosya_id) values (1, 2, 1)"_s << u"delete from dosya where id = 1"_s;
        QTest::newRow("client group") << u"update muvekkil set muvekkil_grup = 1 where id = 1"_s
                                      << u"delete from muvekkil_grup where id = 1"_s;
        QTest::newRow("staff of a case file") << u"update dosya set personel_id = 1 where id = 1"_s
                                              << u"delete from personel where id = 1"_s;
        QTest::newRow("staff of a movement") << u"insert into dosya_hareket (id, personel_id) values (1, 1)"_s
                                             << u"delete from personel where id = 1"_s;
        QTest::newRow("court") << u"update dosya set mahkeme_id = 1 where id = 1"_s << u"delete from mahkeme where id = 1"_s;
        QTest::newRow("movement type") << u"insert into dosya_hareket (id, islem_turu) values (1, 1)"_s
                                       << u"delete from islem_turu where id = 1"_s;
        QTest::newRow("action type") << u"insert into dosya_hareket (id, islem_turu_detay) values (1, 1)"_s
                                     << u"delete from islem_turu_detay where id = 1"_s;
    }

    void rowsInUseCannotBeDeleted()
    {
        QFETCH(QString, use);
        QFETCH(QString, deletion);
        open();
        sql(u"insert into muvekkil_grup values (1, 'Kurumsal')"_s);
        sql(u"insert into personel values (1, 'Av. Ece')"_s);
        sql(u"insert into mahkeme values (1, 'Ankara 2. İcra')"_s);
        sql(u"insert into islem_turu values (1, 'Vekalet', 1)"_s);
        sql(u"insert into islem_turu_detay values (1, 'Dava açıldı')"_s);
        sql(u"insert into muvekkil (id, adi_unvani) values (1, 'Ali')"_s);
        sql(u"insert into muvekkil (id, adi_unvani) values (2, 'Veli')"_s);
        sql(u"insert into dosya (id, muvekkil_id) values (1, 2)"_s);
        // Unused, the row goes; in use, it stays.
        const QString table = deletion.section(u' ', 2, 2);
        // The delete is first tried while the row is unused, must affect one row, and is rolled
        // back. This shows that the later refusal comes from the use alone.
        fb::Transaction unused(db_->database);
        fb::Statement probe(db_->database, &unused);
        probe.setSql(deletion);
        probe.execute();
        QCOMPARE(probe.rowsAffected(), 1);
        unused.rollback();
        sql(use);
        const QString count = u"select count(*) from %1 where id = 1"_s.arg(table);
        try {
            sql(deletion);
            QFAIL("a row in use was deleted");
        } catch (const fb::Error& e) {
            QVERIFY2(e.message().contains(u"silinemez"_s), qPrintable(e.message()));
        }
        // After the refused delete, the row is still there.
        QCOMPARE(scalar(db_->database, count), 1);
    }

    // Each write points at key 77, which no reference table holds. Each must be refused with a
    // message that starts with "Seçilen" and contains "artık yok".
    void aMissingReferenceEntryIsRefused()
    {
        // As when an entry was deleted on another workstation while a card had it chosen.
        open();
        sql(u"insert into muvekkil (id, adi_unvani) values (1, 'Ali')"_s);
        sql(u"insert into dosya (id, muvekkil_id) values (1, 1)"_s);
        sql(u"insert into dosya_hareket (id, muvekkil_id) values (1, 1)"_s);
        for (const QString& write : {u"update muvekkil set muvekkil_grup = 77 where id = 1"_s,
                                     u"insert into dosya (id, personel_id) values (2, 77)"_s,
                                     u"update dosya set mahkeme_id = 77 where id = 1"_s,
                                     u"insert into dosya_hareket (id, islem_turu) values (2, 77)"_s,
                                     u"update dosya_hareket set islem_turu_detay = 77 where id = 1"_s,
                                     u"update dosya_hareket set personel_id = 77 where id = 1"_s}) {
            try {
                sql(write);
                QFAIL(qPrintable(write));
            } catch (const fb::Error& e) {
                QVERIFY2(e.message().startsWith(u"Seçilen"_s) && e.message().contains(u"artık yok"_s),
                         qPrintable(e.message()));
            }
        }
    }

    // --- the streamed movement listing

    void runningBalanceCarriesInWhatTheConditionsLeftOut()
    {
        // Ali: 1.000 debit in January, 300 credit in February, 500 debit in March; Veli books
        // meanwhile. Listed from February, Ali's running balance starts from January's 1.000
        // and ends at his balance; a list of both clients has none.
        open();
        fb::runScript(db_->database, u"insert into islem_turu values (1, 'Vekalet', 1);\n"
                                     u"insert into islem_turu values (2, 'Tahsilat', 2);\n"
                                     u"insert into muvekkil (id, adi_unvani) values (1, 'Ali');\n"
                                     u"insert into muvekkil (id, adi_unvani) values (2, 'Veli');\n"
                                     u"insert into dosya_hareket (id, tarih, muvekkil_id, islem_turu, tutar) "
                                     u"values (1, '2026-01-05', 1, 1, 1000);\n"
                                     u"insert into dosya_hareket (id, tarih, muvekkil_id, islem_turu, tutar) "
                                     u"values (2, '2026-02-10', 1, 2, 300);\n"
                                     u"insert into dosya_hareket (id, tarih, muvekkil_id, islem_turu, tutar) "
                                     u"values (3, '2026-02-15', 2, 1, 70);\n"
                                     u"insert into dosya_hareket (id, tarih, muvekkil_id, islem_turu, tutar) "
                                     u"values (4, '2026-03-01', 1, 1, 500);"_s);
        using data::movementlist::Filter;
        // Loads the streamed listing for a filter and returns YURUYEN_BAKIYE per row in kuruş,
        // with a null QVariant where the column is null.
        auto running = [&](const Filter& filter) {
            fb::Dataset& list = *db_->movements.list;
            list.openFrom([&] { return data::movementlist::streamedListing(*db_->database, filter); },
                          fb::Dataset::Loading::AllAtOnce);
            const int column = list.fieldIndex(u"YURUYEN_BAKIYE"_s);
            QList<QVariant> balances; // in kuruş; empty where none is shown
            for (int r = 0; r < list.rowCount(); ++r)
                balances << (list.rows().isNull(r, column) ? QVariant() : QVariant(list.rows().integer(r, column)));
            return balances;
        };
        Filter ali;
        ali.clientName = u"ali"_s;
        ali.from = QDate(2026, 2, 1);
        ali.to = QDate(2026, 3, 31);
        // From February, the first row is the 300 credit. The 1000 debit carried in from before
        // gives 1000 − 300 = 700, which is 70000. Then adding the 500 debit gives 1200, which is
        // 120000.
        QCOMPARE(running(ali), (QList<QVariant>{qint64(70000), qint64(120000)}));
        ali.to = QDate(2026, 2, 28);
        QCOMPARE(running(ali), (QList<QVariant>{qint64(70000)}));
        ali.from = {};
        ali.to = {};
        // With no dates, all three rows show, the first at 100000.
        QCOMPARE(running(ali), (QList<QVariant>{qint64(100000), qint64(70000), qint64(120000)}));
        Filter both;
        both.from = QDate(2026, 2, 1);
        both.to = QDate(2026, 3, 31);
        // Without a client condition, the rows of different clients get no running balance.
        QCOMPARE(running(both), (QList<QVariant>{QVariant(), QVariant(), QVariant()}));
    }

    void streamedListingEqualsTheJoinedSelect()
    {
        open();
        fillMovementMix();
        using data::movementlist::Filter;
        auto withClient = [](const QString& name) { Filter f; f.clientName = name; return f; };
        Filter openFiles;
        openFiles.closed = u"False"_s;
        Filter closedOfNumber;
        closedOfNumber.fileNumber = u"d-1"_s;
        closedOfNumber.closed = u"True"_s;
        Filter staffAndType;
        staffAndType.staffKey = u"1"_s;
        staffAndType.typeKey = u"2"_s;
        Filter everything = withClient(u"müvekkil 1"_s);
        everything.typeKey = u"1"_s;
        everything.closed = u"False"_s;
        everything.from = QDate(2026, 1, 10);
        everything.to = QDate(2026, 2, 20);
        // The later start date makes this case carry the earlier rows into the running balance, as
        // in the previous test.
        Filter oneClientLater = withClient(u"ışıl"_s); // the running balance carries in the earlier rows
        oneClientLater.from = QDate(2026, 2, 1);
        oneClientLater.to = QDate(2026, 3, 31);
        const QList<QPair<const char*, Filter>> cases{
            {"Tüm Kayıtlar", {}},
            {"clients sent as keys", withClient(u"müvekkil 1"_s)},
            {"clients sorted out in memory", withClient(u"MÜVEKKİL"_s)},
            {"one client, Turkish letters", withClient(u"ışıl"_s)},
            {"one client from a date", oneClientLater},
            {"no such client", withClient(u"kimse yok"_s)},
            {"open files", openFiles},
            {"closed files by number", closedOfNumber},
            {"staff and type", staffAndType},
            {"every condition", everything},
        };
        // For each filter, the streamed listing, loaded in slices and then fetched fully, must
        // have the joined select's columns and rows in the same order.
        for (const auto& [name, filter] : cases) {
            fb::Dataset joined(u"joined"_s);
            joined.setDatabase(db_->database);
            joined.setTransaction(db_->listTransaction);
            joined.replaceSelect(data::movementlist::joinedQuery(filter));

            fb::Dataset& streamed = *db_->movements.list;
            streamed.openFrom([&] { return data::movementlist::streamedListing(*db_->database, filter); },
                              fb::Dataset::Loading::InSlices);
            streamed.fetchAll();
            QVERIFY2(streamed.fieldNames() == joined.fieldNames(), name);
            const QList<QVariantList> expected = rowsOf(joined), got = rowsOf(streamed);
            // Rows are compared up to the shorter length first, so a mismatch reports the first
            // differing row before the size check.
            for (qsizetype r = 0; r < std::min(expected.size(), got.size()); ++r)
                QVERIFY2(got[r] == expected[r], qPrintable(u"%1, row %2: %3 / %4"_s.arg(QString::fromUtf8(name)).arg(r)
                    .arg(QVariant(got[r]).toStringList().join(u'|'), QVariant(expected[r]).toStringList().join(u'|'))));
            QVERIFY2(got.size() == expected.size(), name);
            // Only the filter that names no one may come back empty, so no other case passes by
            // listing nothing.
            QVERIFY2(!expected.isEmpty() || QByteArray(name) == "no such client", name);
        }
    }

    void streamedListingComesInSlicesAndStopsOnRequest()
    {
        open();
        fillMovementMix();
        fb::Dataset joined(u"joined"_s);
        joined.setDatabase(db_->database);
        joined.setTransaction(db_->listTransaction);
        joined.replaceSelect(data::movementlist::joinedQuery({}));
        // The full joined listing, used to check both the complete load and the stopped load.
        const QList<QVariantList> all = rowsOf(joined);

        fb::Dataset& list = *db_->movements.list;
        QSignalSpy appended(&list, &fb::Dataset::rowsAppended);
        QSignalSpy finished(&list, &fb::Dataset::loadingFinished);
        auto listing = [&] { return data::movementlist::streamedListing(*db_->database, {}); };

        // The event loop brings the rest after the first screenful.
        list.openFrom(listing, fb::Dataset::Loading::InSlices);
        // Right after openFrom, only the first slice is in. The rest arrive as the event loop
        // runs, which QTRY_VERIFY lets it do.
        QVERIFY(list.isLoading());
        QVERIFY(list.rowCount() > 0 && list.rowCount() < all.size());
        QTRY_VERIFY(!list.isLoading());
        QCOMPARE(finished.count(), 1);
        // loadingFinished carries true when every row came.
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QVERIFY(!appended.isEmpty());
        QCOMPARE(rowsOf(list), all);

        // Stopped at once, it keeps what came: the first rows of the full listing.
        finished.clear();
        list.openFrom(listing, fb::Dataset::Loading::InSlices);
        const int shown = list.rowCount();
        // Stopping sends loadingFinished(false) at once and keeps the rows already shown. These
        // are the first rows of the full listing.
        list.stopLoading();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(list.rowCount(), shown);
        QCOMPARE(rowsOf(list), all.mid(0, shown));
        // Waiting 50 ms lets the event loop run, to show that no slice arrives after the stop.
        QTest::qWait(50);
        QCOMPARE(list.rowCount(), shown); // nothing comes after the stop

        // The stopped listing let go of its snapshot: a movement booked since shows on refresh.
        sql(u"insert into dosya_hareket (id, tarih, muvekkil_id) values (701, date '2025-12-31', 1)"_s);
        list.refresh();
        list.fetchAll();
        QCOMPARE(list.rowCount(), all.size() + 1);
        QVERIFY(list.locateKey(701));
    }

    // --- maintained balances and schema versions

    void listBalancesFollowEveryKindOfWrite()
    {
        open();
        // After every statement the list balances must equal the sums of the movements. The
        // statements cover insert, amount, type, client and file changes, a key set to NULL, an
        // edit that moves no money, and a delete.
        for (const char* statement : {
                 "insert into islem_turu values (1, 'Vekalet', 1)", "insert into islem_turu values (2, 'Tahsilat', 2)",
                 "insert into muvekkil (id, adi_unvani) values (1, 'Ali')",
                 "insert into muvekkil (id, adi_unvani) values (2, 'Veli')",
                 "insert into dosya (id, muvekkil_id, dosya_no) values (1, 1, 'A')",
                 "insert into dosya (id, muvekkil_id, dosya_no) values (2, 2, 'B')",
                 "insert into dosya_hareket (id, muvekkil_id, dosya_id, islem_turu, tutar) values (1, 1, 1, 1, 100)",
                 "insert into dosya_hareket (id, muvekkil_id, dosya_id, islem_turu, tutar) values (2, 1, 1, 2, 40)",
                 "insert into dosya_hareket (id, muvekkil_id, dosya_id, islem_turu, tutar) values (3, 2, 2, 1, 70)",
                 "insert into dosya_hareket (id, muvekkil_id, tutar) values (4, 1, 55)", // no type, no file
                 "update dosya_hareket set tutar = 150 where id = 1",                  // amount
                 "update dosya_hareket set islem_turu = 1 where id = 2",               // type: credit to debit
                 "update dosya_hareket set muvekkil_id = 2, dosya_id = 2 where id = 1", // client and file
                 "update dosya_hareket set dosya_id = null where id = 3",              // a key set to NULL
                 "update dosya_hareket set aciklama = 'yalnız açıklama' where id = 3", // moves no money
                 "delete from dosya_hareket where id = 2"}) {
            sql(QString::fromUtf8(statement));
            checkListsAgreeWithTheMovements();
        }
        // Compacting must succeed and keep the lists in agreement. It leaves one balance row for
        // each of the two client and file pairs still in use.
        QVERIFY(data::firmschema::compactBalances(*db_->database));
        checkListsAgreeWithTheMovements();
        QCOMPARE(scalar(db_->database, u"select count(*) from hareket_bakiye"_s), 2); // one row a pair
    }

    void oneCompactionAtATime()
    {
        open();
        // The second connection is opened before the movements are added.
        FirmDatabase other; // a second workstation; signing in compacts, so the rows come after
        other.open(folder_->made().firmFile);
        sql(u"insert into islem_turu values (1, 'Vekalet', 1)"_s);
        sql(u"insert into muvekkil (id, adi_unvani) values (1, 'Ali')"_s);
        for (int i = 1; i <= 3; ++i)
            sql(u"insert into dosya_hareket (id, muvekkil_id, islem_turu, tutar) values (%1, 1, 1, 10)"_s.arg(i));
        // The first connection runs the compaction in a snapshot transaction and holds it
        // uncommitted. While it does, a compaction from the second connection returns false and
        // changes nothing.
        fb::Transaction first(db_->database);
        first.setSnapshot(true);
        fb::Statement running(db_->database, &first);
        running.setSql(u"execute procedure sp_bakiye_sikistir"_s);
        running.execute();
        QVERIFY(!data::firmschema::compactBalances(*other.database)); // gives up, changes nothing
        first.commit();
        checkListsAgreeWithTheMovements();
        // After the first commit, the three movements of one client with no file are compacted
        // into one balance row.
        QCOMPARE(scalar(db_->database, u"select count(*) from hareket_bakiye"_s), 1);
        other.close();
    }

    void olderDatabaseIsUpgradedAndNewerRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"eski.fdb"_s);
        // A firm database as an earlier build made it: the schema without versions, with movements.
        fb::Database::create(path);
        {
            fb::Database old;
            old.setDatabaseName(path);
            old.open();
            fb::runScript(&old, data::firmSchemaScript());
            fb::runScript(&old, u"insert into islem_turu values (1, 'Vekalet', 1);\n"
                                u"insert into muvekkil (id, adi_unvani) values (1, 'Ali');\n"
                                u"insert into dosya_hareket (id, muvekkil_id, islem_turu, tutar) values (1, 1, 1, 25);\n"
                                // a movement whose client and case file were deleted
                                u"insert into dosya_hareket (id, muvekkil_id, dosya_id, islem_turu, tutar) "
                                u"values (3, 42, 77, 1, 8);"_s);
            QCOMPARE(data::firmschema::version(old), 1);

            // Another connection stops the upgrade before anything changes.
            FirmDatabase refused;
            try {
                refused.open(path);
                QFAIL("upgraded while another connection was open");
            } catch (const fb::Error& e) {
                QVERIFY2(e.message().contains(u"başka iş istasyonlarında"_s), qPrintable(e.message()));
            }
            QVERIFY(!refused.isOpen());
            QCOMPARE(data::firmschema::version(old), 1);
            old.close();
        }
        db_ = std::make_unique<FirmDatabase>();
        db_->open(path);
        // Opened alone, the database is upgraded to CurrentVersion. Its list balances must already
        // match its movements.
        QCOMPARE(data::firmschema::version(*db_->database), data::firmschema::CurrentVersion);
        checkListsAgreeWithTheMovements();
        // The movement pointing nowhere kept its keys; stand-ins named as deleted hold them.
        QCOMPARE(testsupport::committedRows(db_->database, u"select m.adi_unvani, d.dosya_no from dosya_hareket h "
                                                           u"join muvekkil m on m.id = h.muvekkil_id "
                                                           u"join dosya d on d.id = h.dosya_id where h.id = 3"_s),
                 (QList<QStringList>{{u"Silinmiş müvekkil (kayıt no 42)"_s, u"SİLİNMİŞ-77"_s}}));
        sql(u"insert into dosya_hareket (id, muvekkil_id, islem_turu, tutar) values (2, 1, 1, 5)"_s);
        checkListsAgreeWithTheMovements();
        // After the upgrade, a movement, a case file or a movement update that names a missing
        // client or file is refused.
        QVERIFY_THROWS_EXCEPTION(fb::Error, sql(u"insert into dosya_hareket (id, muvekkil_id) values (4, 555)"_s));
        QVERIFY_THROWS_EXCEPTION(fb::Error, sql(u"insert into dosya (id, muvekkil_id) values (4, 555)"_s));
        QVERIFY_THROWS_EXCEPTION(fb::Error, sql(u"update dosya_hareket set dosya_id = 555 where id = 1"_s));

        // A schema version above CurrentVersion makes open throw and leave the module closed.
        sql(u"update sema_surumu set surum = 99"_s); // as a newer program would leave it
        db_->close();
        try {
            db_->open(path);
            QFAIL("a newer database was opened");
        } catch (const fb::Error& e) {
            QVERIFY(e.message().contains(u"daha yeni bir sürümüyle"_s));
        }
        QVERIFY(!db_->isOpen());
        db_.reset();
    }

    void anOlderTemplateGivesACurrentFirm()
    {
        // A data folder whose blank template an earlier build made.
        testsupport::TempDataFolder folder;
        // The folder's template is replaced by one built from the schema script alone.
        const QString blank = folder.made().templateFile;
        QFile::remove(blank);
        fb::Database::create(blank);
        {
            fb::Database old;
            old.setDatabaseName(blank);
            old.open();
            fb::runScript(&old, data::firmSchemaScript());
            old.close();
        }
        // The new firm file exists only under its unfinished name until finishNewFirmDatabase.
        // That call renames it, so neither name is left behind the other way.
        const QString dataYol = data::createNewFirmDatabase(folder.folder(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        // Under a temporary name until its firm is committed.
        QVERIFY(!QFile::exists(data::firmDatabaseFile(folder.folder(), dataYol)));
        data::finishNewFirmDatabase(folder.folder(), dataYol);
        QVERIFY(!QFile::exists(data::unfinishedFirmDatabaseFile(folder.folder(), dataYol)));
        // Both the template and the new firm report CurrentVersion.
        for (const QString& file : {blank, data::firmDatabaseFile(folder.folder(), dataYol)}) {
            fb::Database db;
            db.setDatabaseName(file);
            db.open();
            QCOMPARE(data::firmschema::version(db), data::firmschema::CurrentVersion);
            db.close();
        }
    }

    // --- several workstations

    void aServerThatComesBackIsUsedAgain()
    {
        // The server goes away under a signed-in workstation and comes back: the action that
        // met the loss says so in Turkish, and the next one attaches afresh.
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        testsupport::FirebirdServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const QString name = testsupport::createServerFirm(server);
        FirmDatabase db;
        testsupport::openOnServer(db, server, name);
        addRow(db.clients.record, {{u"ADI_UNVANI"_s, u"Ali"_s}});
        db.cardTransaction->commitRetaining();
        // This client is stored but not committed when the server stops.
        addRow(db.clients.record, {{u"ADI_UNVANI"_s, u"Kaydedilmemiş"_s}}); // pending when the server goes
        db.clients.list->replaceSelect(data::clientListQuery(QString(), QString()));
        QCOMPARE(db.clients.list->rowCount(), 1);

        // Stops the server but keeps its files. The next listing must throw ConnectionLost, with a
        // message saying the connection dropped and that unsaved changes were lost.
        server.stopKeepingData();
        try {
            db.clients.list->replaceSelect(data::clientListQuery(QString(), QString()));
            QFAIL("a listing on a stopped server succeeded");
        } catch (const fb::Error& e) {
            QCOMPARE(e.kind(), fb::Error::Kind::ConnectionLost);
            QVERIFY2(e.message().contains(u"bağlantı koptu"_s), qPrintable(e.message()));
            QVERIFY(e.message().contains(u"kaydedilmemiş değişiklikler kayboldu"_s));
        }
        QVERIFY2(server.startAgain(), qPrintable(server.errorString()));
        // After the restart, the same module lists again without being reopened. It shows only the
        // committed client and still takes a new one: two in all.
        db.clients.list->replaceSelect(data::clientListQuery(QString(), QString()));
        QCOMPARE(db.clients.list->rowCount(), 1); // the pending client went with the connection
        addRow(db.clients.record, {{u"ADI_UNVANI"_s, u"Veli"_s}});
        db.cardTransaction->commitRetaining();
        QCOMPARE(scalar(db.database, u"select count(*) from muvekkil"_s), 2);
        db.close();
    }

    void twoWorkstationsBookForOneClientAtOnce()
    {
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        TwoWorkstations two;
        QVERIFY2(two.start(), qPrintable(two.server.errorString()));
        // Both workstations store three movements of client 1 before either commits. The loop must
        // finish, because neither waits on the other's balance rows.
        FirmDatabase &first = two.first, &second = two.second;
        testsupport::executeCommitted(first.database, u"insert into islem_turu values (1, 'Vekalet', 1)"_s);
        testsupport::executeCommitted(first.database, u"insert into muvekkil (id, adi_unvani) values (1, 'Ali')"_s);

        // Both save movements of the same client, neither has committed yet: no one waits for
        // or trips over the other's balance rows.
        for (int i = 0; i < 3; ++i)
            for (FirmDatabase* db : {&first, &second})
                addRow(db->movements.record, {{u"MUVEKKIL_ID"_s, 1}, {u"ISLEM_TURU"_s, 1},
                                              {u"TUTAR"_s, db == &first ? 10000 : 700}}); // in kuruş
        first.cardTransaction->commitRetaining();
        second.cardTransaction->commitRetaining();

        db_ = std::make_unique<FirmDatabase>();
        testsupport::openOnServer(*db_, two.server, two.firm);
        checkListsAgreeWithTheMovements();
        // The amounts are kuruş: 10000 is 100.00 and 700 is 7.00. Three of each give 321.00, and
        // the debit sum times 100 is 32100.
        QCOMPARE(scalar(db_->database,
                        u"select cast(sum(borcu) * 100 as integer) from hareket_bakiye where muvekkil_id = 1"_s),
                 32100);
        QCOMPARE(scalar(db_->database, u"select count(*) from dosya_hareket where muvekkil_id = 1"_s), 6);
        db_.reset();
        first.close();
        second.close();
    }

    void aRowBeingBookedAgainstCannotBeDeletedElsewhere()
    {
        // A books a movement on a case file and has not saved yet; B deletes the file, then its
        // client: the database refuses both, though B sees no committed movement.
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        TwoWorkstations two;
        QVERIFY2(two.start(), qPrintable(two.server.errorString()));
        testsupport::executeCommitted(two.first.database, u"insert into muvekkil (id, adi_unvani) values (1, 'Ali')"_s);
        testsupport::executeCommitted(two.first.database, u"insert into dosya (id, muvekkil_id) values (1, 1)"_s);
        // This movement is stored on the first connection but not committed.
        addRow(two.first.movements.record, {{u"MUVEKKIL_ID"_s, 1}, {u"DOSYA_ID"_s, 1}}); // pending
        // The second connection sees no committed movement, yet its delete of the file and its
        // delete of the client both throw.
        for (const QString& deletion : {u"delete from dosya where id = 1"_s, u"delete from muvekkil where id = 1"_s})
            QVERIFY_THROWS_EXCEPTION(fb::Error, testsupport::executeCommitted(two.second.database, deletion));
        // Once the first commits, the second sees the movement still joined to its file and
        // client.
        two.first.cardTransaction->commit();
        QCOMPARE(testsupport::committedRows(two.second.database,
                                            u"select count(*) from dosya_hareket h join dosya d on d.id = h.dosya_id "
                                            u"join muvekkil m on m.id = h.muvekkil_id"_s),
                 QList<QStringList>{{u"1"_s}});
    }

    void aSaveThatFindsItsRowGoneKeepsWhatWasTyped()
    {
        open();
        FirmDatabase other; // a second connection, as another workstation
        other.open(folder_->made().firmFile);
        const qint64 id = addRow(db_->clients.record, {{u"ADI_UNVANI"_s, u"Ali"_s}});
        db_->cardTransaction->commit();
        fb::Dataset& card = *db_->clients.record;
        card.edit();
        card.field(u"TEL"_s).setString(u"0212 555 00 00"_s);
        // The other connection deletes and commits the row while the card holds an edit of it.
        testsupport::executeCommitted(other.database, u"delete from muvekkil where id = %1"_s.arg(id));
        try {
            card.post();
            QFAIL("a change to a deleted row was taken as saved");
        } catch (const fb::Error& e) {
            // The store fails with RowGone. The card stays in edit with the typed phone number, so
            // it can be kept or cancelled.
            QCOMPARE(e.kind(), fb::Error::Kind::RowGone);
            QVERIFY2(e.message().contains(u"silinmiş"_s), qPrintable(e.message()));
        }
        QVERIFY(card.isEditing());
        QCOMPARE(card.field(u"TEL"_s).asString(), u"0212 555 00 00"_s);
        card.cancel();
        db_->cardTransaction->rollback();
        other.close();
    }

    void secondWorkstationMeetsAConflictAtOnce()
    {
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        TwoWorkstations two;
        QVERIFY2(two.start(), qPrintable(two.server.errorString()));
        FirmDatabase &first = two.first, &second = two.second;
        const qint64 id = addRow(first.clients.record, {{u"ADI_UNVANI"_s, u"Ali"_s}});
        first.cardTransaction->commitRetaining();

        first.clients.record->edit();
        first.clients.record->field(u"ADI_UNVANI"_s).setString(u"Ali Bey"_s);
        // The first workstation's rename is stored but not committed, so the row is locked to the
        // second.
        first.clients.record->post(); // stored, not committed

        second.clients.record->setParam(u"ID"_s, id); // the card reads its own row
        second.clients.record->open();
        QVERIFY(second.clients.record->locateKey(id));
        second.clients.record->edit();
        second.clients.record->field(u"ADI_UNVANI"_s).setString(u"Ali Efendi"_s);
        // Times the second store. It must fail with a conflict in under 5000 ms instead of waiting
        // for the lock, and the card must stay in Edit.
        QElapsedTimer waited;
        waited.start();
        try {
            second.clients.record->post();
            QFAIL("the second workstation overwrote an uncommitted change");
        } catch (const fb::Error& e) {
            QVERIFY2(e.isConflict(), qPrintable(e.message()));
            QVERIFY(e.message().contains(u"başka bir kullanıcı"_s));
        }
        QVERIFY(waited.elapsed() < 5000); // no wait for the lock
        QCOMPARE(second.clients.record->state(), fb::Dataset::State::Edit);

        // After the first commits, the second's pending edit stores. A refresh on the first then
        // shows the second's name: the last commit wins.
        first.cardTransaction->commitRetaining();
        second.clients.record->post();
        second.cardTransaction->commitRetaining();
        first.clients.record->setParam(u"ID"_s, id);
        first.clients.record->refresh();
        QCOMPARE(first.clients.record->field(u"ADI_UNVANI"_s).asString(), u"Ali Efendi"_s);
        first.close();
        second.close();
    }
};

QTEST_GUILESS_MAIN(TestData)
#include "test_data.moc"
