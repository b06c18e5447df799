#pragma once
#include <QApplication>

namespace widgets {

// The program's application object. An exception that escapes an event handler (a database
// error, most often) is shown in the standard error box and the event loop goes on, so the
// action that raised it stops and nothing else does.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the standard error box for the exception being handled.
    static void showCurrentException();
};

} // namespace widgets
