/*
 * Chooses the .xls or the .xlsx reader from the file's first bytes, whatever its name. Also builds
 * the Turkish refusal messages and Excel-style cell names that the readers share.
 */
#include "SheetReader.h"

#include "XlsReader.h"
#include "XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace excel {

QString cellName(int row, int column)
{
    QString letters;
    // Bijective base 26, with no zero digit. Column 28 gives 27 % 26 = 1, so "B", then (27) / 26 =
    // 1 gives "A", making "AB". Column 26 gives "Z". Column 0 gives no letters.
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

QString sheetTooWide(int row, int column)
{
    return u"Çalışma sayfası okunamayacak kadar geniş: %1 hücresi %2. sütunda. En çok %3 sütun (A–IV) "
           u"okunabilir; sayfada IV sütunundan sonraki sütunları silip yeniden deneyin."_s
        .arg(cellName(row, column))
        .arg(column)
        .arg(MaxSheetColumns);
}

QString sheetTooLarge()
{
    return u"Çalışma sayfasında okunamayacak kadar çok dolu hücre var; en çok %1 hücre okunabilir. "
           u"Sayfayı birkaç dosyaya bölüp yeniden deneyin."_s
        .arg(QLocale(QLocale::Turkish).toString(MaxSheetCells));
}

std::unique_ptr<SheetReader> openSheet(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"Dosya açılamıyor: %1"_s.arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    // A file shorter than eight bytes yields a shorter signature, which matches neither test below
    // and so counts as not a workbook.
    const QByteArray signature = file.read(8);
    file.close();
    std::unique_ptr<SheetReader> reader;
    // The ZIP local file header starts an .xlsx, and the eight-byte compound file signature starts
    // an .xls.
    if (signature.startsWith("PK\x03\x04"))
        reader = std::make_unique<XlsxReader>();
    else if (signature == QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        reader = std::make_unique<XlsReader>();
    if (!reader) {
        error = u"Dosya bir Excel çalışma kitabı (.xls ya da .xlsx) değil."_s;
        return nullptr;
    }
    // The reader opens the file again by path. Its own message is passed on when it fails.
    if (reader->open(path))
        return reader;
    error = reader->errorString();
    return nullptr;
}

} // namespace excel
