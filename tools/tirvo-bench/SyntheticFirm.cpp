/*
 * Builds a Firebird firm database filled with generated clients, case files and account movements,
 * sized by FirmSize, for timing the list screens. SyntheticFirm::ensureBuilt writes it under a
 * temporary name and renames it only after build() returns, so a half-built file is never taken
 * for a finished one. build() opens the new database through a Loader, which runs every statement
 * in one shared transaction and commits when told to. It first fills the small lookup tables, then
 * sends the three large tables in batches; each batch is the PSQL text of one InsertBlock,
 * produced by clientBlock, fileBlock or movementBlock. Those blocks compute every value on the
 * server from the row number alone, so rebuilding with the same size gives the same rows.
 */
#include "SyntheticFirm.h"

#include "data/Schema.h"
#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <functional>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// Rows go to the server as loops inside EXECUTE BLOCK, so a million movements cost a few
// dozen statements instead of a million round trips. One block per batch, one commit each.
constexpr int ClientBatch = 20000;
// Files and movements use their own batch sizes; a batch's rows all travel in one statement, so a
// larger batch means fewer statements but a longer block to run.
constexpr int FileBatch = 20000;
constexpr int MovementBatch = 50000;
// Fixed at five years, but the end of the span is the build day, so two builds on different days
// get different dates.
constexpr int DaySpan = 5 * 365; // movements cover the five years up to the build day

// Every list below is only read through oneOf, which turns it into a decode over mod(r, size), so
// adding or removing a value changes which value every later row gets.
const QStringList FirstNames{
    u"Ahmet"_s, u"Ayşe"_s, u"Çağla"_s, u"Ömer"_s, u"Şükrü"_s, u"Gülay"_s, u"İsmail"_s, u"Özlem"_s,
    u"Ümit"_s, u"Işıl"_s, u"Barış"_s, u"Deniz"_s, u"Ebru"_s, u"Fatih"_s, u"Hülya"_s, u"Kemal"_s,
    u"Leyla"_s, u"Murat"_s, u"Nilüfer"_s, u"Serkan"_s, u"Gökhan"_s, u"Şebnem"_s, u"İlker"_s, u"Çiğdem"_s,
    u"Oğuz"_s, u"Tuğba"_s, u"Ufuk"_s, u"Zeynep"_s, u"Emine"_s, u"Hüseyin"_s, u"Gülşen"_s, u"Doğan"_s};
const QStringList LastNames{
    u"Yılmaz"_s, u"Kaya"_s, u"Demir"_s, u"Şahin"_s, u"Çelik"_s, u"Yıldız"_s, u"Öztürk"_s, u"Aydın"_s,
    u"Özdemir"_s, u"Arslan"_s, u"Doğan"_s, u"Kılıç"_s, u"Aslan"_s, u"Çetin"_s, u"Kara"_s, u"Koç"_s,
    u"Kurt"_s, u"Özkan"_s, u"Şimşek"_s, u"Polat"_s, u"Erdoğan"_s, u"Güneş"_s, u"Akgül"_s, u"İnce"_s,
    u"Ünal"_s, u"Türkmen"_s, u"Bozkurt"_s, u"Uçar"_s, u"Işık"_s, u"Gündüz"_s};
const QStringList Sectors{u"İnşaat"_s, u"Gıda"_s, u"Tekstil"_s, u"Lojistik"_s, u"Turizm"_s, u"Mobilya"_s,
                          u"Otomotiv"_s, u"Enerji"_s, u"Yazılım"_s, u"Sağlık Hizmetleri"_s};
const QStringList CompanyKinds{u"Ltd. Şti."_s, u"A.Ş."_s, u"San. ve Tic. A.Ş."_s, u"Ticaret Ltd. Şti."_s};
const QStringList Streets{u"Atatürk Cad."_s, u"İstiklal Cad."_s, u"Bağdat Cad."_s, u"Cumhuriyet Mah. Gül Sok."_s,
                          u"Çamlık Sok."_s, u"Gazi Mustafa Kemal Bulvarı"_s, u"Şehit Öğretmen Sok."_s};
