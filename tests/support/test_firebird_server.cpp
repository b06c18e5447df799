/*
 * Checks the test server end to end. A started server must create a WIN1254 database in its
 * private directory for a client-only isql, and give back the Turkish text stored in it. Two
 * servers must run at once on different ports. Once stopped, each must free its port and remove
 * its directory. Every test is skipped when the server package is missing.
 */
#include "FirebirdServer.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;
using testsupport::FirebirdServer;

namespace {

// Runs isql-fb as a plain client: without FIREBIRD in its environment it can
// reach a database only through the server. Returns an error, empty if none.
QString runClientIsql(const QString &script, QString *output)
{
    // Starts from the system environment so PATH still finds isql-fb; only the two Firebird
    // variables are removed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"FIREBIRD"_s);
    environment.remove(u"FIREBIRD_LOCK"_s);
    // Under the C locale isql drops every non-ASCII character of the script.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    QProcess isql;
    isql.setProcessEnvironment(environment);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -b makes isql stop at the first failing statement with a nonzero exit code, and -ch UTF8
    // sets the connection character set. The script goes in on stdin, which is then closed so isql
    // reaches end of input and exits.
    isql.start(u"isql-fb"_s, {u"-q"_s, u"-b"_s, u"-ch"_s, u"UTF8"_s});
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(30000))
        return u"isql-fb did not finish: "_s + isql.errorString();
    *output = QString::fromUtf8(isql.readAll());
    // The merged output goes into the error, so a failing statement's message shows in the test
    // report.
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        return u"isql-fb failed: "_s + *output;
    return {};
}

// Creates a database through the server in WIN1254 (which needs the server's
// private intl/ copy), stores Turkish text and reads it back.
QString createDatabaseAndReadBack(const FirebirdServer &server, const QString &fileName)
{
    // databaseDir() is absolute, so the prefix and the path join into "localhost/<port>:/…/t.fdb".
    // The file check below proves the server wrote the database at that very path.
    const QString database = server.databaseDir() + u'/' + fileName;
    const QString script = u"create database '%1%2' user 'SYSDBA' password '%3' default character set WIN1254;\n"
                           "create table notes (id integer, body varchar(20));\n"
                           "insert into notes values (1, 'Çağrı Işıkgöz');\n"
                           "commit;\n"
                           "select body from notes;\n"_s.arg(server.connectionPrefix(), database, server.password());
    QString output;
    if (const QString error = runClientIsql(script, &output); !error.isEmpty())
        return error;
    if (!output.contains(u"Çağrı Işıkgöz"_s))
        return u"row not read back: "_s + output;
    if (!QFileInfo::exists(database))
        return u"no database file at "_s + database;
    return {};
}

// Listening on the loopback address works only while no other socket holds the port. The probe
// closes the port again when it goes out of scope.
bool portIsFree(int port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, quint16(port));
}

} // namespace

class TestFirebirdServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void createsDatabaseThroughServer();
    void runsTwoServersAtOnceAndFreesTheirPorts();
};

void TestFirebirdServer::init()
{
    if (!FirebirdServer::isInstalled())
        QSKIP("firebird3.0-server is not installed");
}

void TestFirebirdServer::createsDatabaseThroughServer()
{
    FirebirdServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QCOMPARE(server.connectionPrefix(), u"localhost/%1:"_s.arg(server.port()));

    const QString error = createDatabaseAndReadBack(server, u"t.fdb"_s);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestFirebirdServer::runsTwoServersAtOnceAndFreesTheirPorts()
{
    FirebirdServer first;
    FirebirdServer second;
    QVERIFY2(first.start(), qPrintable(first.errorString()));
    QVERIFY2(second.start(), qPrintable(second.errorString()));
    // Equal ports would mean both connection prefixes reach the same server.
    QVERIFY(first.port() != second.port());

    for (const FirebirdServer *server : {&first, &second}) {
        const QString error = createDatabaseAndReadBack(*server, u"t.fdb"_s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    for (FirebirdServer *server : {&first, &second}) {
        // Read before stop(), which removes this directory.
        const QString privateDir = QFileInfo(server->databaseDir()).path();
        server->stop();
        QVERIFY(!server->isRunning());
        QVERIFY2(portIsFree(server->port()), qPrintable(QString::number(server->port())));
        QVERIFY2(!QFileInfo::exists(privateDir), qPrintable(privateDir));
    }
}

QTEST_GUILESS_MAIN(TestFirebirdServer)
#include "test_firebird_server.moc"
