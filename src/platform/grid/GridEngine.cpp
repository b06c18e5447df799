/*
 * Turns a data set into the grid's list of lines through four stages: sort, filter, group and
 * flatten. Each stage has a stale flag that the setters raise for it and every later stage, and
 * update() reruns the stale ones in that order. sorted_ holds dataset rows in order, rows_ the
 * filtered subset, tree_ the groups over positions in rows_, and flat_ the visible lines. A data
 * line's ref is a position in rows_, a group or footer line's ref a group index. Expansion is
 * remembered by group path, and expand/insertLines/collapse edit flat_ in place without a full
 * rebuild.
 */
#include "GridEngine.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace grid {

namespace {
// Joins the value texts of a group and its ancestors into the key that expansion state is kept
// under.
constexpr QChar PathSeparator = QChar(0x1F);
}

void GridEngine::setFilters(std::vector<ColumnFilter> filters)
{
    // Empty filters are dropped before the comparison, so clearing an already empty filter box
    // changes nothing.
    std::erase_if(filters, [](const ColumnFilter& f) { return f.text.isEmpty(); });
    if (filters == filters_)
        return;
    filters_ = std::move(filters);
    filterStale_ = groupStale_ = flatStale_ = true;
}

void GridEngine::setSort(std::optional<SortKey> sort)
{
    if (sort == sort_)
        return;
    sort_ = sort;
    // Filtering walks sorted_, so a new order also means filtering again.
    sortStale_ = filterStale_ = groupStale_ = flatStale_ = true;
}

void GridEngine::setGrouping(std::vector<SortKey> levels)
{
    if (levels == grouping_)
        return;
    grouping_ = std::move(levels);
    // Remembered expansion belongs to the old levels' paths, so it starts over all collapsed.
    allExpanded_ = false;
    toggled_.clear();
    sortStale_ = filterStale_ = groupStale_ = flatStale_ = true;
}

void GridEngine::setSummary(std::vector<int> sumColumns, std::vector<int> footerGroupColumns)
{
    sumColumns_ = std::move(sumColumns);
    footerGroupColumns_ = std::move(footerGroupColumns);
    // Sums live in the group tree, so it is rebuilt along with the lines.
    groupStale_ = flatStale_ = true;
}

void GridEngine::dataChanged()
{
    data_.reload();
    sortStale_ = filterStale_ = groupStale_ = flatStale_ = true;
}

bool GridEngine::canAppendRows(int first) const
{
    // Only an ungrouped, unsorted, unfiltered and fully updated view has rows_ equal to dataset
    // order, where new rows can go at the end.
    const bool plain = filters_.empty() && appliedFilters_.empty() && !sort_ && grouping_.empty();
    const bool current = !sortStale_ && !filterStale_ && !groupStale_ && !flatStale_;
    // Rows must follow on from the last one, so row numbers stay equal to positions.
    return plain && current && first == int(rows_.size());
}

void GridEngine::appendRows(int first, int count)
{
    data_.reload(); // what was built from the rows so far (folded texts, sort keys) is out of date
    for (int row = first; row < first + count; ++row) {
        sorted_.push_back(row);
        rows_.push_back(row);
        // With rows_ holding 0, 1, 2…, a data line's ref (a position) equals its row number.
        flat_.push_back({RowKind::Data, 0, row});
    }
}

std::vector<SortKey> GridEngine::sortKeys() const
{
    std::vector<SortKey> keys = grouping_;
    // Grouping levels sort first; the column sort comes last unless its column is already a level.
    if (sort_ && std::none_of(keys.begin(), keys.end(), [&](const SortKey& k) { return k.column == sort_->column; }))
        keys.push_back(*sort_);
    return keys;
}

void GridEngine::update()
{
    // Sorting comes first and is kept: a new filter then only walks the sorted rows, so typing
    // in the filter row never re-sorts.
    const bool resorted = sortStale_;
    if (sortStale_) {
        sorted_ = sortRows(data_, sortKeys());
        sortStale_ = false;
    }
    if (filterStale_) {
        // A filter that only narrows the applied one can walk the current rows_, which are already
        // a sorted subset. After a re-sort, or with no filter applied yet, it starts from sorted_.
        const bool narrowing = !resorted && !appliedFilters_.empty() && narrows(data_, appliedFilters_, filters_);
        rows_ = filterRows(data_, narrowing ? rows_ : sorted_, filters_);
        appliedFilters_ = filters_;
        filterStale_ = false;
    }
    if (groupStale_) {
        std::vector<int> levelColumns;
        for (const SortKey& k : grouping_)
            levelColumns.push_back(k.column);
        tree_ = groupRows(data_, rows_, levelColumns, sumColumns_);
        groupStale_ = false;
    }
    if (flatStale_) {
        flat_ = lines(false);
        flatStale_ = false;
    }
}

