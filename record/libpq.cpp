#include "libpq.h"

#include <QLibrary>
#include <cstring>

namespace pelora::libpq {

namespace {

// PQconninfoOption of libpq-fe.h: one setting of a connection as libpq made it.
struct ConninfoOption {
    char* keyword;
    char* environmentVariable;
    char* compiledDefault;
    char* value;
    char* label;
    char* displayCharacter;
    int displaySize;
};

using SocketFunction = int (*)(void* connection);
using SslInUseFunction = int (*)(void* connection);
using ConninfoFunction = ConninfoOption* (*)(void* connection);
using ConninfoFreeFunction = void (*)(ConninfoOption* options);

// The sslmode that libpq applied, whether it came from the address, PGSSLMODE or a default.
QByteArray sslModeOf(void* connection) {
    static const auto conninfo = reinterpret_cast<ConninfoFunction>(resolve("PQconninfo"));
    static const auto conninfoFree =
        reinterpret_cast<ConninfoFreeFunction>(resolve("PQconninfoFree"));
    if (!conninfo || !conninfoFree) {
        return {};
    }
    ConninfoOption* options = conninfo(connection);
    QByteArray mode;
    for (ConninfoOption* option = options; option && option->keyword; ++option) {
        if (std::strcmp(option->keyword, "sslmode") == 0 && option->value) {
            mode = option->value;
        }
    }
    if (options) {
        conninfoFree(options);
    }
    return mode;
}

}  // namespace

QFunctionPointer resolve(const char* name) {
    return QLibrary::resolve(QStringLiteral(PELORA_LIBPQ), 5, name);
}

qintptr socketOf(void* connection) {
    // Asked before every statement on a server: looked up once.
    static const auto socket = reinterpret_cast<SocketFunction>(resolve("PQsocket"));
    return socket && connection ? socket(connection) : -1;
}

std::optional<ConnectionSecurity> securityOf(void* connection) {
    static const auto sslInUse = reinterpret_cast<SslInUseFunction>(resolve("PQsslInUse"));
    if (!sslInUse || !connection) {
        return std::nullopt;
    }
    if (!sslInUse(connection)) {
        return ConnectionSecurity::NotEncrypted;
    }
    return sslModeOf(connection) == "verify-full" ? ConnectionSecurity::EncryptedVerified
                                                  : ConnectionSecurity::EncryptedUnverified;
}

}  // namespace pelora::libpq
