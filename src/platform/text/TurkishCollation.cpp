/*
 * Returns a new case-insensitive collator for the Turkish locale on each call.
 */
#include "TurkishCollation.h"

#include <QLocale>

namespace platform {

QCollator turkishCollator()
{
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace platform