std::vector<FlatRow> GridEngine::expandedLines() const
{
    return lines(true);
}

std::vector<FlatRow> GridEngine::lines(bool everyGroupExpanded) const
{
    std::vector<FlatRow> out;
    if (grouping_.empty()) {
        out.reserve(rows_.size());
        // Ungrouped, every filtered row is a depth-0 line whose ref is its position in rows_.
        for (std::size_t i = 0; i < rows_.size(); ++i)
            out.push_back({RowKind::Data, 0, int(i)});
        return out;
    }
    for (int g = 0; g < tree_.rootCount(); ++g)
        appendGroup(out, g, everyGroupExpanded);
    return out;
}

void GridEngine::appendGroup(std::vector<FlatRow>& out, int group, bool everyGroupExpanded) const
{
    // A group line's depth is its level, which lineOfGroupPath and contentSize rely on.
    out.push_back({RowKind::Group, std::uint8_t(tree_[group].level), group});
    if (everyGroupExpanded || isExpanded(group))
        appendContent(out, group, everyGroupExpanded);
}

void GridEngine::appendContent(std::vector<FlatRow>& out, int group, bool everyGroupExpanded) const
{
    const Group& g = tree_[group];
    if (g.childCount > 0) {
        for (int child = g.firstChild; child < g.firstChild + g.childCount; ++child)
            appendGroup(out, child, everyGroupExpanded);
    } else {
        // Rows sit one step deeper than the innermost level. Their ref is a position in rows_,
        // from the group's begin to end.
        const auto depth = std::uint8_t(tree_.levelCount());
        for (int i = g.begin; i < g.end; ++i)
            out.push_back({RowKind::Data, depth, i});
    }
    // The footer comes after the content at depth level + 1, so contentSize counts it as content
    // and collapse removes it.
    if (hasFooter(group))
        out.push_back({RowKind::Footer, std::uint8_t(g.level + 1), group});
}

bool GridEngine::hasFooter(int group) const
{
    if (sumColumns_.empty())
        return false;
    // A group has a footer when sums are set and its level's column is one that asks for footers.
    const int column = tree_.levelColumns[std::size_t(tree_[group].level)];
    return std::find(footerGroupColumns_.begin(), footerGroupColumns_.end(), column) != footerGroupColumns_.end();
}

int GridEngine::datasetRow(int line) const
{
    const FlatRow& r = flat_[std::size_t(line)];
    // Group and footer lines map to no dataset row.
    return r.kind == RowKind::Data ? rows_[std::size_t(r.ref)] : -1;
}

int GridEngine::lineOfDatasetRow(int row) const
{
    for (std::size_t line = 0; line < flat_.size(); ++line)
        if (flat_[line].kind == RowKind::Data && rows_[std::size_t(flat_[line].ref)] == row)
            return int(line);
    return -1;
}

int GridEngine::positionOf(int row) const
{
    const auto it = std::find(rows_.begin(), rows_.end(), row);
    return it == rows_.end() ? -1 : int(it - rows_.begin());
}

bool GridEngine::passesFilter(int row) const
{
    return positionOf(row) >= 0;
}

QString GridEngine::groupPath(int group) const
{
    QStringList parts;
    for (int g = group; g >= 0; g = tree_[g].parent) {
        const int column = tree_.levelColumns[std::size_t(tree_[g].level)];
        // Each level's value is read from the group's first row; the loop climbs parents until a
        // negative one past the root.
        parts.prepend(data_.valueText(rows_[std::size_t(tree_[g].begin)], column));
    }
    return parts.join(PathSeparator);
}

QString GridEngine::groupName(int group) const
{
    const Group& g = tree_[group];
    const int column = tree_.levelColumns[std::size_t(g.level)];
    return u"%1 : %2"_s.arg(data_.column(column).name().trimmed(), data_.valueText(rows_[std::size_t(g.begin)], column));
}

QString GridEngine::groupText(int group) const
{
    return u"%1 (%2)"_s.arg(groupName(group), QString::number(tree_[group].count()));
}

QString GridEngine::footerText(int group) const
{
    return u"%1 Toplamı"_s.arg(groupName(group));
}

