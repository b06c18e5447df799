#pragma once
#include "references/ReferenceListDefinition.h"

#include "kit/RecordMode.h"

#include "fb/Transaction.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

namespace references {

class ReferenceTable;
class ReferenceTableModel;

// The window of a reference list: a grid edited in place and the buttons "Kayıt Ekle",
// "Kayıt Sil", "Kaydet" and "İptal". Everything typed waits in the list's transaction until
// "Kaydet" commits it or "İptal" rolls it back.
class ReferenceListDialog : public QDialog
{
    Q_OBJECT
public:
    // Creates the window of `list` and shows it modally; it frees itself when it closes.
    static void open(QWidget* parent, data::FirmDatabase& db, ReferenceList list,
                     kit::OpenedFrom from = kit::OpenedFrom::Menu);

    ReferenceListDialog(const ReferenceListDefinition& definition, kit::OpenedFrom from, QWidget* parent = nullptr);
    ~ReferenceListDialog() override;

    void reject() override;

public slots:
    void addEntry();    // "Kayıt Ekle"
    void deleteEntry(); // "Kayıt Sil"
    void save();        // "Kaydet"
    void cancel();      // "İptal"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addRow();
    void deleteFocusedRow();
    // The uses of the focused entry, or empty when nothing refers to it.
    QString usesOfFocusedEntry();
    void focusNameCell(int datasetRow);
    void dropUntouchedKeyboardRow();
    void updateCount();

    ReferenceListDefinition definition_;
    fb::Dataset* dataset_;
    ReferenceTableModel* model_;
    ReferenceTable* entriesTable_;
    QLabel* countLabel_; // the row count under the name column
    QPushButton* addButton_;
    QPushButton* deleteButton_;
    QPushButton* saveButton_;
    QPushButton* cancelButton_;
    std::optional<fb::NestedTransaction> ownTransaction_;
    std::optional<qint64> keyboardRow_; // a row added with Insert or Down, not yet typed into
    bool addingRow_ = false;
    bool shown_ = false;
    bool closing_ = false;
};

} // namespace references
