/*
 * Paints the grid's three kinds of lines, chosen per cell by the model's RowKindRole, and shows
 * cell hints. Group and footer lines look like one band across the row. Each cell clips to its own
 * rectangle and draws the line-wide text, placed by depth and horizontal scroll offset, so any
 * repainted cell yields its slice. paintLineEnd continues those bands past the last column. Data
 * cells get an indent step in the group colour in the first shown column, centred check boxes or
 * icons, and light bottom and right grid lines.
 */
#include "GridDelegate.h"
#include "FilterHeader.h"
#include "GridColumn.h"
#include "GridData.h"
#include "GridEngine.h"
#include "GridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QTableView>
#include <QToolTip>

namespace grid {

namespace {

// Office 2003 colours.
const QColor GroupBand(0xDD, 0xE7, 0xF5);
const QColor GroupLine(0xA5, 0xBF, 0xE1);
const QColor FooterBand(0xEE, 0xF3, 0xFA);
const QColor GridLine(0xD8, 0xD8, 0xD8);

} // namespace

GridDelegate::GridDelegate(QTableView* view, bool showsGroupText)
    : QStyledItemDelegate(view), view_(view), showsGroupText_(showsGroupText)
{
}

QRect GridDelegate::expanderRect(const QRect& rowRect, int depth, int horizontalOffset)
{
    // The box is centred in the indent step of its depth and shifted by the scroll offset. At
    // depth 1 and offset 0, x = 16 + (16 - 9) / 2 = 19.
    const int side = 9;
    const int x = -horizontalOffset + depth * IndentWidth + (IndentWidth - side) / 2;
    return QRect(x, rowRect.top() + (rowRect.height() - side) / 2, side, side);
}

bool GridDelegate::isFirstColumn(int logical) const
{
    // The view's header must be a FilterHeader; the cast is not checked.
    return static_cast<const FilterHeader*>(view_->horizontalHeader())->firstShownSection() == logical;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A RowKind value other than these three paints nothing.
    switch (RowKind(index.data(GridModel::RowKindRole).toInt())) {
    case RowKind::Group: paintGroup(painter, option, index); break;
    case RowKind::Footer: paintFooter(painter, option, index); break;
    case RowKind::Data: paintData(painter, option, index); break;
    }
}

void GridDelegate::paintLineEnd(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto kind = RowKind(index.data(GridModel::RowKindRole).toInt());
    if (kind == RowKind::Group) {
        // Past the last column a group line is painted like any of its cells, so its text slice
        // continues.
        paintGroup(painter, option, index);
    } else if (kind == RowKind::Footer) {
        // A footer's sums belong to columns, so only the band and the caption are drawn past the
        // last column.
        paintBackground(painter, option, FooterBand);
        painter->save();
        painter->setPen(GroupLine);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
        paintFooterCaption(painter, option, index);
    }
}

void GridDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QColor& base) const
{
    const bool selected = option.state & QStyle::State_Selected;
    // A selected line shows the palette highlight instead of its band colour.
    painter->fillRect(option.rect, selected ? option.palette.brush(QPalette::Highlight) : QBrush(base));
}

void GridDelegate::paintGroup(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    paintBackground(painter, option, GroupBand);
    painter->setPen(GroupLine);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    if (showsGroupText_) {
        // The text belongs to the whole line; each cell draws its own slice of it.
        painter->setClipRect(option.rect);
        const int depth = index.data(GridModel::DepthRole).toInt();
        const QRect box = expanderRect(option.rect, depth, view_->horizontalHeader()->offset());
        painter->setPen(option.palette.color(QPalette::Text));
        painter->fillRect(box, option.palette.base());
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        const int mid = box.top() + box.height() / 2;
        // The horizontal bar is always drawn; a collapsed group adds the vertical bar to make a
        // plus.
        painter->drawLine(box.left() + 2, mid, box.right() - 2, mid);
        if (!index.data(GridModel::ExpandedRole).toBool()) {
            const int centre = box.left() + box.width() / 2;
            painter->drawLine(centre, box.top() + 2, centre, box.bottom() - 2);
        }
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
        // The text rectangle is about a million pixels wide, so it is neither elided nor cut by
        // its own bounds, only by the cell clip set above.
        const QRect text(box.right() + 6, option.rect.top(), 1 << 20, option.rect.height());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
}

void GridDelegate::paintFooter(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    paintBackground(painter, option, FooterBand);
    painter->setPen(GroupLine);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QVariant colour = index.data(Qt::ForegroundRole);
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                        : colour.isValid()                    ? colour.value<QColor>()
                                                              : option.palette.color(QPalette::Text));
        // Sums sit right-aligned with a 3-pixel margin under their column.
        painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
    painter->restore();
    // Called after restore() because the caption saves and clips the painter itself. It is drawn
    // only in cells without a sum, so it never overlaps a sum.
    if (text.isEmpty())
        paintFooterCaption(painter, option, index);
}