const QStringList Cities{u"Kadıköy/İSTANBUL"_s, u"Çankaya/ANKARA"_s, u"Konak/İZMİR"_s, u"Nilüfer/BURSA"_s,
                         u"Muratpaşa/ANTALYA"_s, u"Seyhan/ADANA"_s, u"Şahinbey/GAZİANTEP"_s, u"Üsküdar/İSTANBUL"_s};
const QStringList AreaCodes{u"212"_s, u"216"_s, u"312"_s, u"232"_s, u"224"_s, u"242"_s, u"322"_s, u"342"_s};
const QStringList TaxOffices{u"Kadıköy V.D."_s, u"Çankaya V.D."_s, u"Konak V.D."_s, u"Boğaziçi Kurumlar V.D."_s,
                             u"Nilüfer V.D."_s};
const QStringList Notes{u"Müvekkil ile yazışmalar e-posta üzerinden yürütülür."_s,
                        u"Ödemeler her ayın ilk haftası yapılır; gecikmede telefonla hatırlatılır."_s,
                        u"Vekâletname aslı dosyada, sureti arşivde."_s};
const QStringList Subjects{u"Alacak davası"_s, u"Kira tespiti"_s, u"İşçilik alacağı"_s, u"Boşanma"_s,
                           u"Maddi ve manevi tazminat"_s, u"İlamsız icra takibi"_s, u"Ortaklığın giderilmesi"_s,
                           u"Tapu iptali ve tescil"_s, u"Menfi tespit"_s, u"İtirazın iptali"_s};
const QStringList Descriptions{u"Duruşma masrafı ödendi"_s, u"Avans tahsil edildi"_s, u"Harç yatırıldı"_s,
                               u"Bilirkişi ücreti"_s, u"Tebligat gideri"_s, u"Vekâlet ücreti faturası"_s,
                               u"Havale ile ödeme alındı"_s, u"Keşif gideri; araç ve yol masrafı dahil"_s,
                               u"Dosya fotokopi ücreti"_s, u"İcra dairesine yatırılan masraf"_s};
const QStringList Payments{u"FATURA"_s, u"NAKİT"_s, u"DEKONT"_s, u"ÇEK"_s, u"SENET"_s, u"KREDİ KARTI"_s,
                           u"AÇIK HESAP"_s, u"DİĞER"_s};
const QStringList EvrakSeries{u"E-"_s, u"F-"_s, u"M-"_s, u"D-"_s};

// Insert order sets the keys: clientBlock assigns groups 1..3 to companies and 4..6 to persons,
// which relies on exactly these six values in this order.
const QStringList Groups{u"Kurumsal"_s, u"Banka ve Finans"_s, u"Sigorta"_s, u"Bireysel"_s, u"İcra Takibi"_s,
                         u"Danışmanlık"_s};
// Listed in key order; fileBlock and movementBlock draw staff keys as 1 + mod(r, Staff.size()), so
// every key they produce matches one of these rows.
const QStringList Staff{u"Av. Mehmet Yılmaz"_s, u"Av. Ayşe Demir"_s, u"Av. Selin Öztürk"_s, u"Av. Oğuz Kaya"_s,
                        u"Stj. Av. Can Öztürk"_s, u"Stj. Av. Işıl Şahin"_s, u"Gülşen Kaya"_s, u"Ümit Çelik"_s,
                        u"Av. İlker Doğan"_s, u"Av. Çiğdem Aslan"_s, u"Büro: Hülya Polat"_s, u"Büro: Serkan Ünal"_s};
// build() inserts one court for each place and kind, so the court count is CourtPlaces.size() ×
// CourtKinds.size() (6 × 4 = 24), and fileBlock draws court keys over exactly that range.
const QStringList CourtPlaces{u"İstanbul"_s, u"Ankara"_s, u"İzmir"_s, u"Kadıköy"_s, u"Bakırköy"_s, u"Üsküdar"_s};
const QStringList CourtKinds{u"Asliye Hukuk Mahkemesi"_s, u"İcra Dairesi"_s, u"İş Mahkemesi"_s,
                             u"Asliye Ticaret Mahkemesi"_s};
