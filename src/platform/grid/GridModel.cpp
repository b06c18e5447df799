/*
 * Presents the engine's flat lines as a Qt table model. Column, dataset, filter, sort, grouping,
 * summary and expand-all changes go through `resetWith`, which recomputes the engine inside a
 * model reset. Expanding or collapsing one group inserts or removes just its content rows. Dataset
 * signals either rebuild at once, append rows when the engine allows it, or start a single-shot
 * timer that batches streamed rows into one later rebuild.
 */
#include "GridModel.h"
#include "BalanceIcons.h"

#include "fb/Dataset.h"
#include "text/TextFormat.h"

#include <QColor>

namespace grid {

namespace {
constexpr int StreamedReloadMilliseconds = 1000;
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Once started, the timer is not restarted by further appends, because `onRowsAppended`
    // returns early while it runs. A rebuild therefore follows at most one second after the first
    // pending slice.
    streamedReload_.setSingleShot(true);
    streamedReload_.setInterval(StreamedReloadMilliseconds);
    connect(&streamedReload_, &QTimer::timeout, this, &GridModel::reload);
}

// The engine is recomputed between begin and end, so views only query rows after the lines are
// current again.
template <typename Change>
void GridModel::resetWith(Change change)
{
    beginResetModel();
    change();
    engine_.update();
    endResetModel();
}

// Sum and footer column positions are taken before the columns are moved into the data. Filters,
// sort and grouping are cleared with the new columns.
void GridModel::setColumns(std::vector<GridColumn> columns)
{
    std::vector<int> sums, footers;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].summable)
            sums.push_back(int(c));
        if (columns[c].groupFooter)
            footers.push_back(int(c));
    }
    resetWith([&] {
        engine_.data().setColumns(std::move(columns));
        engine_.setFilters({});
        engine_.setSort(std::nullopt);
        engine_.setGrouping({});
        engine_.setSummary(std::move(sums), std::move(footers));
        engine_.dataChanged();
    });
}

// `dataset_` is a `QPointer`, so if the previous dataset was destroyed it is null and no
// disconnect is attempted.
void GridModel::setDataset(fb::Dataset* dataset)
{
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset) {
        // Any change of the rows rebuilds the lines: positions of later rows move on an
        // insert or delete, and a changed value may move its row or group.
        for (auto signal : {&fb::Dataset::rowInserted, &fb::Dataset::rowUpdated, &fb::Dataset::rowRemoved})
            connect(dataset, signal, this, &GridModel::reload);
        connect(dataset, &fb::Dataset::rowsReset, this, &GridModel::reload);
        connect(dataset, &fb::Dataset::rowsAppended, this, &GridModel::onRowsAppended);
        connect(dataset, &fb::Dataset::loadingFinished, this, &GridModel::onLoadingFinished);
    }
    resetWith([&] {
        engine_.data().setDataset(dataset);
        engine_.dataChanged();
    });
}

// Stopping the timer drops a pending rebuild, since this one already includes the rows it waited
// for.
void GridModel::reload()
{
    streamedReload_.stop();
    resetWith([&] { engine_.dataChanged(); });
}

// With plain lines the new rows go at the end: 50 lines plus 10 rows inserts rows 50 to 59.
void GridModel::onRowsAppended(int first, int count)
{
    if (streamedReload_.isActive())
        return; // the rows join at the coming rebuild
    if (engine_.canAppendRows(first)) {
        const int lines = rowCount();
        beginInsertRows({}, lines, lines + count - 1);
        engine_.appendRows(first, count);
        endInsertRows();
    } else {
        streamedReload_.start();
    }
}

// A rebuild still pending when loading ends runs now instead of waiting out the timer.
void GridModel::onLoadingFinished()
{
    if (streamedReload_.isActive())
        reload();
}

void GridModel::setFilters(std::vector<ColumnFilter> filters)
{
    resetWith([&] { engine_.setFilters(std::move(filters)); });
}

void GridModel::setSort(std::optional<SortKey> sort)
{
    resetWith([&] { engine_.setSort(sort); });
}

void GridModel::setGrouping(std::vector<SortKey> levels)
{
    resetWith([&] { engine_.setGrouping(std::move(levels)); });
}

void GridModel::setSummary(std::vector<int> sumColumns, std::vector<int> footerGroupColumns)
{
    resetWith([&] { engine_.setSummary(std::move(sumColumns), std::move(footerGroupColumns)); });
}

void GridModel::setAllExpanded(bool on)
{
    resetWith([&] { engine_.setAllExpanded(on); });
}

