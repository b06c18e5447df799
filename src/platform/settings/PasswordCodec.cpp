/*
 * Turns text into characters of a 64-entry table and back. Encoding splits the Windows-1254 bytes
 * into six-bit groups, one table character each, and decoding joins six-bit groups into bytes
 * whenever eight bits are ready.
 */
#include "PasswordCodec.h"

#include "text/Win1254.h"

#include <QByteArray>
#include <QStringView>

namespace platform {

namespace {

// A character's position in this table is the six-bit value it stands for.
constexpr QStringView kCodeTable = u"Qm7Wn3Eb9Rv1Tc5Yx0Uz8Il2Ok6Pj4+AhSgDfFdGsHaJpKoLiZuXyCtVrBeNwMq/";
static_assert(kCodeTable.size() == 64);

} // namespace

QString encodePassword(const QString &password)
{
    const QByteArray bytes = toWin1254(password);
    QString encoded;
    // Six bits make one character, so a 3-byte password reserves (24 + 5) / 6 = 4 characters.
    encoded.reserve((bytes.size() * 8 + 5) / 6);

    // The accumulator never holds more than the bits not yet written (< 14).
    unsigned accumulator = 0;
    int bits = 0;
    for (const char byte : bytes) {
        accumulator = (accumulator << 8) | static_cast<unsigned char>(byte);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            encoded += kCodeTable[accumulator >> bits];
            accumulator &= (1u << bits) - 1;
        }
    }
    // The leftover bits move to the top of one last character: after a single byte, 2 bits remain
    // and are shifted left by 4.
    if (bits > 0)
        encoded += kCodeTable[accumulator << (6 - bits)];
    return encoded;
}

QString decodePassword(const QString &encoded)
{
    QByteArray bytes;
    bytes.reserve(encoded.size() * 6 / 8);

    unsigned accumulator = 0;
    int bits = 0;
    for (const QChar ch : encoded) {
        const qsizetype value = kCodeTable.indexOf(ch);
        if (value < 0)
            break;
        accumulator = (accumulator << 6) | unsigned(value);
        bits += 6;
        // One encoded byte comes back from two characters: the second brings the count to 12, a
        // byte is emitted, and its 4 zero padding bits stay below 8 and are dropped.
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((accumulator >> bits) & 0xFF));
            accumulator &= (1u << bits) - 1;
        }
    }
    return fromWin1254(bytes);
}

} // namespace platform
