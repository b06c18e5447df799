/*
 * Reads and writes a grid layout in an INI file and applies it to or takes it from a `DataGrid`.
 * Reading checks every value and rejects the whole file on any damaged one, though unknown column,
 * summary and footer ids are simply dropped. Saving and restoring convert widths: a column at its
 * shown designed width is stored as its designed width, and on restore a stored designed width
 * becomes the shown one again.
 */
#include "GridLayoutStore.h"
#include "DataGrid.h"

#include "settings/IniFile.h"

#include <QFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace grid {

namespace {

const QString Section = u"Grid"_s;
const QString FormatVersion = u"1"_s;
// A stored width of zero or less, or above this, marks the file as damaged.
constexpr int MaxWidth = 10000;

QString columnSection(const QString& id)
{
    return u"Column."_s + id;
}

QString flag(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

// Only exactly "1" or "0" is accepted; anything else, including an empty value, gives nothing,
// which the callers treat as damage.
std::optional<bool> readFlag(const QString& text)
{
    if (text == u"1"_s)
        return true;
    if (text == u"0"_s)
        return false;
    return std::nullopt;
}

// An empty value gives an empty list rather than the single empty item `split` would return.
QStringList readList(const QString& text)
{
    return text.isEmpty() ? QStringList() : text.split(u',');
}

bool hasDuplicates(const QStringList& ids)
{
    return QSet<QString>(ids.begin(), ids.end()).size() != ids.size();
}

// Ids the grid no longer knows are dropped; a repeated id means the file is damaged.
std::optional<QStringList> knownOnly(const QStringList& ids, const QStringList& knownIds)
{
    if (hasDuplicates(ids))
        return std::nullopt;
    QStringList kept;
    for (const QString& id : ids)
        if (knownIds.contains(id))
            kept << id;
    return kept;
}

// A designed width as the grid shows it, scaled to its font.
int shownDesignedWidth(const DataGrid& grid, const QString& id)
{
    for (const GridLayout::Column& c : grid.designedLayout().columns)
        if (c.id == id)
            return c.width;
    return 0;
}

int designedWidth(const DataGrid& grid, const QString& id)
{
    return grid.column(grid.columnIndex(id)).width;
}

} // namespace

std::optional<GridLayout> readGridLayout(const QString& path, const QStringList& knownIds)
{
    if (!QFile::exists(path))
        return std::nullopt;
    const platform::IniFile ini(path);
    if (ini.readString(Section, u"Format"_s) != FormatVersion)
        return std::nullopt;

    GridLayout layout;
    // The kept columns keep the file's order, and each one must have a valid Width and Visible in
    // its own section.
    const auto columns = knownOnly(readList(ini.readString(Section, u"Columns"_s)), knownIds);
    if (!columns)
        return std::nullopt;
    for (const QString& id : *columns) {
        bool ok = false;
        const int width = ini.readString(columnSection(id), u"Width"_s).toInt(&ok);
        const auto visible = readFlag(ini.readString(columnSection(id), u"Visible"_s));
        if (!ok || width <= 0 || width > MaxWidth || !visible)
            return std::nullopt;
        layout.columns.append({id, width, *visible});
    }

    layout.sortColumn = ini.readString(Section, u"Sort"_s);
    // A missing SortDescending reads as "0"; an empty Sort means unsorted and needs no known id.
    const auto descending = readFlag(ini.readString(Section, u"SortDescending"_s, u"0"_s));
    if (!descending || (!layout.sortColumn.isEmpty() && !knownIds.contains(layout.sortColumn)))
        return std::nullopt;
    layout.sortDescending = *descending;

    const QStringList groups = readList(ini.readString(Section, u"Groups"_s));
    const QStringList orders = readList(ini.readString(Section, u"GroupsDescending"_s));
    // Groups and their orders pair up by position: Groups=a,b with GroupsDescending=0 is rejected.
    // Unlike Columns, an unknown group id rejects the whole file.
    if (groups.size() != orders.size() || hasDuplicates(groups))
        return std::nullopt;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const auto levelDescending = readFlag(orders[i]);
        if (!levelDescending || !knownIds.contains(groups[i]))
            return std::nullopt;
        layout.groups.append({groups[i], *levelDescending});
    }

    const auto summary = knownOnly(readList(ini.readString(Section, u"Summary"_s)), knownIds);
    const auto footers = knownOnly(readList(ini.readString(Section, u"FooterGroups"_s)), knownIds);
    if (!summary || !footers)
        return std::nullopt;
    layout.summaryColumns = *summary;
    layout.footerGroupColumns = *footers;
    return layout;
}

bool writeGridLayout(const GridLayout& layout, const QString& path)
{
    // Written afresh so that nothing of an older layout lingers.
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    platform::IniFile ini(path);
    QStringList ids, groups, orders;
    for (const GridLayout::Column& c : layout.columns)
        ids << c.id;
    for (const GridLayout::Level& level : layout.groups) {
        groups << level.id;
        orders << flag(level.descending);
    }
    // The `&&` chain stops at the first failed write, leaving later keys unwritten and returning
    // false.
    bool ok = ini.writeString(Section, u"Format"_s, FormatVersion)
              && ini.writeString(Section, u"Columns"_s, ids.join(u','))
              && ini.writeString(Section, u"Sort"_s, layout.sortColumn)
              && ini.writeString(Section, u"SortDescending"_s, flag(layout.sortDescending))
              && ini.writeString(Section, u"Groups"_s, groups.join(u','))
              && ini.writeString(Section, u"GroupsDescending"_s, orders.join(u','))
              && ini.writeString(Section, u"Summary"_s, layout.summaryColumns.join(u','))
              && ini.writeString(Section, u"FooterGroups"_s, layout.footerGroupColumns.join(u','));
    // Once `ok` is false, no further column sections are written.
    for (const GridLayout::Column& c : layout.columns) {
        ok = ok && ini.writeString(columnSection(c.id), u"Width"_s, QString::number(c.width))
             && ini.writeString(columnSection(c.id), u"Visible"_s, flag(c.visible));
    }
    return ok;
}

// A column still at its shown designed width is stored as designed. For example, designed 100 and
// shown 120 stores 100, while a user width of 130 is stored as 130.
bool saveGridLayout(const DataGrid& grid, const QString& path)
{
    GridLayout layout = grid.currentLayout();
    for (GridLayout::Column& c : layout.columns)
        if (c.width == shownDesignedWidth(grid, c.id))
            c.width = designedWidth(grid, c.id);
    return writeGridLayout(layout, path);
}

// Known ids are taken from every column, shown or not. On a missing or damaged file the designed
// layout is applied and false returned.
bool restoreGridLayout(DataGrid& grid, const QString& path)
{
    QStringList ids;
    for (int c = 0; c < grid.columnCount(); ++c)
        ids << grid.column(c).id;
    std::optional<GridLayout> layout = readGridLayout(path, ids);
    if (layout) {
        for (GridLayout::Column& c : layout->columns)
            if (c.width == designedWidth(grid, c.id))
                c.width = shownDesignedWidth(grid, c.id);
    }
    grid.applyLayout(layout ? *layout : grid.designedLayout());
    return layout.has_value();
}

} // namespace grid
