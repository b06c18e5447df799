#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Windows-1254, the 8-bit Turkish code page of the settings files and of the
// remembered password. Qt 6 does not promise this code page without ICU, so we
// carry the table ourselves.

// Whether the code page has a byte for the character; a surrogate (half of a
// character outside the BMP) never has one.
bool hasWin1254Byte(QChar ch);

// Characters with no byte in the code page become '?'.
QByteArray toWin1254(const QString &text);

// Every byte decodes; the five holes of the code page (0x81, 0x8D-0x90,
// 0x9D, 0x9E) decode to the C1 control of the same value, as Windows does, so
// any byte sequence survives a round trip.
QString fromWin1254(const QByteArray &bytes);

} // namespace platform
