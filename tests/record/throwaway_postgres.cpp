// A throwaway PostgreSQL server for the tests that run under Wine, which cannot start one
// themselves: started by tests/windows/run.sh, it makes a cluster that takes TLS and an empty
// database in it, prints how to reach them, and runs until it is sent SIGTERM or SIGINT.
//   throwaway-postgres     prints, one a line: the database's address, the password, and the
//                          server's certificate file (its own authority). The address is the
//                          owner's, who may also make the databases the tests want.
#include <signal.h>

#include <QTextStream>

#include "postgres_cluster.h"

int main() {
    // Blocked before anything starts, so that the signal is waited for rather than fatal.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    QTextStream err(stderr);
    PostgresCluster cluster(PostgresCluster::Tls::On);
    QString error;
    const QString database = cluster.start(&error) ? cluster.createDatabase(&error) : QString();
    if (database.isEmpty()) {
        err << "throwaway-postgres: " << error << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    out << cluster.ownerUrl(database) << Qt::endl
        << PostgresCluster::kPassword << Qt::endl
        << cluster.certificateFile() << Qt::endl;

    int received = 0;
    sigwait(&endSignals, &received);
    return 0;  // the cluster stops as it goes
}
