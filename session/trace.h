#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "protocol/exchange_ring.h"

/// @file
/// What a run did on the line: each command with how it ended, and the line's last
/// exchanges, as a developer reads them after a failure on someone else's bench.

namespace pelora {

/// One command of a session and how it ended.
struct CommandOutcome {
    QDateTime time;   ///< when it ended
    QString command;  ///< "connect PORT", "read", "set DIGITS"
    QString outcome;  ///< in the operator's language, as the front end showed it
};

/// The commands, then the exchanges, one a line, oldest first. A multi-line outcome goes on
/// indented lines of its own.
[[nodiscard]] QString traceText(const QList<CommandOutcome>& outcomes,
                                const QList<Exchange>& exchanges);

/// Writes traceText() to @p path as UTF-8, whole or not at all. Returns why it could not.
[[nodiscard]] std::optional<QString> writeTrace(const QString& path,
                                                const QList<CommandOutcome>& outcomes,
                                                const QList<Exchange>& exchanges);

}  // namespace pelora
