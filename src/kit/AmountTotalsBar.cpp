/*
 * Sums the amount columns of a grid over the rows it shows, in kuruş, and displays them either
 * aligned under the columns or after their captions. The model's signals keep the sums current: a
 * reset, a removal or a data change causes a full recount, while inserted lines are only added on,
 * so streamed rows do not rescan the grid. Each label is sized and a spacer matches the vertical
 * scroll bar, so the sums line up with their columns.
 */
#include "kit/AmountTotalsBar.h"

#include "fb/Dataset.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "text/TextFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

AmountTotalsBar::AmountTotalsBar(grid::DataGrid* grid, const QStringList& columnIds, QWidget* parent,
                                 Placement placement)
    : QFrame(parent), grid_(grid), columnIds_(columnIds), placement_(placement)
{
    setObjectName(u"totalsBar"_s);
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    // The stretch comes first, pushing every label to the right edge, under the grid's fixed right
    // band.
    row->addStretch();
    for (const QString& id : columnIds_) {
        auto* label = new QLabel(this);
        label->setObjectName(id + u"Total"_s);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        const int c = grid_->columnIndex(id);
        // A coloured column gives its sum the same colour.
        if (c >= 0 && grid_->column(c).color.isValid())
            label->setStyleSheet(u"color: %1;"_s.arg(grid_->column(c).color.name()));
        row->addWidget(label);
        labels_ << label;
        totals_ << 0;
    }
    // A spacer as wide as the visible vertical scroll bar keeps the last sum under its column
    // rather than under the scroll bar.
    scrollBarGap_ = new QWidget(this);
    row->addWidget(scrollBarGap_);

    QAbstractItemModel* model = grid_->model();
    connect(model, &QAbstractItemModel::modelReset, this, &AmountTotalsBar::update);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { addLines(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, &AmountTotalsBar::update);
    connect(model, &QAbstractItemModel::dataChanged, this, &AmountTotalsBar::update);
    update();
}

qint64 AmountTotalsBar::total(const QString& columnId) const
{
    const auto i = columnIds_.indexOf(columnId);
    // An unknown column reads as 0.
    return i < 0 ? 0 : totals_[i];
}

int AmountTotalsBar::fieldOf(qsizetype sum) const
{
    const fb::Dataset* rows = grid_->dataset();
    const int c = grid_->columnIndex(columnIds_[sum]);
    // Returns -1 when there is no dataset, it is closed, the grid has no such column, or the
    // column's field is not in the dataset.
    return rows && rows->isOpen() && c >= 0 ? rows->fieldIndex(grid_->column(c).field) : -1;
}

void AmountTotalsBar::update()
{
    const fb::Dataset* rows = grid_->dataset();
    for (qsizetype i = 0; i < columnIds_.size(); ++i) {
        totals_[i] = 0;
        if (const int field = fieldOf(i); field >= 0) {
            const int scale = rows->column(field).scale;
            // Only the rows the grid shows, so filtered-out rows are not summed; each stored
            // integer is brought from its field's scale to scale -2, kuruş.
            for (const int r : grid_->rowsInOrder())
                totals_[i] += fb::rescale(rows->rows().integer(r, field), scale, -2);
        }
    }
    showTotals();
}

void AmountTotalsBar::addLines(int first, int last)
{
    const grid::GridModel* model = grid_->model();
    // With grouping on, inserted lines are the rows of an expanded group rather than new rows, so
    // adding them would count them twice.
    if (!model->engine().grouping().empty()) {
        update(); // an expanded group: the same rows, the same sums
        return;
    }
    const fb::Dataset* rows = grid_->dataset();
    for (qsizetype i = 0; i < columnIds_.size(); ++i) {
        const int field = fieldOf(i);
        if (field < 0)
            continue;
        const int scale = rows->column(field).scale;
        for (int line = first; line <= last; ++line)
            if (const int r = model->datasetRow(line); r >= 0)
                totals_[i] += fb::rescale(rows->rows().integer(r, field), scale, -2);
    }
    showTotals();
}

void AmountTotalsBar::showTotals()
{
    for (qsizetype i = 0; i < columnIds_.size(); ++i) {
        const int c = grid_->columnIndex(columnIds_[i]);
        // An empty text rather than 0 when the column's field is missing, so an absent sum is not
        // shown as zero.
        const QString amount = fieldOf(i) >= 0 ? platform::formatMoneySigned(totals_[i]) : QString();
        if (placement_ == Placement::Captioned) {
            // Example: a column captioned "Tutar" with 1050 kuruş shows "Tutar: " followed by the
            // formatted amount and three spaces.
            labels_[i]->setText(c >= 0 ? u"%1: %2   "_s.arg(grid_->column(c).caption, amount) : QString());
            continue;
        }
        labels_[i]->setText(amount);
        // Under its column, or wider where the column is too narrow: a sum cut at the left
        // would read as a smaller one.
        const int needed = labels_[i]->fontMetrics().horizontalAdvance(amount) + 2 * labels_[i]->margin() + 4;
        // A column missing from the grid gets a zero-width label, so it takes no room.
        labels_[i]->setFixedWidth(c >= 0 ? std::max(grid_->columnWidth(columnIds_[i]), needed) : 0);
    }
    const QScrollBar* bar = grid_->fixedView()->verticalScrollBar();
    scrollBarGap_->setFixedWidth(bar->isVisible() ? bar->width() : 0);
}

} // namespace kit
