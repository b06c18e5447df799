// The program's entry: the login first, then the main window's message loop.
#include "AnaForm.h"
#include "AppInfo.h"
#include "Giris.h"

#include "widgets/Application.h"

int main(int argc, char** argv)
{
    widgets::Application application(argc, argv);
    QApplication::setApplicationName(app::ApplicationTitle);

    auto* login = new app::TFrm_Giris;
    login->exec();
    const bool failed = login->startFailed();
    delete login;
    // A cancelled or failed login leaves no main window, and the program ends.
    if (!app::FRMANAFORM)
        return failed ? 1 : 0;
    return application.exec();
}
