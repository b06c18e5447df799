/*
 * Writes a Sheet to an .xlsx file through libxlsxwriter in constant-memory mode: a bold caption
 * row first, then one row per data row, each filled by sheet.fillRow. Cells are written as
 * strings, as numbers in an amount or general format, or as dates in Excel serial form with a
 * day.month.year format. The workbook is built in a temporary folder, and its bytes are then
 * copied into a QSaveFile on the target path and committed. Size limits are checked before
 * anything is created, and each failure leaves its message in m_error.
 */
#include "XlsxWriter.h"

#include "CellText.h"
#include "ExportErrors.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace excel {

namespace {

// Excel's own sheet limits are 1,048,576 rows, 16,384 columns and 32,767 characters in a cell;
// larger sheets are refused up front, and longer texts are cut.
constexpr qsizetype MaxRows = 1048576;
constexpr qsizetype MaxColumns = 16384;
constexpr qsizetype MaxStringLength = 32767;

// Plain and bold (the header's, and cells set apart from the data).
struct Formats {
    // Each array is indexed by boldness: [0] is plain and [1] is bold.
    lxw_format *text[2];
    lxw_format *amount[2];
    lxw_format *date[2];
};

Formats addFormats(lxw_workbook *workbook)
{
    Formats f{};
    for (int bold = 0; bold < 2; ++bold) {
        // Plain text stays a null format, which libxlsxwriter takes to mean the default format;
        // only bold text needs a format object of its own.
        f.text[bold] = bold ? workbook_add_format(workbook) : nullptr;
        f.amount[bold] = workbook_add_format(workbook);
        f.date[bold] = workbook_add_format(workbook);
        // Amounts show two decimals with grouped thousands, and dates show day.month.year, in both
        // the plain and the bold variant.
        format_set_num_format(f.amount[bold], "#,##0.00");
        format_set_num_format(f.date[bold], "dd.mm.yyyy");
        if (bold) {
            for (lxw_format *format : {f.text[bold], f.amount[bold], f.date[bold]})
                format_set_bold(format);
        }
    }
    return f;
}

lxw_error writeText(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const QString &text, lxw_format *format)
{
    // Empty text writes no cell at all, so the cell stays blank rather than holding an empty
    // string.
    if (text.isEmpty())
        return LXW_NO_ERROR;
    // libxlsxwriter takes UTF-8; the text is first passed through leftWhole with the cell-length
    // limit.
    return worksheet_write_string(sheet, row, col, leftWhole(text, MaxStringLength).toUtf8().constData(), format);
}

lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const Cell &cell, const Formats &formats,
                    bool amountColumn)
{
    const int bold = cell.bold ? 1 : 0;
    switch (cell.kind) {
    case Cell::Text:
        return writeText(sheet, row, col, cell.text, formats.text[bold]);
    case Cell::Number:
        // NaN and the infinities have no cell form, so such a cell is left blank.
        if (!std::isfinite(cell.number))
            return LXW_NO_ERROR;
        // Only Amount columns get the two-decimal format; other numbers use the text format of
        // their boldness, which is the general format.
        return worksheet_write_number(sheet, row, col, cell.number,
                                      amountColumn ? formats.amount[bold] : formats.text[bold]);
    case Cell::Date:
        // A date with a positive serial is written as a number in the date format, so Excel can
        // sort and compute with it. A valid date without such a serial falls back to its
        // dd.MM.yyyy text. An invalid date leaves the cell blank.
        if (const double serial = excelSerialFromDate(cell.date); serial > 0)
            return worksheet_write_number(sheet, row, col, serial, formats.date[bold]);
        if (cell.date.isValid())
            return writeText(sheet, row, col, cell.date.toString(u"dd.MM.yyyy"), formats.text[bold]);
        return LXW_NO_ERROR;
    case Cell::Empty:
        return LXW_NO_ERROR;
    }
    return LXW_NO_ERROR;
}