int GridEngine::lineOfGroupPath(const QString& path) const
{
    // A path's level is its separator count: one separator names a second-level group.
    const int level = int(path.count(PathSeparator));
    for (std::size_t line = 0; line < flat_.size(); ++line)
        if (flat_[line].kind == RowKind::Group && flat_[line].depth == level && groupPath(flat_[line].ref) == path)
            return int(line);
    return -1;
}

int GridEngine::findLine(int column, int fromLine, const std::string& foldedPrefix)
{
    const FoldedColumn& folded = data_.folded(column);
    const int count = int(flat_.size());
    // Starts at fromLine itself and wraps past the end. With no lines the loop does not run, so
    // there is no modulo by zero.
    for (int i = 0; i < count; ++i) {
        const int line = (fromLine + i) % count;
        const int row = datasetRow(line);
        if (row >= 0 && folded.at(row).starts_with(foldedPrefix))
            return line;
    }
    return -1;
}

int GridEngine::nearestLineOfDatasetRow(int row) const
{
    const int own = lineOfDatasetRow(row);
    if (own >= 0 || grouping_.empty())
        return own;
    const int position = positionOf(row);
    if (position < 0)
        return -1;
    // The outermost group around the row is always shown; go inwards while expanded.
    int visible = -1;
    // Groups not holding the row are skipped; a match descends to its first child and scans from
    // there.
    for (int g = 0; g < tree_.size();) {
        const Group& group = tree_[g];
        if (position < group.begin || position >= group.end) {
            ++g;
            continue;
        }
        visible = g;
        if (!isExpanded(g) || group.childCount == 0)
            break;
        g = group.firstChild;
    }
    for (std::size_t line = 0; line < flat_.size(); ++line)
        if (flat_[line].kind == RowKind::Group && flat_[line].ref == visible)
            return int(line);
    return -1;
}

bool GridEngine::isExpanded(int group) const
{
    if (toggled_.isEmpty())
        return allExpanded_;
    // toggled_ holds the paths whose state is the opposite of allExpanded_.
    return allExpanded_ != toggled_.contains(groupPath(group));
}

void GridEngine::setExpanded(int group, bool on)
{
    // Only changes state; flat_ is not marked stale, so callers edit it through expand,
    // insertLines or collapse.
    if (isExpanded(group) == on)
        return;
    const QString path = groupPath(group);
    if (toggled_.contains(path))
        toggled_.remove(path);
    else
        toggled_.insert(path);
}

void GridEngine::setAllExpanded(bool on)
{
    allExpanded_ = on;
    toggled_.clear();
    flatStale_ = true;
}

int GridEngine::contentSize(int line) const
{
    const std::uint8_t depth = flat_[std::size_t(line)].depth;
    int n = 0;
    // Counts the lines after this one that are deeper, so nested groups, rows and this group's
    // footer are all counted.
    for (std::size_t next = std::size_t(line) + 1; next < flat_.size() && flat_[next].depth > depth; ++next)
        ++n;
    return n;
}

std::vector<FlatRow> GridEngine::expand(int line)
{
    const int group = flat_[std::size_t(line)].ref;
    setExpanded(group, true);
    std::vector<FlatRow> content;
    // flat_ is not changed here; the caller passes these lines to insertLines with the same line
    // number.
    appendContent(content, group, false);
    return content;
}

void GridEngine::collapse(int line)
{
    setExpanded(flat_[std::size_t(line)].ref, false);
    const auto first = flat_.begin() + line + 1;
    // contentSize runs on flat_ before the erase, so it measures the content being removed.
    flat_.erase(first, first + contentSize(line));
}

void GridEngine::insertLines(int after, std::vector<FlatRow> lines)
{
    flat_.insert(flat_.begin() + after + 1, lines.begin(), lines.end());
}

bool GridEngine::reveal(int row)
{
    const int position = positionOf(row);
    if (position < 0 || grouping_.empty())
        return false;
    bool changed = false;
    for (int g = 0; g < tree_.size();) {
        const Group& group = tree_[g];
        if (position < group.begin || position >= group.end) {
            ++g;
            continue;
        }
        if (!isExpanded(g)) {
            // Each enclosing group is expanded from the outermost in, so the row's line becomes
            // visible.
            setExpanded(g, true);
            changed = true;
        }
        if (group.childCount == 0)
            break;
        g = group.firstChild;
    }
    if (changed)
        flatStale_ = true;
    return changed;
}

} // namespace grid
