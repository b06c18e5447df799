#pragma once
#include <QAbstractTableModel>
#include <vector>

namespace fb { class Dataset; }

namespace references {

// The rows of one reference list for an in-place editing grid. Rows are shown in the order
// of their key (the order they were made) unless a header click sorts by name. Every edit is
// written to the dataset at once, inside its transaction.
class ReferenceTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Kind { Key, Name, DebitCredit };
    struct Column {
        QString caption;
        QString field;
        Kind kind;
    };

    ReferenceTableModel(fb::Dataset* dataset, QList<Column> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void sort(int column, Qt::SortOrder order) override;

    int datasetRow(int viewRow) const;
    int viewRow(int datasetRow) const;
    int columnOf(Kind kind) const;

private:
    void rebuild();

    fb::Dataset* dataset_;
    QList<Column> columns_;
    std::vector<int> order_;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace references
