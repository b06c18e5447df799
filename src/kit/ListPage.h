#pragma once
#include "kit/RecordMode.h"
#include "widgets/BoundEditor.h"

#include <QWidget>
#include <optional>

class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QVBoxLayout;

namespace fb { class Dataset; }
namespace grid { class DataGrid; }
namespace widgets { class DBImageCombo; }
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
    void restoreGridLayout(const QString& file);
    void saveGridLayout(const QString& file);
    void clearGridFilters();
    // Esc while the list is still loading: stops it and keeps the rows loaded; false when
    // nothing was loading.
    bool stopLoading();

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
    // "Yeni", "Kopyala", "Düzenle" and "İncele" on the action strip, each opening the list's
    // record window through openRecord() (the last three on the focused row); returns "Yeni".
    QPushButton* addRecordButtons();
    // Opens the record window of the list in `mode`, on `key` for all but New.
    virtual void openRecord(RecordMode mode, qint64 key) { Q_UNUSED(mode); Q_UNUSED(key); }
    // The grid over the list dataset, whose layout and filters the page keeps.
    void setListGrid(grid::DataGrid* grid) { listGrid_ = grid; }

    // The focused row's key; nothing while the list is closed, or (with `emptyMessage` shown,
    // when one is given) while it is empty.
    std::optional<qint64> focusedKey(const QString& emptyMessage);
    // "Sil": the administrator check, then `dependencySql` (a select with the key as its one
    // parameter) must find nothing, then the user's yes; the row of `table` is deleted and
    // committed at once and the list read again.
    void deleteFocusedRow(const QString& table, const QString& dependencySql = {});

    QVBoxLayout* body() const { return body_; }
    QHBoxLayout* titleBar() const { return titleBar_; } // the title, then room for buttons
    QHBoxLayout* filterPanel() const { return filterPanel_; }   // the filter panel's first row
    QHBoxLayout* secondFilterRow() const { return secondFilterRow_; }
    // An editor of the filter panel after its caption (its buddy), at least `minimumWidth` wide.
    void addFilterEditor(QHBoxLayout* row, QWidget* editor, const QString& caption, int minimumWidth);
    // "Tümü" / "Kapalı" / "Açık" on the filter record's KAPANDI.
    widgets::DBImageCombo* closedFileCombo();
    // A data-bound editor of the filter panel, on the filter record's `field`.
    template <typename Editor>
    Editor* filterEditor(const QString& objectName, const QString& field)
    {
        return runsQueryOnEnter(widgets::boundEditor<Editor>(this, objectName, &filterRecord_, field));
    }
    // A look-up of the filter panel: the rows of `list` by their `listField`, the key written
    // to the filter record's `field`.
    template <typename Combo>
    Combo* filterLookup(const QString& objectName, const QString& field, fb::Dataset* list, const QString& listField)
    {
        return runsQueryOnEnter(widgets::boundLookup<Combo>(this, objectName, &filterRecord_, field, list, listField));
    }
    // Enter in `editor` presses "Sorgula".
    template <typename Editor>
    Editor* runsQueryOnEnter(Editor* editor)
    {
        queryEditors_ << editor;
        return editor;
    }
    // "Sorgula", which the page connects to its query.
    QPushButton* queryButton();
    QHBoxLayout* actionStrip() const { return actionStrip_; }
    const data::RegistryDatabase& registry() const { return registry_; }
    data::FirmDatabase& db() const { return db_; }
    fb::Dataset& filterRecord() const { return filterRecord_; }

    void keyPressEvent(QKeyEvent* event) override;

private:
    const data::RegistryDatabase& registry_;
    data::FirmDatabase& db_;
    fb::Dataset& filterRecord_;
    QVBoxLayout* body_;
    QHBoxLayout* titleBar_;
    QHBoxLayout* filterPanel_;
    QHBoxLayout* secondFilterRow_;
    QHBoxLayout* actionStrip_;
    grid::DataGrid* listGrid_ = nullptr;
    QPushButton* queryButton_ = nullptr;
    QList<QWidget*> queryEditors_; // the filter panel's editors, children of the page
};

} // namespace kit
