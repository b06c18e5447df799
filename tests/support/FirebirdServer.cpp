/*
 * Runs a private database server process for tests. start() makes a temporary directory holding a
 * config, a copy of the intl files and a security database with a random SYSDBA password. It then
 * launches the server on a free loopback port and waits until that port accepts TCP connections.
 * stopKeepingData() and startAgain() kill and relaunch the process over the same directory, so
 * databases survive a simulated outage; stop() and the destructor also delete the directory. Each
 * failing step stores its message through fail(), which errorString() returns.
 */
#include "FirebirdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

const QString kServerBinary = u"/usr/sbin/firebird"_s;
const QString kFirebirdRoot = u"/usr/lib/x86_64-linux-gnu/firebird/3.0"_s;
const QString kPackagedSecurityDatabase = u"/var/lib/firebird/3.0/system/security3.fdb"_s;
const QString kSecuritySchema = u"/usr/share/firebird/3.0/security.sql"_s;

constexpr int kStartTimeoutMs = 10000;
constexpr int kTerminateGraceMs = 1000;
constexpr int kIsqlTimeoutMs = 30000;

// Port 0 lets the system choose a free port; the probe closes when it goes out of scope, freeing
// the port for the server. A failed listen gives 0, which start() treats as failure.
int findFreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Sixteen characters drawn uniformly from the alphabet; the alphabet has no quote characters,
// which matters because the password is pasted into an isql script inside single quotes.
QString randomPassword()
{
    static const QString alphabet = u"abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789"_s;
    QString password;
    for (int i = 0; i < 16; ++i)
        password += alphabet.at(QRandomGenerator::global()->bounded(int(alphabet.size())));
    return password;
}

// Follows symlinks: the server loads from here and must find real files.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const auto entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + u'/' + entry.fileName();
        // Recurses into directories and stops at the first failed copy, leaving a partial tree
        // behind.
        const bool copied = entry.isDir() ? copyTree(entry.filePath(), target)
                                          : QFile::copy(entry.filePath(), target);
        if (!copied)
            return false;
    }
    return true;
}

} // namespace

FirebirdServer::FirebirdServer() = default;

// Stops the process and removes the directory, so nothing outlives the test's FirebirdServer
// object.
FirebirdServer::~FirebirdServer()
{
    stop();
}

bool FirebirdServer::isInstalled()
{
    return QFileInfo(kServerBinary).isExecutable();
}

bool FirebirdServer::start()
{
    // A second start on a running server is a no-op and keeps its directory, port and password.
    if (isRunning())
        return true;
    m_error.clear();
    if (!isInstalled())
        return fail(u"%1 is missing (package firebird3.0-server)"_s.arg(kServerBinary));

    // Each start gets a new directory; assigning it deletes any previous one.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/tirvo-fbserver-XXXXXX"_s);
    m_port = findFreePort();
    // The password survives stop() and is reused by later starts.
    if (m_password.isEmpty())
        m_password = randomPassword();
    // Order matters. The config must exist before any isql run, because serverEnvironment points
    // FIREBIRD at this directory. The security database must exist before SYSDBA's password is
    // set, and the server launches only once both are ready.
    const bool started = m_dir->isValid()
        && QDir(m_dir->path()).mkpath(u"lock"_s)
        && QDir(m_dir->path()).mkpath(u"databases"_s)
        && m_port != 0
        && writeConfig()
        && copyIntl()
        && prepareSecurityDatabase()
        && setSysdbaPassword()
        && launch()
        && waitUntilListening();
    // Cleans up a partial start, killing a launched process and deleting the directory. The
    // generic message is used only when no step set its own.
    if (!started) {
        if (m_error.isEmpty())
            fail(u"cannot prepare a private directory and port for the server"_s);
        stop();
    }
    return started;
}

void FirebirdServer::stopProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Firebird 3 sometimes ignores SIGTERM (its signal thread can lose a
        // start-up race), so a short grace period, then SIGKILL.
        m_process.terminate();
        if (!m_process.waitForFinished(kTerminateGraceMs)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
}

// Dropping m_dir makes a later startAgain() refuse, so a restart after stop() needs a full
// start().
void FirebirdServer::stop()
{
    stopProcess();
    m_dir.reset();
}

// Unlike stop(), the directory and its databases stay, ready for startAgain().
void FirebirdServer::stopKeepingData()
{
    stopProcess();
}

bool FirebirdServer::startAgain()
{
    if (!m_dir)
        return fail(u"the server was never started"_s);
    // Relaunches over the same config, so the server comes back on the same port and existing
    // connection strings still name it.
    return isRunning() || (launch() && waitUntilListening());
}

bool FirebirdServer::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

qint64 FirebirdServer::processId() const
{
    return m_process.processId();
}

int FirebirdServer::port() const
{
    return m_port;
}

QString FirebirdServer::connectionPrefix() const
{
    // Port 3051, for example, gives "localhost/3051:", which the database path is appended to.
    return u"localhost/%1:"_s.arg(m_port);
}

QString FirebirdServer::password() const
{
    return m_password;
}

QString FirebirdServer::databaseDir() const
{
    return path(u"databases"_s);
}

QString FirebirdServer::errorString() const
{
    return m_error;
}

QString FirebirdServer::path(const QString &name) const
{
    // Empty before start() and after stop(), because there is no directory then.
    return m_dir ? m_dir->filePath(name) : QString();
}

// FIREBIRD makes the server read our firebird.conf and intl/; FIREBIRD_LOCK
// keeps its lock files away from everybody else's.
QProcessEnvironment FirebirdServer::serverEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FIREBIRD"_s, m_dir->path());
    environment.insert(u"FIREBIRD_LOCK"_s, path(u"lock"_s));
    return environment;
}

