#pragma once

#include <QUrl>
#include <optional>

namespace pelora {

/// How long to wait for a server, unless PGCONNECT_TIMEOUT says: libpq alone would wait as
/// long as the network does, and the operator with it.
[[nodiscard]] std::optional<int> defaultConnectTimeoutSeconds();

/// Whether a PostgreSQL server answers at an address, asked without logging in.
enum class ServerAnswer {
    Accepts,  // it runs and takes connections: a failed login was refused by it
    Rejects,  // it runs but takes no connections now (starting up, shutting down)
    Silent,   // nothing answers there
    Unknown,  // libpq could not be asked
};

/// With @p sslMode, asked with that sslmode: a server without TLS does not answer to require.
[[nodiscard]] ServerAnswer pingServer(const QUrl& serverUrl,
                                      const std::optional<QString>& sslMode = std::nullopt);

}  // namespace pelora
