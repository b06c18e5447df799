#include "SheetReader.h"

#include "XlsReader.h"
#include "XlsxReader.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace excel {

std::unique_ptr<SheetReader> openSheet(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"Dosya açılamıyor: %1"_s.arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    const QByteArray signature = file.read(8);
    file.close();
    std::unique_ptr<SheetReader> reader;
    if (signature.startsWith("PK\x03\x04"))
        reader = std::make_unique<XlsxReader>();
    else if (signature == QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        reader = std::make_unique<XlsReader>();
    if (!reader) {
        error = u"Dosya bir Excel çalışma kitabı (.xls ya da .xlsx) değil."_s;
        return nullptr;
    }
    if (reader->open(path))
        return reader;
    error = reader->errorString();
    return nullptr;
}

} // namespace excel
