#pragma once
#include "GridEngine.h"

#include "fb/Dataset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTimer>

namespace grid {

// The grid's lines as one flat table for the views. A new filter, sort or grouping, expand
// all and collapse all reset the model; expanding or collapsing one group inserts or
// removes its lines. Rows streaming in are inserted at the end while the lines are plain;
// under a filter, sort or grouping they join at most once a second and when the last came.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        RowKindRole = Qt::UserRole + 1, // RowKind as int
        DepthRole,
        ExpandedRole,
        DatasetRowRole,                 // -1 for group and footer lines
        ColumnKindRole,                 // ColumnKind as int
        BalanceKindRole,                // icon columns
    };

    explicit GridModel(QObject* parent = nullptr);

    void setColumns(std::vector<GridColumn> columns);
    const GridColumn& column(int c) const { return engine_.data().column(c); }
    int columnIndex(const QString& id) const { return engine_.data().columnIndex(id); }
    void setDataset(fb::Dataset* dataset);
    fb::Dataset* dataset() const { return dataset_; }
    GridEngine& engine() { return engine_; }
    const GridEngine& engine() const { return engine_; }

    void setFilters(std::vector<ColumnFilter> filters);
    void setSort(std::optional<SortKey> sort);
    void setGrouping(std::vector<SortKey> levels);
    void setSummary(std::vector<int> sumColumns, std::vector<int> footerGroupColumns);
    void setExpanded(int row, bool on);
    void setAllExpanded(bool on);
    // Expands the groups around a dataset row; returns its line or -1.
    int reveal(int datasetRow);
    void reload();

    RowKind rowKind(int row) const { return engine_.flat()[std::size_t(row)].kind; }
    int depth(int row) const { return engine_.flat()[std::size_t(row)].depth; }
    bool isExpanded(int row) const;
    int datasetRow(int row) const { return engine_.datasetRow(row); }
    int rowOfDatasetRow(int datasetRow) const { return engine_.lineOfDatasetRow(datasetRow); }
    // "Caption : value (count)"
    QString groupText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    template <typename Change>
    void resetWith(Change change);
    void onRowsAppended(int first, int count);
    void onLoadingFinished();
    QVariant dataRowData(int datasetRow, int column, int role) const;
    QVariant footerData(int group, int column, int role) const;

    GridEngine engine_;
    QPointer<fb::Dataset> dataset_;
    // Rows streaming into filtered, sorted or grouped lines join them this often, not at
    // every slice: each join redoes the whole arrangement.
    QTimer streamedReload_;
};

} // namespace grid
