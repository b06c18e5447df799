/*
 * The grid's current line and a dataset's current row are kept in step here, and the focus and
 * scroll position survive model resets. Each reset is bracketed by remember, which saves the
 * column, the line's distance from the top and, for a group line, its group path, and restore,
 * which finds the line again and scrolls both bands to match. A new current row in the main view
 * moves the dataset, and the dataset's currentChanged moves the view; syncing_ stops each
 * direction from echoing back into the other. search gathers typed keys into an incremental search
 * text and jumps to the matching line.
 */
#include "RowFollower.h"
#include "FilterHeader.h"
#include "GridModel.h"
#include "GridView.h"

#include "fb/Dataset.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace grid {

RowFollower::RowFollower(GridModel* model, GridView* main, GridView* fixed, QObject* parent)
    : QObject(parent), model_(model), main_(main), fixed_(fixed)
{
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &RowFollower::remember);
    connect(model_, &QAbstractItemModel::modelReset, this, &RowFollower::restore);
    connect(main_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &RowFollower::onCurrentRowChanged);
}

void RowFollower::follow(fb::Dataset* dataset)
{
    // A null dataset is ignored; only the model's dataset is moved, while this one only drives the
    // view.
    if (dataset)
        connect(dataset, &fb::Dataset::currentChanged, this, &RowFollower::onDatasetCurrentChanged);
}

int RowFollower::currentLine() const
{
    return main_->selectionModel()->currentIndex().row();
}

int RowFollower::currentColumn() const
{
    const QModelIndex current = main_->selectionModel()->currentIndex();
    if (current.isValid())
        return current.column();
    // With no current index the first shown column is used; max clamps a negative result to column
    // 0.
    return std::max(0, main_->filterHeader()->firstShownSection());
}

GridView* RowFollower::scrollingView() const
{
    // The fixed band drives scrolling whenever it is shown within its parent.
    return fixed_->isVisibleTo(fixed_->parentWidget()) ? fixed_ : main_;
}

void RowFollower::focusLine(int line, int column, bool moveDataset)
{
    // With moveDataset false, syncing_ is set so onCurrentRowChanged leaves the dataset alone; the
    // rollback restores the previous value.
    QScopedValueRollback guard(syncing_, !moveDataset);
    main_->selectionModel()->setCurrentIndex(model_->index(line, column),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void RowFollower::showLine(int line, int column)
{
    scrollingView()->scrollTo(model_->index(line, column));
}

void RowFollower::remember()
{
    // Cleared first so nothing from an earlier reset outlives this one.
    saved_ = {};
    const QModelIndex current = main_->selectionModel()->currentIndex();
    if (!current.isValid())
        return;
    saved_.column = current.column();
    // Lines between the top of the view and the current line: current 40 with scroll value 35
    // gives offset 5.
    saved_.offset = current.row() - scrollingView()->verticalScrollBar()->value();
    const GridEngine& engine = model_->engine();
    // Group lines are saved by path since their line numbers change; data lines are found again
    // through the dataset's current row.
    if (model_->rowKind(current.row()) == RowKind::Group)
        saved_.groupPath = engine.groupPath(engine.flat()[std::size_t(current.row())].ref);
}

// After a reset the focus goes back to the same group line, or to the dataset's current row
// (or the group line that hides it). When the filter hides the current row, the first line
// takes the focus and, being a data row, becomes the dataset's current row.
void RowFollower::restore()
{
    const GridEngine& engine = model_->engine();
    int line = saved_.groupPath.isEmpty() ? -1 : engine.lineOfGroupPath(saved_.groupPath);
    bool moveDataset = false;
    const fb::Dataset* data = model_->dataset();
    if (line < 0 && data && data->currentRow() >= 0)
        line = engine.nearestLineOfDatasetRow(data->currentRow());
    if (line < 0 && model_->rowCount() > 0) {
        line = 0;
        moveDataset = true;
    }
    if (line < 0)
        return;
    // Lays the rows out now so the scroll bars have their new range before values are set.
    main_->settle();
    fixed_->settle();
    focusLine(line, saved_.column >= 0 ? saved_.column : currentColumn(), moveDataset);
    const int top = std::max(0, line - saved_.offset);
    main_->verticalScrollBar()->setValue(top);
    fixed_->verticalScrollBar()->setValue(top);
}

void RowFollower::onCurrentRowChanged(const QModelIndex& current)
{
    fb::Dataset* data = model_->dataset();
    if (syncing_ || !data || !current.isValid())
        return;
    const int row = model_->datasetRow(current.row());
    // A negative row is a non-data line; a row that is already current is left alone.
    if (row < 0 || row == data->currentRow())
        return;
    // Stops the dataset's currentChanged from coming back into onDatasetCurrentChanged.
    QScopedValueRollback guard(syncing_, true);
    data->setCurrentRow(row);
}

void RowFollower::onDatasetCurrentChanged(int row)
{
    if (syncing_ || row < 0)
        return;
    int line = model_->rowOfDatasetRow(row);
    // A row that passes the filter but has no line, such as one inside a closed group, is
    // revealed; a filtered-out row leaves the focus as it is.
    if (line < 0 && model_->engine().passesFilter(row))
        line = model_->reveal(row);
    if (line < 0)
        return;
    focusLine(line, currentColumn(), false);
    showLine(line, currentColumn());
}

void RowFollower::search(const QString& typed)
{
    if (typed.isEmpty() || model_->rowCount() == 0)
        return;
    // The search text restarts after the platform's keyboard input interval passes without typing.
    if (!searchClock_.isValid() || searchClock_.elapsed() > QApplication::keyboardInputInterval())
        searchText_.clear();
    searchClock_.restart();
    const QString candidate = searchText_ + typed;
    const int column = currentColumn();
    GridEngine& engine = model_->engine();
    const int line = engine.findLine(column, std::max(0, currentLine()), engine.data().filterNeedle(column, candidate));
    if (line < 0)
        return;
    // The text grows only on a hit, so a key matching nothing is dropped and the next key extends
    // the old text.
    searchText_ = candidate;
    focusLine(line, column, true);
    showLine(line, column);
}

} // namespace grid
