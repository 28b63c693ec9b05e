#pragma once

#include <QProcess>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#endif

// Makes @p process, not yet started, end with the test that starts it: a test that crashes,
// times out or is killed leaves no simulator, server or program behind. On Linux the kernel
// sends the child SIGKILL when the test's thread that started it ends; elsewhere this does
// nothing, and the child ends when the test ends it.
inline void endWithThisTest(QProcess& process) {
#ifdef Q_OS_LINUX
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test may have ended between the fork and the line above.
        if (::getppid() != test) {
            ::_exit(127);
        }
    });
#else
    Q_UNUSED(process);
#endif
}
