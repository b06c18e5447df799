#pragma once
#include "kit/ListPage.h"
#include "kit/RecordMode.h"

namespace grid { class DataGrid; }
namespace kit { class AmountTotalsBar; }
namespace widgets {
class DBImageCombo;
class DBLookupCombo;
class DBTextEdit;
}

namespace casefiles {

// The case files tab: the files with their client, staff member, court and balances.
class CaseFilesPage : public kit::ListPage
{
    Q_OBJECT
public:
    CaseFilesPage(const data::RegistryDatabase& registry, data::FirmDatabase& db, fb::Dataset& filterRecord,
                  QWidget* parent = nullptr);

    void enterTab() override;
    fb::Dataset* listDataset() const override;
    QPushButton* newButton() const override { return newButton_; }

public slots:
    void runQuery();          // "Sorgula"
    void editCaseFile();      // "Düzenle"
    void deleteCaseFile();    // "Sil"
    void searchRecord();      // "Kayıt Ara"
    void showBalanceDetail(); // "Bakiye Detay"
    void exportToExcel();     // "Excel'e Aktar"

signals:
    // The double click on a numbered file: its movements.
    void movementsRequested(const QString& fileNumber);

private:
    void onRowDoubleClicked();
    void openRecord(kit::RecordMode mode, qint64 key) override;

    widgets::DBLookupCombo* staffFilterCombo_;
    widgets::DBTextEdit* fileNumberFilterEdit_;
    widgets::DBImageCombo* closedFilterCombo_;
    widgets::DBTextEdit* nameFilterEdit_;
    widgets::DBLookupCombo* groupFilterCombo_;
    QPushButton* queryButton_;
    QPushButton* newButton_;
    QPushButton* deleteButton_;
    QPushButton* searchButton_;
    QPushButton* balanceDetailButton_;
    QPushButton* exportButton_;
    grid::DataGrid* caseFilesGrid_;
    kit::AmountTotalsBar* totalsBar_;
};

} // namespace casefiles
