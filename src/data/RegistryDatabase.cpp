/*
 * Holds the registry connection and four datasets over it, all sharing one transaction. The firm
 * and user record datasets get their write and refresh texts from a statement template, while the
 * login's two lists get only a select. open() points the connection at the folder's registry file
 * and upgrades its schema, keeping any firm codes that block the upgrade; rereadSignInUsers()
 * keeps the login's user list current.
 */
#include "data/RegistryDatabase.h"
#include "data/RegistrySchema.h"
#include "data/StatementTemplate.h"

#include "fb/Error.h"

using namespace Qt::StringLiterals;

namespace data {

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

RegistryDatabase::RegistryDatabase(QObject* parent) : QObject(parent)
{
    database = new fb::Database(this);
    transaction = new fb::Transaction(database, this);

    // Each dataset is tied to the same connection and the same transaction object.
    auto make = [this](const QString& table, const QString& select) {
        auto* ds = new fb::Dataset(table, this);
        ds->setDatabase(database);
        ds->setTransaction(transaction);
        ds->setSelectSql(select);
        return ds;
    };
    firms = make(FirmaTanim.table, u"SELECT * FROM FIRMA_TANIM"_s);
    // Applied only after the select is set, because the refresh text is built by appending a WHERE
    // to that select.
    FirmaTanim.applyTo(firms);
    firms->setGenerator(u"GEN_FIRMA_TANIM_ID"_s);

    users = make(Kullanici.table, u"select * from kullanici"_s);
    Kullanici.applyTo(users);
    users->setRefreshSql(u"select * from kullanici WHERE KULLANICI.ID = :OLD_ID"_s);
    users->setGenerator(u"GEN_FIRMA_TANIM_ID"_s);

    // A separate dataset over the same table, so the login's list and the firm window's record
    // keep their own current rows; it and signInUsers get no template, so no insert, update or
    // delete texts.
    firmCodes = make(FirmaTanim.table, u"SELECT * FROM FIRMA_TANIM"_s);
    signInUsers = make(Kullanici.table, u"select * from kullanici"_s);
}

RegistryDatabase::~RegistryDatabase() = default;

void RegistryDatabase::open(const QString& dataFolder)
{
    // Closing first lets a later call move the connection to another data folder.
    database->close();
    database->setDatabaseName(dataFolder + u'/' + QString::fromLatin1(FileName));
    database->open();
    try {
        // Empty when the schema is already current or the unique constraint was just added;
        // otherwise the codes that kept it out.
        duplicateFirmCodes_ = registryschema::upgrade(*database);
    } catch (const fb::Error& e) {
        // Another workstation's firm window can get in the way; the firm window's own check still
        // refuses a taken code, and the next sign-in tries again.
        if (e.kind() == fb::Error::Kind::ConnectionLost)
            throw;
        duplicateFirmCodes_ = registryschema::duplicateFirmCodes(*database);
    }
}

void RegistryDatabase::rereadSignInUsers()
{
    if (!signInUsers->isOpen())
        return;
    // A key of 0 stands for no row. Example: the signed-in user ID 7 is deleted elsewhere; after
    // the refresh locateKey(7) fails, the list closes and checkAdministrator refuses.
    const bool onUser = signInUsers->currentRow() >= 0;
    const qint64 key = onUser ? signInUsers->field(u"ID"_s).asInt64() : 0;
    signInUsers->refresh();
    if (!onUser || !signInUsers->locateKey(key))
        signInUsers->close();
}

} // namespace data
