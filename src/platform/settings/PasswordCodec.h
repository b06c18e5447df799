#pragma once

#include <QString>

namespace platform {

// The encoding of the remembered password in Acilis.ini: the Windows-1254
// bytes of the text written six bits to a character of a fixed 64-character
// table, the last character padded with zero bits, no padding characters.
// It hides the password from a glance, nothing more.
QString encodePassword(const QString &password);

// The inverse. Decoding stops at the first character that is not in the
// table and returns what it has produced by then; leftover bits are dropped.
QString decodePassword(const QString &encoded);

} // namespace platform
