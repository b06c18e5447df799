#include "kit/AmountTotalsBar.h"

#include "fb/Dataset.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "text/TextFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>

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
    row->addStretch();
    for (const QString& id : columnIds_) {
        auto* label = new QLabel(this);
        label->setObjectName(id + u"Total"_s);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        const int c = grid_->columnIndex(id);
        if (c >= 0 && grid_->column(c).color.isValid())
            label->setStyleSheet(u"color: %1;"_s.arg(grid_->column(c).color.name()));
        row->addWidget(label);
        labels_ << label;
        totals_ << 0;
    }
    scrollBarGap_ = new QWidget(this);
    row->addWidget(scrollBarGap_);

    QAbstractItemModel* model = grid_->model();
    connect(model, &QAbstractItemModel::modelReset, this, &AmountTotalsBar::update);
    connect(model, &QAbstractItemModel::rowsInserted, this, &AmountTotalsBar::update);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &AmountTotalsBar::update);
    connect(model, &QAbstractItemModel::dataChanged, this, &AmountTotalsBar::update);
    update();
}

qint64 AmountTotalsBar::total(const QString& columnId) const
{
    const auto i = columnIds_.indexOf(columnId);
    return i < 0 ? 0 : totals_[i];
}

void AmountTotalsBar::update()
{
    const fb::Dataset* rows = grid_->dataset();
    for (qsizetype i = 0; i < columnIds_.size(); ++i) {
        const int c = grid_->columnIndex(columnIds_[i]);
        const int field = rows && rows->isOpen() && c >= 0 ? rows->fieldIndex(grid_->column(c).field) : -1;
        qint64 sum = 0;
        if (field >= 0) {
            const int scale = rows->column(field).scale;
            for (const int r : grid_->rowsInOrder())
                sum += fb::rescale(rows->value(r, field).toLongLong(), scale, -2);
        }
        totals_[i] = sum;
        const QString amount = field >= 0 ? platform::formatMoneySigned(sum) : QString();
        if (placement_ == Placement::Captioned) {
            labels_[i]->setText(c >= 0 ? u"%1: %2   "_s.arg(grid_->column(c).caption, amount) : QString());
            continue;
        }
        labels_[i]->setText(amount);
        labels_[i]->setFixedWidth(c >= 0 ? grid_->columnWidth(columnIds_[i]) : 0);
    }
    const QScrollBar* bar = grid_->fixedView()->verticalScrollBar();
    scrollBarGap_->setFixedWidth(bar->isVisible() ? bar->width() : 0);
}

} // namespace kit
