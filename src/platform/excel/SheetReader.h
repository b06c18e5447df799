#pragma once

#include <QString>

#include <memory>

namespace excel {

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
};

// The reader for the file's format, told by its content rather than its name
// (a workbook saved as .xlsx but named .xls still opens). Opens the file; on
// failure `error` holds a Turkish message and nothing is returned.
std::unique_ptr<SheetReader> openSheet(const QString &path, QString &error);

} // namespace excel
