/*
 * Holds one database connection, two transactions on it, and the datasets for clients, client
 * groups, case files, staff, courts, operation types and movements. The constructor builds most
 * datasets from a recipe table: the select, the transaction, the statement template and, where
 * set, an ID generator. It then builds the file look-up, totals and helper statements by hand. The
 * first module built registers itself in the global Frm_DataModule and clears it on destruction.
 * openFirm points the one connection at another database file, so every dataset follows it.
 */
#include "DataModule.h"
#include "StatementTemplate.h"

using namespace Qt::StringLiterals;

namespace data {

// Null until the first module is built, and again after that module is destroyed.
TFrm_DataModule* Frm_DataModule = nullptr;

namespace {

// The column list covers only MUVEKKIL's own columns. Joined columns such as the group name are
// not written back.
const StatementTemplate Muvekkil{
    u"MUVEKKIL"_s,
    {u"ID"_s, u"MUVEKKIL_GRUP"_s, u"ADI_UNVANI"_s, u"YETKILI"_s, u"ADRES"_s, u"TEL"_s, u"GSM"_s, u"TC_NO"_s,
     u"VERGI_DAIRESI"_s, u"VERGI_NO"_s, u"OZEL_ALAN"_s, u"NOTLAR"_s}};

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

// The group column is named muvekkli_grup in the muvekkil_grup table, so the joined name comes out
// under that spelling.
QString TFrm_DataModule::clientListSql()
{
    return u"select muvekkil.*, muvekkil_grup.muvekkli_grup\n"
           u"from muvekkil\n"
           u"  left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id)"_s;
}

QString TFrm_DataModule::caseFileSql()
{
    return u"select dosya.*, muvekkil_grup.muvekkli_grup, personel.adi_unvani, muvekkil.adi_unvani as muvekkil, "
           u"mahkeme.mahkeme\n"
           u"from dosya\n"
           u"  left join muvekkil on (dosya.muvekkil_id = muvekkil.id)\n"
           u"  left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id)\n"
           u"  left join personel on (dosya.personel_id = personel.id)\n"
           u"  left join mahkeme on (dosya.mahkeme_id = mahkeme.id)"_s;
}

QString TFrm_DataModule::movementSql()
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

// Every dataset is bound to IBDatabase. Only the transaction and the select differ between
// callers.
fb::Dataset* TFrm_DataModule::makeDataset(const QString& name, fb::Transaction* transaction, const QString& select)
{
    auto* ds = new fb::Dataset(name, this);
    ds->setDatabase(IBDatabase);
    ds->setTransaction(transaction);
    ds->setSelectSql(select);
    return ds;
}

TFrm_DataModule::TFrm_DataModule(QObject* parent) : QObject(parent)
{
    setObjectName(u"Frm_DataModule"_s);
    IBDatabase = new fb::Database(this);
    IBDatabase->setObjectName(u"IBDatabase"_s);
    IBTransaction = new fb::Transaction(IBDatabase, this);
    IBTransaction->setObjectName(u"IBTransaction"_s);
    IBTransaction1 = new fb::Transaction(IBDatabase, this);
    IBTransaction1->setObjectName(u"IBTransaction1"_s);

    // target is the address of the member pointer that receives the built dataset. A null
    // generator leaves the dataset without one.
    struct Recipe {
        fb::Dataset** target;
        const char* name;
        fb::Transaction* transaction;
        QString select;
        const StatementTemplate* statements;
        const char* generator;
    };
    const QString selectMuvekkil = u"select * from MUVEKKIL"_s;
    // The Liste datasets and the card and group datasets run on IBTransaction1. The editing
    // datasets run on IBTransaction. Only the Liste entries have no generator.
    const Recipe recipes[] = {
        {&Tbl_Muvekkil_Liste, "Tbl_Muvekkil_Liste", IBTransaction1, clientListSql(), &Muvekkil, nullptr},
        {&Tbl_Muvekkil, "Tbl_Muvekkil", IBTransaction, selectMuvekkil, &Muvekkil, "GEN_MUVEKKIL_ID"},
        {&Tbl_Muvekkil_Kart, "Tbl_Muvekkil_Kart", IBTransaction1, selectMuvekkil, &Muvekkil, "GEN_MUVEKKIL_ID"},
        {&Tbl_Muvekkil_Grup, "Tbl_Muvekkil_Grup", IBTransaction1, u"select * from muvekkil_grup"_s, &MuvekkilGrup,
         "GEN_MUVEKKIL_GRUP_ID"},
        {&Tbl_Dosya, "Tbl_Dosya", IBTransaction, caseFileSql(), &Dosya, "GEN_DOSYA_ID"},
        {&Tbl_Dosya_Liste, "Tbl_Dosya_Liste", IBTransaction1, caseFileSql(), &Dosya, nullptr},
        {&Tbl_Personel, "Tbl_Personel", IBTransaction, u"select * from personel"_s, &Personel, "GEN_PERSONEL_ID"},
        {&Tbl_Mahkeme, "Tbl_Mahkeme", IBTransaction, u"select * from mahkeme"_s, &Mahkeme, "GEN_MAHKEME_ID"},
        {&Tbl_Islem_Turu, "Tbl_Islem_Turu", IBTransaction, u"select * from islem_turu"_s, &IslemTuru,
         "GEN_ISLEM_TURU_ID"},
        {&Tbl_Islem_Turu_Detay, "Tbl_Islem_Turu_Detay", IBTransaction, u"select * from islem_turu_detay"_s,
         &IslemTuruDetay, "GEN_ISLEM_TURU_DETAY_ID"},
        {&Tbl_Islem, "Tbl_Islem", IBTransaction, movementSql(), &DosyaHareket, "GEN_DOSYA_HAREKET_ID"},
        {&Tbl_Islem_Liste, "Tbl_Islem_Liste", IBTransaction1, movementSql(), &DosyaHareket, nullptr},
    };
    for (const Recipe& s : recipes) {
        fb::Dataset* ds = makeDataset(QString::fromLatin1(s.name), s.transaction, s.select);
        s.statements->applyTo(ds);
        if (s.generator)
            ds->setGenerator(QString::fromLatin1(s.generator));
        *s.target = ds;
    }

    // The movement editor's file look-up: only the files of the client chosen in the editor.
    Tbl_Dosya_Kart = makeDataset(u"Tbl_Dosya_Kart"_s, IBTransaction1, caseFileSql() + u"\nwhere muvekkil_id=:muvekkil_id"_s);
    // The look-up's statements leave out KAPANDI. Its refresh text is built from caseFileSql, so
    // refreshed rows carry the joined columns too.
    Dosya.without(u"KAPANDI"_s).applyTo(Tbl_Dosya_Kart);
    Tbl_Dosya_Kart->setRefreshSql(Dosya.refreshSql(caseFileSql()));
    // The muvekkil_id parameter is fed from Tbl_Islem's MUVEKKIL_ID field.
    Tbl_Dosya_Kart->setMaster(Tbl_Islem, u"MUVEKKIL_ID"_s, u"muvekkil_id"_s);

    // The totals window replaces the text with a balance-detail procedure call.
    Tbl_Toplam = makeDataset(u"Tbl_Toplam"_s, IBTransaction1, QString());
    DosyaHareket.applyTo(Tbl_Toplam);

    // These statements are held by plain pointers, not as children of this object, so the
    // destructor deletes them itself.
    Tbl_Tmp = new fb::Statement(IBDatabase, IBTransaction1);
    Tbl_Genel = new fb::Statement(IBDatabase, IBTransaction1);

    // Only the first module built becomes the global one; later ones leave it as it is.
    if (!Frm_DataModule)
        Frm_DataModule = this;
}

TFrm_DataModule::~TFrm_DataModule()
{
    delete Tbl_Tmp;
    delete Tbl_Genel;
    // Only the registered module clears the global, so destroying another one leaves the pointer
    // in place.
    if (Frm_DataModule == this)
        Frm_DataModule = nullptr;
}

void TFrm_DataModule::openFirm(const QString& databaseName)
{
    // The connection is closed before it is renamed. Datasets bound to IBDatabase then work on the
    // new firm's file.
    IBDatabase->close();
    IBDatabase->setDatabaseName(databaseName);
    IBDatabase->open();
}

void TFrm_DataModule::closeFirm()
{
    IBDatabase->close();
}

} // namespace data
