#pragma once

#include <QFunctionPointer>
#include <optional>

#include "record_location.h"

/// @file
/// What the record asks of libpq itself, besides Qt's driver: whether a server answers, and
/// what the driver's connection is made of. libpq is loaded where Qt's PostgreSQL driver finds
/// it, so that the programs need it only when a server is used.

namespace pelora::libpq {

/// One of libpq's functions, or null when libpq cannot be loaded.
[[nodiscard]] QFunctionPointer resolve(const char* name);

/// The socket of @p connection (libpq's PGconn), or -1.
[[nodiscard]] qintptr socketOf(void* connection);

/// Whether @p connection is encrypted, and whether the server was verified: only
/// sslmode=verify-full checks both the server's certificate and its name. Empty when libpq
/// cannot be asked.
[[nodiscard]] std::optional<ConnectionSecurity> securityOf(void* connection);

}  // namespace pelora::libpq