const QStringList DebitTypes{u"Vekâlet Ücreti"_s, u"Dava Masrafı"_s, u"Harç"_s, u"Bilirkişi Ücreti"_s};
const QStringList CreditTypes{u"Tahsilat"_s, u"Avans"_s, u"Havale ile Ödeme"_s, u"Mahsup"_s};
const QStringList Details{u"Dava açıldı"_s, u"Duruşmaya girildi"_s, u"İcra takibi başlatıldı"_s,
                          u"Dilekçe hazırlandı"_s, u"Danışmanlık verildi"_s, u"Keşif yapıldı"_s,
                          u"Uzlaşma görüşmesi"_s, u"Temyiz başvurusu"_s, u"Haciz işlemi"_s, u"Tebligat çıkarıldı"_s};

// Makes an SQL string literal by doubling each single quote, so it's becomes 'it''s'.
QString quoted(const QString& s)
{
    return u'\'' + QString(s).replace(u'\'', u"''"_s) + u'\'';
}

// PSQL text of one EXECUTE BLOCK that inserts rows [from, to). Every value is drawn from a
// Park-Miller generator seeded by the row number, so batches are independent and the same
// size always gives the same rows.
class InsertBlock
{
public:
    // `salt` is added to each row's seed; each block kind passes its own constant, so row i of the
    // client, file and movement blocks does not start from the same random number.
    InsertBlock(int from, int to, int salt) : from_(from), to_(to), salt_(salt) {}

    // Declarations are collected apart from the body so they can be placed before `begin` in
    // text().
    void declare(const QString& name, const QString& type) { declarations_ += u"  declare %1 %2;\n"_s.arg(name, type); }
    // A fresh random number in r, then `name = expression`.
    void draw(const QString& name, const QString& expression)
    {
        // Advances r by one Park-Miller step before evaluating the expression; r stays below 2^31,
        // so r * 48271 fits a bigint. Each value depends on how many draws came before it, so
        // inserting or reordering a draw changes every later column of every row.
        body_ += u"    r = mod(r * 48271, 2147483647);\n    %1 = %2;\n"_s.arg(name, expression);
    }
    // Unlike draw, leaves r as it is, for values computed only from columns already drawn in this
    // row.
    void set(const QString& name, const QString& expression) { body_ += u"    %1 = %2;\n"_s.arg(name, expression); }

    QString text(const QString& insert) const
    {
        // The seed takes r into 1..2147483646, never 0, which a Park-Miller generator must avoid
        // because 0 maps back to 0 forever. %3 holds the declarations and %5 the drawn
        // assignments, followed by the insert statement itself, once per value of i.
        return u"execute block as\n"
               u"  declare i integer = %1;\n"
               u"  declare r bigint;\n"
               u"%3"
               u"begin\n"
               u"  while (i < %2) do\n"
               u"  begin\n"
               u"    r = 1 + mod(i * i * 7919 + i * 104729 + %4, 2147483646);\n"
               u"%5"
               u"    %6;\n"
               u"    i = i + 1;\n"
               u"  end\n"
               u"end"_s.arg(from_)
            .arg(to_)
            .arg(declarations_)
            .arg(salt_)
            .arg(body_, insert);
    }

private:
    int from_, to_, salt_;
    QString declarations_, body_;
};

// One of the values, chosen by the current random number.
QString oneOf(const QStringList& values)
{
    // For three values this yields decode(mod(r, 3), 0, 'a', 1, 'b', 'c'): the last value is
    // decode's default, so the loop stops one short. The list must not be empty, since last() is
    // read unconditionally.
    QString s = u"decode(mod(r, %1)"_s.arg(values.size());
    for (int k = 0; k + 1 < values.size(); ++k)
        s += u", %1, %2"_s.arg(k).arg(quoted(values[k]));
    return s + u", "_s + quoted(values.last()) + u')';
}

// An SQL expression for a whole number from 0 to n - 1, taken from the current r.
QString below(int n) { return u"mod(r, %1)"_s.arg(n); }
// True once in `n` draws.
QString oneIn(int n) { return u"mod(r, %1) = 0"_s.arg(n); }

