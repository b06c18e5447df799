/*
 * Each band of the grid is a GridView, and the main band also carries a narrow vertical header
 * that marks the current row. GridView sends typing out as searchTyped instead of running the
 * table's own search, and turns keys, clicks and double clicks on group lines into
 * expandRequested, leaving the expansion itself to its listeners. Row kind, depth and expansion
 * state are read from the model's GridModel roles. After every geometry update or horizontal
 * scroll the FilterHeader's editors and the optional corner widget are placed again, and for
 * non-data lines the strip right of the last column is painted through GridDelegate::paintLineEnd.
 */
#include "GridView.h"
#include "FilterHeader.h"
#include "GridDelegate.h"
#include "GridEngine.h"
#include "GridModel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace grid {

RowIndicator::RowIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setFixedWidth(Width);
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

void RowIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // Only the current row gets the mark; without a selection model nothing is marked.
    if (selectionModel() && selectionModel()->currentIndex().row() == logicalIndex) {
        const QPoint c = rect.center();
        // A small right-pointing triangle, 4 px wide and 8 px tall, centred on the section.
        const QPolygon mark({QPoint(c.x() - 2, c.y() - 4), QPoint(c.x() + 2, c.y()), QPoint(c.x() - 2, c.y() + 4)});
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(mark);
    }
    painter->restore();
}

void RowIndicator::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QHeaderView::currentChanged(current, previous);
    // The whole viewport is repainted so the old row loses its mark as well as the new row gaining
    // it.
    viewport()->update();
}

GridView::GridView(bool mainBand, QWidget* parent)
    : QTableView(parent), mainBand_(mainBand), header_(new FilterHeader(this))
{
    setHorizontalHeader(header_);
    // Sorting is ours, by value; the view would hide the indicator with its own sorting off.
    header_->setSortIndicatorShown(true);
    // Only the main band shows the row indicator; the other bands hide their vertical header.
    if (mainBand) {
        setVerticalHeader(new RowIndicator(this));
    } else {
        verticalHeader()->hide();
    }
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setItemDelegate(new GridDelegate(this, mainBand));
    // Read-only: cells never open an editor, and selection always covers a whole row.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

void GridView::setRowHeight(int height)
{
    // Both minimum and default are set, so rows cannot be smaller than the given height; the
    // filter row is 2 px taller.
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
    header_->setFilterRowHeight(height + 2);
}

void GridView::setHeaderCornerWidget(QWidget* widget)
{
    corner_ = widget;
    // Reparented onto the view so updateGeometries can place it over the headers' corner.
    corner_->setParent(this);
    updateGeometries();
}

void GridView::keyboardSearch(const QString& search)
{
    // Overriding this replaces QAbstractItemView's own prefix search; whatever listens to
    // searchTyped does the searching.
    emit searchTyped(search);
}

void GridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const QHeaderView* header = horizontalHeader();
    // The right edge of the last column in viewport coordinates: header length 800 scrolled by 100
    // gives 700, so in a 900 px viewport the strip from 700 to 900 gets painted.
    const int end = header->length() - header->offset();
    // Nothing to paint when the columns fill the viewport or there are no rows.
    if (!model() || end >= viewport()->width() || model()->rowCount() == 0)
        return;
    // The column that ends at the edge, whatever order the sections were moved into.
    const int lastLogical = header->logicalIndexAt(end - 1);
    if (lastLogical < 0)
        return;
    // The delegate set in the constructor is a GridDelegate, which this cast relies on.
    const auto* delegate = static_cast<const GridDelegate*>(itemDelegate());
    QPainter painter(viewport());
    const int first = std::max(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    // rowAt gives -1 below the last row, so then the last row ends the loop.
    if (last < 0)
        last = model()->rowCount() - 1;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, lastLogical);
        // Data rows leave the strip blank; group and other lines continue to the viewport's edge.
        if (RowKind(index.data(GridModel::RowKindRole).toInt()) == RowKind::Data)
            continue;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(end, rowViewportPosition(row), viewport()->width() - end, rowHeight(row));
        // The strip takes the selected look so it matches the rest of its row.
        if (selectionModel()->isRowSelected(row, QModelIndex()))
            option.state |= QStyle::State_Selected;
        delegate->paintLineEnd(&painter, option, index);
    }
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0) {
        // The filter editors live in the header and must follow the columns sideways.
        header_->placeEditors();
        viewport()->update(); // footer captions stay put while the cells move
    }
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    // The corner widget sits over the vertical header's top only while that header is shown, which
    // is the main band's case.
    if (corner_ && verticalHeader()->isVisible()) {
        corner_->setGeometry(verticalHeader()->x(), horizontalHeader()->y(), verticalHeader()->width(),
                             horizontalHeader()->height());
        corner_->show();
        corner_->raise();
    } else if (corner_) {
        corner_->hide();
    }
    header_->placeEditors();
}

bool GridView::isGroupRow(int row) const
{
    // Row -1, meaning no current index, is never a group row.
    return row >= 0 && RowKind(model()->index(row, 0).data(GridModel::RowKindRole).toInt()) == RowKind::Group;
}

bool GridView::isExpanded(int row) const
{
    return model()->index(row, 0).data(GridModel::ExpandedRole).toBool();
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    const int row = currentIndex().row();
    // Only group rows take these keys; on any other row arrows and Enter reach QTableView as
    // usual.
    if (isGroupRow(row)) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Right:
            emit expandRequested(row, true);
            return;
        case Qt::Key_Minus:
        case Qt::Key_Left:
            emit expandRequested(row, false);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter toggles rather than sets the group's state.
            emit expandRequested(row, !isExpanded(row));
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

bool GridView::onExpander(int row, const QPoint& pos) const
{
    if (!mainBand_ || !isGroupRow(row))
        return false;
    const QRect line(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    const int depth = model()->index(row, 0).data(GridModel::DepthRole).toInt();
    // The expander's place depends on the group's depth and the horizontal scroll; the 3 px margin
    // on each side enlarges the hit area.
    return GridDelegate::expanderRect(line, depth, horizontalOffset()).adjusted(-3, -3, 3, 3).contains(pos);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The row is taken from the press position before the base class handles the press.
    const int row = rowAt(pos.y());
    // The base class runs first so the press still makes the row current, then a hit on the
    // expander toggles it.
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && onExpander(row, pos))
        emit expandRequested(row, !isExpanded(row));
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos.y());
    // For group lines the base double-click handling is skipped entirely.
    if (event->button() == Qt::LeftButton && isGroupRow(row)) {
        // The press before already toggled a group whose expander was hit.
        if (!onExpander(row, pos))
            emit expandRequested(row, !isExpanded(row));
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace grid
