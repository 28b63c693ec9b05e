#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <pty.h>
#include <unistd.h>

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

// Runs pelora-mmsi with @p args and a terminal on standard input on which the operator has
// typed @p typed.
inline CliRun runOnTerminal(const QByteArray& typed, const QStringList& args) {
    int terminal = -1;
    int operatorSide = -1;
    if (::openpty(&operatorSide, &terminal, nullptr, nullptr, nullptr) != 0 ||
        ::write(operatorSide, typed.constData(), size_t(typed.size())) != typed.size()) {
        return {};
    }
    QProcess cli;
    endWithThisTest(cli);
    cli.setStandardInputFile(QString::fromLocal8Bit(::ttyname(terminal)));
    cli.start(qEnvironmentVariable("PELORA_MMSI_CLI"), args);
    const bool finished = cli.waitForFinished(30000);
    ::close(terminal);
    ::close(operatorSide);
    if (!finished || cli.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {cli.exitCode(), cli.readAllStandardOutput(),
            QString::fromUtf8(cli.readAllStandardError())};
}
