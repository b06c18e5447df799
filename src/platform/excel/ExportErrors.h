#pragma once

#include <QString>

namespace excel {

// The messages of the writers, shared so that .xls and .xlsx say the same.

inline QString cannotCreateExportFile()
{
    return QStringLiteral("Export edilecek dosya oluşturulamıyor");
}

inline QString tooManyRowsForXls()
{
    // The header takes one of the format's 65,536 rows.
    return QStringLiteral("Excel 97–2003 biçimi başlık satırının altına en çok 65.535 veri satırı alır; "
                          "daha fazla satır için .xlsx olarak kaydedin.");
}

inline QString tooManyColumnsForXls()
{
    return QStringLiteral("Excel 97–2003 biçimi en çok 256 sütun alır; daha fazla sütun için .xlsx olarak kaydedin.");
}

inline QString tooLargeForXlsx()
{
    return QStringLiteral("Excel çalışma kitabı en çok 1.048.576 satır ve 16.384 sütun alır.");
}

} // namespace excel
