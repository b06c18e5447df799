// The program's entry: the login first, then the main window's message loop.
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"
#include "shell/TerminationSignals.h"

#include "data/FirmDatabase.h"
#include "data/RegistryDatabase.h"
#include "kit/ProgramInfo.h"
#include "widgets/Application.h"

#include <memory>

namespace {

// A connection that is already gone needs no more.
void detach(fb::Database* database)
{
    try {
        database->close();
    } catch (const std::exception&) {
    }
}

// Ended from outside, the program keeps nothing half-done: a closing connection would commit
// what its windows left pending.
void rollBack(std::initializer_list<fb::Transaction*> transactions)
{
    for (fb::Transaction* transaction : transactions) {
        try {
            transaction->rollback();
        } catch (const std::exception&) {
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    shell::TerminationSignals::blockInEveryThread();
    widgets::Application application(argc, argv);
    QApplication::setApplicationName(kit::ApplicationTitle);

    // The two databases live for the whole run; every window gets them from here.
    data::RegistryDatabase registry;
    data::FirmDatabase firm;

    // SIGTERM or SIGINT ends every event loop, modal windows' included; the databases are
    // detached below, so their files can be opened by another process at once.
    shell::TerminationSignals termination;
    QObject::connect(&termination, &shell::TerminationSignals::terminationRequested, &application,
                     [] { QCoreApplication::exit(0); });

    auto login = std::make_unique<shell::LoginDialog>(registry, firm);
    login->exec();
    const bool failed = login->startFailed();
    const QPointer<shell::MainWindow> mainWindow = login->mainWindow();
    login.reset();
    int result = failed ? 1 : 0;
    // A cancelled or failed login leaves no main window, and the program ends.
    if (mainWindow && !termination.received())
        result = application.exec();
    delete mainWindow; // before the databases it uses
    if (termination.received())
        rollBack({firm.cardTransaction, firm.listTransaction, registry.transaction});
    detach(firm.database);
    detach(registry.database);
    return result;
}