// The caption belongs to the whole line and stays at the viewport's left edge (past the
// indent), so it is seen however far the band is scrolled; each cell draws its slice of it.
void GridDelegate::paintFooterCaption(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    // Needs a caption callback set through setFooterCaption; without one, footers show only their
    // sums.
    if (!showsGroupText_ || !footerCaption_)
        return;
    const QString caption = footerCaption_(index.row());
    if (caption.isEmpty())
        return;
    painter->save();
    painter->setClipRect(option.rect);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                              : QPalette::Text));
    const int depth = index.data(GridModel::DepthRole).toInt();
    // At depth 1 and offset 0 the caption starts at 20. Scrolled by 40 pixels, it starts at 4 and
    // stays at the viewport's left edge.
    const int left = std::max(0, depth * IndentWidth - view_->horizontalHeader()->offset()) + 4;
    painter->drawText(QRect(left, option.rect.top(), 1 << 20, option.rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      caption);
    painter->restore();
}

void GridDelegate::paintData(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    cell.state &= ~QStyle::State_HasFocus; // whole rows are selected; no cell focus frame
    const int depth = index.data(GridModel::DepthRole).toInt();
    if (depth > 0 && showsGroupText_ && isFirstColumn(index.column())) {
        // Under groups the first column steps in, the step painted in the group colour.
        const QRect indent(cell.rect.left(), cell.rect.top(), qMin(depth * IndentWidth, cell.rect.width()),
                           cell.rect.height());
        painter->fillRect(indent, GroupBand);
        // The cell's content starts right of the step.
        cell.rect.setLeft(indent.right() + 1);
    }
    const auto kind = ColumnKind(index.data(GridModel::ColumnKindRole).toInt());
    if (kind == ColumnKind::CheckBox || kind == ColumnKind::Icon) {
        paintBackground(painter, cell, option.palette.color(QPalette::Base));
        if (kind == ColumnKind::CheckBox) {
            QStyleOptionViewItem box = cell;
            const QSize size(13, 13);
            box.rect = QRect(cell.rect.center() - QPoint(size.width() / 2, size.height() / 2), size);
            // The state comes from CheckStateRole and is drawn with the style's item-view check
            // indicator.
            box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, cell.widget);
        } else {
            const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
            icon.paint(painter, cell.rect, Qt::AlignCenter);
        }
    } else {
        QStyledItemDelegate::paint(painter, cell, index);
    }
    painter->save();
    painter->setPen(GridLine);
    // The grid lines use option.rect, not the narrowed cell rect, so they also run under the
    // indent step.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    // The width left for text once the style's horizontal text margin is taken from both sides.
    const int room = option.rect.width() - 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const bool group = RowKind(index.data(GridModel::RowKindRole).toInt()) == RowKind::Group;
    // Group text always gets a hint, since it spans several cells. Other cells get one only when
    // their text is wider than the room left.
    if (!text.isEmpty() && (group || option.fontMetrics.horizontalAdvance(text) > room)) {
        QToolTip::showText(event->globalPos(), text, view, option.rect);
        return true;
    }
    QToolTip::hideText();
    event->ignore();
    // Returns true even with no hint, so the base delegate does not show its own tooltip.
    return true;
}

} // namespace grid