// Fills the worksheet row by row, the order that constant-memory mode needs.
lxw_error writeSheet(lxw_worksheet *worksheet, const Sheet &sheet, const Formats &formats)
{
    const auto columnCount = lxw_col_t(sheet.columns.size());
    lxw_error error = LXW_NO_ERROR;
    // Widths are set only when positive, and captions go in row 0 with the bold text format; the
    // loop stops at the first libxlsxwriter error and returns it.
    for (lxw_col_t c = 0; c < columnCount && !error; ++c) {
        const Column &column = sheet.columns[c];
        if (column.widthChars > 0)
            error = worksheet_set_column(worksheet, c, c, column.widthChars, nullptr);
        if (!error)
            error = writeText(worksheet, 0, c, column.caption, formats.text[1]);
    }
    // With no columns or no fillRow, only the caption row is written.
    if (columnCount == 0 || !sheet.fillRow)
        return error;
    // One buffer is reused for every row and reset to empty cells before each fillRow call, so a
    // column that fillRow leaves untouched comes out blank.
    QList<Cell> cells(columnCount);
    for (qsizetype r = 0; r < sheet.rowCount && !error; ++r) {
        std::fill(cells.begin(), cells.end(), Cell());
        sheet.fillRow(r, cells);
        for (lxw_col_t c = 0; c < columnCount && !error; ++c)
            error = writeCell(worksheet, lxw_row_t(r + 1), c, cells[c], formats,
                              sheet.columns[c].numberFormat == Column::Amount);
    }
    return error;
}

} // namespace

bool XlsxWriter::write(const Sheet &sheet, const QString &path)
{
    m_error.clear();
    // The +1 counts the caption row: 1,048,575 data rows fit, and one more does not.
    if (sheet.rowCount + 1 > MaxRows || sheet.columns.size() > MaxColumns) {
        m_error = tooLargeForXlsx();
        return false;
    }

    // libxlsxwriter writes to a file name of its own; we let it write in a
    // private folder and move the result into place in one step.
    QSaveFile file(path);
    // The temporary folder and the workbook inside it are removed when work goes out of scope.
    QTemporaryDir work;
    if (!file.open(QIODevice::WriteOnly) || !work.isValid()) {
        m_error = cannotCreateExportFile();
        return false;
    }
    const QByteArray workDir = QFile::encodeName(work.path());
    const QString workbookPath = work.filePath(u"kitap.xlsx"_s);

    // Constant-memory mode keeps only the current row in memory, needs rows in order and puts its
    // own temporary files in tmpdir. tmpdir points into workDir's bytes, which must outlive the
    // workbook.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(workDir.constData());
    lxw_workbook *workbook = workbook_new_opt(QFile::encodeName(workbookPath).constData(), &options);
    if (!workbook) {
        m_error = cannotCreateExportFile();
        return false;
    }
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook, validSheetName(sheet.name).toUtf8().constData());
    // A missing worksheet is counted as an allocation failure so that the workbook is still closed
    // below.
    lxw_error error = worksheet ? writeSheet(worksheet, sheet, addFormats(workbook)) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // Closing writes the file and frees the workbook, whatever went before.
    const lxw_error closeError = workbook_close(workbook);
    // An error from writing is kept in preference to one from closing.
    if (!error)
        error = closeError;
    if (error) {
        // The library's own text for the error follows on a second line.
        m_error = cannotCreateExportFile() + u"\n"_s + QString::fromUtf8(lxw_strerror(error));
        return false;
    }

    QFile written(workbookPath);
    // The finished workbook is copied whole into the QSaveFile, and a short write counts as
    // failure. commit then puts the file at path; without commit, the QSaveFile discards its data
    // when destroyed and path is left as it was.
    if (!written.open(QIODevice::ReadOnly) || file.write(written.readAll()) != written.size() || !file.commit()) {
        m_error = cannotCreateExportFile();
        return false;
    }
    return true;
}

} // namespace excel