bool GridModel::isExpanded(int row) const
{
    const FlatRow& line = engine_.flat()[std::size_t(row)];
    return line.kind == RowKind::Group && engine_.isExpanded(line.ref);
}

// Ignores rows out of range, non-group rows and groups already in the requested state. The content
// size is read before `collapse` removes those lines.
void GridModel::setExpanded(int row, bool on)
{
    if (row < 0 || row >= rowCount() || rowKind(row) != RowKind::Group || isExpanded(row) == on)
        return;
    if (on) {
        std::vector<FlatRow> content = engine_.expand(row);
        beginInsertRows({}, row + 1, row + int(content.size()));
        engine_.insertLines(row, std::move(content));
        endInsertRows();
    } else {
        const int n = engine_.contentSize(row);
        // An empty group has nothing to remove; begin and end are called only around a real range.
        if (n > 0)
            beginRemoveRows({}, row + 1, row + n);
        engine_.collapse(row);
        if (n > 0)
            endRemoveRows();
    }
    // The group row itself changes only its expanded state, which is signalled across all its
    // columns.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {ExpandedRole});
}

// The model resets only when the engine actually expanded a group; the returned line is -1 when
// the row is filtered out.
int GridModel::reveal(int datasetRow)
{
    if (engine_.reveal(datasetRow))
        resetWith([] {});
    return engine_.lineOfDatasetRow(datasetRow);
}

QString GridModel::groupText(int row) const
{
    return engine_.groupText(engine_.flat()[std::size_t(row)].ref);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(engine_.flat().size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : engine_.data().columnCount();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Roles that apply to every kind of line are answered first; other roles then depend on whether
// the line is a data row, footer or group.
QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const FlatRow& line = engine_.flat()[std::size_t(index.row())];
    switch (role) {
    case RowKindRole: return int(line.kind);
    case DepthRole: return int(line.depth);
    case ExpandedRole: return isExpanded(index.row());
    case DatasetRowRole: return engine_.datasetRow(index.row());
    case ColumnKindRole: return int(column(index.column()).kind);
    default: break;
    }
    switch (line.kind) {
    case RowKind::Data: return dataRowData(engine_.rows()[std::size_t(line.ref)], index.column(), role);
    case RowKind::Footer: return footerData(line.ref, index.column(), role);
    case RowKind::Group: return role == Qt::DisplayRole ? QVariant(groupText(index.row())) : QVariant();
    }
    return {};
}

// For icon columns, the column's own icon for the balance kind is used, and `balanceIcon` supplies
// one when it is null.
QVariant GridModel::dataRowData(int datasetRow, int c, int role) const
{
    const GridData& data = engine_.data();
    const GridColumn& col = data.column(c);
    switch (role) {
    case Qt::DisplayRole:
        return data.displayText(datasetRow, c);
    case Qt::TextAlignmentRole:
        return int(col.kind == ColumnKind::Amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return col.kind == ColumnKind::Amount && col.color.isValid() ? QVariant(col.color) : QVariant();
    case Qt::CheckStateRole:
        if (col.kind == ColumnKind::CheckBox)
            return int(data.isChecked(datasetRow, c) ? Qt::Checked : Qt::Unchecked);
        return {};
    case Qt::DecorationRole:
        if (col.kind == ColumnKind::Icon) {
            const BalanceKind kind = data.balanceKind(datasetRow, c);
            const QIcon& own = kind == BalanceKind::Debit    ? col.debitIcon
                               : kind == BalanceKind::Credit ? col.creditIcon
                                                             : col.neutralIcon;
            return own.isNull() ? balanceIcon(kind) : own;
        }
        return {};
    case BalanceKindRole:
        return col.kind == ColumnKind::Icon ? QVariant(int(data.balanceKind(datasetRow, c))) : QVariant();
    default:
        return {};
    }
}

// Only summed columns show a footer value; the raw sum is passed to `formatMoney` for display.
QVariant GridModel::footerData(int group, int c, int role) const
{
    const int k = engine_.groups().sumIndex(c);
    if (k < 0)
        return {};
    const GridColumn& col = column(c);
    switch (role) {
    case Qt::DisplayRole: return platform::formatMoney(engine_.groups().sum(group, k));
    case Qt::TextAlignmentRole: return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole: return col.color.isValid() ? QVariant(col.color) : QVariant();
    default: return {};
    }
}

// Only horizontal headers in range answer, and only with the column caption.
QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return column(section).caption;
    return {};
}

} // namespace grid
