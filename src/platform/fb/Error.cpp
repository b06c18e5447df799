/*
 * Translates a Firebird status vector into an Error whose kind and message are chosen from the
 * engine's codes and the operating system's error numbers. fromStatus parses the vector into a
 * Status, formats the server's own text through the client utility, then tests a fixed sequence of
 * conditions where the first match wins. That order matters because one status can carry several
 * codes at once. Each Error keeps its message, the server's text, the codes and a UTF-8 copy of
 * the message that what() hands out for as long as the Error lives.
 */
#include "Error.h"
#include "Client.h"

#include <ibase.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace fb {

// utf8_ is built from the member message_, not from the moved-from parameter; this holds only
// because message_ is declared before utf8_ in the class, so reordering those members would break
// it.
Error::Error(QString message, Kind kind, QList<qint64> codes, QString serverText)
    : message_(std::move(message)), serverText_(std::move(serverText)), kind_(kind), codes_(std::move(codes)),
      utf8_(message_.toUtf8())
{
}

namespace {

// The parts of a status vector the translation looks at: the engine's codes, the text arguments
// that follow each code, and the operating system's error numbers.
struct Status {
    QList<qint64> codes;
    // Each isc_arg_gds appends to both lists, so arguments[i] always belongs to codes[i].
    QList<QStringList> arguments; // per code
    QList<qint64> systemErrors;

    // The text arguments after the first `code`.
    QStringList argumentsOf(qint64 code) const
    {
        // indexOf finds the first occurrence, so the arguments of a repeated code are never looked
        // at.
        const qsizetype at = codes.indexOf(code);
        return at < 0 ? QStringList() : arguments[at];
    }
};

// Walks (tag, value) slots until isc_arg_end; a null vector gives an empty Status. Example:
// {isc_arg_gds, isc_no_priv, isc_arg_string, "read-write", isc_arg_end} gives codes [isc_no_priv]
// and arguments [["read-write"]].
Status parse(const ISC_STATUS* v)
{
    Status status;
    for (int i = 0; v && v[i] != isc_arg_end;) {
        const ISC_STATUS arg = v[i];
        if (arg == isc_arg_gds) {
            status.codes.append(v[i + 1]);
            status.arguments.append(QStringList());
        } else if (arg == isc_arg_string && !status.arguments.isEmpty()) {
            // The value slot holds a pointer to the text, which is read as UTF-8; a string that
            // comes before any code is dropped.
            status.arguments.last().append(QString::fromUtf8(reinterpret_cast<const char*>(v[i + 1])));
        } else if (arg == isc_arg_unix || arg == isc_arg_win32) {
            status.systemErrors.append(v[i + 1]);
        }
        // isc_arg_cstring takes three slots (tag, length, pointer); every other tag, including
        // ones not read above, is skipped as a pair.
        i += (arg == isc_arg_cstring) ? 3 : 2;
    }
    return status;
}

QString formattedText(const Firebird::IStatus* status)
{
    char buffer[4096];
    // formatStatus takes a non-const status, hence the cast.
    const unsigned n = detail::util()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus*>(status));
    // The count is clamped to the buffer size so the conversion never reads past the buffer, even
    // if formatStatus reports more than fits.
    return QString::fromUtf8(buffer, int(qMin<unsigned>(n, sizeof buffer))).trimmed();
}

bool containsAny(const QList<qint64>& codes, std::initializer_list<qint64> wanted)
{
    // True when any wanted code appears anywhere in the status, not only as its first code.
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
    // Every connection failure also counts as an open failure, so while a database is being opened
    // a lost network is reported as CannotOpen.
    return containsAny(codes, {isc_io_error, isc_io_open_err, isc_bad_db_format}) || isConnectionFailure(codes);
}

