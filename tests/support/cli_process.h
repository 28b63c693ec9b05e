#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "child_process.h"

// pelora-mmsi (its path in $PELORA_MMSI_CLI) as a process of its own, as a script runs it.
struct CliRun {
    int exitCode = -1;  // -1 when it did not end normally in time
    QByteArray out;
    QString err;
};

// Starts pelora-mmsi with @p args, with nothing on its standard input, ending with the test.
inline QProcess* startCli(const QStringList& args, QObject* parent) {
    auto* cli = new QProcess(parent);
    endWithThisTest(*cli);
    cli->start(qEnvironmentVariable("PELORA_MMSI_CLI"), args);
    cli->closeWriteChannel();
    return cli;
}

// Waits for a started pelora-mmsi to end, and takes what it printed.
inline CliRun finishCli(QProcess& cli) {
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {cli.exitCode(), cli.readAllStandardOutput(),
            QString::fromUtf8(cli.readAllStandardError())};
}

inline CliRun runCli(const QStringList& args) {
    QObject owner;
    return finishCli(*startCli(args, &owner));
}
