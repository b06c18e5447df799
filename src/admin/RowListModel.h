#pragma once
#include <QAbstractTableModel>
#include <QIcon>

namespace fb { class Dataset; }

namespace admin {

// The rows of a dataset for a read-only list, in the dataset's order: a narrow column with the
// same picture in every row, then one column per field. A masked column shows one mask
// character per character of its text, never the text.
class RowListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr QChar MaskCharacter = u'*';

    struct Column {
        QString caption;
        QString field;
        bool masked = false;
    };

    RowListModel(fb::Dataset* dataset, QList<Column> columns, QIcon picture, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void rebuild();

    fb::Dataset* dataset_;
    QList<Column> columns_;
    QIcon picture_;
    int rows_ = 0; // as last told, so the view hears of every change in the proper order
};

} // namespace admin
