#pragma once
#include "admin/RowListModel.h"

#include <QDialog>
#include <functional>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace data { class RegistryDatabase; }
namespace fb { class Dataset; }

namespace admin {

// The frame of both administration windows: a list page with a strip of buttons over a
// read-only list of registry rows, a definition page with "Kaydet", "Vazgeç" and the editors of
// the current row, and "Kapat" below both. Adding or changing a row enters edit mode (the
// editors open, "Kapat" waits) until "Kaydet" or "Vazgeç" ends it.
//
// Everything written waits in the registry's one transaction: "Kaydet" commits it and
// "Vazgeç" rolls it back, whichever administration window wrote it (a deletion left pending
// by the users window included). A row is locked before it is changed, so two workstations
// never write over each other.
class RegistryListDialog : public QDialog
{
    Q_OBJECT
public:
    ~RegistryListDialog() override;

    // Escape and the title bar close nothing: the window closes through "Kapat" only.
    void reject() override {}

public slots:
    void save();        // "Kaydet"
    void cancel();      // "Vazgeç"
    void closeWindow(); // "Kapat"

protected:
    struct Design {
        QString objectName;
        QString caption;
        QString listPageCaption;
        QString definitionPageCaption;
        QList<RowListModel::Column> columns;
        QIcon picture;
        QColor alternateRowColor;
    };

    RegistryListDialog(data::RegistryDatabase& registry, fb::Dataset* dataset, const Design& design,
                       QWidget* parent);

    void showEvent(QShowEvent* event) override;

    // --- building
    QPushButton* addListButton(const QString& name, const QString& caption);
    // An editor row of the definition page with its bold caption; the first one gets the focus
    // in edit mode.
    void addEditor(QWidget* editor, const QString& caption, const QColor& captionColor);
    void addDefinitionNote(QLabel* note);

    // --- what the buttons of the list page do
    // Begins a new row, lets `fill` set its first values and writes it at once, in edit mode.
    void addRecord(const std::function<void(fb::Dataset&)>& fill = {});
    // Locks the current row and enters edit mode on it; on an empty list shows `noRecordText`.
    void changeRecord(const QString& noRecordText);
    // Deletes the current row; the deletion waits for the next save or cancel.
    void removeRecord();
    // A refusal in a plain box captioned with the application's title.
    void refuse(const QString& text);
    qint64 currentKey() const;
    // The rows added since the last save or cancel, in the order they were added.
    const QList<qint64>& addedKeys() const { return added_; }

    // --- what the window adds to "Kaydet" and "Kapat"
    // Why the current row may not be saved, or empty when it may.
    virtual QString refusalOfCurrent() = 0;
    // The last step before the commit; false stops the save (the reason has been shown).
    virtual bool beforeCommit() { return true; }
    // The commit failed after beforeCommit(): undo what it did outside the registry.
    virtual void commitFailed() {}
    // The commit succeeded: finish what beforeCommit() began outside the registry.
    virtual void afterCommit() {}
    virtual bool mayClose() { return true; }

    data::RegistryDatabase& registry_;
    fb::Dataset* dataset_;

private:
    void setEditMode(bool on);
    void focusFirstEditor();
    bool lockCurrentRow();
    bool everyRecordMaySave();
    // The current row passes, or the refusal is shown and the first editor has the focus.
    bool currentMaySave();
    void reopenOn(qint64 key);
    void showCurrentInList();
    void chooseRow(int row);

    QTabWidget* pages_;
    QWidget* listPage_;
    QWidget* definitionPage_;
    QWidget* definitionForm_;
    QHBoxLayout* listStrip_;
    QHBoxLayout* definitionStrip_;
    QFormLayout* editors_;
    QTableView* list_;
    RowListModel* model_;
    QPushButton* saveButton_;
    QPushButton* cancelButton_;
    QPushButton* closeButton_;
    QWidget* firstEditor_ = nullptr;
    QWidget* lastEditor_ = nullptr;

    QList<qint64> added_;
    bool editMode_ = false;
    bool showingCurrent_ = false;
    bool shown_ = false;
};

} // namespace admin