// No room on the disk (ENOSPC, or EDQUOT for a user's quota; ERROR_DISK_FULL and
// ERROR_HANDLE_DISK_FULL from a Windows server), whether writing the database or a sort file.
bool isDiskFull(const Status& status)
{
    constexpr qint64 NoSpace = 28, QuotaExceeded = 122, WindowsDiskFull = 112, WindowsHandleDiskFull = 39;
    // Only numbers tagged isc_arg_unix or isc_arg_win32 are checked, and the two tags are not told
    // apart.
    return std::any_of(status.systemErrors.begin(), status.systemErrors.end(), [](qint64 e) {
        return e == NoSpace || e == QuotaExceeded || e == WindowsDiskFull || e == WindowsHandleDiskFull;
    });
}

// The engine opened the file but could not have it for writing: "no permission for read-write
// access to database …" (a read-only file, folder or disk), or a write to a read-only database.
bool isReadOnly(const Status& status)
{
    // value(0) yields a null string when isc_no_priv is missing or has no argument, so the
    // comparison is simply false then.
    return status.argumentsOf(isc_no_priv).value(0) == u"read-write"_s
           || status.codes.contains(isc_read_only_database);
}

// The text a user exception was raised with, without the engine's framing ("exception 1",
// its name, the trigger and line); empty when the status holds none.
QString userExceptionText(const Status& status)
{
    // Only the first isc_except is considered.
    const qsizetype at = status.codes.indexOf(isc_except);
    if (at < 0)
        return {};
    // isc_except is followed by one isc_random for the exception's name and one for its text.
    QStringList texts;
    // Collects the strings of consecutive isc_random codes; with codes [isc_except, isc_random,
    // isc_random] and arguments [[], ["E_STOCK"], ["Stock too low"]], texts is ["E_STOCK", "Stock
    // too low"] and "Stock too low" is returned.
    for (qsizetype i = at + 1; i < status.codes.size() && status.codes[i] == isc_random; ++i)
        texts += status.arguments[i];
    // Fewer than two texts yields an empty string, and fromStatus then goes on to its later
    // checks.
    return texts.size() >= 2 ? texts[1].trimmed() : QString();
}

} // namespace

Error Error::truncation(const QString& detail)
{
    // The detail serves as both the server text and the part after the blank line; no codes are
    // kept, so hasCode is false for such an error.
    return Error(u"Girilen değer alanına sığmıyor; kayıt yapılmadı.\n\n"_s + detail, Kind::Truncation, {}, detail);
}

