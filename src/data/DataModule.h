#pragma once
#include "fb/Database.h"
#include "fb/Dataset.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QObject>

namespace data {

// The firm database: its connection, the two transactions, one dataset per way of looking at
// a table and the two scratch statements for existence checks and deletes. All created closed.
class TFrm_DataModule : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule(QObject* parent = nullptr);
    ~TFrm_DataModule() override;

    // Closes the connection if open, names the database and connects.
    void openFirm(const QString& databaseName);
    void closeFirm();

    // Select texts the list tabs start from.
    static QString clientListSql();
    static QString caseFileSql();
    static QString movementSql();

    fb::Database* IBDatabase;
    fb::Transaction* IBTransaction;  // cards, the movement editor, four reference lists
    fb::Transaction* IBTransaction1; // lists, look-ups, the group list, totals, scratch statements

    fb::Dataset* Tbl_Muvekkil_Liste;
    fb::Dataset* Tbl_Muvekkil;
    fb::Dataset* Tbl_Muvekkil_Kart;
    fb::Dataset* Tbl_Muvekkil_Grup;
    fb::Dataset* Tbl_Dosya;
    fb::Dataset* Tbl_Dosya_Liste;
    fb::Dataset* Tbl_Dosya_Kart;
    fb::Dataset* Tbl_Personel;
    fb::Dataset* Tbl_Mahkeme;
    fb::Dataset* Tbl_Islem_Turu;
    fb::Dataset* Tbl_Islem_Turu_Detay;
    fb::Dataset* Tbl_Islem;
    fb::Dataset* Tbl_Islem_Liste;
    fb::Dataset* Tbl_Toplam;

    fb::Statement* Tbl_Tmp;   // existence check before a delete
    fb::Statement* Tbl_Genel; // the delete itself

private:
    fb::Dataset* makeDataset(const QString& name, fb::Transaction* transaction, const QString& select);
};

extern TFrm_DataModule* Frm_DataModule;

} // namespace data
