/*
 * Creates one firm's connection, its two transactions and every dataset the windows use, all
 * closed, from a table of recipes plus two datasets built by hand. Each recipe picks a
 * transaction, a select text, the table's statement template and optionally a generator; record
 * datasets are narrowed to one row by key. open connects, then brings the schema up to date and
 * compacts balances, closing the connection again if either throws; close stops list loading
 * before disconnecting.
 */
#include "data/FirmDatabase.h"
#include "data/FirmSchema.h"
#include "data/StatementTemplate.h"

using namespace Qt::StringLiterals;

namespace data {

namespace {

// Column lists per table, applied below to every dataset of that table; each starts with ID.
const StatementTemplate Muvekkil{
    u"MUVEKKIL"_s,
    {u"ID"_s, u"MUVEKKIL_GRUP"_s, u"ADI_UNVANI"_s, u"YETKILI"_s, u"ADRES"_s, u"TEL"_s, u"GSM"_s, u"TC_NO"_s,
     u"VERGI_DAIRESI"_s, u"VERGI_NO"_s, u"OZEL_ALAN"_s, u"NOTLAR"_s}};

// The column is spelled MUVEKKLI_GRUP, as the select texts' joins also use it.
const StatementTemplate MuvekkilGrup{u"MUVEKKIL_GRUP"_s, {u"ID"_s, u"MUVEKKLI_GRUP"_s}};

const StatementTemplate Dosya{
    u"DOSYA"_s,
    {u"ID"_s, u"DOSYA_NO"_s, u"KONUSU"_s, u"PERSONEL_ID"_s, u"MAHKEME_ID"_s, u"MUVEKKIL_ID"_s, u"ADRES"_s,
     u"ADI_TEL_1"_s, u"ADI_TEL_2"_s, u"OZEL_ALAN1"_s, u"OZEL_ALAN2"_s, u"REFERANS"_s, u"SOZLESME_VAR"_s,
     u"SOZLESME_NO"_s, u"SMM"_s, u"KAPANDI"_s, u"NOTLAR"_s}};

const StatementTemplate Personel{u"PERSONEL"_s, {u"ID"_s, u"ADI_UNVANI"_s}};
const StatementTemplate Mahkeme{u"MAHKEME"_s, {u"ID"_s, u"MAHKEME"_s}};
const StatementTemplate IslemTuru{u"ISLEM_TURU"_s, {u"ID"_s, u"ISLEM_TURU"_s, u"BORC_ALACAK"_s}};
const StatementTemplate IslemTuruDetay{u"ISLEM_TURU_DETAY"_s, {u"ID"_s, u"ISLEM_TURU_DETAY"_s}};

const StatementTemplate DosyaHareket{
    u"DOSYA_HAREKET"_s,
    {u"ID"_s, u"TARIH"_s, u"EVRAK_NO"_s, u"MUVEKKIL_ID"_s, u"DOSYA_ID"_s, u"ISLEM_TURU"_s, u"ISLEM_TURU_DETAY"_s,
     u"TUTAR"_s, u"BORC_ALACAK"_s, u"BORCU"_s, u"ALACAGI"_s, u"ACIKLAMA"_s, u"PERSONEL_ID"_s, u"ODEME_SEKLI"_s}};

} // namespace

// The left join keeps clients without a group; their group name comes back null.
QString FirmDatabase::clientSelect()
{
    return u"select muvekkil.*, muvekkil_grup.muvekkli_grup\n"
           u"from muvekkil\n"
           u"  left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id)"_s;
}

// Every join is a left join, so a case file missing its client, staff or court still appears, with
// null names.
QString FirmDatabase::caseFileSelect()
{
    return u"select dosya.*, muvekkil_grup.muvekkli_grup, personel.adi_unvani, muvekkil.adi_unvani as muvekkil, "
           u"mahkeme.mahkeme\n"
           u"from dosya\n"
           u"  left join muvekkil on (dosya.muvekkil_id = muvekkil.id)\n"
           u"  left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id)\n"
           u"  left join personel on (dosya.personel_id = personel.id)\n"
           u"  left join mahkeme on (dosya.mahkeme_id = mahkeme.id)"_s;
}

// The court is reached through the movement's case file, so a movement booked without a file gets
// a null court and file number. Two joined columns are both named adi_unvani, one from personel
// and one from muvekkil.
QString FirmDatabase::movementSelect()
{
    return u"select dosya_hareket.*, islem_turu.islem_turu, islem_turu_detay.islem_turu_detay, "
           u"personel.adi_unvani, muvekkil.adi_unvani, dosya.dosya_no, mahkeme.mahkeme, dosya.konusu\n"
           u"from dosya_hareket\n"
           u"  left join islem_turu on (dosya_hareket.islem_turu = islem_turu.id)\n"
           u"  left join islem_turu_detay on (dosya_hareket.islem_turu_detay = islem_turu_detay.id)\n"
           u"  left join personel on (dosya_hareket.personel_id = personel.id)\n"
           u"  left join muvekkil on (dosya_hareket.muvekkil_id = muvekkil.id)\n"
           u"  left join dosya on (dosya_hareket.dosya_id = dosya.id)\n"
           u"  left join mahkeme on (dosya.mahkeme_id = mahkeme.id)"_s;
}

// Every dataset made here shares the one connection; only the transaction and select text vary.
fb::Dataset* FirmDatabase::makeDataset(const QString& table, fb::Transaction* transaction, const QString& select)
{
    // Named after its table, so a message about it tells the user what it is about.
    auto* ds = new fb::Dataset(table, this);
    ds->setDatabase(database);
    ds->setTransaction(transaction);
    ds->setSelectSql(select);
    return ds;
}

FirmDatabase::FirmDatabase(QObject* parent) : QObject(parent)
{
    database = new fb::Database(this);
    cardTransaction = new fb::Transaction(database, this);
    listTransaction = new fb::Transaction(database, this);

    struct Recipe {
        fb::Dataset** target;
        fb::Transaction* transaction;
        QString select;
        const StatementTemplate* statements;
        const char* generator;
        bool ownRowOnly = false; // a record window's: reads its own row alone, the key in parameter ID
    };
    const QString selectClient = u"select * from MUVEKKIL"_s;

    // Lists get a null generator, so setGenerator is skipped for them; the record, look-up, group
    // and reference datasets get their table's generator.
    const Recipe recipes[] = {
        {&clients.list, listTransaction, clientSelect(), &Muvekkil, nullptr},
        {&clients.record, cardTransaction, selectClient, &Muvekkil, "GEN_MUVEKKIL_ID", true},
        {&clients.lookup, listTransaction, selectClient, &Muvekkil, "GEN_MUVEKKIL_ID"},
        {&clients.groups, listTransaction, u"select * from muvekkil_grup"_s, &MuvekkilGrup, "GEN_MUVEKKIL_GRUP_ID"},
        {&caseFiles.record, cardTransaction, caseFileSelect(), &Dosya, "GEN_DOSYA_ID", true},
        {&caseFiles.list, listTransaction, caseFileSelect(), &Dosya, nullptr},
        {&references.staff, cardTransaction, u"select * from personel"_s, &Personel, "GEN_PERSONEL_ID"},
        {&references.courts, cardTransaction, u"select * from mahkeme"_s, &Mahkeme, "GEN_MAHKEME_ID"},
        {&references.movementTypes, cardTransaction, u"select * from islem_turu"_s, &IslemTuru, "GEN_ISLEM_TURU_ID"},
        {&references.actionTypes, cardTransaction, u"select * from islem_turu_detay"_s, &IslemTuruDetay,
         "GEN_ISLEM_TURU_DETAY_ID"},
        {&movements.record, cardTransaction, movementSelect(), &DosyaHareket, "GEN_DOSYA_HAREKET_ID", true},
        {&movements.list, listTransaction, movementSelect(), &DosyaHareket, nullptr},
    };
    for (const Recipe& r : recipes) {
        // Named after the table, so several datasets share one name, e.g. MUVEKKIL for the client
        // list, record and look-up.
        fb::Dataset* ds = makeDataset(r.statements->table, r.transaction, r.select);
        r.statements->applyTo(ds);
        if (r.ownRowOnly)
            ds->setSelectSql(r.select + u"\nwhere %1.ID = :ID"_s.arg(r.statements->table));
        if (r.generator)
            ds->setGenerator(QString::fromLatin1(r.generator));
        *r.target = ds;
    }

    // The movement editor's file look-up: only the files of the client chosen in the editor.
    caseFiles.lookup = makeDataset(Dosya.table, listTransaction, caseFileSelect() + u"\nwhere muvekkil_id=:muvekkil_id"_s);
    // The look-up takes the case file template without KAPANDI and refreshes with a text derived
    // from the case file select.
    Dosya.without(u"KAPANDI"_s).applyTo(caseFiles.lookup);
    caseFiles.lookup->setRefreshSql(Dosya.refreshSql(caseFileSelect()));
    // The master is movements.record; its MUVEKKIL_ID is tied to the parameter muvekkil_id in the
    // look-up's where clause.
    caseFiles.lookup->setMaster(movements.record, u"MUVEKKIL_ID"_s, u"muvekkil_id"_s);

    // The totals window replaces the text with a balance-detail procedure call.
    movements.totals = makeDataset(DosyaHareket.table, listTransaction, QString());
    // Starts with an empty select; only its template is set here.
    DosyaHareket.applyTo(movements.totals);
}

FirmDatabase::~FirmDatabase() = default;

void FirmDatabase::open(const QString& databaseName)
{
    // Closing first lets open be called again for another firm.
    database->close();
    database->setDatabaseName(databaseName);
    database->open();
    try {
        firmschema::upgrade(*database);
        // The result, false on a lock conflict, is not checked here; only a thrown error stops the
        // open.
        firmschema::compactBalances(*database);
    } catch (...) {
        database->close(); // a database that cannot be brought up to date is not used
        throw;
    }
}

void FirmDatabase::close()
{
    // A list still loading reads through a cursor of its own, which the connection takes along.
    for (fb::Dataset* list : {clients.list, caseFiles.list, movements.list})
        list->stopLoading();
    database->close();
}

} // namespace data
