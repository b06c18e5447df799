#include "TurkishText.h"

#include <QLocale>
#include <array>
#include <cstdint>
#include <cstring>

namespace grid {

namespace {

const QLocale& turkish()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

constexpr char32_t DotlessI = 0x0131;
constexpr char32_t DottedCapitalI = 0x0130;
constexpr char32_t CombiningDotAbove = 0x0307;
// Below the Greek block the only context-dependent lower-casing is the Turkish I with a
// combining dot; everything else is one code point to one code point.
constexpr char32_t SimpleFoldLimit = 0x0370;

// The fold of every code point below SimpleFoldLimit.
const std::array<char32_t, SimpleFoldLimit>& latinFolds()
{
    static const std::array<char32_t, SimpleFoldLimit> table = [] {
        std::array<char32_t, SimpleFoldLimit> t{};
        for (char32_t cp = 0; cp < SimpleFoldLimit; ++cp) {
            const bool anyI = cp == u'I' || cp == DottedCapitalI || cp == DotlessI;
            t[cp] = anyI ? char32_t(u'i') : QChar::toLower(cp);
        }
        return t;
    }();
    return table;
}

constexpr std::uint64_t Bytes(unsigned char b)
{
    return 0x0101010101010101ull * b;
}

// Eight ASCII bytes lower-case in one step; false leaves them to the byte loop.
bool foldAsciiWord(const unsigned char* in, char* out)
{
    std::uint64_t w;
    std::memcpy(&w, in, 8);
    const std::uint64_t high = Bytes(0x80);
    if (w & high)
        return false;
    // A high bit where a byte is >= 'A' and not > 'Z'; no byte carries into the next.
    const std::uint64_t upper = (w + Bytes(0x80 - 'A')) & ~(w + Bytes(0x80 - 'Z' - 1)) & high;
    w |= upper >> 2;
    std::memcpy(out, &w, 8);
    return true;
}

char* appendUtf8(char32_t cp, char* p)
{
    if (cp < 0x80) {
        *p++ = char(cp);
    } else if (cp < 0x800) {
        *p++ = char(0xC0 | (cp >> 6));
        *p++ = char(0x80 | (cp & 0x3F));
    } else { // a few capitals below the Greek block have their small letter beyond it (Ⱥ, ⱥ)
        *p++ = char(0xE0 | (cp >> 12));
        *p++ = char(0x80 | ((cp >> 6) & 0x3F));
        *p++ = char(0x80 | (cp & 0x3F));
    }
    return p;
}

} // namespace

std::ptrdiff_t foldLatinTurkish(std::string_view s, char* out)
{
    const auto& folds = latinFolds();
    char* p = out;
    const auto* in = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = in + s.size();
    while (in < end) {
        if (end - in >= 8 && foldAsciiWord(in, p)) {
            in += 8;
            p += 8;
            continue;
        }
        // Byte by byte up to the next word (a two-byte letter may run one past it).
        const auto* stop = end - in >= 8 ? in + 8 : end;
        while (in < stop) {
            const unsigned char b = *in++;
            if (b < 0x80) {
                *p++ = char(b - unsigned('A') < 26u ? b | 0x20 : b);
                continue;
            }
            if ((b & 0xE0) != 0xC0 || in == end)
                return -1;
            const char32_t cp = (char32_t(b & 0x1F) << 6) | (*in++ & 0x3F);
            if (cp >= SimpleFoldLimit || cp == CombiningDotAbove)
                return -1;
            p = appendUtf8(folds[cp], p);
        }
    }
    return p - out;
}

QString foldTurkish(const QString& text)
{
    // The locale gives I as ı and İ as i; one more step makes them all i.
    return turkish().toLower(text).replace(QChar(DotlessI), u'i');
}

void appendFoldedTurkish(std::string_view utf8, std::string& out)
{
    const std::size_t at = out.size();
    out.resize(at + 2 * utf8.size());
    const std::ptrdiff_t written = foldLatinTurkish(utf8, out.data() + at);
    if (written >= 0) {
        out.resize(at + std::size_t(written));
        return;
    }
    out.resize(at);
    const QByteArray folded = foldTurkish(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))).toUtf8();
    out.append(folded.constData(), std::size_t(folded.size()));
}

std::string foldedTurkishUtf8(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::string out;
    appendFoldedTurkish({utf8.constData(), std::size_t(utf8.size())}, out);
    return out;
}

} // namespace grid
