#pragma once
#include <QCollator>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace grid {

// Lower case as a Turkish reader expects it: I becomes ı and İ becomes i, so that "istanbul"
// finds "İSTANBUL" and "ışık" finds "IŞIK" while "i" never matches "ı".
QString foldTurkish(const QString& text);

// The same fold on UTF-8, appended to `out`. Latin text takes a table-driven path with the
// Turkish exceptions; anything else goes through the Turkish locale.
void appendFoldedTurkish(std::string_view utf8, std::string& out);

// The table-driven path alone: writes the fold of `utf8` to `out`, which has room for twice
// its size, and returns the bytes written; -1 when the text needs the locale instead.
std::ptrdiff_t foldLatinTurkish(std::string_view utf8, char* out);
std::string foldedTurkishUtf8(const QString& text);

// Ordering by the Turkish alphabet (c < ç < d, h < ı < i, o < ö < p, ...).
QCollator turkishCollator();

} // namespace grid
