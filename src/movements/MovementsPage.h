#pragma once
#include "kit/ListPage.h"

#include "data/MovementListQuery.h"

#include "text/DatePresets.h"

#include <QDate>
#include <functional>
#include <optional>

class QLabel;
class QMenu;

namespace grid { class DataGrid; }
namespace widgets {
class DBDateEdit;
class DBImageCombo;
class DBLookupCombo;
class DBTextEdit;
}

namespace movements {

// The movements tab, the page the main window opens on: the last movements, the filter panel
// with its date presets, grouping by seven columns with debit and credit sums per group.
class MovementsPage : public kit::ListPage
{
    Q_OBJECT
public:
    MovementsPage(const data::RegistryDatabase& registry, data::FirmDatabase& db, fb::Dataset& filterRecord,
                  QWidget* parent = nullptr);

    // The computer's date; tests put a day of their own.
    static std::function<QDate()> today;

    void enterTab() override;
    fb::Dataset* listDataset() const override;
    QPushButton* newButton() const override { return newButton_; }

public slots:
    void listLast(int count);                    // "Son 10 Kayıt" … ("Tüm Kayıtlar": 0)
    void runQuery();                             // "Sorgula"
    void applyDatePreset(platform::DatePreset preset); // "Tarih Seç"
    void clearFilter();                          // "Temizle"
    void toggleGrouping(const QString& columnId); // "Gruplandır"
    void removeGrouping();                       // "Gruplama İptal"
    void deleteMovement();                       // "Sil"
    void searchRecord();                         // "Kayıt Ara"
    void exportToExcel();                        // "Excel'e Aktar"

private:
    void openRecord(kit::RecordMode mode, qint64 key) override;
    void buildTitleButtons();
    void buildFilterPanel();
    void buildActions();
    void list(const QString& sql, const QString& message);
    // Streams a listing; the count label follows the rows coming in, and `doneMessage` gives
    // its text, for the number of rows, once all are in.
    void listStreamed(const data::movementlist::Filter& filter, std::function<QString(int)> doneMessage);
    void showLoadingCount();
    void onLoadingFinished(bool complete);
    // "Devreden: …" when the running balance starts from the client's earlier movements.
    QString carriedInNote() const;
    void onRowDoubleClicked();

    widgets::DBLookupCombo* staffFilterCombo_;
    widgets::DBTextEdit* fileNumberFilterEdit_;
    widgets::DBTextEdit* clientFilterEdit_;
    widgets::DBLookupCombo* typeFilterCombo_;
    widgets::DBDateEdit* fromDateEdit_;
    widgets::DBDateEdit* toDateEdit_;
    widgets::DBImageCombo* closedFilterCombo_;
    QPushButton* queryButton_;
    QPushButton* datePresetButton_;
    QPushButton* clearButton_;
    QLabel* recordCountLabel_; // "Kayıt Sayısı", replaced by each listing's message
    QPushButton* newButton_;
    QPushButton* deleteButton_;
    QPushButton* searchButton_;
    QPushButton* groupButton_;
    QPushButton* exportButton_;
    grid::DataGrid* movementsGrid_;
    std::function<QString(int)> doneMessage_;
};

} // namespace movements
