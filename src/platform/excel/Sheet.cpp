/*
 * Builds sheets over rows already in memory and converts between QDate and Excel's serial day
 * numbers in both date systems. The 1900 conversions count Excel's phantom 29 February 1900 as
 * serial 60, so serials 1 to 59 are one day behind the calendar.
 */
#include "Sheet.h"
#include "CellText.h"

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace excel {

namespace {

// With this epoch, 1 March 1900 is 61 days on and keeps serial 61. 1 January 1900 is 2 days on,
// less one for the phantom day, which gives serial 1.
const QDate Epoch1900(1899, 12, 30); // serial 0 as counted from 1 March 1900 on
const QDate Epoch1904(1904, 1, 1);
const QDate AfterPhantomLeapDay(1900, 3, 1);
constexpr double LastSerial = 2958465; // 31 December 9999

} // namespace

Sheet Sheet::fromRows(QList<Column> columns, QList<QList<Cell>> rows)
{
    Sheet sheet;
    sheet.columns = std::move(columns);
    sheet.rowCount = rows.size();
    // The rows are moved in once and shared, so copying the Sheet, and with it fillRow, does not
    // copy the grid.
    auto data = std::make_shared<const QList<QList<Cell>>>(std::move(rows));
    sheet.fillRow = [data](qsizetype row, QList<Cell> &cells) {
        const QList<Cell> &source = data->at(row);
        // Bounded by both sizes: a short row leaves its last cells Empty, and cells beyond the
        // columns are dropped.
        for (qsizetype c = 0; c < cells.size() && c < source.size(); ++c)
            cells[c] = source[c];
    };
    return sheet;
}

QString validSheetName(const QString &name)
{
    QString result = leftWhole(name, 31).toString(); // never half of a character outside the BMP
    for (QChar &ch : result) {
        if (QStringView(u"[]:*?/\\").contains(ch))
            ch = u'_';
    }
    return result.trimmed().isEmpty() ? u"Sayfa1"_s : result;
}

double excelSerialFromDate(const QDate &date)
{
    if (!date.isValid() || date.year() < 1900 || date.year() > 9999)
        return 0;
    const qint64 days = Epoch1900.daysTo(date);
    return double(date < AfterPhantomLeapDay ? days - 1 : days);
}

QDate dateFromExcelSerial(double serial, bool system1904)
{
    // Allowing up to LastSerial + 1 lets a time of day on 31 December 9999 through.
    if (!std::isfinite(serial) || serial < 0 || serial >= LastSerial + 1)
        return {};
    const qint64 day = qint64(std::floor(serial));
    if (system1904)
        return Epoch1904.addDays(day);
    if (day == 0 || day == 60) // "0 January" and "29 February 1900" exist only in Excel
        return {};
    // Serial 59 becomes day 60, which is 28 February 1900; serial 61 stays 61, which is 1 March.
    return Epoch1900.addDays(day < 60 ? day + 1 : day);
}

} // namespace excel
