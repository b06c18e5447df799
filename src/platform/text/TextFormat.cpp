#include "TextFormat.h"

using namespace Qt::StringLiterals;

namespace platform {

QString formatFixed(qint64 raw, int decimals)
{
    decimals = qBound(0, decimals, 18);
    // Work on the unsigned magnitude so that the smallest qint64 has one too.
    const bool negative = raw < 0;
    quint64 magnitude = negative ? 0 - quint64(raw) : quint64(raw);

    QString fraction;
    for (int i = 0; i < decimals; ++i) {
        fraction.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    }

    QString whole = QString::number(magnitude);
    for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
        whole.insert(pos, u'.');

    QString result;
    if (negative)
        result += u'-';
    result += whole;
    if (decimals > 0)
        result += u',' + fraction;
    return result;
}

QString formatMoney(qint64 cents)
{
    return formatFixed(cents, 2);
}

QString formatMoneySigned(qint64 cents)
{
    // Both sections end in the blank; the negative one begins with the minus.
    return formatFixed(cents, 2) + u' ';
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : QString();
}

QDate parseDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), u"d.M.yyyy"_s);
}

QString formatTime(const QTime &time)
{
    return time.isValid() ? time.toString(u"HH:mm:ss"_s) : QString();
}

QTime parseTime(const QString &text)
{
    return QTime::fromString(text.trimmed(), u"H:m:s"_s);
}

} // namespace platform
