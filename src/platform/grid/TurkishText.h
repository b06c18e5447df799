#pragma once
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace grid {

// The form the grid's filters and searches compare: Turkish lower case, with i, ı, I and İ all
// one letter "i". Data typed on keyboards without the Turkish letters ("ALI VELI" for "Ali
// Veli") and a wrong dot on either side still match; ş/Ş, ğ/Ğ, ü/Ü, ö/Ö and ç/Ç are case pairs.
QString foldTurkish(const QString& text);

// The same fold on UTF-8, appended to `out`. Latin text takes a table-driven path; anything
// else goes through the Turkish locale.
void appendFoldedTurkish(std::string_view utf8, std::string& out);

// The table-driven path alone: writes the fold of `utf8` to `out`, which has room for twice
// its size, and returns the bytes written (never more than 1.5 times the input); -1 when the
// text needs the locale instead.
std::ptrdiff_t foldLatinTurkish(std::string_view utf8, char* out);
std::string foldedTurkishUtf8(const QString& text);

} // namespace grid
