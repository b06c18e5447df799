#include "Win1254.h"

#include <array>
#include <unordered_map>

namespace platform {

namespace {

// Unicode value of every byte. 0x00-0x7F is ASCII and 0xA0-0xFF Latin-1
// except for the six Turkish letters; 0x80-0x9F has the Windows additions.
constexpr std::array<char16_t, 256> kByteToUnicode = [] {
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = char16_t(byte);

    constexpr char16_t windowsBlock[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F, // 88-8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, // 98-9F
    };
    for (int i = 0; i < 32; ++i)
        table[0x80 + i] = windowsBlock[i];

    table[0xD0] = 0x011E; // Ğ
    table[0xDD] = 0x0130; // İ
    table[0xDE] = 0x015E; // Ş
    table[0xF0] = 0x011F; // ğ
    table[0xFD] = 0x0131; // ı
    table[0xFE] = 0x015F; // ş
    return table;
}();

const std::unordered_map<char16_t, char> &unicodeToByte()
{
    static const std::unordered_map<char16_t, char> map = [] {
        std::unordered_map<char16_t, char> m;
        for (int byte = 0; byte < 256; ++byte)
            m.emplace(kByteToUnicode[byte], char(byte));
        return m;
    }();
    return map;
}

} // namespace

bool hasWin1254Byte(QChar ch)
{
    return unicodeToByte().contains(ch.unicode());
}

QByteArray toWin1254(const QString &text)
{
    const auto &map = unicodeToByte();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A character outside the BMP is one unknown character, not two.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        const auto found = map.find(ch.unicode());
        bytes.append(found != map.end() ? found->second : '?');
    }
    return bytes;
}

QString fromWin1254(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(kByteToUnicode[static_cast<unsigned char>(byte)]);
    return text;
}

} // namespace platform
