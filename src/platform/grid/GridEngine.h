#pragma once
#include "GridData.h"
#include "GridStages.h"

#include <QSet>
#include <cstdint>
#include <optional>
#include <vector>

namespace grid {

enum class RowKind : std::uint8_t { Data, Group, Footer };

// One line of the grid: a data row (ref = position in rows()), or a group's row or footer
// (ref = group). Content of a group is every following line deeper than the group.
struct FlatRow {
    RowKind kind;
    std::uint8_t depth;
    int ref;
};

// The grid without a window: the columns over a dataset, the user's filters, sort and
// grouping, the stages that turn those into ordered rows and groups, and the flattened list
// of lines with the groups' expanded state. Setters only mark what is stale; update()
// recomputes it.
class GridEngine
{
public:
    GridData& data() { return data_; }
    const GridData& data() const { return data_; }

    void setFilters(std::vector<ColumnFilter> filters);
    const std::vector<ColumnFilter>& filters() const { return filters_; }
    void setSort(std::optional<SortKey> sort);
    const std::optional<SortKey>& sort() const { return sort_; }
    // Grouping levels, outermost first; a new grouping starts with every group collapsed.
    void setGrouping(std::vector<SortKey> levels);
    const std::vector<SortKey>& grouping() const { return grouping_; }
    // Columns summed in group footers, and the group columns whose groups show a footer.
    void setSummary(std::vector<int> sumColumns, std::vector<int> footerGroupColumns);
    const std::vector<int>& sumColumns() const { return sumColumns_; }
    const std::vector<int>& footerGroupColumns() const { return footerGroupColumns_; }
    // The dataset's rows changed.
    void dataChanged();
    // Whether rows added at the end of the dataset can simply follow the lines: nothing filters,
    // sorts or groups them. Otherwise the caller rebuilds with dataChanged() and update().
    bool canAppendRows(int first) const;
    void appendRows(int first, int count);

    void update();

    const std::vector<int>& rows() const { return rows_; }
    const GroupTree& groups() const { return tree_; }
    const std::vector<FlatRow>& flat() const { return flat_; }
    // The lines as they would be with every group expanded, whatever the user has opened.
    std::vector<FlatRow> expandedLines() const;
    // A group's line as the grid shows it: "Caption : value (count)".
    QString groupText(int group) const;
    // What names a group's footer: "Caption : value Toplamı".
    QString footerText(int group) const;
    int datasetRow(int line) const; // -1 for group and footer lines
    int lineOfDatasetRow(int row) const; // -1 when the row is filtered out or inside a collapsed group
    bool passesFilter(int row) const;
    bool hasFooter(int group) const;
    QString groupPath(int group) const;
    int lineOfGroupPath(const QString& path) const;
    // The first data line from `fromLine` on, wrapping round, whose folded text in the column
    // starts with `foldedPrefix`; -1 when none does.
    int findLine(int column, int fromLine, const std::string& foldedPrefix);
    // The nearest line showing the row: its own or that of the innermost visible group around it.
    int nearestLineOfDatasetRow(int row) const;

    // Expanded state. Each toggle is remembered by the group's values, so it survives
    // filtering and sorting.
    bool isExpanded(int group) const;
    void setAllExpanded(bool on);
    int contentSize(int line) const;
    // For a group line being expanded: records it and returns the lines to insert after it.
    std::vector<FlatRow> expand(int line);
    // For a group line being collapsed: records it and removes its content lines.
    void collapse(int line);
    void insertLines(int after, std::vector<FlatRow> lines);
    // Expands the collapsed groups around a row that passes the filter; true when any was.
    bool reveal(int row);

private:
    QString groupName(int group) const; // "Caption : value"
    std::vector<SortKey> sortKeys() const;
    std::vector<FlatRow> lines(bool everyGroupExpanded) const;
    void appendGroup(std::vector<FlatRow>& out, int group, bool everyGroupExpanded) const;
    void appendContent(std::vector<FlatRow>& out, int group, bool everyGroupExpanded) const;
    void setExpanded(int group, bool on);
    int positionOf(int row) const;

    GridData data_;
    std::vector<ColumnFilter> filters_;
    std::vector<ColumnFilter> appliedFilters_;
    std::optional<SortKey> sort_;
    std::vector<SortKey> grouping_;
    std::vector<int> sumColumns_;
    std::vector<int> footerGroupColumns_;

    bool sortStale_ = true;
    bool filterStale_ = true;
    bool groupStale_ = true;
    bool flatStale_ = true;

    std::vector<int> sorted_;
    std::vector<int> rows_;
    GroupTree tree_;
    std::vector<FlatRow> flat_;

    bool allExpanded_ = false;
    QSet<QString> toggled_;
};

} // namespace grid
