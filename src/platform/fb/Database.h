#pragma once
#include <QObject>
#include <QString>

namespace Firebird { class IAttachment; }

namespace fb {

class Error;

// One connection to a Firebird database: a file path opens it embedded,
// "host:path" or "host/port:path" goes to a server.
class Database : public QObject
{
    Q_OBJECT
public:
    static constexpr auto DefaultUser = "SYSDBA";
    static constexpr auto DefaultPassword = "kestane77";

    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    void setDatabaseName(const QString& name) { name_ = name; }
    const QString& databaseName() const { return name_; }
    void setUser(const QString& user) { user_ = user; }
    void setPassword(const QString& password) { password_ = password; }

    void open();
    void close();
    // A connection lost to a server that went away still counts as open: it is attached again
    // on its next use.
    bool isOpen() const { return attachment_ != nullptr || lost_; }

    Firebird::IAttachment* attachment();

    // Told of every failure of this connection's work: a lost connection is dropped (its
    // transactions and statements with it) so that the next use attaches afresh.
    void noteFailure(const Error& error);
    // How many times this connection has been lost; work begun before a loss went with it.
    int losses() const { return losses_; }

    // Removes the database this object names, through its server when it has one; the
    // connection is gone afterwards.
    void drop();

    // Creates an empty database (dialect 3, default character set WIN1254) and leaves it closed.
    static void create(const QString& name, const QString& user = QString::fromLatin1(DefaultUser),
                       const QString& password = QString::fromLatin1(DefaultPassword));

signals:
    // Emitted before the attachment goes away, so transactions and statements drop their handles.
    void aboutToClose();

private:
    QString name_;
    QString user_ = QString::fromLatin1(DefaultUser);
    QString password_ = QString::fromLatin1(DefaultPassword);
    Firebird::IAttachment* attachment_ = nullptr;
    bool lost_ = false;
    int losses_ = 0;
};

} // namespace fb