// The client a case file belongs to, the same formula in the file and the movement blocks.
QString clientOfFile(const QString& file, int clients)
{
    // The file's key is multiplied and reduced so that consecutive files spread over all clients,
    // and the result lies in 1..clients. Both fileBlock (with the file's row number plus one) and
    // movementBlock (with the drawn file key) call this, so a movement booked on a file names the
    // same client, provided file keys run from 1 in insert order.
    return u"1 + mod(mod(cast(%1 as bigint) * 2654435761, 2147483647), %2)"_s.arg(file).arg(clients);
}

// Generates clients rows [from, to): one in four is a company, whose display name is surname,
// sector and company kind with a contact person; the rest are persons with one or two first names.
QString clientBlock(int from, int to)
{
    InsertBlock b(from, to, 11);
    const QString text = u"varchar(250)"_s;
    for (const QString& v : {u"ad"_s, u"ad2"_s, u"soyad"_s, u"soyad2"_s, u"sektor"_s, u"tur"_s, u"adi"_s,
                             u"yetkili"_s, u"adres"_s, u"tel"_s, u"gsm"_s, u"tc"_s, u"vd"_s, u"vn"_s, u"ozel"_s})
        b.declare(v, text);
    b.declare(u"sirket"_s, u"smallint"_s);
    b.declare(u"grup"_s, u"integer"_s);
    b.declare(u"notlar"_s, u"blob sub_type text"_s);

    // Each name draw consumes its own random number, so ad and ad2 usually differ and soyad2 is
    // independent of soyad.
    b.draw(u"ad"_s, oneOf(FirstNames));
    b.draw(u"ad2"_s, u"iif(%1, ' ' || %2, '')"_s.arg(oneIn(7), oneOf(FirstNames)));
    b.draw(u"soyad"_s, oneOf(LastNames));
    b.draw(u"soyad2"_s, oneOf(LastNames));
    b.draw(u"sirket"_s, u"iif(%1, 1, 0)"_s.arg(oneIn(4)));
    b.draw(u"sektor"_s, oneOf(Sectors));
    b.draw(u"tur"_s, oneOf(CompanyKinds));
    // set, not draw: the display name is assembled from values this row already drew.
    b.set(u"adi"_s, u"iif(sirket = 1, soyad || ' ' || sektor || ' ' || tur, ad || ad2 || ' ' || soyad)"_s);
    b.set(u"yetkili"_s, u"iif(sirket = 1, ad || ' ' || soyad2, null)"_s);
    // One client in twenty gets no group; the rest divide r by 20 first so the group is not tied
    // to the mod-20 test that has just passed.
    b.draw(u"grup"_s, u"iif(%1, null, iif(sirket = 1, 1 + mod(r / 20, 3), 4 + mod(r / 20, 3)))"_s.arg(oneIn(20)));
    b.draw(u"adres"_s, oneOf(Streets));
    // The address is built in three draws that append to it: street, house number 1..250, then
    // district and city.
    b.draw(u"adres"_s, u"adres || ' No:' || (1 + %1)"_s.arg(below(250)));
    b.draw(u"adres"_s, u"adres || ' ' || %1"_s.arg(oneOf(Cities)));
    b.draw(u"tel"_s, u"'0' || %1 || ' ' || (2000000 + mod(r / 8, 7999999))"_s.arg(oneOf(AreaCodes)));
    b.draw(u"gsm"_s, u"'05' || (30 + %1) || ' ' || (1000000 + mod(r / 30, 8999999))"_s.arg(below(30)));
    // Only persons get a national number: a first digit 1..9 followed by ten digits left-padded
    // with zeros, 11 digits in all. Tax office and tax number below are set only for companies.
    b.draw(u"tc"_s, u"iif(sirket = 1, null, (1 + %1) || lpad(cast(mod(r * 7919, 10000000000) as varchar(12)), 10, '0'))"_s
                        .arg(below(9)));
    b.draw(u"vd"_s, u"iif(sirket = 1, %1, null)"_s.arg(oneOf(TaxOffices)));
    b.draw(u"vn"_s, u"iif(sirket = 1, 1000000000 + %1, null)"_s.arg(below(899999999)));
    b.draw(u"ozel"_s, u"iif(%1, 'Referans: ' || soyad2, null)"_s.arg(oneIn(5)));
    b.draw(u"notlar"_s, u"iif(mod(r, 10) = 0, %1, null)"_s.arg(oneOf(Notes)));
    return b.text(u"insert into MUVEKKIL (ID, MUVEKKIL_GRUP, ADI_UNVANI, YETKILI, ADRES, TEL, GSM, TC_NO, "
                  u"VERGI_DAIRESI, VERGI_NO, OZEL_ALAN, NOTLAR) values (gen_id(GEN_MUVEKKIL_ID, 1), :grup, :adi, "
                  u":yetkili, :adres, :tel, :gsm, :tc, :vd, :vn, :ozel, :notlar)"_s);
}

