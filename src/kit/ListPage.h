#pragma once
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace fb { class Dataset; }
namespace data {
class FirmDatabase;
class RegistryDatabase;
}

namespace kit {

// One of the main window's three list tabs. The main window shows a page, then calls
// enterTab(); when the keyboard focus leaves the page for another control of the main window
// it calls leaveTab(), which closes the page's list and the filter record that the three
// tabs' filter panels share.
class ListPage : public QWidget
{
    Q_OBJECT
public:
    ListPage(const QString& objectName, const QString& title, const data::RegistryDatabase& registry,
             data::FirmDatabase& db, fb::Dataset& filterRecord, QWidget* parent = nullptr);

    virtual void enterTab() = 0;
    virtual void leaveTab();
    virtual fb::Dataset* listDataset() const = 0;
    virtual QPushButton* newButton() const = 0;

    // The page's grid layout file, and its filters; nothing until the page has a grid.
    virtual void restoreGridLayout(const QString& file) { Q_UNUSED(file); }
    virtual void saveGridLayout(const QString& file) { Q_UNUSED(file); }
    virtual void clearGridFilters() {}

signals:
    void backRequested();    // "Bir Sayfa Geri"
    void forwardRequested(); // "Bir Sayfa İleri"

protected:
    // Opens the filter record, begins its one row and, on the case file and movement tabs,
    // chooses open files ("False").
    void openFilterRecord(bool openFilesOnly);
    // "Bir Sayfa Geri" / "Bir Sayfa İleri" at the end of `row`.
    void addPageButtons(QHBoxLayout* row, bool backEnabled, bool forwardEnabled);
    QPushButton* actionButton(const QString& objectName, const QString& caption, bool bold);
    // The key of the list's focused row: nothing while the list is closed, and nothing with
    // `emptyMessage` shown (when given) while it holds no rows.
    std::optional<qint64> focusedKey(const QString& emptyMessage);
    // "Sil": the administrator check, then the focused row, then `dependencySql` (its one
    // parameter the key) must find nothing, then the user confirms; `deleteSql` (the same
    // parameter) runs and the list is read again.
    void deleteFocusedRecord(const QString& dependencySql, const QString& deleteSql);

    QVBoxLayout* body() const { return body_; }
    QHBoxLayout* filterPanel() const { return filterPanel_; }
    QHBoxLayout* actionStrip() const { return actionStrip_; }
    const data::RegistryDatabase& registry() const { return registry_; }
    data::FirmDatabase& db() const { return db_; }
    fb::Dataset& filterRecord() const { return filterRecord_; }

private:
    const data::RegistryDatabase& registry_;
    data::FirmDatabase& db_;
    fb::Dataset& filterRecord_;
    QVBoxLayout* body_;
    QHBoxLayout* filterPanel_;
    QHBoxLayout* actionStrip_;
};

} // namespace kit
