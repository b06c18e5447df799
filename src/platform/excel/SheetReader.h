#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace excel {

// What a sheet may hold for the readers to take it. The client import reads a handful of
// columns, so a sheet wider than an Excel 97-2003 sheet (256 columns, A to IV) or with
// more filled cells than a very large client list (two million: 200,000 clients of ten
// fields) is refused with a message rather than held in memory. Blank cells beyond the
// last column are formatting and are passed over.
constexpr int MaxSheetColumns = 256;
constexpr qsizetype MaxSheetCells = 2'000'000;
// The refusals, in Turkish; `row` and `column` 1-based.
QString sheetTooWide(int row, int column);
QString sheetTooLarge();
// "A1", "IV65536", "XFD1"
QString cellName(int row, int column);

// The first worksheet of a workbook, cell by cell, as the texts the client
// import takes (see XlsReader for what each kind of cell reads as). The .xls
// and .xlsx readers give the same texts for the same sheet.
class SheetReader
{
public:
    virtual ~SheetReader() = default;

    virtual bool open(const QString &path) = 0;
    virtual QString errorString() const = 0;
    // One past the last row and column that hold a cell.
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    // 1-based like Excel: row 1, column 1 is A1. Outside the sheet: empty.
    virtual QString cellText(int row, int column) const = 0;
    // The last row holding a cell with more than blanks in it; 0 when none has one.
    virtual int lastRowWithText() const = 0;
};

// The reader for the file's format, told by its content rather than its name
// (a workbook saved as .xlsx but named .xls still opens). Opens the file; on
// failure `error` holds a Turkish message and nothing is returned.
std::unique_ptr<SheetReader> openSheet(const QString &path, QString &error);

} // namespace excel
