#pragma once
#include "fb/Database.h"
#include "fb/Dataset.h"
#include "fb/Transaction.h"

#include <QObject>

namespace data {

// The registry database FIRMA.FDB: its connection, its one transaction and the lists of
// firms and users that the login, the rights check and the administration windows use.
class TFrm_DataModule_Firma : public QObject
{
    Q_OBJECT
public:
    static constexpr auto RegistryFile = "FIRMA.FDB";

    explicit TFrm_DataModule_Firma(QObject* parent = nullptr);
    ~TFrm_DataModule_Firma() override;

    // Closes the connection if open, names "<data folder>/FIRMA.FDB" and connects.
    void openRegistry(const QString& dataFolder);

    fb::Database* IBDatabase;
    fb::Transaction* IBTransaction;
    fb::Dataset* Tbl_Firma_Tanim;
    fb::Dataset* Tbl_Kullanici;
    fb::Dataset* Tbl_Firmalar;
    fb::Dataset* Tbl_Kullanicilar;
};

extern TFrm_DataModule_Firma* Frm_DataModule_Firma;

} // namespace data
