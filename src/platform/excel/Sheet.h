#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace excel {

// One cell to write: a number, a text, a date, or nothing; bold to set it apart from the data.
struct Cell {
    enum Kind { Empty, Number, Text, Date };

    Kind kind = Empty;
    double number = 0;
    QString text;
    QDate date;
    bool bold = false;

    static Cell fromNumber(double value) { return {Number, value, {}, {}}; }
    static Cell fromText(const QString &value) { return {Text, 0, value, {}}; }
    static Cell fromDate(const QDate &value) { return {Date, 0, {}, value}; }
    Cell emphasised() const
    {
        Cell cell = *this;
        cell.bold = true;
        return cell;
    }
};

struct Column {
    // How the numbers of the column are shown: as typed, or as an amount
    // with thousands and two decimals ("#,##0.00").
    enum NumberFormat { General, Amount };

    QString caption;
    NumberFormat numberFormat = General;
    int widthChars = 0; // width in characters of the default font; 0 leaves Excel's default
};

// What a writer puts in a worksheet: a header row of captions, then the data
// rows, which are produced one at a time so that a large grid need not be
// copied into a table first.
struct Sheet {
    QString name = QStringLiteral("Sayfa1");
    QList<Column> columns;
    qsizetype rowCount = 0; // data rows, the header not counted

    // Fills the cells of data row `row` (0-based). Called once per row, in
    // order; `cells` holds one Empty cell per column on entry.
    std::function<void(qsizetype row, QList<Cell> &cells)> fillRow;

    // A sheet over rows already in memory; short rows are padded with empty cells.
    static Sheet fromRows(QList<Column> columns, QList<QList<Cell>> rows);
};

// A name Excel accepts for a worksheet: at most 31 characters, none of []:*?/\,
// not empty.
QString validSheetName(const QString &name);

// Excel's serial day numbers in the 1900 date system. Excel counts a 29
// February 1900 that never was, so days before 1 March 1900 are one less.
// Returns 0 for dates Excel cannot show (before 1900, or invalid).
double excelSerialFromDate(const QDate &date);
// The date of a serial day in the 1900 or the 1904 system; invalid for
// serials out of Excel's range and for the phantom 29 February 1900.
QDate dateFromExcelSerial(double serial, bool system1904 = false);

} // namespace excel
