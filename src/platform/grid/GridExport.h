#pragma once
#include "excel/Sheet.h"

namespace grid {

class DataGrid;

// The grid as a worksheet: the columns the user sees, in their order, captions as the
// header; every row passing the filter in the grid's order, with every group expanded: each
// group's heading ("Caption : value (count)", as the grid shows it) in the first column and,
// where the grid shows group footers, the footer row with its sums as numbers under their
// columns. Numbers as numbers, dates as dates, text as text (check boxes as "True"/"False").
excel::Sheet gridSheet(const DataGrid& grid);

} // namespace grid
