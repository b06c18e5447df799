#pragma once

#include <QString>
#include <QStringView>

namespace excel {

// The text a cell's value reads as for the client import: what the program
// prints for a number (no grouping, decimal comma), not what Excel displays.

// Whole numbers as their digits, however large (12345678901, never
// 1.23457e+10); fractions to 15 significant digits, as a double's value
// converts to text, with a decimal comma and no exponent ("12,5", "0,75").
QString numberText(double value);

// Number formats that show a date: the built-in ids 14-22 and 45-47, and
// format codes with day, month or year parts outside quoted text, [brackets]
// and escaped characters. "h:mm" is a time, not a date.
bool isBuiltInDateFormat(int formatId);
bool isDateFormatCode(QStringView code);

// At most maxUnits UTF-16 units of text, one fewer where the cut would part a
// surrogate pair (an emoji): a lone half makes strict readers refuse the file.
QStringView leftWhole(QStringView text, qsizetype maxUnits);

} // namespace excel
