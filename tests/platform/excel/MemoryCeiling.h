#pragma once

#include <QFile>
#include <QList>

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a child process whose address space may grow by at most `bytes` beyond
// this process's, so that a test can show a file is read within a budget: a reader that
// outgrows it fails in the child (std::bad_alloc) instead of taking the machine's memory.
// True when `work` returned true.
inline bool runsWithin(qint64 bytes, const std::function<bool()> &work)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return false;
    const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
    const rlim_t ceiling = rlim_t(pages * sysconf(_SC_PAGESIZE) + bytes);

    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const rlimit limit{ceiling, ceiling};
        bool ok = false;
        try {
            ok = setrlimit(RLIMIT_AS, &limit) == 0 && work();
        } catch (...) {
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
