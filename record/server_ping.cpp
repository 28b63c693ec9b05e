#include "record/server_ping.h"

#include <QUrlQuery>

#include "record/libpq.h"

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
// words whether the server answered.
ServerAnswer pingServer(const QUrl& serverUrl, const std::optional<QString>& sslMode) {
    const auto ping = reinterpret_cast<PingFunction>(libpq::resolve("PQping"));
    if (!ping) {
        return ServerAnswer::Unknown;
    }
    QUrl url = serverUrl;
    QUrlQuery settings;
    if (const auto timeout = defaultConnectTimeoutSeconds()) {
        settings.addQueryItem(QStringLiteral("connect_timeout"), QString::number(*timeout));
    }
    if (sslMode) {
        settings.addQueryItem(QStringLiteral("sslmode"), *sslMode);
    }
    url.setQuery(settings);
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
