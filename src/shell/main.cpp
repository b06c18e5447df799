// The program's entry: the login first, then the main window's message loop.
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"

#include "data/FirmDatabase.h"
#include "data/RegistryDatabase.h"
#include "kit/ProgramInfo.h"
#include "widgets/Application.h"

#include <memory>

int main(int argc, char** argv)
{
    widgets::Application application(argc, argv);
    QApplication::setApplicationName(kit::ApplicationTitle);

    // The two databases live for the whole run; every window gets them from here.
    data::RegistryDatabase registry;
    data::FirmDatabase firm;

    auto login = std::make_unique<shell::LoginDialog>(registry, firm);
    login->exec();
    const bool failed = login->startFailed();
    const QPointer<shell::MainWindow> mainWindow = login->mainWindow();
    login.reset();
    // A cancelled or failed login leaves no main window, and the program ends.
    if (!mainWindow)
        return failed ? 1 : 0;
    const int result = application.exec();
    delete mainWindow; // before the databases it uses
    return result;
}
