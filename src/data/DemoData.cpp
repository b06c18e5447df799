/*
 * Fills a firm database with generated demo rows through a connection and transaction opened for
 * the purpose. DemoWriter does every insert: it takes a key from the table's generator for each
 * row and returns those keys, so later tables can point at earlier rows. Reference tables come
 * first, then clients, case files and movements, each built from the keys before it. All random
 * choices come from one seeded Mersenne Twister, so the order of draws fixes the data, and
 * everything is committed once at the end.
 */
#include "data/DemoData.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QStringList>
#include <random>

using namespace Qt::StringLiterals;

namespace data {

namespace {

// Pairs one insert helper with the seeded generator; it holds the connection and transaction
// without owning them.
class DemoWriter
{
public:
    DemoWriter(fb::Database* db, fb::Transaction* tr, unsigned seed) : db_(db), tr_(tr), random_(seed) {}

    // Inserts one row per value list and returns the keys drawn from the table's generator.
    QList<qint64> insertAll(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
    {
        // One mark for ID plus one per column: two columns give "?, ?, ?".
        QStringList marks;
        for (int i = 0; i <= columns.size(); ++i)
            marks << u"?"_s;
        fb::Statement insert(db_, tr_);
        // The statement is prepared once and reused for every row; row values fill parameters 1
        // onward, so each row must list its values in the order of `columns`.
        insert.setSql(u"insert into %1 (ID, %2) values (%3)"_s.arg(table, columns.join(u", "_s), marks.join(u", "_s)));
        QList<qint64> keys;
        for (const QVariantList& row : rows) {
            // Keys come from GEN_<table>_ID, e.g. GEN_DOSYA_ID for DOSYA, so every table written
            // here needs such a generator.
            const qint64 id = nextKey(table);
            insert.setParam(0, id);
            for (int i = 0; i < row.size(); ++i)
                insert.setParam(i + 1, row[i]);
            insert.execute();
            // Keys are returned in row order, which callers rely on to pair a key with the row
            // they built.
            keys << id;
        }
        return keys;
    }

    // A uniform integer in 0 .. n-1, so n must be at least 1; below(3) gives 0, 1 or 2.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    template <typename T>
    const T& pick(const QList<T>& list) { return list[below(int(list.size()))]; }

private:
    qint64 nextKey(const QString& table)
    {
        fb::Statement gen(db_, tr_);
        // gen_id with step 1 increments the generator and returns its new value, read from the
        // single row of rdb$database.
        gen.setSql(u"select gen_id(GEN_%1_ID, 1) from rdb$database"_s.arg(table));
        gen.execute();
        gen.fetch();
        return gen.value(0).toLongLong();
    }

    fb::Database* db_;
    fb::Transaction* tr_;
    std::mt19937 random_;
};

// Turns names into one-value rows, for tables that get only a name column besides ID.
QList<QVariantList> single(const QStringList& names)
{
    QList<QVariantList> rows;
    for (const QString& n : names)
        rows << QVariantList{n};
    return rows;
}

} // namespace

void fillDemoData(const QString& firmDatabase, const QDate& today, unsigned seed)
{
    fb::Database db;
    db.setDatabaseName(firmDatabase);
    db.open();
    fb::Transaction tr(&db);
    DemoWriter w(&db, &tr, seed);

    const auto groups = w.insertAll(u"MUVEKKIL_GRUP"_s, {u"MUVEKKLI_GRUP"_s},
                                    single({u"Kurumsal"_s, u"Bireysel"_s, u"Banka ve Finans"_s, u"Sigorta"_s}));
    const auto staff = w.insertAll(u"PERSONEL"_s, {u"ADI_UNVANI"_s},
                                   single({u"Av. Mehmet Yılmaz"_s, u"Av. Ayşe Demir"_s, u"Stj. Av. Can Öztürk"_s,
                                           u"Gülşen Kaya"_s}));
    const auto courts = w.insertAll(
        u"MAHKEME"_s, {u"MAHKEME"_s},
        single({u"İstanbul 3. Asliye Hukuk Mahkemesi"_s, u"Ankara 5. İcra Müdürlüğü"_s, u"İzmir 2. İş Mahkemesi"_s,
                u"Kadıköy 1. Sulh Hukuk Mahkemesi"_s, u"Bakırköy 4. Asliye Ticaret Mahkemesi"_s,
                u"Üsküdar 2. İcra Dairesi"_s, u"Çankaya Aile Mahkemesi"_s}));
    // Debit and credit types go into the same table in two calls, BORC_ALACAK 1 for debits and 2
    // for credits, so each kind keeps its own key list to draw from.
    const auto debitTypes = w.insertAll(u"ISLEM_TURU"_s, {u"ISLEM_TURU"_s, u"BORC_ALACAK"_s},
                                        {{u"Vekâlet Ücreti"_s, 1}, {u"Dava Masrafı"_s, 1}, {u"Harç"_s, 1},
                                         {u"Tebligat Gideri"_s, 1}, {u"Bilirkişi Ücreti"_s, 1}});
    const auto creditTypes = w.insertAll(u"ISLEM_TURU"_s, {u"ISLEM_TURU"_s, u"BORC_ALACAK"_s},
                                         {{u"Tahsilat"_s, 2}, {u"Avans"_s, 2}, {u"Havale ile Ödeme"_s, 2}});
    const auto details = w.insertAll(
        u"ISLEM_TURU_DETAY"_s, {u"ISLEM_TURU_DETAY"_s},
        single({u"Dava açıldı"_s, u"Duruşmaya girildi"_s, u"İcra takibi başlatıldı"_s, u"Dilekçe hazırlandı"_s,
                u"Danışmanlık verildi"_s, u"Keşif yapıldı"_s, u"Uzlaşma görüşmesi"_s}));

    const QStringList firstNames{u"Ahmet"_s, u"Ayşe"_s, u"Çağla"_s, u"Ömer"_s, u"Şükrü"_s, u"Gülay"_s, u"İsmail"_s,
                                 u"Özlem"_s, u"Ümit"_s, u"Işıl"_s, u"Barış"_s, u"Deniz"_s, u"Ebru"_s, u"Fatih"_s,
                                 u"Hülya"_s, u"Kemal"_s, u"Leyla"_s, u"Murat"_s, u"Nilüfer"_s, u"Serkan"_s};
    const QStringList lastNames{u"Yılmaz"_s, u"Kaya"_s, u"Demir"_s, u"Şahin"_s, u"Çelik"_s, u"Yıldız"_s,
                                u"Öztürk"_s, u"Aydın"_s, u"Özdemir"_s, u"Arslan"_s, u"Doğan"_s, u"Kılıç"_s};
    const QStringList companies{u"Çelik İnşaat Ltd. Şti."_s, u"Şahin Gıda A.Ş."_s, u"Ege Tekstil San. ve Tic. A.Ş."_s,
                                u"Boğaziçi Lojistik Ltd. Şti."_s, u"Güneş Sigorta Acenteliği"_s,
                                u"Anadolu Yatırım Bankası A.Ş."_s, u"Öz Ağaç Mobilya"_s, u"İpek Yolu Turizm A.Ş."_s};
    const QStringList cities{u"Kadıköy/İSTANBUL"_s, u"Çankaya/ANKARA"_s, u"Konak/İZMİR"_s, u"Nilüfer/BURSA"_s,
                             u"Muratpaşa/ANTALYA"_s};

    QList<QVariantList> clientRows;
    for (int i = 0; i < 40; ++i) {
        // The first eight clients, one per company name, are firms; the remaining 32 get a random
        // first and last name.
        const bool company = i < companies.size();
        const QString name = company ? companies[i] : w.pick(firstNames) + u' ' + w.pick(lastNames);
        // Firms alternate: even i gets groups[0], odd i gets groups[2] or groups[3] in turn (i=1
        // and 5 give 2, i=3 and 7 give 3); every person gets groups[1].
        const qint64 group = company ? groups[i % 2 == 0 ? 0 : 2 + (i / 2) % 2] : groups[1];
        // Values follow the column list given to insertAll below: firms get a contact name, tax
        // office and tax number, people a national number instead, which lies between 10000000000
        // and 99999998998 and so always has 11 digits.
        clientRows << QVariantList{
            group, name, company ? w.pick(firstNames) + u' ' + w.pick(lastNames) : QVariant(),
            u"Atatürk Cad. No:%1 %2"_s.arg(1 + w.below(200)).arg(w.pick(cities)),
            u"0216%1"_s.arg(3000000 + w.below(6999999)), u"053%1"_s.arg(10000000 + w.below(89999999)),
            company ? QVariant() : QVariant(u"%1"_s.arg(10000000000LL + w.below(89999999) * 1000LL + w.below(999))),
            company ? QVariant(u"Kadıköy V.D."_s) : QVariant(),
            company ? QVariant(u"%1"_s.arg(1000000000 + w.below(899999999))) : QVariant(),
            i % 5 == 0 ? QVariant(u"Referans: %1"_s.arg(w.pick(lastNames))) : QVariant()};
    }
    const auto clients = w.insertAll(u"MUVEKKIL"_s,
                                     {u"MUVEKKIL_GRUP"_s, u"ADI_UNVANI"_s, u"YETKILI"_s, u"ADRES"_s, u"TEL"_s,
                                      u"GSM"_s, u"TC_NO"_s, u"VERGI_DAIRESI"_s, u"VERGI_NO"_s, u"OZEL_ALAN"_s},
                                     clientRows);

    const QStringList subjects{u"Alacak davası"_s, u"Kira tespiti"_s, u"İşçilik alacağı"_s, u"Boşanma"_s,
                               u"Maddi ve manevi tazminat"_s, u"İlamsız icra takibi"_s, u"Ortaklığın giderilmesi"_s};
    QList<QVariantList> fileRows;
    QList<qint64> fileClients;
    // Numbers start at 101 because of the pre-increment and run on across all clients, so each
    // file number is unique.
    int fileNo = 100;
    for (qint64 client : clients) {
        const int count = 1 + w.below(3);
        for (int k = 0; k < count; ++k) {
            const int year = today.year() - w.below(3);
            // Flags are stored as the text "True" or "False": about one file in four has a
            // contract, one in five SMM, one in eight is closed.
            fileRows << QVariantList{u"%1/%2 E."_s.arg(year).arg(++fileNo), w.pick(subjects), w.pick(staff),
                                     w.pick(courts), client, w.below(4) == 0 ? u"True"_s : u"False"_s,
                                     w.below(5) == 0 ? u"True"_s : u"False"_s,
                                     w.below(8) == 0 ? u"True"_s : u"False"_s};
            // fileClients runs parallel to fileRows, so after the insert fileClients[f] is the
            // client of files[f].
            fileClients << client;
        }
    }
    const auto files = w.insertAll(u"DOSYA"_s,
                                   {u"DOSYA_NO"_s, u"KONUSU"_s, u"PERSONEL_ID"_s, u"MAHKEME_ID"_s,
                                    u"MUVEKKIL_ID"_s, u"SOZLESME_VAR"_s, u"SMM"_s, u"KAPANDI"_s},
                                   fileRows);

    const QStringList payments{u"FATURA"_s, u"NAKİT"_s, u"DEKONT"_s, u"ÇEK"_s, u"SENET"_s, u"KREDİ KARTI"_s,
                               u"AÇIK HESAP"_s, u"DİĞER"_s};
    QList<QVariantList> movementRows;
    // Document numbers run from E-1001 upward across all movements.
    int document = 1000;
    for (int f = 0; f < files.size(); ++f) {
        // Three to ten movements per file, about one in three of them a credit.
        const int count = 3 + w.below(8);
        for (int k = 0; k < count; ++k) {
            const bool credit = w.below(3) == 0;
            const qint64 type = credit ? w.pick(creditTypes) : w.pick(debitTypes);
            // Payments are smaller than the fees and costs, so most clients owe a little.
            const qint64 cents = qint64(50 + w.below(credit ? 1200 : 2000)) * 100;
            // A few movements are booked against the client only, without a case file.
            const bool withFile = w.below(12) != 0;
            // Amounts are whole units: credits 50 to 1249, debits 50 to 2049, built in cents and
            // divided back by 100; dates fall within the last 730 days, today included.
            movementRows << QVariantList{today.addDays(-w.below(730)), u"E-%1"_s.arg(++document), fileClients[f],
                                         withFile ? QVariant(files[f]) : QVariant(), type, w.pick(details),
                                         QVariant(double(cents) / 100.0), w.pick(subjects), w.pick(staff),
                                         w.pick(payments)};
        }
    }
    w.insertAll(u"DOSYA_HAREKET"_s,
                {u"TARIH"_s, u"EVRAK_NO"_s, u"MUVEKKIL_ID"_s, u"DOSYA_ID"_s, u"ISLEM_TURU"_s, u"ISLEM_TURU_DETAY"_s,
                 u"TUTAR"_s, u"ACIKLAMA"_s, u"PERSONEL_ID"_s, u"ODEME_SEKLI"_s},
                movementRows);
    // The single commit makes the whole fill one transaction.
    tr.commit();
    db.close();
}

} // namespace data
