/*
 * Calls libpq directly for what goes beyond a plain Qt query: running a statement with its
 * parameters sent apart, finding a connection's socket, and telling how the connection is
 * protected. Each function looks up the libpq calls it needs through resolve() on first use and
 * keeps them in statics. When a call cannot be found or the connection is null, it returns an
 * empty or failed result instead of calling through a null pointer. The connection stays the
 * caller's, while results and option lists that libpq allocates are released here.
 */
#include "record/libpq.h"

#include <QLibrary>
#include <cstring>

namespace pelora::libpq {

namespace {

// PQconninfoOption of libpq-fe.h: one setting of a connection as libpq made it.
struct ConninfoOption {
    // The order and types must match libpq's own struct, including the fields not read here,
    // because sslModeOf() steps through an array that libpq laid out.
    char* keyword;
    char* environmentVariable;
    char* compiledDefault;
    char* value;
    char* label;
    char* displayCharacter;
    int displaySize;
};

using ExecParamsFunction = void* (*)(void* connection, const char* command, int parameterCount,
                                     const unsigned int* types, const char* const* values,
                                     const int* lengths, const int* formats, int resultFormat);
using ResultStatusFunction = int (*)(const void* result);
using ValueFunction = char* (*)(const void* result, int row, int column);
using TupleCountFunction = int (*)(const void* result);
using ErrorFieldFunction = char* (*)(const void* result, int field);
using ErrorMessageFunction = char* (*)(const void* connection);
using ClearFunction = void (*)(void* result);
// ExecStatusType and the SQLSTATE's field code of libpq-fe.h and postgres_ext.h.
constexpr int kTuplesOk = 2;
constexpr int kSqlStateField = 'C';

using SocketFunction = int (*)(void* connection);
using SslInUseFunction = int (*)(void* connection);
using ConninfoFunction = ConninfoOption* (*)(void* connection);
using ConninfoFreeFunction = void (*)(ConninfoOption* options);

}  // namespace

// The sslmode in effect on the connection, or empty when it cannot be read.
QByteArray sslModeOf(void* connection) {
    static const auto conninfo = reinterpret_cast<ConninfoFunction>(resolve("PQconninfo"));
    static const auto conninfoFree =
        reinterpret_cast<ConninfoFreeFunction>(resolve("PQconninfoFree"));
    if (!conninfo || !conninfoFree || !connection) {
        return {};
    }
    ConninfoOption* options = conninfo(connection);
    QByteArray mode;
    // The array ends with an entry whose keyword is null; the list itself is null when libpq could
    // not allocate it.
    for (ConninfoOption* option = options; option && option->keyword; ++option) {
        if (std::strcmp(option->keyword, "sslmode") == 0 && option->value) {
            // Copies the text, which conninfoFree() is about to release.
            mode = option->value;
        }
    }
    if (options) {
        conninfoFree(options);
    }
    return mode;
}

// Loads major version 5 of the library if needed. Qt keeps it loaded afterwards, so callers may
// hold on to the address; null means that the library or the function was not found.
QFunctionPointer resolve(const char* name) {
    return QLibrary::resolve(QStringLiteral(PELORA_LIBPQ), 5, name);
}

// Sends the parameters beside the statement's text and waits for the result. Success means at
// least one row, of which the first column is the answer.
Answer runApart(void* connection, const QByteArray& sql, const QList<QByteArray>& parameters) {
    static const auto execParams = reinterpret_cast<ExecParamsFunction>(resolve("PQexecParams"));
    static const auto status = reinterpret_cast<ResultStatusFunction>(resolve("PQresultStatus"));
    static const auto value = reinterpret_cast<ValueFunction>(resolve("PQgetvalue"));
    static const auto tuples = reinterpret_cast<TupleCountFunction>(resolve("PQntuples"));
    static const auto errorField =
        reinterpret_cast<ErrorFieldFunction>(resolve("PQresultErrorField"));
    static const auto errorMessage =
        reinterpret_cast<ErrorMessageFunction>(resolve("PQerrorMessage"));
    static const auto clear = reinterpret_cast<ClearFunction>(resolve("PQclear"));
    Answer answer;
    if (!execParams || !status || !value || !tuples || !errorField || !errorMessage || !clear ||
        !connection) {
        answer.message = QStringLiteral("libpq cannot be used");
        return answer;
    }
    // Only borrows the bytes of the parameters, which must outlive the call below. An empty one is
    // sent as empty text, not as NULL.
    QList<const char*> values;
    for (const QByteArray& parameter : parameters) {
        values.append(parameter.constData());
    }
    // The null arguments leave the parameter types to the server and mark every parameter as text;
    // the last 0 asks for the result as text too.
    void* result = execParams(connection, sql.constData(), int(values.size()), nullptr,
                              values.constData(), nullptr, nullptr, 0);
    // The result is null when libpq could not send the statement or ran out of memory. A statement
    // that succeeds without a row also takes the else branch, where it has no SQLSTATE.
    if (result && status(result) == kTuplesOk && tuples(result) > 0) {
        answer.ok = true;
        // This text and the SQLSTATE below lie inside the result, so both are taken before clear()
        // frees it.
        answer.value = value(result, 0, 0);
    } else {
        answer.sqlState = result ? errorField(result, kSqlStateField) : nullptr;
        answer.message = QString::fromUtf8(errorMessage(connection)).trimmed();
    }
    // PQclear accepts null, so both branches can end here.
    clear(result);
    return answer;
}

qintptr socketOf(void* connection) {
    // Asked before every statement on a server: looked up once.
    static const auto socket = reinterpret_cast<SocketFunction>(resolve("PQsocket"));
    // -1 is also what PQsocket gives when a connection has no open socket, so callers have one
    // value to test.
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
    // Only verify-full checks both the certificate and the host name. Weaker modes such as require
    // or verify-ca, and a mode that could not be read, count as unverified.
    return sslModeOf(connection) == "verify-full" ? ConnectionSecurity::EncryptedVerified
                                                  : ConnectionSecurity::EncryptedUnverified;
}

}  // namespace pelora::libpq
