#include "references/ReferenceTable.h"

#include <QKeyEvent>

namespace references {

void ReferenceTable::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (state() != EditingState) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
            if (next.isValid()) {
                setCurrentIndex(next);
                edit(next);
            }
            return;
        }
        if (key == Qt::Key_Insert) { emit insertPressed(); return; }
        if (key == Qt::Key_Delete) { emit deletePressed(); return; }
        if (key == Qt::Key_Down && currentIndex().row() == model()->rowCount() - 1) {
            emit downPastEnd();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void ReferenceTable::commitOpenEditor()
{
    if (state() != EditingState)
        return;
    // The open cell editor is a visible child of the viewport.
    const auto children = viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* editor : children) {
        if (editor->isVisible()) {
            commitData(editor);
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
    }
}

void ReferenceTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter ends the cell and goes on to the next one, past the row's end into the next row.
    QTableView::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                        ? QAbstractItemDelegate::EditNextItem
                                        : hint);
}

bool ReferenceTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only an edit that would really start is asked about; the view calls this for every
    // click and key press.
    const bool starts = state() != EditingState && index.isValid()
                        && (model()->flags(index) & Qt::ItemIsEditable)
                        && (trigger == AllEditTriggers || (editTriggers() & trigger));
    if (starts && editAllowed && !editAllowed(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

} // namespace references
