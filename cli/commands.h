#pragma once

#include <QStringList>

/// @file
/// pelora-mmsi's commands, one file each in commands/. Each takes the program's arguments
/// without the command word and returns the exit status (exit_codes.h), or throws CommandExit
/// when it ends early; either way its record and port are closed before main exits.

#include <QString>

namespace pelora::cli {

/// How a command ends early: its exit status, what the operator is told (standard error) and
/// what scripts get (standard output), each possibly empty.
struct CommandExit {
    CommandExit(int code, QString text, QString output = {})
        : exitCode(code), message(std::move(text)), data(std::move(output)) {}

    int exitCode;
    QString message;
    QString data;
};

int runPorts(const QStringList& arguments);
int runRead(const QStringList& arguments);
int runSet(const QStringList& arguments);
int runHistory(const QStringList& arguments);
int runRecord(const QStringList& arguments);
int runOrders(const QStringList& arguments);
/// `orders run`: the bench's loop, radio after radio.
int runOrderRun(const QStringList& arguments);
int runCertificate(const QStringList& arguments);
int runPrinters(const QStringList& arguments);
int runDoctor(const QStringList& arguments);
int runSupportReport(const QStringList& arguments);

}  // namespace pelora::cli
