// The Firebird layer against real embedded databases made for each test.
#include "fb/Database.h"
#include "fb/Dataset.h"
#include "fb/Error.h"
#include "fb/Script.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include "FirebirdServer.h"
#include "RestrictedDisk.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Statements run by init on every new database; KISI_ETIKET rewrites ETIKET on each insert and
// update from ADI and ADET, with a null ADI shown as '?'. SET TERM switches the terminator so the
// semicolons inside the trigger body do not end the statement early; scriptSplitting expects
// exactly five statements from this text.
const QString Schema = uR"(
create generator GEN_KISI_ID;
create generator GEN_NOT_ID;
create table KISI (
  ID integer not null primary key,
  ADI varchar(40),
  TUTAR numeric(18,2),
  TARIH date,
  AKTIF varchar(10) default 'False',
  ADET integer default 7,
  NOTLAR blob sub_type text,
  ETIKET varchar(60));
create table NOTE (ID integer not null primary key, KISI_ID integer, METIN varchar(50));
SET TERM ^ ;
create trigger KISI_ETIKET for KISI before insert or update as
begin
  new.ETIKET = coalesce(new.ADI, '?') || ':' || coalesce(new.ADET, 0);
end^
SET TERM ; ^
)"_s;

} // namespace

// Each test function, and each row of a data-driven one, runs on its own fresh database file,
// reached through the shared db_ and tr_ that init builds and cleanup drops.
class TestFb : public QObject
{
    Q_OBJECT

private:
    // Holds every database file made during the run; QTemporaryDir removes the folder when the
    // test object is destroyed.
    QTemporaryDir dir_;
    // Raised by each init so files are named t1.fdb, t2.fdb and so on, and no test reuses
    // another's data.
    int counter_ = 0;
    // Open connection for the current test; tr_ below is bound to it and must go first.
    std::unique_ptr<fb::Database> db_;
    std::unique_ptr<fb::Transaction> tr_;

    // Builds a dataset over KISI on the shared connection and transaction. Update, delete and
    // refresh address the row by :OLD_ID, the key as it was before the edit. The insert leaves
    // ETIKET out, because the trigger fills it. Appended records take their ID from GEN_KISI_ID,
    // so the first append on a fresh database gets 1.
    std::unique_ptr<fb::Dataset> peopleDataset()
    {
        auto ds = std::make_unique<fb::Dataset>(u"people"_s);
        ds->setDatabase(db_.get());
        ds->setTransaction(tr_.get());
        ds->setSelectSql(u"select * from KISI order by ID"_s);
        ds->setInsertSql(u"insert into KISI (ID, ADI, TUTAR, TARIH, AKTIF, ADET, NOTLAR) "
                         u"values (:ID, :ADI, :TUTAR, :TARIH, :AKTIF, :ADET, :NOTLAR)"_s);
        ds->setUpdateSql(u"update KISI set ADI = :ADI, TUTAR = :TUTAR, TARIH = :TARIH, AKTIF = :AKTIF, "
                         u"ADET = :ADET, NOTLAR = :NOTLAR where ID = :OLD_ID"_s);
        ds->setDeleteSql(u"delete from KISI where ID = :OLD_ID"_s);
        ds->setRefreshSql(u"select * from KISI where KISI.ID = :OLD_ID"_s);
        ds->setGenerator(u"GEN_KISI_ID"_s);
        return ds;
    }

    // Reads one number in its own transaction, or in `tr` to see that transaction's pending work.
    qint64 scalar(const QString& sql, fb::Transaction* tr = nullptr)
    {
        // A transaction of its own sees only what was committed elsewhere;
        // nestedTransactionLeavesOuterWorkAlone relies on this to see that outer work is still
        // pending.
        fb::Transaction own(db_.get());
        fb::Statement s(db_.get(), tr ? tr : &own);
        s.setSql(sql);
        s.execute();
        // The fetch result is not checked, so the query must return at least one row.
        s.fetch();
        return s.value(0).toLongLong();
    }

private slots:
    // Qt Test calls this before every test function and data row: the file is created, opened,
    // given the schema, and a transaction is made ready on it.
    void init()
    {
        const QString path = dir_.filePath(u"t%1.fdb"_s.arg(++counter_));
        fb::Database::create(path);
        db_ = std::make_unique<fb::Database>();
        db_->setDatabaseName(path);
        db_->open();
        fb::runScript(db_.get(), Schema);
        tr_ = std::make_unique<fb::Transaction>(db_.get());
    }

    // The transaction is released before the connection it refers to.
    void cleanup()
    {
        tr_.reset();
        db_.reset();
    }

