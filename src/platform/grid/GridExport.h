#pragma once
#include "excel/Sheet.h"

namespace grid {

class DataGrid;

// The grid as a worksheet: the columns the user sees, in their order, captions as the
// header; every row passing the filter in the grid's order, groups expanded; numbers as
// numbers, dates as dates, text as text (check boxes as their "True"/"False").
excel::Sheet gridSheet(const DataGrid& grid);

} // namespace grid
