#pragma once

#include <QProcess>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace testsupport {

// A private Firebird server on 127.0.0.1 for tests that need several
// workstations. Everything it uses (configuration, users, locks, databases)
// lives in one temporary directory that is removed on stop(), so it never
// touches the machine's own server or the embedded engine's lock files.
//
// Databases reached through this server must be created and opened only
// through it ("localhost/<port>:<path>"): the embedded engine keeps its locks
// elsewhere, and one file opened under two lock directories gets corrupted.
class FirebirdServer
{
public:
    FirebirdServer();
    ~FirebirdServer();

    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    // False when the server package is absent; tests skip only in that case.
    static bool isInstalled();

    // Prepares the private directory, starts the server and waits until it
    // accepts connections. On false, errorString() says why. Call it from a
    // thread that outlives the server: the server dies with that thread.
    bool start();
    // Stops the server by its process id and removes the private directory.
    void stop();
    // Stops the server's process, keeping its directory and port, and starts it again on the
    // same databases: an office server that went away and came back.
    void stopKeepingData();
    bool startAgain();

    bool isRunning() const;
    qint64 processId() const;
    int port() const;
    // "localhost/<port>:" — put it before an absolute database path.
    QString connectionPrefix() const;
    // The SYSDBA password of this server: random unless set before start().
    QString password() const;
    void setPassword(const QString &password) { m_password = password; }
    // Where tests may create databases through this server.
    QString databaseDir() const;
    QString errorString() const;

private:
    QString path(const QString &name) const;
    QProcessEnvironment serverEnvironment() const;
    bool writeConfig();
    bool copyIntl();
    bool prepareSecurityDatabase();
    bool setSysdbaPassword();
    void stopProcess();
    bool launch();
    bool waitUntilListening();
    bool runEmbeddedIsql(const QStringList &arguments, const QString &script);
    bool fail(const QString &message);

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_password;
    QString m_error;
};

} // namespace testsupport
