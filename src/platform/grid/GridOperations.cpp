#include "GridOperations.h"
#include "DataGrid.h"
#include "GridExport.h"

#include "excel/ExportErrors.h"
#include "excel/XlsWriter.h"
#include "excel/XlsxWriter.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

using namespace Qt::StringLiterals;

namespace grid {

namespace {

const QString XlsFilter = u"Microsoft Excel Belgesi (*.xls)|*.xls"_s;
const QString XlsxFilter = u"Excel Çalışma Kitabı (*.xlsx)|*.xlsx"_s;
const QString Caption = u"Uyarı"_s;

void warn(QWidget* parent, const QString& error)
{
    widgets::MessageBox::warning(parent, error.isEmpty() ? excel::cannotCreateExportFile() : error, Caption);
}

// The dialog gives every name the suffix of its type, and a typed suffix wins over the
// chosen filter, so the name alone says which format to write.
bool isXlsx(const widgets::FileDialog::Choice& choice)
{
    return choice.fileName.endsWith(u".xlsx"_s, Qt::CaseInsensitive);
}

} // namespace

void startRecordSearch(DataGrid* grid, const QString& columnId)
{
    grid->clearFilters();
    grid->setFocus(Qt::OtherFocusReason);
    grid->openFilterCell(columnId);
}

void exportToExcel(DataGrid* grid, QWidget* parent)
{
    const auto choice = widgets::FileDialog::getSaveFileName(parent, XlsFilter + u'|' + XlsxFilter, u"xls"_s);
    if (choice.fileName.isEmpty())
        return;
    const excel::Sheet sheet = gridSheet(*grid);
    if (isXlsx(choice)) {
        excel::XlsxWriter writer;
        if (!writer.write(sheet, choice.fileName))
            warn(parent, writer.errorString());
        return;
    }
    excel::XlsWriter writer;
    if (writer.write(sheet, choice.fileName))
        return;
    const QString error = writer.errorString();
    warn(parent, error);
    if (error != excel::tooManyRowsForXls() && error != excel::tooManyColumnsForXls())
        return;
    // Too big for the old format: the same grid may still go to a workbook.
    const auto again = widgets::FileDialog::getSaveFileName(parent, XlsxFilter, u"xlsx"_s);
    if (again.fileName.isEmpty())
        return;
    excel::XlsxWriter xlsx;
    if (!xlsx.write(sheet, again.fileName))
        warn(parent, xlsx.errorString());
}

} // namespace grid
