#include "data/FilterCondition.h"

#include "fb/Error.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace data {

QString foldForSearch(const QString& text)
{
    // The server's upper() of a WIN1254 column turns i and ı into I and keeps İ; Turkish
    // upper-casing here gives İ for i. Folding İ to I on both sides makes the four one letter.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text).replace(u'İ', u'I');
}

QString textContainsCondition(const QString& column, const QString& fragment)
{
    if (fragment.isEmpty())
        return {};
    if (fragment.size() > MaxFilterLength)
        throw fb::Error(u"Sorgu alanına en çok %1 karakter yazılabilir; yazılan metin %2 karakter."_s
                            .arg(MaxFilterLength)
                            .arg(fragment.size()));
    for (const QChar c : fragment)
        if (c.category() == QChar::Other_Control)
            throw fb::Error(u"Sorgu alanındaki metin yazdırılamayan bir karakter içeriyor; "
                            u"metni silip yeniden yazın."_s);
    // CONTAINING has no wildcards, so what was typed is matched as it stands.
    QString folded = foldForSearch(fragment);
    folded.replace(u'\'', u"''"_s);
    return u" and replace(upper(%1), 'İ', 'I') containing '%2'"_s.arg(column, folded);
}

QString keyEqualsCondition(const QString& column, const QString& key)
{
    bool isKey = false;
    const qint64 value = key.trimmed().toLongLong(&isKey);
    return isKey ? u" and %1 = %2"_s.arg(column).arg(value) : QString();
}

QString closedCondition(const QString& column, const QString& closed)
{
    if (closed != u"True"_s && closed != u"False"_s)
        return QString();
    return u" and %1 = '%2'"_s.arg(column, closed);
}

QString dateRangeCondition(const QString& column, const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return QString();
    // Day first, as the server reads a dotted date.
    return u" and %1 between '%2' and '%3'"_s.arg(column, from.toString(u"dd.MM.yyyy"_s), to.toString(u"dd.MM.yyyy"_s));
}

} // namespace data
