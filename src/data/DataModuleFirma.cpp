/*
 * Builds the registry connection and four datasets that all share its one transaction, and opens
 * the registry file inside a given data folder. The first instance constructed becomes the shared
 * Frm_DataModule_Firma.
 */
#include "DataModuleFirma.h"
#include "StatementTemplate.h"

using namespace Qt::StringLiterals;

namespace data {

TFrm_DataModule_Firma* Frm_DataModule_Firma = nullptr;

namespace {

const StatementTemplate FirmaTanim{
    u"FIRMA_TANIM"_s,
    {u"ID"_s, u"FIRMA_KODU"_s, u"UNVANI"_s, u"ADRES_1"_s, u"ADRES_2"_s, u"POSTA_KODU"_s, u"ILCE"_s, u"IL"_s,
     u"TELEFON_1"_s, u"TELEFON_2"_s, u"FAKS"_s, u"GSM"_s, u"VERGI_DAIRESI"_s, u"VERGI_NO"_s, u"WEB_ADRESI"_s,
     u"EMAIL_ADRESI"_s, u"OZEL_ALAN_1"_s, u"OZEL_ALAN_2"_s, u"OZEL_ALAN_3"_s, u"OZEL_ALAN_4"_s, u"DATA_YOL"_s,
     u"NOTLAR"_s}};

const StatementTemplate Kullanici{
    u"KULLANICI"_s,
    {u"ID"_s, u"KULLANICI_ADI"_s, u"SIFRE"_s, u"EKLE"_s, u"SIL"_s, u"DEGISTIR"_s, u"INCELE"_s, u"YONETICI"_s}};

} // namespace

TFrm_DataModule_Firma::TFrm_DataModule_Firma(QObject* parent) : QObject(parent)
{
    setObjectName(u"Frm_DataModule_Firma"_s);
    IBDatabase = new fb::Database(this);
    IBDatabase->setObjectName(u"IBDatabase"_s);
    IBTransaction = new fb::Transaction(IBDatabase, this);
    IBTransaction->setObjectName(u"IBTransaction"_s);

    // Each dataset gets the same connection and transaction; only its name and select text differ.
    auto make = [this](const QString& name, const QString& select) {
        auto* ds = new fb::Dataset(name, this);
        ds->setDatabase(IBDatabase);
        ds->setTransaction(IBTransaction);
        ds->setSelectSql(select);
        return ds;
    };
    Tbl_Firma_Tanim = make(u"Tbl_Firma_Tanim"_s, u"SELECT * FROM FIRMA_TANIM"_s);
    FirmaTanim.applyTo(Tbl_Firma_Tanim);
    Tbl_Firma_Tanim->setGenerator(u"GEN_FIRMA_TANIM_ID"_s);

    Tbl_Kullanici = make(u"Tbl_Kullanici"_s, u"select * from kullanici"_s);
    Kullanici.applyTo(Tbl_Kullanici);
    Tbl_Kullanici->setRefreshSql(u"select * from kullanici WHERE KULLANICI.ID = :OLD_ID"_s);
    Tbl_Kullanici->setGenerator(u"GEN_FIRMA_TANIM_ID"_s);

    // Plain listing datasets: no statement template and no generator is applied to them.
    Tbl_Firmalar = make(u"Tbl_Firmalar"_s, u"SELECT * FROM FIRMA_TANIM"_s);
    Tbl_Kullanicilar = make(u"Tbl_Kullanicilar"_s, u"select * from kullanici"_s);
    // A second instance leaves the existing global in place.
    if (!Frm_DataModule_Firma)
        Frm_DataModule_Firma = this;
}

TFrm_DataModule_Firma::~TFrm_DataModule_Firma()
{
    // Only the instance that became the global resets it, so destroying any other instance leaves
    // the pointer valid.
    if (Frm_DataModule_Firma == this)
        Frm_DataModule_Firma = nullptr;
}

void TFrm_DataModule_Firma::openRegistry(const QString& dataFolder)
{
    IBDatabase->close();
    // For a folder "C:/Data" this names "C:/Data/FIRMA.FDB"; the separator is always a forward
    // slash.
    IBDatabase->setDatabaseName(dataFolder + u'/' + QString::fromLatin1(RegistryFile));
    IBDatabase->open();
}

} // namespace data