bool FirebirdServer::writeConfig()
{
    const QString config = u"RemoteServicePort = %1\n"
                           "RemoteBindAddress = 127.0.0.1\n"
                           "SecurityDatabase = %2\n"
                           "AuthServer = Srp, Legacy_Auth\n"
                           "UserManager = Srp\n"
                           "WireCrypt = Enabled\n"
                           "ServerMode = Super\n"_s
                               .arg(m_port)
                               .arg(path(u"security3.fdb"_s));
    QFile file(path(u"firebird.conf"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
        return fail(u"cannot write %1: %2"_s.arg(file.fileName(), file.errorString()));
    return true;
}

// The character sets other than the built-in ones are loaded from
// $FIREBIRD/intl; the plugins and firebird.msg come from the package's own
// paths, which are compiled in.
bool FirebirdServer::copyIntl()
{
    if (!copyTree(kFirebirdRoot + u"/intl"_s, path(u"intl"_s)))
        return fail(u"cannot copy %1/intl"_s.arg(kFirebirdRoot));
    return true;
}

bool FirebirdServer::prepareSecurityDatabase()
{
    const QString target = path(u"security3.fdb"_s);
    // The copy fails when the packaged file is unreadable, as well as when it is missing.
    if (QFile::copy(kPackagedSecurityDatabase, target))
        return true;
    // Only root and the firebird group may read the packaged one; anybody else
    // builds the same database from the schema the package builds it from.
    return runEmbeddedIsql({}, u"create database '%1';\n"_s.arg(target))
        && runEmbeddedIsql({u"-i"_s, kSecuritySchema, target}, {});
}

bool FirebirdServer::setSysdbaPassword()
{
    // Opens the security database by file path with embedded isql, so this works before the server
    // runs.
    return runEmbeddedIsql({path(u"security3.fdb"_s)},
                           u"create or alter user SYSDBA password '%1' using plugin Srp;\n"
                           "commit;\n"_s.arg(m_password));
}

bool FirebirdServer::runEmbeddedIsql(const QStringList &arguments, const QString &script)
{
    const QString isql = QStandardPaths::findExecutable(u"isql-fb"_s);
    if (isql.isEmpty())
        return fail(u"isql-fb is missing (package firebird3.0-utils)"_s);

    QProcess process;
    process.setProcessEnvironment(serverEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // -b makes isql stop with a non-zero exit code on the first error, and merged channels put its
    // error text into readAll() for the failure message.
    process.start(isql, QStringList{u"-q"_s, u"-b"_s, u"-user"_s, u"SYSDBA"_s} + arguments);
    process.write(script.toUtf8());
    // Closing stdin ends the script, so isql finishes instead of waiting for more input.
    process.closeWriteChannel();
    if (!process.waitForFinished(kIsqlTimeoutMs))
        return fail(u"isql-fb %1 did not finish: %2"_s.arg(arguments.join(u' '), process.errorString()));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(u"isql-fb %1 failed: %2"_s.arg(arguments.join(u' '), QString::fromUtf8(process.readAll()).trimmed()));
    return true;
}

bool FirebirdServer::launch()
{
    m_process.setProgram(kServerBinary);
    m_process.setArguments({});
    m_process.setProcessEnvironment(serverEnvironment());
    m_process.setWorkingDirectory(m_dir->path());
    // With stdin on the null device, the server never waits for terminal input.
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(path(u"server.out"_s));
    // A test process that crashes or is killed must not leave a server behind.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start();
    if (!m_process.waitForStarted())
        return fail(u"cannot run %1: %2"_s.arg(kServerBinary, m_process.errorString()));
    return true;
}

bool FirebirdServer::waitUntilListening()
{
    // Up to 10 s in all. Each round waits up to 200 ms for a connection, then 50 ms for the
    // process to exit.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200))
            return true;
        // Serves as a short pause and catches a server that exited during start-up, so its output
        // is reported at once instead of after the deadline.
        m_process.waitForFinished(50);
        if (m_process.state() == QProcess::NotRunning) {
            QFile output(path(u"server.out"_s));
            output.open(QIODevice::ReadOnly);
            return fail(u"%1 exited with code %2: %3 (see also /var/log/firebird/firebird3.0.log)"_s.arg(
                kServerBinary, QString::number(m_process.exitCode()), QString::fromUtf8(output.readAll()).trimmed()));
        }
    }
    return fail(u"%1 did not accept connections on 127.0.0.1:%2 within %3 ms"_s.arg(
        kServerBinary, QString::number(m_port), QString::number(kStartTimeoutMs)));
}

// Returns false so a step can end with return fail(...).
bool FirebirdServer::fail(const QString &message)
{
    m_error = message;
    return false;
}

} // namespace testsupport
