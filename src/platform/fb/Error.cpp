#include "Error.h"
#include "Client.h"

#include <ibase.h>

#include <algorithm>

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

bool containsAny(const QList<qint64>& codes, std::initializer_list<qint64> wanted)
{
    return std::any_of(wanted.begin(), wanted.end(), [&](qint64 code) { return codes.contains(code); });
}

// The server, the network or the attachment went away.
bool isConnectionFailure(const QList<qint64>& codes)
{
    return containsAny(codes, {isc_network_error, isc_net_connect_err, isc_net_connect_listen_err,
                               isc_net_event_connect_err, isc_net_event_listen_err, isc_net_read_err,
                               isc_net_write_err, isc_net_lookup_err, isc_net_server_shutdown,
                               isc_net_event_connect_timeout, isc_conn_lost, isc_lost_db_connection,
                               isc_att_shutdown, isc_shutdown});
}

bool isOpenFailure(const QList<qint64>& codes)
{
    return containsAny(codes, {isc_io_error, isc_io_open_err, isc_bad_db_format}) || isConnectionFailure(codes);
}

} // namespace

Error Error::truncation(const QString& detail)
{
    return Error(u"Girilen değer alanına sığmıyor; kayıt yapılmadı.\n\n"_s + detail, Kind::Truncation, {}, detail);
}

Error Error::fromStatus(const Firebird::IStatus* status, const QString& databaseName)
{
    const QList<qint64> codes = errorCodes(status->getErrors());
    const QString server = formattedText(status);
    auto with = [&](const QString& lead) { return lead + u"\n\n"_s + server; };

    if (containsAny(codes, {isc_update_conflict, isc_lock_conflict, isc_deadlock}))
        return Error(with(u"Kayıt başka bir kullanıcı tarafından kullanılıyor: o kullanıcı işini kaydedene ya da "
                          u"iptal edene kadar bu kayıt değiştirilemez."_s),
                     Kind::Conflict, codes, server);
    if (containsAny(codes, {isc_transliteration_failed, isc_malformed_string}))
        return Error(with(u"Metinde veri tabanının saklayamadığı karakterler var (emoji, Kiril harfleri gibi); "
                          u"kayıt yapılmadı. Yalnızca Türkçe Windows (1254) karakterlerini kullanın."_s),
                     Kind::Unencodable, codes, server);
    if (containsAny(codes, {isc_unique_key_violation, isc_no_dup}))
        return Error(with(u"Aynı değer başka bir kayıtta var; kayıt yapılmadı."_s), Kind::General, codes, server);
    if (codes.contains(isc_string_truncation))
        return truncation(server);
    if (codes.contains(isc_login))
        return Error(with(u"Veri tabanı sunucusu girişi kabul etmedi: programın kullandığı kullanıcı adı ve "
                          u"şifre sunucuda tanımlı değil."_s),
                     Kind::LoginRefused, codes, server);
    if (codes.contains(isc_already_opened))
        return Error(with(u"Veri tabanı dosyası başka bir program tarafından kullanılıyor: %1\n"
                          u"Birden çok bilgisayar ya da program aynı verilerle çalışacaksa veri tabanı "
                          u"sunucusunu kullanın."_s.arg(databaseName)),
                     Kind::InUseElsewhere, codes, server);
    if (!databaseName.isEmpty() && isOpenFailure(codes))
        return Error(with(u"Veri tabanı açılamadı: %1"_s.arg(databaseName)), Kind::CannotOpen, codes, server);
    if (isConnectionFailure(codes))
        return Error(with(u"Veri tabanı sunucusuyla bağlantı koptu; son işlem yapılamadı ve kaydedilmemiş "
                          u"değişiklikler kayboldu. Sunucunun çalıştığına ve ağ bağlantısına bakın: bir sonraki "
                          u"işlemde yeniden bağlanılır."_s),
                     Kind::ConnectionLost, codes, server);
    return Error(server, Kind::General, codes, server);
}

} // namespace fb
