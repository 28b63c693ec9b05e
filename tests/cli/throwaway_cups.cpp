// A throwaway CUPS server for the tests that run under Wine, which cannot start one themselves:
// the same cupsd as the Linux tests', with the queue "labels" as its default printer, taking
// jobs, and "stopped", paused. It prints how to reach it and runs until it is sent SIGTERM or
// SIGINT.
//   throwaway-cups     prints, one a line: the server's socket (for CUPS_SERVER) and the folder
//                      where the jobs of "labels" land, a file each, named by its number
#include <signal.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include "cups_server.h"

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    CupsServer cups;
    QString error;
    if (!cups.start(&error)) {
        err << "throwaway-cups: " << error << Qt::endl;
        return 1;
    }
    if (!cups.addLabelsAndStoppedQueues()) {
        err << "throwaway-cups: the queues could not be added" << Qt::endl;
        return 1;
    }
    // Blocked only once cupsd runs, which would inherit the blocked signals and not hear its
    // own SIGTERM; a signal before this ends the program, and cupsd with it.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    QTextStream out(stdout);
    out << cups.socketPath() << Qt::endl
        << QFileInfo(cups.jobFile(QStringLiteral("labels"), 0)).absolutePath() << Qt::endl;

    int received = 0;
    sigwait(&endSignals, &received);
    return 0;  // the server stops as it goes
}
