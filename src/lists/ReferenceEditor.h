#pragma once
#include "CardWindow.h"
#include "ReferenceTableModel.h"

#include "fb/Transaction.h"

#include <QDialog>
#include <QTableView>
#include <optional>

class QLabel;
class QPushButton;

namespace lists {

using app::OpenedFrom;

// What tells the five reference lists apart.
struct ReferenceList {
    QString objectName;
    QString caption;
    fb::Dataset* dataset;
    QString nameCaption;
    QString nameField;
    bool debitCredit = false;     // the operation types' "İşlem Borç/Alacak" column
    bool keyboardRows = false;    // Insert adds and Delete removes rows in the grid (courts)
    struct Use { QString table; QString column; QString what; };
    QList<Use> usedBy;            // where an entry may be referred to
};

// The grid of a reference editor: Enter moves to the next cell, on past the row's end.
class ReferenceGrid : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    // Writes and closes the cell editor that is open, if any.
    void commitOpenEditor();

signals:
    void insertPressed();
    void deletePressed();
    void downPastEnd();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

// The pattern of the five reference list editors: a grid edited in place and the buttons
// "Kayıt Ekle", "Kayıt Sil", "Kaydet" and "İptal".
class ReferenceEditor : public QDialog
{
    Q_OBJECT
public:
    ReferenceEditor(const ReferenceList& list, OpenedFrom from, QWidget* parent = nullptr);
    ~ReferenceEditor() override;

    void FormShow();
    void cxButton3Click(); // "Kayıt Ekle"
    void cxButton4Click(); // "Kayıt Sil"
    void cxButton1Click(); // "Kaydet"
    void cxButton2Click(); // "İptal"
    void reject() override;

    ReferenceGrid* cxGrid1;
    QLabel* footer;        // the row count under the name column
    QPushButton* cxButton3;
    QPushButton* cxButton4;
    QPushButton* cxButton1;
    QPushButton* cxButton2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addRow();
    void deleteFocusedRow();
    // The uses of the focused entry, or empty when nothing refers to it.
    QString usesOfFocusedEntry();
    void focusNameCell(int datasetRow);
    void dropUntouchedKeyboardRow();
    void updateFooter();

    ReferenceList list_;
    fb::Dataset* dataset_;
    ReferenceTableModel* model_;
    std::optional<fb::NestedTransaction> ownTransaction_;
    std::optional<qint64> keyboardRow_; // a row added with Insert or Down, not yet typed into
    bool shown_ = false;
    bool closing_ = false;
};

} // namespace lists