Error Error::fromStatus(const Firebird::IStatus* status, const QString& databaseName)
{
    const Status parsed = parse(status->getErrors());
    const QList<qint64>& codes = parsed.codes;
    const QString server = formattedText(status);
    // Puts the Turkish lead first and the server's text after a blank line, the layout every
    // translated message except a user exception shares.
    auto with = [&](const QString& lead) { return lead + u"\n\n"_s + server; };

    // Conflicts are tested first, so a status that also carries a connection or disk code is still
    // reported as a conflict.
    if (containsAny(codes, {isc_update_conflict, isc_lock_conflict, isc_deadlock}))
        return Error(with(u"Kayıt başka bir kullanıcı tarafından kullanılıyor: o kullanıcı işini kaydedene ya da "
                          u"iptal edene kadar bu kayıt değiştirilemez ve silinemez. Biraz sonra yeniden deneyin."_s),
                     Kind::Conflict, codes, server);
    if (isDiskFull(parsed))
        return Error(with(u"Diskte yer kalmadı: veri tabanına yazılamadı ve son işlem kaydedilmedi. Veri "
                          u"klasörünün bulunduğu diskte yer açın, sonra işlemi yeniden deneyin."_s),
                     Kind::DiskFull, codes, server);
    if (isReadOnly(parsed))
        return Error(with(u"Veri tabanı dosyası yazmaya açılamadı; dosya ya da bulunduğu veri klasörü salt okunur%1. "
                          u"Veri klasörüne ve içindeki dosyalara yazma izni verin ya da verileri yazılabilir bir "
                          u"yere taşıyın, sonra programı yeniden açın."_s
                              .arg(databaseName.isEmpty() ? QString() : u": "_s + databaseName)),
                     Kind::ReadOnly, codes, server);
    // A user exception's text is returned without the server's text appended, and it takes
    // precedence over the foreign-key and check messages below.
    if (const QString text = userExceptionText(parsed); !text.isEmpty())
        return Error(text, Kind::Refused, codes, server);
    if (codes.contains(isc_foreign_key_references_present))
        return Error(with(u"Bu kayıt başka kayıtlarda kullanıldığı için silinemez ya da değiştirilemez. Önce onu "
                          u"kullanan kayıtları silin ya da değiştirin."_s),
                     Kind::Refused, codes, server);
    if (codes.contains(isc_foreign_key_target_doesnt_exist) || codes.contains(isc_foreign_key))
        return Error(with(u"Kaydın bağlı olduğu bir kayıt artık yok; başka bir iş istasyonunda silinmiş olabilir. "
                          u"Kayıt yapılmadı: seçimi yenileyip yeniden kaydedin."_s),
                     Kind::Refused, codes, server);
    if (containsAny(codes, {isc_not_valid, isc_check_constraint}))
        return Error(with(u"Girilen bir değer veri tabanının kuralına uymuyor (boş bırakılamayan ya da izin "
                          u"verilmeyen bir değer); kayıt yapılmadı. Değeri düzeltip yeniden kaydedin."_s),
                     Kind::Refused, codes, server);
    if (containsAny(codes, {isc_transliteration_failed, isc_malformed_string}))
        return Error(with(u"Metinde veri tabanının saklayamadığı karakterler var (emoji, Kiril harfleri gibi); "
                          u"kayıt yapılmadı. Yalnızca Türkçe Windows (1254) karakterlerini kullanın."_s),
                     Kind::Unencodable, codes, server);
    if (containsAny(codes, {isc_unique_key_violation, isc_no_dup}))
        return Error(with(u"Aynı değer başka bir kayıtta var; kayıt yapılmadı."_s), Kind::General, codes, server);
    // The server's formatted text becomes the detail of the truncation message.
    if (codes.contains(isc_string_truncation))
        return truncation(server);
    if (codes.contains(isc_login))
        return Error(with(u"Veri tabanı sunucusu girişi kabul etmedi: programın kullandığı kullanıcı adı ve "
                          u"şifre sunucuda tanımlı değil."_s),
                     Kind::LoginRefused, codes, server);
    // databaseName is inserted as given, even when it is empty.
    if (codes.contains(isc_already_opened))
        return Error(with(u"Veri tabanı dosyası başka bir program tarafından kullanılıyor: %1\n"
                          u"Birden çok bilgisayar ya da program aynı verilerle çalışacaksa veri tabanı "
                          u"sunucusunu kullanın."_s.arg(databaseName)),
                     Kind::InUseElsewhere, codes, server);
    // Only with a database name; without one, connection codes reach ConnectionLost below and the
    // I/O or format codes fall through to General.
    if (!databaseName.isEmpty() && isOpenFailure(codes))
        return Error(with(u"Veri tabanı açılamadı: %1"_s.arg(databaseName)), Kind::CannotOpen, codes, server);
    if (isConnectionFailure(codes))
        return Error(with(u"Veri tabanı sunucusuyla bağlantı koptu; son işlem yapılamadı ve kaydedilmemiş "
                          u"değişiklikler kayboldu. Sunucunun çalıştığına ve ağ bağlantısına bakın: bir sonraki "
                          u"işlemde yeniden bağlanılır."_s),
                     Kind::ConnectionLost, codes, server);
    // Any status matching none of the tests above becomes General, still carrying its codes and
    // the server's text.
    return Error(with(u"Veri tabanı bu işlemi yapamadı. Sorun sürerse aşağıdaki iletiyi program yöneticinize "
                      u"bildirin."_s),
                 Kind::General, codes, server);
}

} // namespace fb
