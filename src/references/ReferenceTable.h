#pragma once
#include <QTableView>

#include <functional>

namespace references {

// The grid of a reference list window: Enter moves to the next cell, on past the row's end.
class ReferenceTable : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    using QTableView::edit;
    // Writes and closes the cell editor that is open, if any.
    void commitOpenEditor();

    // Asked before a cell editor opens; false keeps the row browsed.
    std::function<bool(const QModelIndex&)> editAllowed;

signals:
    void insertPressed();
    void deletePressed();
    void downPastEnd();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

} // namespace references