// Generates case-file rows [from, to); every file names a staff member, a court and a client, the
// client computed by clientOfFile so movements can find it again.
QString fileBlock(int from, int to, const FirmSize& size)
{
    InsertBlock b(from, to, 23);
    const QString text = u"varchar(250)"_s;
    for (const QString& v : {u"numara"_s, u"konu"_s, u"adres"_s, u"tel1"_s, u"tel2"_s, u"ozel1"_s, u"ozel2"_s,
                             u"referans"_s, u"sozlesme"_s, u"sozlesme_no"_s, u"smm"_s, u"kapandi"_s})
        b.declare(v, text);
    b.declare(u"personel"_s, u"integer"_s);
    b.declare(u"mahkeme"_s, u"integer"_s);
    b.declare(u"notlar"_s, u"blob sub_type text"_s);

    // File numbers take a year within the last ten years and the row number plus one, so every
    // number in a build is unique.
    b.draw(u"numara"_s, u"(%1 + %2) || '/' || (i + 1) || ' E.'"_s.arg(QDate::currentDate().year() - 9).arg(below(10)));
    b.draw(u"konu"_s, oneOf(Subjects));
    b.draw(u"personel"_s, u"1 + %1"_s.arg(below(int(Staff.size()))));
    // Court keys run from 1 to 24, one for each court build() inserted.
    b.draw(u"mahkeme"_s, u"1 + %1"_s.arg(below(int(CourtPlaces.size() * CourtKinds.size()))));
    b.draw(u"adres"_s, u"iif(%1, null, %2)"_s.arg(oneIn(3), oneOf(Streets)));
    b.draw(u"tel1"_s, u"iif(mod(r, 2) = 0, 'Av. ' || %1 || ' / 0532 ' || (1000000 + r / 1000), null)"_s
                          .arg(oneOf(LastNames)));
    b.draw(u"tel2"_s, u"iif(%1, %2 || ' / 0216 ' || (3000000 + r / 1000), null)"_s.arg(oneIn(6), oneOf(FirstNames)));
    b.draw(u"ozel1"_s, u"iif(%1, 'Esas: ' || (1000 + r / 100000), null)"_s.arg(oneIn(8)));
    b.draw(u"ozel2"_s, u"iif(%1, 'Karar: ' || (1000 + r / 100000), null)"_s.arg(oneIn(12)));
    b.draw(u"referans"_s, u"iif(%1, %2, null)"_s.arg(oneIn(4), oneOf(LastNames)));
    // These flags are stored as the strings 'True' and 'False'; sozlesme_no is only filled when
    // sozlesme is 'True'.
    b.draw(u"sozlesme"_s, u"iif(%1, 'True', 'False')"_s.arg(oneIn(3)));
    b.set(u"sozlesme_no"_s, u"iif(sozlesme = 'True', 'SZL-' || (i + 1), null)"_s);
    b.draw(u"smm"_s, u"iif(%1, 'True', 'False')"_s.arg(oneIn(5)));
    b.draw(u"kapandi"_s, u"iif(%1, 'True', 'False')"_s.arg(oneIn(4)));
    b.draw(u"notlar"_s, u"iif(mod(r, 10) = 0, %1, null)"_s.arg(oneOf(Notes)));
    return b.text(u"insert into DOSYA (ID, DOSYA_NO, KONUSU, PERSONEL_ID, MAHKEME_ID, MUVEKKIL_ID, ADRES, "
                  u"ADI_TEL_1, ADI_TEL_2, OZEL_ALAN1, OZEL_ALAN2, REFERANS, SOZLESME_VAR, SOZLESME_NO, SMM, "
                  u"KAPANDI, NOTLAR) values (gen_id(GEN_DOSYA_ID, 1), :numara, :konu, :personel, :mahkeme, %1, "
                  u":adres, :tel1, :tel2, :ozel1, :ozel2, :referans, :sozlesme, :sozlesme_no, :smm, :kapandi, "
                  u":notlar)"_s.arg(clientOfFile(u"(:i + 1)"_s, size.clients)));
}

