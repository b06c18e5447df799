// The real program as a process: what the system's signals to end it leave behind.
#include "TempDataFolder.h"

#include "data/RegistryDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Whether process `pid` has `file` open.
bool holdsFile(qint64 pid, const QString& file)
{
    const QString wanted = QFileInfo(file).canonicalFilePath();
    const QDir fds(u"/proc/%1/fd"_s.arg(pid));
    const auto entries = fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QFileInfo& fd) { return fd.symLinkTarget() == wanted; });
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void endsCleanlyOnASignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void endsCleanlyOnASignal()
    {
        QFETCH(int, signal);
        // The program finds its settings beside itself, so it runs from the test's folder.
        testsupport::TempDataFolder folder;
        const QString program = folder.root() + u"/tirvo-muvekkil"_s;
        QVERIFY(QFile::copy(QString::fromUtf8(TIRVO_PROGRAM), program));

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        process.setProcessEnvironment(env);
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        // The login has the registry open once it is shown.
        QTRY_VERIFY_WITH_TIMEOUT(holdsFile(process.processId(), folder.made().registryFile), 20000);

        ::kill(pid_t(process.processId()), signal);
        QVERIFY2(process.waitForFinished(10000), "the program kept running after the signal");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);

        // Detached: another process opens the file at once.
        data::RegistryDatabase registry;
        registry.open(folder.folder());
        registry.firmCodes->open();
        QCOMPARE(registry.firmCodes->rowCount(), 1);
        registry.database->close();
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"
