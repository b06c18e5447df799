#pragma once
#include "GridColumn.h"
#include "GridLayout.h"
#include "GridStages.h"

#include <QMap>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

class QLineEdit;
class QMenu;
class QToolButton;

namespace fb { class Dataset; }

namespace grid {

class FilterHeader;
class GridModel;
class GridView;
class GroupByStrip;
class RowFollower;

// The read-only data grid over a dataset: the group-by box, then the main band (scrolling
// sideways) beside the band fixed at the right edge, both over one model and one selection.
// The focused data row is the dataset's current row, both ways. Everything the user can do
// with the mouse can be done by code too.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FilterDelayMs = 150;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // --- design
    // The designed columns, in order within each band; this is also the layout a missing or
    // damaged layout file falls back to. Designed widths are scaled by the grid font's average
    // character width against that of the font they were made for.
    void setColumns(const QList<GridColumn>& columns);
    int columnCount() const;
    const GridColumn& column(int index) const;
    int columnIndex(const QString& id) const;
    void setDataset(fb::Dataset* dataset);
    fb::Dataset* dataset() const;

    // --- filter row
    void setFilterText(const QString& columnId, const QString& text); // applies at once
    QString filterText(const QString& columnId) const;
    bool hasFilter() const;
    void clearFilters();
    // Shows the filter row's editors and gives the column's cell the keyboard focus.
    void openFilterCell(const QString& columnId);
    QLineEdit* filterEditor(const QString& columnId) const;

    // --- sorting (by value) and grouping
    void sortBy(const QString& columnId, Qt::SortOrder order = Qt::AscendingOrder);
    void clearSort();
    QString sortColumn() const;
    Qt::SortOrder sortOrder() const;
    // Groups by the column at `level` (0 outermost; past the end or -1: innermost). A grouped
    // column leaves the header; grouping it again moves its level.
    void groupBy(const QString& columnId, int level = -1, Qt::SortOrder order = Qt::AscendingOrder);
    void ungroup(const QString& columnId);
    void clearGrouping();
    QStringList groupColumns() const;
    bool isGrouped(const QString& columnId) const;
    void expandAll();
    void collapseAll();
    void setSummary(const QStringList& sumColumns, const QStringList& footerGroupColumns);

    // --- columns
    void setColumnVisible(const QString& columnId, bool visible);
    bool isColumnVisible(const QString& columnId) const; // the user's choice, grouped or not
    // The width the user or the design gave, without the room the first column takes for
    // the group indent.
    void setColumnWidth(const QString& columnId, int width);
    int columnWidth(const QString& columnId) const;
    // Moves a column to `position` among the columns of its band.
    void moveColumn(const QString& columnId, int position);
    QStringList columnOrder() const; // the main band's ids in visual order, then the fixed band's
    QStringList shownColumns() const; // the columns the user has chosen to see, in visual order

    // --- layout
    GridLayout currentLayout() const;
    void applyLayout(const GridLayout& layout);
    const GridLayout& designedLayout() const { return designed_; }

    // --- rows
    int visibleRowCount() const; // data rows passing the filter
    // Dataset rows passing the filter in the grid's order, as if every group were expanded.
    const std::vector<int>& rowsInOrder() const;
    int currentLine() const;

    // --- footers
    // What a footer line says at the main band's left edge: "Caption : value Toplamı", then
    // "Column: sum" for each summed column the user cannot see at the moment (hidden, or
    // scrolled out of its band), so the sums are always in sight. Empty for other lines.
    QString footerCaption(int line) const;

    GridModel* model() const { return model_; }
    GridView* mainView() const { return mainView_; }
    GridView* fixedView() const { return fixedView_; }
    GroupByStrip* groupStrip() const { return strip_; }
    QToolButton* columnChooser() const { return chooser_; }

signals:
    void rowDoubleClicked(int datasetRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridView* makeView(bool mainBand);
    FilterHeader* headerOf(Band band) const;
    int columnOrWarn(const QString& id) const;
    void applyFilters();
    void clearEditors();
    void onFilterEdited(int column, const QString& text);
    void setFilterEditing(bool on);
    void onFocusChanged(QWidget* old, QWidget* now);
    void onHeaderClicked(int column);
    void onGroupDropped(const QString& id, int level);
    void onGroupOrderToggled(const QString& id);
    void startColumnDrag(FilterHeader* header, int column);
    void applyGrouping();
    void refreshStrip();
    void applyViewState();
    bool isShownIn(Band band, int c) const;
    bool isInSight(int c) const; // the whole column within its band's viewport
    int groupIndent() const;
    void updateBands();
    void onSectionResized(int column, int oldSize, int newSize);
    void fillChooserMenu();
    void onExpandRequested(int line, bool expand);

    GridModel* model_;
    GroupByStrip* strip_;
    GridView* mainView_;
    GridView* fixedView_;
    QWidget* hbarSpacer_;
    QToolButton* chooser_;
    QMenu* chooserMenu_;

    std::vector<bool> visible_;
    std::vector<int> widths_;
    QMap<int, QString> filters_;
    std::optional<SortKey> sort_;
    std::vector<SortKey> groups_;
    GridLayout designed_;

    RowFollower* follower_;
    QTimer filterTimer_;
    bool filterEditing_ = false;
    bool settingViews_ = false;
    int indentedColumn_ = -1; // the main band's first shown column, widened by the groups' indent
};

} // namespace grid
