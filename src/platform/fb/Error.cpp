#include "Error.h"
#include "Client.h"

#include <ibase.h>

using namespace Qt::StringLiterals;

namespace fb {

Error::Error(QString message, Kind kind, QList<qint64> codes, QString serverText)
    : message_(std::move(message)), serverText_(std::move(serverText)), kind_(kind), codes_(std::move(codes)),
      utf8_(message_.toUtf8())
{
}

namespace {

QList<qint64> errorCodes(const ISC_STATUS* v)
{
    QList<qint64> codes;
    for (int i = 0; v && v[i] != isc_arg_end;) {
        const ISC_STATUS arg = v[i];
        if (arg == isc_arg_gds)
            codes.append(v[i + 1]);
        i += (arg == isc_arg_cstring) ? 3 : 2;
    }
    return codes;
}

QString formattedText(const Firebird::IStatus* status)
{
    char buffer[4096];
    const unsigned n = detail::util()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus*>(status));
    return QString::fromUtf8(buffer, int(qMin<unsigned>(n, sizeof buffer))).trimmed();
}

bool isOpenFailure(const QList<qint64>& codes)
{
    return codes.contains(isc_io_error) || codes.contains(isc_io_open_err) || codes.contains(isc_bad_db_format)
        || codes.contains(isc_network_error);
}

} // namespace

Error Error::fromStatus(const Firebird::IStatus* status, const QString& databaseName)
{
    const QList<qint64> codes = errorCodes(status->getErrors());
    const QString server = formattedText(status);
    auto with = [&](const QString& lead) { return lead + u"\n\n"_s + server; };

    if (codes.contains(isc_update_conflict) || codes.contains(isc_lock_conflict) || codes.contains(isc_deadlock))
        return Error(with(u"Kayıt başka bir kullanıcı tarafından kullanılıyor: o kullanıcı işini kaydedene ya da "
                          u"iptal edene kadar bu kayıt değiştirilemez."_s),
                     Kind::Conflict, codes, server);
    if (codes.contains(isc_string_truncation))
        return Error(with(u"Girilen değer alanına sığmıyor; kayıt yapılmadı."_s), Kind::Truncation, codes, server);
    if (codes.contains(isc_already_opened))
        return Error(with(u"Veri tabanı dosyası başka bir program tarafından kullanılıyor: %1\n"
                          u"Birden çok bilgisayar ya da program aynı verilerle çalışacaksa veri tabanı "
                          u"sunucusunu kullanın."_s.arg(databaseName)),
                     Kind::InUseElsewhere, codes, server);
    if (!databaseName.isEmpty() && isOpenFailure(codes))
        return Error(with(u"Veri tabanı açılamadı: %1"_s.arg(databaseName)), Kind::CannotOpen, codes, server);
    return Error(server, Kind::General, codes, server);
}

} // namespace fb
