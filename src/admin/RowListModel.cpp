/*
 * Shows a dataset's rows in a table view without copying them. rows_ caches the row count. Any
 * open, close, reset, insert or remove signal resets the whole model, while an updated row only
 * repaints that row. data reads each cell from the dataset by field name on every call.
 */
#include "admin/RowListModel.h"

#include "fb/Dataset.h"

namespace admin {

RowListModel::RowListModel(fb::Dataset* dataset, QList<Column> columns, QIcon picture, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset), columns_(std::move(columns)), picture_(std::move(picture))
{
    // The lists hold a handful of rows: any change of rows simply rebuilds.
    for (auto signal : {&fb::Dataset::opened, &fb::Dataset::closed, &fb::Dataset::rowsReset})
        connect(dataset_, signal, this, &RowListModel::rebuild);
    for (auto signal : {&fb::Dataset::rowInserted, &fb::Dataset::rowRemoved})
        connect(dataset_, signal, this, &RowListModel::rebuild);
    connect(dataset_, &fb::Dataset::rowUpdated, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    rebuild();
}

void RowListModel::rebuild()
{
    beginResetModel();
    // A closed dataset reports no rows, so the list is empty after close and before open.
    rows_ = dataset_->isOpen() ? dataset_->rowCount() : 0;
    endResetModel();
}

int RowListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int RowListModel::columnCount(const QModelIndex& parent) const
{
    // One more than the configured columns, for the picture column. Two configured fields give
    // three columns.
    return parent.isValid() ? 0 : int(columns_.size()) + 1;
}

QVariant RowListModel::data(const QModelIndex& index, int role) const
{
    // Rows are bounded by the cached count, not the dataset's live count, so the view never asks
    // for a row it has not been told of.
    if (!index.isValid() || index.row() >= rows_)
        return {};
    if (index.column() == 0)
        return role == Qt::DecorationRole ? QVariant(picture_) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    const Column& column = columns_[index.column() - 1];
    const int field = dataset_->fieldIndex(column.field);
    // A field name the dataset lacks gives an empty cell instead of a failure.
    if (field < 0)
        return {};
    const QString text = dataset_->value(index.row(), field).toString();
    // Example: a masked value "abc" is shown as "***", so the list reveals only the length of the
    // value.
    return column.masked ? QString(text.size(), MaskCharacter) : text;
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Section 0, the picture column, has no caption; sections beyond the configured columns get
    // none either.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section == 0 || section > columns_.size())
        return {};
    return columns_[section - 1].caption;
}

} // namespace admin
