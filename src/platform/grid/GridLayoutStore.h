#pragma once
#include "GridLayout.h"

#include <optional>

namespace grid {

class DataGrid;

// A grid's layout in a settings file of its own: column order, widths and visibility, the
// sort, the grouping and the summary items, under our own ASCII keys:
//   [Grid]  Format=1, Columns=<ids in visual order>, Sort=<id>, SortDescending=0|1,
//           Groups=<ids>, GroupsDescending=<0|1 per level>, Summary=<ids>, FooterGroups=<ids>
//   [Column.<id>]  Width=<pixels>, Visible=0|1
// Lists are comma-separated. Filters are never stored. A column still at its designed width
// is stored with the width as designed, which the grid scales to its font when the file is
// read (as it does for files written before it scaled them); a width the user set is kept
// as stored.

// Writes the file afresh; false when it cannot be written.
bool saveGridLayout(const DataGrid& grid, const QString& path);
// Applies the file's layout; a missing or damaged file applies the designed layout and gives false.
bool restoreGridLayout(DataGrid& grid, const QString& path);

// The layout a file holds for a grid with the given column ids; nothing when the file is
// missing or any value is damaged. Columns the grid no longer has are left out.
std::optional<GridLayout> readGridLayout(const QString& path, const QStringList& knownIds);
bool writeGridLayout(const GridLayout& layout, const QString& path);

} // namespace grid