// Generates movement rows [from, to), each dated, typed and tied to a file and client; `lastDay`
// is shared by every batch, so all batches count back from the same day.
QString movementBlock(int from, int to, const FirmSize& size, const QDate& lastDay)
{
    InsertBlock b(from, to, 37);
    b.declare(u"tarih"_s, u"date"_s);
    b.declare(u"evrak"_s, u"varchar(50)"_s);
    b.declare(u"dosya"_s, u"integer"_s);
    b.declare(u"muvekkil"_s, u"integer"_s);
    b.declare(u"tur"_s, u"integer"_s);
    b.declare(u"detay"_s, u"integer"_s);
    b.declare(u"tutar"_s, u"numeric(18,2)"_s);
    b.declare(u"aciklama"_s, u"varchar(500)"_s);
    b.declare(u"personel"_s, u"integer"_s);
    b.declare(u"odeme"_s, u"varchar(50)"_s);

    // Movements are mostly booked in date order, a few of them some days late.
    b.draw(u"tarih"_s, u"dateadd(-cast((%1 - 1 - i) * %2 / %1 + %3 as integer) day to date '%4')"_s
                           .arg(size.movements)
                           .arg(DaySpan)
                           .arg(below(21))
                           .arg(lastDay.toString(u"yyyy-MM-dd"_s)));
    // One movement in fifteen has no document number; the others get a series prefix and 100000 +
    // i, unique within a build.
    b.draw(u"evrak"_s, u"iif(%1, null, %2 || (100000 + i))"_s.arg(oneIn(15), oneOf(EvrakSeries)));
    // One movement in twelve is booked against the client only.
    b.draw(u"dosya"_s, u"iif(%1, null, 1 + mod(r / 12, %2))"_s.arg(oneIn(12)).arg(size.files));
    // Movements without a file draw any client; those with a file take the file's client, so the
    // two stay consistent.
    b.draw(u"muvekkil"_s, u"iif(dosya is null, 1 + %1, %2)"_s.arg(below(size.clients), clientOfFile(u"dosya"_s, size.clients)));
    // Decides each movement's transaction type from one draw: when mod(r, 3) is 0 the key is
    // offset by the debit-type count, otherwise it is 1 plus mod(r / 3, debit count).
    const int debit = int(DebitTypes.size());
    b.draw(u"tur"_s, u"iif(mod(r, 3) = 0, %1 + mod(r / 3, %2), 1 + mod(r / 3, %1))"_s.arg(debit).arg(CreditTypes.size()));
    b.draw(u"detay"_s, u"iif(%1, null, 1 + mod(r / 5, %2))"_s.arg(oneIn(5)).arg(Details.size()));
    // Amounts run from 5.00 to 5004.99: 500 to 500499 hundredths, divided by 100.
    b.draw(u"tutar"_s, u"cast(500 + %1 as numeric(18,2)) / 100"_s.arg(below(500000)));
    b.draw(u"aciklama"_s, u"iif(%1, null, %2)"_s.arg(oneIn(6), oneOf(Descriptions)));
    b.draw(u"personel"_s, u"1 + %1"_s.arg(below(int(Staff.size()))));
    b.draw(u"odeme"_s, u"iif(%1, null, %2)"_s.arg(oneIn(10), oneOf(Payments)));
    return b.text(u"insert into DOSYA_HAREKET (ID, TARIH, EVRAK_NO, MUVEKKIL_ID, DOSYA_ID, ISLEM_TURU, "
                  u"ISLEM_TURU_DETAY, TUTAR, ACIKLAMA, PERSONEL_ID, ODEME_SEKLI) values "
                  u"(gen_id(GEN_DOSYA_HAREKET_ID, 1), :tarih, :evrak, :muvekkil, :dosya, :tur, :detay, :tutar, "
                  u":aciklama, :personel, :odeme)"_s);
}

