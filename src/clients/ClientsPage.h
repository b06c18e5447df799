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
    void restoreGridLayout(const QString& file) override;
    void saveGridLayout(const QString& file) override;
    void clearGridFilters() override;

public slots:
    void runQuery();          // "Sorgula"
    void newClient();         // "Yeni"
    void copyClient();        // "Kopyala"
    void editClient();        // "Düzenle"
    void viewClient();        // "İncele"
    void deleteClient();      // "Sil"
    void searchRecord();      // "Kayıt Ara"
    void showBalanceDetail(); // "Bakiye Detay"
    void importClients();     // "<< Excel'den Aktar"
    void exportToExcel();     // "Excel'e Aktar"

signals:
    // The double click on a named client: its case files.
    void caseFilesRequested(const QString& clientName);

private:
    void onRowDoubleClicked();
    // The focused client's key, or nothing (with the list's message when `emptyMessage` is given).
    std::optional<qint64> focusedClient(const QString& emptyMessage);
    void openRecord(kit::RecordMode mode, const QString& emptyMessage);

    widgets::DBTextEdit* nameFilterEdit_;
    widgets::DBLookupCombo* groupFilterCombo_;
    QPushButton* queryButton_;
    QPushButton* newButton_;
    QPushButton* copyButton_;
    QPushButton* editButton_;
    QPushButton* viewButton_;
    QPushButton* deleteButton_;
    QPushButton* searchButton_;
    QPushButton* balanceDetailButton_;
    QPushButton* importButton_;
    QPushButton* exportButton_;
    grid::DataGrid* clientsGrid_;
};

} // namespace clients
