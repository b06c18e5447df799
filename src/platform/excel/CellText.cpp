#include "CellText.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace excel {

namespace {

constexpr int SignificantDigits = 15;

void dropTrailingZeros(QString &text)
{
    if (!text.contains(u'.'))
        return;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
}

} // namespace

QString numberText(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return u"0"_s; // also for -0
    if (value == std::floor(value) && std::fabs(value) < 9.0e15)
        return QString::number(qint64(value));

    // Round to 15 significant digits first, then print that plainly: 'f' with
    // as many decimals as the magnitude leaves room for.
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::max(0, SignificantDigits - 1 - magnitude);
    QString text = QString::number(value, 'f', std::min(decimals, 340));
    dropTrailingZeros(text);
    text.replace(u'.', u',');
    if (text == u"-0")
        return u"0"_s;
    return text;
}

bool isBuiltInDateFormat(int formatId)
{
    return (formatId >= 14 && formatId <= 22) || (formatId >= 45 && formatId <= 47);
}

bool isDateFormatCode(QStringView code)
{
    bool day = false, month = false, year = false, hour = false, second = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (ch == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            i = close < 0 ? code.size() : close;
        } else if (ch == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            i = close < 0 ? code.size() : close;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            ++i; // the next character is literal, or a fill or space width
        } else {
            switch (ch.toLower().unicode()) {
            case u'd': day = true; break;
            case u'm': month = true; break;
            case u'y': year = true; break;
            case u'h': hour = true; break;
            case u's': second = true; break;
            default: break;
            }
        }
    }
    // "General" and its translations carry none of these letters but some,
    // like the German "Standard", carry a d; they are never dates.
    const QString plain = code.trimmed().toString().toLower();
    if (plain == u"general" || plain == u"standard")
        return false;
    return day || year || (month && !hour && !second);
}

QStringView leftWhole(QStringView text, qsizetype maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    if (maxUnits > 0 && text[maxUnits - 1].isHighSurrogate() && text[maxUnits].isLowSurrogate())
        --maxUnits;
    return text.first(std::max<qsizetype>(maxUnits, 0));
}

} // namespace excel
