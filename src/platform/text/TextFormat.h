#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>

namespace platform {

// Display of a scaled integer with "." thousands and "," decimals: raw 123450
// with 2 decimals shows "1.234,50" ("#,##0.00"); 0 decimals gives "#,##0".
// Negative values get a leading minus.
QString formatFixed(qint64 raw, int decimals);

// Money is a count of kuruş (hundredths). Format ",0.00": "1.234,50", "-12,50".
QString formatMoney(qint64 cents);

// Format ",0.00 ;-,0.00 " of the amount columns: each section ends in a
// blank, the negative one starts with a minus: "12,50 ", "0,00 ", "-12,50 ".
QString formatMoneySigned(qint64 cents);

// Dates as "dd.MM.yyyy"; an invalid date is the empty text.
QString formatDate(const QDate &date);
// Accepts day.month.year with one- or two-digit day and month and a
// four-digit year; anything else gives an invalid date.
QDate parseDate(const QString &text);

// Times as "HH:mm:ss"; an invalid time is the empty text.
QString formatTime(const QTime &time);
QTime parseTime(const QString &text);

} // namespace platform
