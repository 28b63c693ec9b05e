#include "server_ping.h"

#include <QLibrary>
#include <QUrlQuery>

namespace pelora {

namespace {

constexpr int kConnectTimeoutSeconds = 10;

// libpq's PQping and its answers (PGPing in libpq-fe.h).
using PingFunction = int (*)(const char* conninfo);
enum PgPing { kPingOk, kPingReject, kPingNoResponse, kPingNoAttempt };

}  // namespace

std::optional<int> defaultConnectTimeoutSeconds() {
    if (!qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT")) {
        return std::nullopt;
    }
    return kConnectTimeoutSeconds;
}

// libpq's own messages are translated and change between versions; its ping says without
// words whether the server answered. libpq is loaded where Qt's PostgreSQL driver finds it,
// so that the program needs it only when a server is used.
ServerAnswer pingServer(const QUrl& serverUrl) {
    QLibrary libpq(QStringLiteral(PELORA_LIBPQ), 5);
    const auto ping = reinterpret_cast<PingFunction>(libpq.resolve("PQping"));
    if (!ping) {
        return ServerAnswer::Unknown;
    }
    QUrl url = serverUrl;
    if (const auto timeout = defaultConnectTimeoutSeconds()) {
        url.setQuery(QUrlQuery{{QStringLiteral("connect_timeout"), QString::number(*timeout)}});
    }
    switch (ping(url.toEncoded().constData())) {
        case kPingOk:
            return ServerAnswer::Accepts;
        case kPingReject:
            return ServerAnswer::Rejects;
        case kPingNoResponse:
            return ServerAnswer::Silent;
        default:
            return ServerAnswer::Unknown;
    }
}

}  // namespace pelora
