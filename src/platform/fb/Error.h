#pragma once
#include <QList>
#include <QString>
#include <exception>

namespace Firebird { class IStatus; }

namespace fb {

// A failure of the database layer, carrying the server's text so the user sees it. Translated
// from the engine, the message opens with a Turkish lead that says what happened and what to do;
// the server's own text follows after a blank line (a user exception's text is shown alone).
class Error : public std::exception
{
public:
    enum class Kind {
        General,
        Conflict,       // another connection holds an uncommitted change of the row
        CannotOpen,     // the database file is missing or unreadable
        InUseElsewhere, // another program opened the embedded file
        Truncation,     // a value does not fit its column
        ConnectionLost, // the server or the network went away during work
        LoginRefused,   // the server does not know this user name and password
        Unencodable,    // a text holds characters its column's character set cannot store
        RowGone,        // the row a window works on was deleted meanwhile
        ReadOnly,       // the database file or its folder cannot be written
        DiskFull,       // the disk holding the database (or its temporary files) has no room left
        Refused,        // a rule of the database refused the change: a user exception, a foreign key, a check
    };

    explicit Error(QString message, Kind kind = Kind::General, QList<qint64> codes = {}, QString serverText = {});

    const QString& message() const { return message_; }
    const QString& serverText() const { return serverText_; }
    Kind kind() const { return kind_; }
    bool isConflict() const { return kind_ == Kind::Conflict; }
    bool hasCode(qint64 code) const { return codes_.contains(code); }
    const char* what() const noexcept override { return utf8_.constData(); }

    // A value too long for its column or for the protocol; `detail` says which.
    static Error truncation(const QString& detail);
    // Translates a status vector; `databaseName` names the file in open failures.
    static Error fromStatus(const Firebird::IStatus* status, const QString& databaseName = {});

private:
    QString message_;
    QString serverText_;
    Kind kind_;
    QList<qint64> codes_;
    QByteArray utf8_;
};

} // namespace fb
