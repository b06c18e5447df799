/*
 * Sorting, filtering and grouping run here as free functions over row numbers, reading column data
 * through GridData (sortKeys, folded, filterNeedle, cents). sortRows gives an order of every
 * dataset row, filterRows keeps the rows of a given list whose folded cells contain each filter's
 * needle, and groupRows cuts an already ordered row list into nested runs with per-group sums.
 * narrows tells a caller whether the rows that passed the old filters can be filtered again
 * instead of all rows. groupRows reads each level column's sort keys, so its rows must already be
 * ordered by those columns, outermost first.
 */
#include "GridStages.h"
#include "GridData.h"

#include <algorithm>
#include <numeric>

namespace grid {

std::vector<int> sortRows(GridData& data, const std::vector<SortKey>& keys)
{
    // The identity order 0..rowCount-1 is both the starting point and the whole answer when there
    // are no keys.
    std::vector<int> order(std::size_t(data.rowCount()));
    std::iota(order.begin(), order.end(), 0);
    if (keys.empty())
        return order;

    struct Key {
        // Indexed by dataset row; these pointers are held across the later sortKeys calls in this
        // loop, so those calls must leave earlier key vectors in place.
        const qint64* values;
        bool descending;
    };
    std::vector<Key> columns;
    for (const SortKey& k : keys)
        columns.push_back({data.sortKeys(k.column).data(), k.descending});

    if (columns.size() == 1) {
        // One key: sort (key, row) pairs, which keeps the reads sequential.
        const Key key = columns.front();
        std::vector<std::pair<qint64, int>> pairs(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            pairs[i] = {key.values[i], int(i)};
        if (key.descending)
            std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
                // Keys descend but ties stay in ascending row order: keys {5, 7, 5} for rows 0, 1,
                // 2 give 1, 0, 2.
                return a.first != b.first ? a.first > b.first : a.second < b.second;
            });
        else
            std::sort(pairs.begin(), pairs.end());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = pairs[i].second;
        return order;
    }

    // Compares key by key; the final row comparison makes the order total, so the unstable
    // std::sort still leaves equal rows in dataset order.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        for (const Key& k : columns) {
            const qint64 ka = k.values[a];
            const qint64 kb = k.values[b];
            if (ka != kb)
                return k.descending ? ka > kb : ka < kb;
        }
        return a < b;
    });
    return order;
}

std::vector<int> filterRows(GridData& data, const std::vector<int>& rows, const std::vector<ColumnFilter>& filters)
{
    struct Needle {
        const FoldedColumn* column;
        std::string text;
    };
    std::vector<Needle> needles;
    for (const ColumnFilter& f : filters)
        if (!f.text.isEmpty())
            needles.push_back({&data.folded(f.column), data.filterNeedle(f.column, f.text)});
    if (needles.empty())
        return rows;

    std::vector<int> passed;
    // Only a capacity guess; the result may hold anything from none to all of the rows.
    passed.reserve(rows.size() / 4);
    for (const int row : rows) {
        const bool all = std::all_of(needles.begin(), needles.end(), [row](const Needle& n) {
            // A row passes only when every needle is a substring of its folded cell.
            return n.column->at(row).find(n.text) != std::string_view::npos;
        });
        if (all)
            passed.push_back(row);
    }
    return passed;
}

bool narrows(const GridData& data, const std::vector<ColumnFilter>& before, const std::vector<ColumnFilter>& after)
{
    // An old filter that was cleared, or whose new text no longer contains the old needle, gives
    // false: for example old "ab" with new "xaby" narrows, but old "ab" with new "b" does not. New
    // filters on other columns only remove rows, so they never make this false.
    return std::all_of(before.begin(), before.end(), [&](const ColumnFilter& old) {
        if (old.text.isEmpty())
            return true;
        return std::any_of(after.begin(), after.end(), [&](const ColumnFilter& now) {
            return now.column == old.column
                   && data.filterNeedle(now.column, now.text).find(data.filterNeedle(old.column, old.text))
                          != std::string::npos;
        });
    });
}

int GroupTree::sumIndex(int column) const
{
    const auto it = std::find(sumColumns.begin(), sumColumns.end(), column);
    // Position of the column among the summed columns, used as k in GroupTree::sum; -1 when the
    // column is not summed.
    return it == sumColumns.end() ? -1 : int(it - sumColumns.begin());
}

namespace {

// Splits rows [begin, end) where the key changes, appending one group per run.
void splitRuns(std::vector<Group>& groups, const std::vector<int>& rows, const std::vector<qint64>& keys,
               int level, int parent, int begin, int end)
{
    int start = begin;
    // The i == end case closes the last run, so a non-empty range always yields at least one
    // group; begin and end are positions in rows, not dataset rows.
    for (int i = begin + 1; i <= end; ++i) {
        if (i == end || keys[std::size_t(rows[std::size_t(i)])] != keys[std::size_t(rows[std::size_t(start)])]) {
            // firstChild stays -1 and childCount 0 until the next level, if any, splits this
            // group.
            groups.push_back({level, parent, start, i, -1, 0});
            start = i;
        }
    }
}

} // namespace

GroupTree groupRows(GridData& data, const std::vector<int>& rows, const std::vector<int>& levelColumns,
                    const std::vector<int>& sumColumns)
{
    GroupTree tree;
    tree.levelColumns = levelColumns;
    tree.sumColumns = sumColumns;
    if (levelColumns.empty() || rows.empty())
        return tree;

    splitRuns(tree.groups, rows, data.sortKeys(levelColumns[0]), 0, -1, 0, int(rows.size()));
    // The level-0 groups occupy indices [0, roots).
    tree.roots = int(tree.groups.size());
    int levelBegin = 0;
    // Each pass splits every group of the previous level, found at [levelBegin, levelEnd), and
    // appends its children next to each other.
    for (int level = 1; level < int(levelColumns.size()); ++level) {
        const std::vector<qint64>& keys = data.sortKeys(levelColumns[std::size_t(level)]);
        const int levelEnd = int(tree.groups.size());
        for (int g = levelBegin; g < levelEnd; ++g) {
            const int first = int(tree.groups.size());
            // Copied, because the push_back calls in splitRuns may reallocate groups.
            const Group parent = tree.groups[std::size_t(g)];
            splitRuns(tree.groups, rows, keys, level, g, parent.begin, parent.end);
            tree.groups[std::size_t(g)].firstChild = first;
            tree.groups[std::size_t(g)].childCount = int(tree.groups.size()) - first;
        }
        levelBegin = levelEnd;
    }

    // Running totals over the ordered rows give any group's sum by one subtraction.
    const std::size_t k = sumColumns.size();
    // Laid out as group * k + column, the same indexing GroupTree::sum uses.
    tree.sums.assign(tree.groups.size() * k, 0);
    // One entry more than rows so that running[end] - running[begin] covers [begin, end): cents
    // 100, 250, 50 give 0, 100, 350, 400, and a group over [1, 3) sums 400 - 100 = 300.
    std::vector<qint64> running(rows.size() + 1);
    for (std::size_t s = 0; s < k; ++s) {
        running[0] = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            running[i + 1] = running[i] + data.cents(rows[i], sumColumns[s]);
        for (std::size_t g = 0; g < tree.groups.size(); ++g)
            tree.sums[g * k + s] = running[std::size_t(tree.groups[g].end)] - running[std::size_t(tree.groups[g].begin)];
    }
    return tree;
}

} // namespace grid
