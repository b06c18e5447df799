#pragma once

#include "excel/Sheet.h"

#include <QString>

namespace excel {

// Writes a sheet as an Excel workbook (.xlsx) through libxlsxwriter, with the
// same cells and formats as XlsWriter. The file appears whole or not at all.
class XlsxWriter
{
public:
    bool write(const Sheet &sheet, const QString &path);
    QString errorString() const { return m_error; }

private:
    QString m_error;
};

} // namespace excel
