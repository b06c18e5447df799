#pragma once
#include <QDate>
#include <QString>

namespace data {

// The pieces that the list queries add to their "where 1=1" for what the user typed in a
// filter field. Each begins with " and", or is empty when the field gives no condition.

// The longest text a filter field may hold; no column of the firm database is longer.
inline constexpr int MaxFilterLength = 250;

// `column` contains `fragment`, Turkish letters matched without regard to case and with i, ı,
// I and İ as one letter. Quote marks, "%" and "_" are plain characters. Throws fb::Error with a
// Turkish message for text that no column can hold (control characters, too long).
QString textContainsCondition(const QString& column, const QString& fragment);

// `column` equals `key` when the key is a whole number; anything else gives no condition.
QString keyEqualsCondition(const QString& column, const QString& key);

// `column` holds `closed` ("True" or "False", a case file's state); anything else, as the
// "Tümü" choice, gives no condition.
QString closedCondition(const QString& column, const QString& closed);

// `column` lies between both days, both included; no condition unless both are valid.
QString dateRangeCondition(const QString& column, const QDate& from, const QDate& to);

// The form both sides of textContainsCondition are compared in: upper case, every i as "I".
QString foldForSearch(const QString& text);

} // namespace data