// Runs the build's statements on one database inside a single transaction; nothing is durable
// until commit(), which build() and batches() call between stages.
class Loader
{
public:
    // The transaction is made from db, so the loader must not outlive the database it is given.
    Loader(fb::Database* db, QTextStream& log) : db_(db), transaction_(db), log_(log) {}

    // Each call prepares a fresh statement and executes it without fetching, for DDL, inserts and
    // EXECUTE BLOCK text.
    void run(const QString& sql)
    {
        fb::Statement s(db_, &transaction_);
        s.setParseParams(false); // PSQL blocks name their variables with ":"
        s.setSql(sql);
        s.execute();
    }
    void commit() { transaction_.commit(); }

    // Returns the first column of every row as text, trimmed because Firebird system tables return
    // names padded with blanks.
    QStringList strings(const QString& sql)
    {
        fb::Statement s(db_, &transaction_);
        s.setSql(sql);
        s.execute();
        QStringList out;
        while (s.fetch())
            out << s.value(0).toString().trimmed();
        return out;
    }

    // Inserts each value list into the table, keys from its generator, in list order.
    void insertRows(const QString& table, const QString& columns, const QList<QStringList>& rows)
    {
        // Each row is its own statement; values must already be SQL literals (quoted strings or
        // numbers), since they are joined into the text as is. The table name picks the generator,
        // so GEN_<table>_ID must exist.
        for (const QStringList& values : rows)
            run(u"insert into %1 (ID, %2) values (gen_id(GEN_%1_ID, 1), %3)"_s.arg(table, columns,
                                                                                 values.join(u", "_s)));
    }

    // Splits count rows into [from, to) ranges of at most `batch`, running and committing the
    // block for each and printing a dot per batch. Example: count 45000 and batch 20000 give [0,
    // 20000), [20000, 40000) and [40000, 45000). A count of 0 runs nothing and only logs the time.
    void batches(const QString& what, int count, int batch, const std::function<QString(int, int)>& block)
    {
        QElapsedTimer t;
        t.start();
        log_ << u"  %1 %2 "_s.arg(what).arg(count) << Qt::flush;
        for (int from = 0; from < count; from += batch) {
            run(block(from, qMin(count, from + batch)));
            commit();
            log_ << '.' << Qt::flush;
        }
        log_ << u" %1 sn\n"_s.arg(t.elapsed() / 1000.0, 0, 'f', 1) << Qt::flush;
    }

private:
    fb::Database* db_;
    fb::Transaction transaction_;
    QTextStream& log_;
};

// Turns each string into a one-column row of quoted values for insertRows.
QList<QStringList> singleValues(const QStringList& values)
{
    QList<QStringList> rows;
    for (const QString& v : values)
        rows << QStringList{quoted(v)};
    return rows;
}

} // namespace

SyntheticFirm::SyntheticFirm(const QString& folder, FirmSize size) : folder_(folder), size_(size) {}

QString SyntheticFirm::path() const
{
    // The three sizes are in the file name, so each size gets its own file and isBuilt only has to
    // check that it exists.
    return QDir(folder_).filePath(u"firm-%1-%2-%3.fdb"_s.arg(size_.clients).arg(size_.files).arg(size_.movements));
}

bool SyntheticFirm::isBuilt() const
{
    return QFile::exists(path());
}

