#pragma once
#include <QStyledItemDelegate>

#include <functional>

class QTableView;

namespace grid {

// Paints the grid's lines: data cells with light grid lines, amounts in their colour, check
// boxes and icons centred; group lines as one band with an expander and "Caption : value (n)"
// drawn from the band's left edge whichever cell is repainted; footer lines with the sums under
// their columns and, in the main band, the footer's caption from the viewport's left edge in
// the cells that hold no sum.
// Hints show a cell's full text when it does not fit.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int IndentWidth = 16;

    // `showsGroupText`: the main band draws the group text; the fixed band only its colour.
    GridDelegate(QTableView* view, bool showsGroupText);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Group and footer lines run on past the last column to the viewport's edge.
    void paintLineEnd(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // The caption of a footer line, by line number (the main band draws it).
    void setFooterCaption(std::function<QString(int line)> caption) { footerCaption_ = std::move(caption); }

    // Where a group line's expander box is, in viewport coordinates.
    static QRect expanderRect(const QRect& rowRect, int depth, int horizontalOffset);

private:
    void paintGroup(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintFooter(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintFooterCaption(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintData(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QColor& base) const;
    bool isFirstColumn(int logical) const;

    QTableView* view_;
    bool showsGroupText_;
    std::function<QString(int line)> footerCaption_;
};

} // namespace grid
