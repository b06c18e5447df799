#pragma once

#include "excel/Sheet.h"

#include <QByteArray>
#include <QString>

namespace excel {

// Writes a sheet as an Excel 97-2003 workbook (.xls): the header row of
// captions, then the rows; texts as Unicode strings, numbers as numbers,
// dates as date-formatted numbers. The file appears whole or not at all.
class XlsWriter
{
public:
    bool write(const Sheet &sheet, const QString &path);
    QString errorString() const { return m_error; }

    // The workbook stream alone (BIFF8 records), before padding; false with
    // errorString() when the sheet does not fit the format.
    bool buildWorkbookStream(const Sheet &sheet, QByteArray &stream);

private:
    QString m_error;
};

} // namespace excel
