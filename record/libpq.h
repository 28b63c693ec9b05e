#pragma once

#include <QByteArray>
#include <QFunctionPointer>
#include <QList>
#include <QString>
#include <optional>

#include "record/record_location.h"

/// @file
/// What the record asks of libpq itself, besides Qt's driver: whether a server answers, and
/// what the driver's connection is made of. libpq is loaded where Qt's PostgreSQL driver finds
/// it, so that the programs need it only when a server is used.

namespace pelora::libpq {

/// One of libpq's functions, or null when libpq cannot be loaded.
[[nodiscard]] QFunctionPointer resolve(const char* name);

/// The socket of @p connection (libpq's PGconn), or -1.
[[nodiscard]] qintptr socketOf(void* connection);

/// What a statement run by runApart() answered: the first value of its first row, or the
/// server's SQLSTATE and message when it failed (no SQLSTATE: the connection broke).
struct Answer {
    bool ok = false;
    QByteArray value;
    QByteArray sqlState;
    QString message;
};

/// Runs @p sql on @p connection with @p parameters ($1, $2, ... in its text) sent beside the
/// text rather than written into it, as Qt's driver does with bound values: the server's
/// statistics and log show the text, and never the parameters.
[[nodiscard]] Answer runApart(void* connection, const QByteArray& sql,
                              const QList<QByteArray>& parameters);

/// The sslmode that libpq applied to @p connection, from the connection's options, PGSSLMODE
/// or its default; empty when libpq cannot say.
[[nodiscard]] QByteArray sslModeOf(void* connection);

/// Whether @p connection is encrypted, and whether the server was verified: only
/// sslmode=verify-full checks both the server's certificate and its name. Empty when libpq
/// cannot be asked.
[[nodiscard]] std::optional<ConnectionSecurity> securityOf(void* connection);

}  // namespace pelora::libpq
