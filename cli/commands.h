#pragma once

#include <QStringList>

/// @file
/// pelora-mmsi's commands. Each takes the program's arguments without the command word and
/// returns the exit status (exit_codes.h).

namespace pelora::cli {

int runPorts(const QStringList& arguments);
int runRead(const QStringList& arguments);
int runSet(const QStringList& arguments);
int runHistory(const QStringList& arguments);
int runRecord(const QStringList& arguments);
int runCertificate(const QStringList& arguments);

}  // namespace pelora::cli
