#pragma once
#include <QObject>

namespace shell {

// SIGTERM and SIGINT as a Qt signal on the main thread. The database client library installs
// handlers of its own that keep the process running; a request to end is answered instead by
// ending the event loops, rolling back what was pending and detaching from the databases.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Call first thing in main(), before any thread starts: threads inherit the blocked signals.
    static void blockInEveryThread();

    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool received() const { return received_; }

signals:
    void terminationRequested();

private:
    void onSignal();

    int fd_ = -1;
    bool received_ = false;
};

} // namespace shell
