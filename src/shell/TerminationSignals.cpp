#include "shell/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace shell {

namespace {

sigset_t terminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

void TerminationSignals::blockInEveryThread()
{
    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // The signals stay blocked, so no handler of the client library ever runs and no thread of
    // the database engine is interrupted in a wait (which left it spinning at exit); they are
    // read here, on the main thread, as data.
    const sigset_t set = terminationSet();
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0)
        return;
    auto* notifier = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TerminationSignals::onSignal()
{
    signalfd_siginfo info;
    while (::read(fd_, &info, sizeof info) == sizeof info)
        received_ = true;
    if (received_)
        emit terminationRequested();
}

} // namespace shell
