#pragma once
#include "excel/Sheet.h"

namespace grid {

class DataGrid;

// The grid as a worksheet: the columns the user sees, in their order, their names as the
// header; every row passing the filter in the grid's order, with every group expanded.
// Grouped, the sheet opens with a "Grup" column naming, in bold, each group's heading
// ("Caption : value (count)", as the grid shows it) and each footer ("Caption : value
// Toplamı", its sums in bold as numbers under their columns); the column is empty on data
// rows. Numbers as numbers, dates as dates, text as text, check boxes as "Evet"/"Hayır",
// debit/credit marks as "Borç"/"Alacak".
excel::Sheet gridSheet(const DataGrid& grid);

} // namespace grid