void SyntheticFirm::ensureBuilt(QTextStream& log)
{
    if (isBuilt()) {
        log << u"Hazır veri tabanı kullanılıyor: %1\n"_s.arg(path()) << Qt::flush;
        return;
    }
    // The partial file sits beside the final one, so the rename never crosses folders.
    QDir().mkpath(folder_);
    const QString partial = path() + u".yarim"_s;
    QFile::remove(partial); // left by an interrupted build
    log << u"Sentetik firma oluşturuluyor: %1\n"_s.arg(path()) << Qt::flush;
    QElapsedTimer t;
    t.start();
    // If build throws, the exception leaves this method before the rename, and the partial file
    // stays until the next call removes it.
    build(partial, log);
    // Only a successful rename makes isBuilt() true; a failed one is reported as fb::Error like
    // the database errors.
    if (!QFile::rename(partial, path()))
        throw fb::Error(u"%1 dosyasının adı %2 olarak değiştirilemedi."_s.arg(partial, path()));
    log << u"Oluşturma süresi: %1 sn\n"_s.arg(t.elapsed() / 1000.0, 0, 'f', 1) << Qt::flush;
}

void SyntheticFirm::build(const QString& file, QTextStream& log)
{
    // The schema is created in the partial file and then opened as an ordinary database.
    data::createFirmDatabase(file);
    fb::Database db;
    db.setDatabaseName(file);
    db.open();
    Loader load(&db, log);

    // Secondary indexes are built once at the end, from sorted keys, which is much faster
    // than maintaining them row by row; it also leaves them with fresh selectivity figures,
    // as a restored database has.
    const QStringList secondary = load.strings(
        u"select i.rdb$index_name from rdb$indices i where coalesce(i.rdb$system_flag, 0) = 0 "
        u"and not exists (select 1 from rdb$relation_constraints c where c.rdb$index_name = i.rdb$index_name)"_s);
    // Only indexes that back no constraint are switched off; primary and foreign key indexes stay
    // active and are maintained during the load.
    for (const QString& index : secondary)
        load.run(u"alter index %1 inactive"_s.arg(index));
    load.commit();

    // Lookup tables are filled before the large ones, since the blocks draw their keys by position
    // in these lists.
    load.insertRows(u"MUVEKKIL_GRUP"_s, u"MUVEKKLI_GRUP"_s, singleValues(Groups));
    load.insertRows(u"PERSONEL"_s, u"ADI_UNVANI"_s, singleValues(Staff));
    QStringList courts;
    for (const QString& place : CourtPlaces)
        for (int k = 0; k < CourtKinds.size(); ++k)
            courts << u"%1 %2. %3"_s.arg(place).arg(k + 1).arg(CourtKinds[k]);
    load.insertRows(u"MAHKEME"_s, u"MAHKEME"_s, singleValues(courts));
    // Debit types first: the movement block takes IDs 1..4 as debit and 5..8 as credit.
    QList<QStringList> types;
    for (const QString& t : DebitTypes)
        types << QStringList{quoted(t), u"1"_s};
    for (const QString& t : CreditTypes)
        types << QStringList{quoted(t), u"2"_s};
    load.insertRows(u"ISLEM_TURU"_s, u"ISLEM_TURU, BORC_ALACAK"_s, types);
    load.insertRows(u"ISLEM_TURU_DETAY"_s, u"ISLEM_TURU_DETAY"_s, singleValues(Details));
    load.commit();

    // Copied so the lambdas below capture a local value rather than reading the member on each
    // batch.
    const FirmSize size = size_;
    // Read once so every movement batch dates its rows from the same last day.
    const QDate lastDay = QDate::currentDate();
    // Clients first, then files that name clients, then movements that name both.
    load.batches(u"Müvekkiller"_s, size.clients, ClientBatch, [](int from, int to) { return clientBlock(from, to); });
    load.batches(u"Dosyalar"_s, size.files, FileBatch, [&](int from, int to) { return fileBlock(from, to, size); });
    load.batches(u"Hareketler"_s, size.movements, MovementBatch,
                 [&](int from, int to) { return movementBlock(from, to, size, lastDay); });

    QElapsedTimer t;
    t.start();
    // Each reactivation gets its own commit, so every index is built and made durable before the
    // next one starts.
    for (const QString& index : secondary) {
        load.run(u"alter index %1 active"_s.arg(index));
        load.commit();
    }
    log << u"  İndeksler %1 sn\n"_s.arg(t.elapsed() / 1000.0, 0, 'f', 1) << Qt::flush;
    db.close();
}

} // namespace bench