    // Named parameters become "?" and their names are collected in order; colons inside string
    // literals and comments are left as text.
    void parameterNames_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("translated");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("named") << u"where ID = :OLD_ID and x=:p1"_s << u"where ID = ? and x=?"_s
                               << QStringList{u"OLD_ID"_s, u"p1"_s};
        // One empty name for each positional "?", so names stay aligned with parameter indexes.
        QTest::newRow("positional") << u"a = ? and b = ?"_s << u"a = ? and b = ?"_s << QStringList{{}, {}};
        QTest::newRow("literal and comment") << u"x = ':no' -- :nor\n and y = :yes /* :not */"_s
                                             << u"x = ':no' -- :nor\n and y = ? /* :not */"_s
                                             << QStringList{u"yes"_s};
        QTest::newRow("doubled quote") << u"x = 'it''s :no' and :a"_s << u"x = 'it''s :no' and ?"_s
                                       << QStringList{u"a"_s};
    }

    void parameterNames()
    {
        QFETCH(QString, sql);
        QFETCH(QString, translated);
        QFETCH(QStringList, names);
        QStringList got;
        // translateParams returns the SQL as UTF-8 bytes and fills got with one name per
        // placeholder.
        QCOMPARE(QString::fromUtf8(fb::translateParams(sql, &got)), translated);
        QCOMPARE(got, names);
    }

    // Schema yields five statements: two generators, two tables and the trigger. SET TERM lines
    // are not statements of their own, and the trigger ends at "end" with its "^" removed.
    void scriptSplitting()
    {
        const QStringList parts = fb::splitScript(Schema);
        QCOMPARE(parts.size(), 5);
        QVERIFY(parts[4].startsWith(u"create trigger"_s));
        QVERIFY(parts[4].endsWith(u"end"_s));
        // The ';' in the literal and the one in the line comment do not split, so only the real
        // separator counts: 2 parts.
        QCOMPARE(fb::splitScript(u"select ';' from x; -- ; \n select 1 from y"_s).size(), 2);
    }

    void statementValuesAndNames()
    {
        fb::Statement ins(db_.get(), tr_.get());
        ins.setSql(u"insert into KISI (ID, ADI, TUTAR, TARIH) values (:ID, :ADI, :TUTAR, ?)"_s);
        // Lower-case "id" still binds :ID, so parameter names match without regard to letter case.
        ins.setParam(u"id"_s, 1);
        ins.setParam(u"ADI"_s, u"Şükrü O'Neil ığüşöçİĞÜŞÖÇ"_s);
        // The raw 123456 with scale -2 is 1234.56 in the numeric(18,2) column; it reads back as
        // the same raw value and scale.
        ins.setParam(u"TUTAR"_s, qlonglong(123456), -2);
        // Index 3 is the fourth placeholder, the positional "?": indexes count named and
        // positional parameters together.
        ins.setParam(3, QDate(2009, 1, 2));
        ins.execute();
        QCOMPARE(ins.rowsAffected(), 1);

        fb::Statement sel(db_.get(), tr_.get());
        // ADI is selected three times, to check how duplicate column names are told apart.
        sel.setSql(u"select k.ADI, k.TUTAR, k.TARIH, k.NOTLAR, k2.ADI, k.ADET, k2.ADI from KISI k join KISI k2 on k2.ID = k.ID"_s);
        sel.execute();
        QVERIFY(sel.fetch());
        // Repeated names get a numeric suffix: the second ADI becomes ADI1 and the third ADI2.
        QCOMPARE(sel.column(4).name, u"ADI1"_s);
        QCOMPARE(sel.column(6).name, u"ADI2"_s);
        QCOMPARE(sel.columnIndex(u"adi1"_s), 4);
        // Lookup by name ignores case and finds the first ADI, column 0.
        QCOMPARE(sel.value(u"Adi"_s).toString(), u"Şükrü O'Neil ığüşöçİĞÜŞÖÇ"_s);
        QCOMPARE(sel.value(1).toLongLong(), 123456);
        QCOMPARE(sel.column(1).scale, -2);
        QCOMPARE(sel.value(2).toDate(), QDate(2009, 1, 2));
        QVERIFY(sel.value(3).isNull());
        QCOMPARE(sel.value(5).toInt(), 7); // the declared default, applied by the server
        // Past the last row fetch returns false, and rowsFetched still counts the single row read.
        QVERIFY(!sel.fetch());
        QCOMPARE(sel.rowsFetched(), 1);
    }

    void turkishOrderAndUpper()
    {
        fb::runScript(db_.get(), u"insert into KISI (ID, ADI) values (1, 'Zeki'); insert into KISI (ID, ADI) values (2, 'Çetin');"
                                 u"insert into KISI (ID, ADI) values (3, 'Cem'); insert into KISI (ID, ADI) values (4, 'İlker');"
                                 u"insert into KISI (ID, ADI) values (5, 'Irmak'); insert into KISI (ID, ADI) values (6, 'Ömer');"
                                 u"insert into KISI (ID, ADI) values (7, 'Ali'); insert into KISI (ID, ADI) values (8, 'Şule');"
                                 u"insert into KISI (ID, ADI) values (9, 'Sema'); insert into KISI (ID, ADI) values (10, 'Ümit');"
                                 u"insert into KISI (ID, ADI) values (11, 'Uğur'); insert into KISI (ID, ADI) values (12, 'Oya');"
                                 u"insert into KISI (ID, ADI) values (13, 'Gül'); insert into KISI (ID, ADI) values (14, 'Ğ');"_s);
        fb::Statement s(db_.get(), tr_.get());
        s.setSql(u"select ADI from KISI order by ADI collate pxw_turk"_s);
        s.execute();
        QStringList names;
        while (s.fetch())
            names << s.value(0).toString();
        QCOMPARE(names, (QStringList{u"Ali"_s, u"Cem"_s, u"Çetin"_s, u"Gül"_s, u"Ğ"_s, u"Irmak"_s, u"İlker"_s,
                                     u"Oya"_s, u"Ömer"_s, u"Sema"_s, u"Şule"_s, u"Uğur"_s, u"Ümit"_s, u"Zeki"_s}));
        // Only "Ali" contains those letters, so exactly one row may match after upper-casing.
        QCOMPARE(scalar(u"select count(*) from KISI where upper(ADI) like '%ALI%'"_s), 1);
    }

    void blobText()
    {
        const QString small = u"Notlar: ığüşöç"_s;
        // Ş is two bytes in UTF-8, so this text is 80,000 bytes, above the 32,765-byte string
        // limit tested further down.
        const QString large = QString(u"Ş"_s).repeated(40000); // beyond a string parameter
        fb::Statement ins(db_.get(), tr_.get());
        ins.setSql(u"insert into KISI (ID, NOTLAR) values (?, ?)"_s);
        // One prepared statement is executed twice, with new parameter values each time.
        for (const auto& [id, text] : {std::pair{1, small}, std::pair{2, large}}) {
            ins.setParam(0, id);
            ins.setParam(1, text);
            ins.execute();
        }
        auto ds = peopleDataset();
        ds->open();
        QCOMPARE(ds->field(u"NOTLAR"_s).asString(), small);
        // The dataset is ordered by ID, so the second row is the large text.
        ds->next();
        QCOMPARE(ds->field(u"NOTLAR"_s).asString(), large);
    }

    void newRecordTakesGeneratorAndDefaults()
    {
        auto ds = peopleDataset();
        ds->open();
        QVERIFY(ds->isEmpty());
        ds->append();
        QCOMPARE(ds->state(), fb::Dataset::State::Insert);
        // The first value GEN_KISI_ID hands out on a fresh database.
        QCOMPARE(ds->field(u"ID"_s).asInteger(), 1);
        // Both defaults come from the column declarations and are present before the record is
        // posted.
        QCOMPARE(ds->field(u"AKTIF"_s).asString(), u"False"_s);
        QCOMPARE(ds->field(u"ADET"_s).asInteger(), 7);
        QVERIFY(ds->field(u"ADI"_s).isNull());
        ds->post();
        // The row is read back after the store: the trigger's column is there at once.
        QCOMPARE(ds->field(u"ETIKET"_s).asString(), u"?:7"_s);
        QCOMPARE(ds->rowCount(), 1);

        // A cancelled new record: no row, the generator stays advanced.
        tr_->commitRetaining();
        ds->append();
        QCOMPARE(ds->field(u"ID"_s).asInteger(), 2);
        ds->post();
        // Discards row 2; the generator does not roll back, because Firebird generators are
        // outside transaction control.
        tr_->rollbackRetaining();
        QCOMPARE(scalar(u"select count(*) from KISI"_s), 1);
        QCOMPARE(scalar(u"select gen_id(GEN_KISI_ID, 0) from rdb$database"_s), 2);
    }

    void storeAndReadBack()
    {
        auto ds = peopleDataset();
        ds->open();
        ds->append();
        ds->field(u"ADI"_s).setString(u"Ayşe"_s);
        // Turkish number format, with a dot between thousands and a comma before the decimals:
        // "1.234,50" is stored as 123450 cents.
        ds->field(u"TUTAR"_s).setString(u"1.234,50"_s);
        ds->field(u"TARIH"_s).setDate(QDate(2008, 12, 31));
        ds->post();
        QCOMPARE(ds->field(u"TUTAR"_s).asCents(), 123450);
        QCOMPARE(ds->field(u"TUTAR"_s).displayText(), u"1.234,50"_s);
        // Dates are shown as dd.MM.yyyy.
        QCOMPARE(ds->field(u"TARIH"_s).displayText(), u"31.12.2008"_s);

        // Empty text is stored as null; null reads as 0 and empty.
        ds->edit();
        ds->field(u"ADI"_s).setString(QString());
        ds->field(u"TUTAR"_s).clear();
        ds->post();
        // Passing tr_ lets the count see the update, which is not yet committed.
        QCOMPARE(scalar(u"select count(*) from KISI where ADI is null and TUTAR is null"_s, tr_.get()), 1);
        QCOMPARE(ds->field(u"ADI"_s).asString(), QString());
        QCOMPARE(ds->field(u"TUTAR"_s).asCents(), 0);
        // With ADI now null the trigger writes '?', and ADET still holds its default of 7.
        QCOMPARE(ds->field(u"ETIKET"_s).asString(), u"?:7"_s);

        // Edit then cancel keeps the stored values.
        ds->edit();
        ds->field(u"ADI"_s).setString(u"Yeni"_s);
        // Cancel restores the values the record had before edit, here the null stored above.
        ds->cancel();
        QCOMPARE(ds->field(u"ADI"_s).asString(), QString());
    }

    void quoteAndOverlongText()
    {
        auto ds = peopleDataset();
        ds->open();
        ds->append();
        // The single quote travels as a parameter value, so no escaping is needed in the SQL.
        ds->field(u"ADI"_s).setString(u"D'Artagnan"_s);
        ds->post();
        QCOMPARE(ds->field(u"ETIKET"_s).asString(), u"D'Artagnan:7"_s);

        ds->edit();
        // 41 characters, one more than varchar(40) allows.
        ds->field(u"ADI"_s).setString(QString(u"x"_s).repeated(41));
        try {
            ds->post();
            QFAIL("an over-long text was stored");
        } catch (const fb::Error& e) {
            QCOMPARE(e.kind(), fb::Error::Kind::Truncation);
            QVERIFY(e.message().contains(u"sığmıyor"_s));
        }
        // The edit stays open for the user to correct; nothing was written.
        QCOMPARE(ds->state(), fb::Dataset::State::Edit);
        // Counted in tr_: the row still has its old name, so the failed post left the stored row
        // unchanged.
        QCOMPARE(scalar(u"select count(*) from KISI where ADI = 'D''Artagnan'"_s, tr_.get()), 1);
    }

    // Each text is tried against WIDE (varchar(32765), character set none, limited in bytes) and
    // NOTES (a text blob, always taking it); SHORT rows check a character-counted limit.
    void longTextsAreStoredWholeOrRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        // "’" and "€" are one byte in the WIN1254 columns but three in UTF-8, as the text travels.
        const QString quote = u"’"_s;
        const QString euro = u"€"_s;
        // In UTF-8, "’" and "€" take three bytes each: 5460×3 + 5461×3 + 2 = 32,765 fits exactly;
        // 10922×3 = 32,766 is one byte over; 21845×3 = 65,535; 21849×3 = 65,547.
        const QList<std::pair<const char*, QString>> texts{
            {"32.765 bytes", QString(u'a').repeated(32765)},
            {"32.765 bytes of ’ and €", quote.repeated(5460) + euro.repeated(5461) + u"aa"_s},
            {"32.766 bytes", euro.repeated(10922)},
            {"65.535 bytes", quote.repeated(21845)},
            {"65.536 bytes", QString(u'a').repeated(65536)},
            {"65.547 bytes", quote.repeated(21849)}, // its length once wrapped to 11 bytes: one "’" stored
        };
        for (const auto& [name, text] : texts) {
            // WIDE takes a text only when its UTF-8 size is at most 32,765 bytes.
            QTest::addRow("VARCHAR(32765), %s", name) << u"WIDE"_s << text << (text.toUtf8().size() <= 32765);
            QTest::addRow("blob, %s", name) << u"NOTES"_s << text << true;
        }
        // SHORT counts characters, not bytes, so 250 three-byte characters fit and 251 do not.
        QTest::newRow("VARCHAR(250), 250 characters") << u"SHORT"_s << quote.repeated(250) << true;
        QTest::newRow("VARCHAR(250), 251 characters") << u"SHORT"_s << quote.repeated(251) << false;
        // Once stored as ten "a" without a word.
        QTest::newRow("VARCHAR(250), 65.546 bytes") << u"SHORT"_s << QString(u'a').repeated(65546) << false;
    }

    // Inserts one text into one column, then expects either the whole text read back or a
    // truncation error with nothing stored.
    void longTextsAreStoredWholeOrRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(bool, fits);
        // WIDE holds as many bytes as a string in a message may carry; a WIN1254 column could not show
        // that limit, as its text travels as UTF-8 and the server takes at most 8191 characters of it.
        fb::runScript(db_.get(), u"create table TEXTS (ID integer not null primary key, SHORT varchar(250), "
                                 u"WIDE varchar(32765) character set none, NOTES blob sub_type text)"_s);
        fb::Statement ins(db_.get(), tr_.get());
        ins.setSql(u"insert into TEXTS (ID, %1) values (1, ?)"_s.arg(column));
        ins.setParam(0, text);
        try {
            ins.execute();
            // Reaching this line means the insert succeeded, which is only correct when the row is
            // marked as fitting.
            QVERIFY2(fits, "a text too long for its column was taken");
        } catch (const fb::Error& e) {
            QVERIFY2(!fits, qPrintable(e.message()));
            QCOMPARE(e.kind(), fb::Error::Kind::Truncation);
            QVERIFY(e.message().startsWith(u"Girilen değer alanına sığmıyor"_s));
        }
        fb::Statement sel(db_.get(), tr_.get());
        sel.setSql(u"select %1 from TEXTS"_s.arg(column));
        sel.execute();
        // A row is found only when the insert went through; a refused text leaves no partial row.
        QCOMPARE(sel.fetch(), fits);
        if (fits)
            QVERIFY(sel.value(0).toString() == text); // QCOMPARE would print 65,000 characters
    }

    void unencodableTextHasATurkishLead_data()
    {
        QTest::addColumn<QString>("text");
        // Characters that the column's WIN1254 character set cannot hold.
        QTest::newRow("emoji") << u"Ali 😀"_s;
        QTest::newRow("Cyrillic") << u"Жук"_s;
    }

    void unencodableTextHasATurkishLead()
    {
        QFETCH(QString, text);
        fb::Statement ins(db_.get(), tr_.get());
        ins.setSql(u"insert into KISI (ID, ADI) values (1, ?)"_s);
        ins.setParam(0, text);
        try {
            ins.execute();
            QFAIL("a text the column cannot hold was stored");
        } catch (const fb::Error& e) {
            QCOMPARE(e.kind(), fb::Error::Kind::Unencodable);
            QVERIFY2(e.message().startsWith(u"Metinde veri tabanının saklayamadığı karakterler var"_s),
                     qPrintable(e.message()));
            QVERIFY(!e.serverText().isEmpty());
            // The Turkish lead comes first and the server's own text ends the message.
            QVERIFY(e.message().endsWith(e.serverText())); // the server's own words below
        }
        QCOMPARE(scalar(u"select count(*) from KISI"_s, tr_.get()), 0);
    }

    void textColumnsKnowTheirLength()
    {
        auto ds = peopleDataset();
        ds->open();
        // Blob and numeric columns report 0, meaning there is no character limit to enforce.
        QCOMPARE(ds->field(u"ADI"_s).maxLength(), 40); // in characters, though the column travels as UTF-8
        QCOMPARE(ds->field(u"ETIKET"_s).maxLength(), 60);
        QCOMPARE(ds->field(u"NOTLAR"_s).maxLength(), 0);
        QCOMPARE(ds->field(u"TUTAR"_s).maxLength(), 0);
    }

    void serverRefusalAndLostConnectionHaveTurkishLeads()
    {
        // Needs a real server process, not the embedded engine the other tests use.
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        testsupport::FirebirdServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // The connection prefix makes this open go through the started server rather than
        // embedded.
        const QString name = server.connectionPrefix() + server.databaseDir() + u"/t.fdb"_s;
        fb::Database::create(name, u"SYSDBA"_s, server.password());

        fb::Database db;
        db.setDatabaseName(name);
        // A wrong password makes the server refuse the login.
        db.setPassword(u"yanlis"_s);
        try {
            db.open();
            QFAIL("a wrong password was taken");
        } catch (const fb::Error& e) {
            QCOMPARE(e.kind(), fb::Error::Kind::LoginRefused);
            QVERIFY(e.message().startsWith(u"Veri tabanı sunucusu girişi kabul etmedi"_s));
            // The server's English text is kept after the Turkish lead.
            QVERIFY2(e.message().contains(u"Your user name and password are not defined"_s), qPrintable(e.message()));
        }

        db.setPassword(server.password());
        db.open();
        fb::Transaction tr(&db);
        fb::Statement s(&db, &tr);
        s.setSql(u"select count(*) from rdb$relations"_s);
        s.execute();
        QVERIFY(s.fetch());
        // The cursor is closed so the next execute is a new request, made after the server is
        // gone.
        s.close();
        server.stop();
        try {
            // The lost connection may surface on either execute or fetch, so both are inside the
            // try.
            s.execute();
            s.fetch();
            QFAIL("a statement ran on a stopped server");
        } catch (const fb::Error& e) {
            QCOMPARE(e.kind(), fb::Error::Kind::ConnectionLost);
            QVERIFY(e.message().startsWith(u"Veri tabanı sunucusuyla bağlantı koptu"_s));
            QVERIFY(!e.serverText().isEmpty());
            QVERIFY2(e.message().endsWith(e.serverText()), qPrintable(e.message()));
        }
    }

    // Each kind of refusal provoked for real; the user reads the Turkish lead first.
    void engineRefusalsHaveTurkishLeads_data()
    {
        QTest::addColumn<QString>("setup");         // committed first
        QTest::addColumn<QString>("heldElsewhere"); // left uncommitted in another transaction
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<bool>("alone"); // the message is the lead, without the server's English
        // A trigger that raises a named exception with its own text when the person still has
        // notes, plus one person with one note.
        const QString guarded = uR"(
create exception E_KAYIT_KULLANILIYOR 'İşlem gören kayıt silinemez.';
SET TERM ^ ;
create trigger KISI_SILME_KORUMASI for KISI before delete as
begin
  if (exists(select 1 from NOTE where KISI_ID = old.ID)) then
    exception E_KAYIT_KULLANILIYOR 'Kişinin notları var; kişi silinemez.';
end^
SET TERM ; ^
insert into KISI (ID, ADI) values (1, 'a');
insert into NOTE values (10, 1, 'x');
)"_s;
        // A foreign key from NOTE to KISI, with one person and one note pointing at them.
        const QString keyed = u"alter table NOTE add constraint FK_NOTE_KISI foreign key (KISI_ID) references KISI (ID);"
                              u"insert into KISI (ID, ADI) values (1, 'a'); insert into NOTE values (10, 1, 'x');"_s;
        const auto refused = int(fb::Error::Kind::Refused);
        // The other connection holds an uncommitted update of row 1, so a second update of the
        // same row collides with it.
        QTest::newRow("changed on another connection")
            << u"insert into KISI (ID, ADI) values (1, 'a')"_s << u"update KISI set ADI = 'b' where ID = 1"_s
            << u"update KISI set ADI = 'c' where ID = 1"_s << int(fb::Error::Kind::Conflict)
            << u"Kayıt başka bir kullanıcı tarafından kullanılıyor"_s << false;
        QTest::newRow("deleted while another connection changes it")
            << u"insert into KISI (ID, ADI) values (1, 'a')"_s << u"update KISI set ADI = 'b' where ID = 1"_s
            << u"delete from KISI where ID = 1"_s << int(fb::Error::Kind::Conflict)
            << u"Kayıt başka bir kullanıcı tarafından kullanılıyor"_s << false;
        // The message is exactly the text the trigger gave to the exception, with no server text
        // after it.
        QTest::newRow("delete guard") << guarded << QString() << u"delete from KISI where ID = 1"_s << refused
                                      << u"Kişinin notları var; kişi silinemez."_s << true;
        // Raised without a text, the exception falls back to the message it was declared with.
        QTest::newRow("delete guard, its own text")
            << guarded + u"alter exception E_KAYIT_KULLANILIYOR 'İşlem gören kayıt silinemez.';"_s << QString()
            << u"execute block as begin exception E_KAYIT_KULLANILIYOR; end"_s << refused
            << u"İşlem gören kayıt silinemez."_s << true;
        // Deleting a person that a NOTE row still references breaks the foreign key.
        QTest::newRow("delete of a row in use") << keyed << QString() << u"delete from KISI where ID = 1"_s << refused
                                                << u"Bu kayıt başka kayıtlarda kullanıldığı için silinemez"_s << false;
        // Person 2 does not exist, so the new note's reference is broken.
        QTest::newRow("row pointing at a deleted one") << keyed << QString() << u"insert into NOTE values (11, 2, 'y')"_s
                                                       << refused << u"Kaydın bağlı olduğu bir kayıt artık yok"_s << false;
        // Inserting without METIN breaks the not-null rule added in setup.
        QTest::newRow("missing value") << u"alter table NOTE alter METIN set not null"_s << QString()
                                       << u"insert into NOTE (ID) values (1)"_s << refused
                                       << u"Girilen bir değer veri tabanının kuralına uymuyor"_s << false;
        // Division by zero matches none of the specific kinds above, so the general lead is used.
        QTest::newRow("anything else") << QString() << QString() << u"select 1 / 0 from rdb$database"_s
                                       << int(fb::Error::Kind::General) << u"Veri tabanı bu işlemi yapamadı."_s << false;
    }

    void engineRefusalsHaveTurkishLeads()
    {
        QFETCH(QString, setup);
        QFETCH(QString, heldElsewhere);
        QFETCH(QString, failing);
        QFETCH(int, kind);
        QFETCH(QString, lead);
        QFETCH(bool, alone);
        if (!setup.isEmpty())
            fb::runScript(db_.get(), setup);
        // A second connection to the same file, with its own transaction, to hold rows against
        // tr_.
        fb::Database other;
        other.setDatabaseName(db_->databaseName());
        other.open();
        fb::Transaction otherTr(&other);
        // The held change stays pending in otherTr after its statement goes out of scope.
        if (!heldElsewhere.isEmpty()) {
            fb::Statement hold(&other, &otherTr);
            hold.setSql(heldElsewhere);
            hold.execute();
        }
        try {
            // Scoped inside the try so the statement is gone before the transactions are rolled
            // back.
            fb::Statement s(db_.get(), tr_.get());
            s.setSql(failing);
            s.execute();
            s.fetch();
            QFAIL("the engine took it");
        } catch (const fb::Error& e) {
            QCOMPARE(int(e.kind()), kind);
            QVERIFY2(e.message().startsWith(lead), qPrintable(e.message()));
            QVERIFY(!e.serverText().isEmpty());
            // When "alone" is false the message is laid out as the lead, a blank line, then the
            // server's text.
            if (alone)
                QCOMPARE(e.message(), lead);
            else
                QVERIFY2(e.message().endsWith(u"\n\n"_s + e.serverText()), qPrintable(e.message()));
        }
        // Rolling both back ends the other connection's pending change before cleanup.
        tr_->rollback();
        otherTr.rollback();
    }

    void readOnlyDatabaseFileIsNamedAsSuch()
    {
        // The fixture's connection and transaction let go of the file before it is made read-only.
        const QString path = db_->databaseName();
        db_.reset();
        tr_.reset();
        testsupport::ReadOnlyFile readOnly(path);
        if (!readOnly.isMade())
            QSKIP("this machine cannot make a file read-only for this user");
        fb::Database db;
        db.setDatabaseName(path);
        try {
            db.open();
            QFAIL("a read-only file opened for writing");
        } catch (const fb::Error& e) {
            QCOMPARE(e.kind(), fb::Error::Kind::ReadOnly);
            // The message names the file and says that it, or its folder, is read-only.
            QVERIFY2(e.message().startsWith(u"Veri tabanı dosyası yazmaya açılamadı; dosya ya da bulunduğu veri "
                                            u"klasörü salt okunur: "_s + path),
                     qPrintable(e.message()));
            QVERIFY(e.message().contains(u"yazma izni verin"_s));
        }
        // A failed open leaves the database closed.
        QVERIFY(!db.isOpen());
    }

    void fullDiskIsNamedAsSuch()
    {
        // Without a mounted small disk the test is skipped.
        testsupport::SmallDisk disk(dir_.filePath(u"kucuk"_s), 2048);
        if (!disk.isMounted())
            QSKIP("mounting a small disk needs root");
        const QString path = disk.folder() + u"/dolu.fdb"_s;
        fb::Database::create(path);
        fb::Database db;
        db.setDatabaseName(path);
        db.open();
        fb::runScript(&db, u"create table T (S varchar(8000))"_s);
        fb::Transaction tr(&db);
        try {
            // Text that does not compress, until the disk is full.
            fb::Statement fill(&db, &tr);
            // Each of up to 1000 rows is 8000 characters of repeated UUID text, enough to fill the
            // small disk.
            fill.setSql(u"execute block as declare i int = 0; begin while (i < 1000) do begin "
                        u"insert into T values (lpad('', 8000, uuid_to_char(gen_uuid()))); i = i + 1; end end"_s);
            fill.execute();
            QFAIL("a full disk took the rows");
        } catch (const fb::Error& e) {
            QCOMPARE(e.kind(), fb::Error::Kind::DiskFull);
            QVERIFY2(e.message().startsWith(u"Diskte yer kalmadı"_s), qPrintable(e.message()));
            QVERIFY(e.message().endsWith(e.serverText()));
        }
        // Rolling back and closing releases the file on the full disk.
        tr.rollback();
        db.close();
    }

    void navigationLocateRefreshDelete()
    {
        fb::runScript(db_.get(), u"insert into KISI (ID, ADI) values (1, 'a'); insert into KISI (ID, ADI) values (2, 'b');"
                                 u"insert into KISI (ID, ADI) values (3, 'c'); insert into KISI (ID, ADI) values (4, 'd');"_s);
        auto ds = peopleDataset();
        ds->open();
        QCOMPARE(ds->rowCount(), 4);
        // Rows count from 0, so ID 3 is row 2.
        QVERIFY(ds->locateKey(3));
        QCOMPARE(ds->currentRow(), 2);
        // The field name matches without regard to case; the value must match exactly.
        QVERIFY(ds->locate(u"adi"_s, u"d"_s));
        QVERIFY(!ds->locate(u"ADI"_s, u"D"_s)); // whole value, letter case included
        // The failed locate leaves the position where the last successful one put it.
        QCOMPARE(ds->currentRow(), 3);

        // Another connection's committed row is seen on refresh; the position stays.
        ds->setCurrentRow(1);
        fb::runScript(db_.get(), u"insert into KISI (ID, ADI) values (5, 'e')"_s);
        // Re-reads the rows while keeping the current row number.
        ds->refresh();
        QCOMPARE(ds->rowCount(), 5);
        QCOMPARE(ds->currentRow(), 1);

        // Deletes the current row, ID 2; the record after it, 'c', becomes current.
        ds->remove();
        QCOMPARE(ds->rowCount(), 4);
        QCOMPARE(ds->field(u"ADI"_s).asString(), u"c"_s);
        // Committed so that scalar's own transaction can see the delete.
        tr_->commitRetaining();
        QCOMPARE(scalar(u"select count(*) from KISI where ID = 2"_s), 0);
    }

    void viewOnlyRefusesSilently()
    {
        fb::runScript(db_.get(), u"insert into KISI (ID, ADI) values (1, 'a')"_s);
        auto ds = peopleDataset();
        ds->open();
        // With modification off, edit, setString, append and remove all do nothing and throw
        // nothing.
        ds->setCanModify(false);
        ds->edit();
        QCOMPARE(ds->state(), fb::Dataset::State::Browse);
        ds->field(u"ADI"_s).setString(u"b"_s); // ignored, no error
        ds->append();
        ds->remove();
        QCOMPARE(ds->rowCount(), 1);
        QCOMPARE(ds->field(u"ADI"_s).asString(), u"a"_s);
        // Turning modification back on makes the same steps work again.
        ds->setCanModify(true);
        ds->edit();
        ds->field(u"ADI"_s).setString(u"b"_s);
        ds->post();
        QCOMPARE(ds->field(u"ADI"_s).asString(), u"b"_s);
    }

    void masterDetail()
    {
        fb::runScript(db_.get(), u"insert into KISI (ID, ADI) values (1, 'a'); insert into KISI (ID, ADI) values (2, 'b');"
                                 u"insert into NOTE values (10, 1, 'x'); insert into NOTE values (11, 1, 'y');"
                                 u"insert into NOTE values (12, 2, 'z'); set generator GEN_KISI_ID to 100;"_s);
        auto master = peopleDataset();
        fb::Dataset detail(u"notes"_s);
        detail.setDatabase(db_.get());
        detail.setTransaction(tr_.get());
        detail.setSelectSql(u"select * from NOTE where kisi_id=:kisi_id order by ID"_s);
        // The detail's :kisi_id parameter is filled from the master's ID field whenever the master
        // moves.
        detail.setMaster(master.get(), u"ID"_s, u"kisi_id"_s);
        detail.open();
        // The master is not open yet, so there is no key to filter by.
        QVERIFY(detail.isEmpty()); // no master record yet
        master->open();
        // Person 1 has notes 10 and 11.
        QCOMPARE(detail.rowCount(), 2);
        master->next();
        // Person 2 has only note 12.
        QCOMPARE(detail.rowCount(), 1);
        QCOMPARE(detail.field(u"METIN"_s).asString(), u"z"_s);
        master->append();
        QVERIFY(detail.isEmpty()); // the new record (key 101) has no notes
    }

    void inMemoryRecord()
    {
        // A dataset with no database: its fields are declared in code and their values live only
        // in memory.
        fb::Dataset filter(u"filter"_s);
        filter.declareField(u"UNVANI"_s, fb::FieldType::Text);
        filter.declareField(u"PERSONEL"_s, fb::FieldType::Integer);
        filter.declareField(u"ftarih"_s, fb::FieldType::Date);
        filter.open();
        QVERIFY(filter.isEmpty());
        QCOMPARE(filter.field(u"UNVANI"_s).maxLength(), 0); // declared in code: no limit
        filter.edit(); // an empty set begins its one row
        // Field names match without regard to case, in both declaration and lookup.
        filter.field(u"unvani"_s).setString(u"ali"_s);
        // Text in dd.MM.yyyy form is parsed into the date field.
        filter.field(u"FTARIH"_s).setString(u"01.03.2009"_s);
        filter.refresh(); // posts the pending edit
        QCOMPARE(filter.rowCount(), 1);
        QCOMPARE(filter.field(u"UNVANI"_s).asString(), u"ali"_s);
        QCOMPARE(filter.field(u"ftarih"_s).asDate(), QDate(2009, 3, 1));
        // An integer never set reads as 0.
        QCOMPARE(filter.field(u"PERSONEL"_s).asInteger(), 0);
        filter.close();
        filter.open();
        QVERIFY(filter.isEmpty()); // closing discards the values
    }

    void nestedTransactionLeavesOuterWorkAlone()
    {
        auto outer = peopleDataset();
        outer->open();
        outer->append();
        outer->post(); // pending in the outer level
        {
            // Opens an inner level on tr_, so its commit covers only work done inside it.
            fb::NestedTransaction nested(tr_.get());
            fb::Statement s(db_.get(), tr_.get());
            s.setSql(u"insert into NOTE values (1, null, 'inner')"_s);
            s.execute();
            // Commits the inner insert while the outer appended person stays pending.
            tr_->commitRetaining();
        }
        // The inner note is visible from a separate transaction, so it was really committed.
        QCOMPARE(scalar(u"select count(*) from NOTE"_s), 1);
        QCOMPARE(scalar(u"select count(*) from KISI"_s), 0); // still uncommitted
        // Discards only the outer work, the appended person.
        tr_->rollbackRetaining();
        outer->refresh();
        QVERIFY(outer->isEmpty());
    }

    void fileHeldByAnotherProgram()
    {
        // Another process opens the file embedded, as a second copy of the program would.
        const QString path = db_->databaseName();
        // This process lets go of the file so that only the other program holds it.
        db_.reset();
        QProcess other;
        // isql-fb is given a bare file path, so it opens the database embedded.
        other.start(u"isql-fb"_s, {u"-user"_s, u"SYSDBA"_s, path});
        if (!other.waitForStarted())
            QSKIP("isql-fb is not installed");
        other.write("select 'hazir' from rdb$database;\n");
        // Reads output until the marker appears, or until 10 seconds pass with no new output, so
        // the other process surely has the file open.
        while (!other.readAllStandardOutput().contains("hazir") && other.waitForReadyRead(10000)) {}

        fb::Database second;
        second.setDatabaseName(path);
        try {
            second.open();
            QFAIL("a file held by another program opened");
        } catch (const fb::Error& e) {
            // The message advises using the server and names the file.
            QCOMPARE(e.kind(), fb::Error::Kind::InUseElsewhere);
            QVERIFY(e.message().contains(u"sunucusunu kullanın"_s));
            QVERIFY(e.message().contains(path));
        }
        // Closing its input ends isql-fb, which releases the file.
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(10000));
        second.open(); // free again once the other program has gone
    }

    void missingDatabaseNamesTheFile()
    {
        fb::Database db;
        // The folder "yok" does not exist either, so the file cannot be there.
        const QString path = dir_.filePath(u"yok/YOK.FDB"_s);
        db.setDatabaseName(path);
        try {
            db.open();
            QFAIL("a missing file opened");
        } catch (const fb::Error& e) {
            QCOMPARE(e.kind(), fb::Error::Kind::CannotOpen);
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        QVERIFY(!db.isOpen());
    }
};

// Runs the tests without a GUI application; the moc include is needed because Q_OBJECT is declared
// in this source file.
QTEST_GUILESS_MAIN(TestFb)
#include "test_fb.moc"
