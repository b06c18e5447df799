#pragma once
#include "kit/ListPage.h"
#include "kit/RecordMode.h"

#include <optional>

namespace grid { class DataGrid; }
namespace widgets {
class DBLookupCombo;
class DBTextEdit;
}

namespace clients {

// The clients tab: the clients with their debit, credit and balance.
class ClientsPage : public kit::ListPage
{
    Q_OBJECT
public:
    ClientsPage(const data::RegistryDatabase& registry, data::FirmDatabase& db, fb::Dataset& filterRecord,
                QWidget* parent = nullptr);

    void enterTab() override;
    fb::Dataset* listDataset() const override;
    QPushButton* newButton() const override { return newButton_; }

public slots:
    void runQuery();          // "Sorgula"
    void editClient();        // "Düzenle"
    void deleteClient();      // "Sil"
    void searchRecord();      // "Kayıt Ara"
    void showBalanceDetail(); // "Bakiye Detay"
    void importClients();     // "<< Excel'den Aktar"
    void exportToExcel();     // "Excel'e Aktar"

signals:
    // The double click on a named client: its case files.
    void caseFilesRequested(const QString& clientName);

private:
    void openRecord(kit::RecordMode mode, qint64 key) override;
    void onRowDoubleClicked();

    widgets::DBTextEdit* nameFilterEdit_;
    widgets::DBLookupCombo* groupFilterCombo_;
    QPushButton* queryButton_;
    QPushButton* newButton_;
    QPushButton* deleteButton_;
    QPushButton* searchButton_;
    QPushButton* balanceDetailButton_;
    QPushButton* importButton_;
    QPushButton* exportButton_;
    grid::DataGrid* clientsGrid_;
};

} // namespace clients
