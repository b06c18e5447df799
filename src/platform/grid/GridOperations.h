#pragma once
#include <QString>

class QWidget;

namespace grid {

class DataGrid;

// "Kayıt Ara": clears every filter, gives the grid the focus and opens the column's filter
// cell for typing, so what the user types next filters the loaded rows at once.
void startRecordSearch(DataGrid* grid, const QString& columnId);

// "Excel'e Aktar": asks for a file (.xls or .xlsx: a typed suffix decides, else the chosen
// filter, whose suffix the name gets) and writes the grid there as gridSheet() makes it.
// Cancel does nothing; a file that cannot be written is reported and nothing else changes.
// More rows than .xls holds are reported with an offer to save as .xlsx instead.
void exportToExcel(DataGrid* grid, QWidget* parent);

} // namespace grid
