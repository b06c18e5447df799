#pragma once
#include <QTableView>

namespace references {

// The grid of a reference list window: Enter moves to the next cell, on past the row's end.
class ReferenceTable : public QTableView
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

} // namespace references
