#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

namespace grid {

class GridData;

// The plain stages behind the grid: each takes rows (dataset row numbers) and gives rows.

struct SortKey {
    int column = -1;
    bool descending = false;
    bool operator==(const SortKey&) const = default;
};

struct ColumnFilter {
    int column = -1;
    QString text; // as typed; matched as a folded substring of the cell's text (GridData::filterNeedle)
    bool operator==(const ColumnFilter&) const = default;
};

// Every row of the data ordered by the keys, each compared by value; equal rows keep the
// dataset's order. No keys gives the dataset's order.
std::vector<int> sortRows(GridData& data, const std::vector<SortKey>& keys);

// The rows, in their order, whose cells contain every filter's text without regard to case.
std::vector<int> filterRows(GridData& data, const std::vector<int>& rows, const std::vector<ColumnFilter>& filters);

// True when every row passing `after` also passes `before`, so `after` may start from the
// rows that passed `before`: each old filter text lies within the new text of its column.
bool narrows(const GridData& data, const std::vector<ColumnFilter>& before, const std::vector<ColumnFilter>& after);

// Nested groups over rows already ordered by the group columns. Groups are stored level by
// level, so the children of a group are neighbours; a group covers rows [begin, end).
struct Group {
    int level = 0;
    int parent = -1;
    int begin = 0;
    int end = 0;
    int firstChild = -1;
    int childCount = 0;
    int count() const { return end - begin; }
};

class GroupTree
{
public:
    bool isEmpty() const { return groups.empty(); }
    int levelCount() const { return int(levelColumns.size()); }
    int rootCount() const { return roots; }
    const Group& operator[](int g) const { return groups[std::size_t(g)]; }
    int size() const { return int(groups.size()); }
    // The sum of the k-th summed column over a group's rows, in kuruş.
    qint64 sum(int group, int k) const { return sums[std::size_t(group) * sumColumns.size() + std::size_t(k)]; }
    int sumIndex(int column) const;

    std::vector<int> levelColumns;
    std::vector<int> sumColumns;
    std::vector<Group> groups;
    std::vector<qint64> sums;
    int roots = 0;
};

GroupTree groupRows(GridData& data, const std::vector<int>& rows, const std::vector<int>& levelColumns,
                    const std::vector<int>& sumColumns);

} // namespace grid
