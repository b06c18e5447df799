/*
 * Presents one fb::Dataset as a flat table whose view rows are an order of the dataset rows held
 * in order_. Opening, closing or resetting the dataset, and inserting or removing a row, rebuild
 * that order with a model reset; an updated row only signals dataChanged. Reads map the view row
 * through datasetRow to the dataset's row store. Writes make the row current, edit it, set the
 * field and post.
 */
#include "references/ReferenceTableModel.h"

#include "kit/DebitCreditIcons.h"
#include "fb/Dataset.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace references {

namespace {

QString debitCreditText(int code)
{
    // Codes other than 1 and 2, including 0 for null, show no text.
    return code == 1 ? u"Borçlandır"_s : code == 2 ? u"Alacakdır"_s : QString();
}

} // namespace

ReferenceTableModel::ReferenceTableModel(fb::Dataset* dataset, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset), columns_(std::move(columns))
{
    // A structural change can move every view row, so each one leads to a full rebuild.
    for (auto signal : {&fb::Dataset::rowsReset, &fb::Dataset::opened, &fb::Dataset::closed})
        connect(dataset_, signal, this, &ReferenceTableModel::rebuild);
    connect(dataset_, &fb::Dataset::rowInserted, this, &ReferenceTableModel::rebuild);
    connect(dataset_, &fb::Dataset::rowRemoved, this, &ReferenceTableModel::rebuild);
    connect(dataset_, &fb::Dataset::rowUpdated, this, [this](int row) {
        // An update leaves the order as it is, even when a sorted name changed, until the next
        // rebuild.
        const int r = viewRow(row);
        if (r >= 0)
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    });
    rebuild();
}

void ReferenceTableModel::rebuild()
{
    beginResetModel();
    order_.clear();
    // A closed dataset gives an empty model.
    if (dataset_->isOpen()) {
        for (int r = 0; r < dataset_->rowCount(); ++r)
            order_.push_back(r);
        const Column& c = columns_[sortColumn_];
        const int field = dataset_->fieldIndex(c.field);
        const fb::RowStore& rows = dataset_->rows();
        // A field that is not found (-1) leaves the rows in dataset order.
        if (field >= 0 && c.kind == Kind::Name) {
            // Names are compared with Turkish collation, so "Çağ" comes after "Cem" and before
            // "Dava".
            QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
            std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
                return collator.compare(rows.text(a, field), rows.text(b, field)) < 0;
            });
        } else if (field >= 0) {
            // The key and debit/credit columns compare as integers.
            std::stable_sort(order_.begin(), order_.end(),
                             [&](int a, int b) { return rows.integer(a, field) < rows.integer(b, field); });
        }
        // Descending order reverses the ascending one, so tied rows are reversed as well.
        if (sortOrder_ == Qt::DescendingOrder)
            std::reverse(order_.begin(), order_.end());
    }
    endResetModel();
}

int ReferenceTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(order_.size());
}

int ReferenceTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

int ReferenceTableModel::datasetRow(int viewRow) const
{
    // Out of range gives -1, which callers treat as no row.
    return viewRow >= 0 && viewRow < int(order_.size()) ? order_[size_t(viewRow)] : -1;
}

int ReferenceTableModel::viewRow(int datasetRow) const
{
    // A linear search through order_.
    const auto it = std::find(order_.begin(), order_.end(), datasetRow);
    return it == order_.end() ? -1 : int(it - order_.begin());
}

int ReferenceTableModel::columnOf(Kind kind) const
{
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].kind == kind)
            return c;
    return -1;
}

QVariant ReferenceTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Column& c = columns_[index.column()];
    const int row = datasetRow(index.row());
    const int field = dataset_->fieldIndex(c.field);
    if (row < 0 || field < 0)
        return {};
    const fb::RowStore& rows = dataset_->rows();
    switch (c.kind) {
    case Kind::Key:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return rows.integer(row, field);
        break;
    case Kind::Name:
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
            return rows.text(row, field);
        break;
    case Kind::DebitCredit: {
        // Null reads as code 0: no text, an edit value of 0 and no icon.
        const int code = rows.isNull(row, field) ? 0 : int(rows.integer(row, field));
        if (role == Qt::DisplayRole)
            return debitCreditText(code);
        if (role == Qt::EditRole)
            return code;
        if (role == Qt::DecorationRole && code != 0)
            return kit::debitCreditIcon(code == 1 ? kit::DebitCreditPicture::Debit : kit::DebitCreditPicture::Credit);
        break;
    }
    }
    return {};
}

QVariant ReferenceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns_.size())
        return columns_[section].caption;
    return {};
}

Qt::ItemFlags ReferenceTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The key column is never editable; the name and debit/credit columns always are.
    if (index.isValid() && columns_[index.column()].kind != Kind::Key)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ReferenceTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const Column& c = columns_[index.column()];
    const int row = datasetRow(index.row());
    // An unchanged value returns false without touching the dataset, so leaving an editor
    // unchanged does not edit and post the row.
    if (row < 0 || c.kind == Kind::Key || data(index, Qt::EditRole) == value)
        return false;
    dataset_->setCurrentRow(row);
    dataset_->edit();
    // Code 0 stores null rather than zero.
    if (c.kind == Kind::DebitCredit && value.toInt() == 0)
        dataset_->field(c.field).clear();
    else
        dataset_->field(c.field).setValue(value);
    dataset_->post(); // written at once, committed by "Kaydet"
    return true;
}

void ReferenceTableModel::sort(int column, Qt::SortOrder order)
{
    // Clicks on the debit/credit column or out of range are ignored, and the current order stays.
    if (column < 0 || column >= columns_.size() || columns_[column].kind == Kind::DebitCredit)
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    rebuild();
}

} // namespace references
