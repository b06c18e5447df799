#pragma once
#include <QHeaderView>
#include <QTableView>

namespace grid {

class FilterHeader;

// The thin header left of the main band's rows; it marks the focused row.
class RowIndicator : public QHeaderView
{
    Q_OBJECT
public:
    static constexpr int Width = 12;
    explicit RowIndicator(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

// One band of the grid: a read-only table of whole-row selection with the filter header.
// Typing goes to the grid's own incremental search; group lines open and close by their
// expander, a double click, +/- or the arrow keys.
class GridView : public QTableView
{
    Q_OBJECT
public:
    GridView(bool mainBand, QWidget* parent = nullptr);

    FilterHeader* filterHeader() const { return header_; }
    // A widget kept over the corner where the two headers meet (the column chooser).
    void setHeaderCornerWidget(QWidget* widget);
    void setRowHeight(int height);

    void keyboardSearch(const QString& search) override;
    // Lays the rows out now rather than at the next event, so scroll positions can be set.
    void settle() { executeDelayedItemsLayout(); }

signals:
    void searchTyped(const QString& text);
    void expandRequested(int row, bool expand);

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool isGroupRow(int row) const;
    bool isExpanded(int row) const;
    bool onExpander(int row, const QPoint& pos) const;

    bool mainBand_;
    FilterHeader* header_;
    QWidget* corner_ = nullptr;
};

} // namespace grid
