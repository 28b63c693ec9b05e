#pragma once

#include <QString>
#include <QUrl>

namespace pelora {

/// How the connection to a record's server is protected, as libpq made it.
enum class ConnectionSecurity {
    NotEncrypted,
    EncryptedUnverified,  // TLS, without a check of the server's certificate and name
    EncryptedVerified,    // TLS with the server's certificate and name checked (verify-full)
};

/// Where the record is kept: a SQLite file on this machine, a PostgreSQL server that several
/// benches share, or nowhere at all (--no-record).
class RecordLocation {
public:
    enum class Kind { Off, File, Server };

    /// The environment variable that points both programs at a record.
    static constexpr const char* kEnvironmentVariable = "PELORA_RECORD";

    [[nodiscard]] static RecordLocation off();
    [[nodiscard]] static RecordLocation file(const QString& path);
    /// The file in this user's application data folder, the same for both programs.
    [[nodiscard]] static RecordLocation defaultFile();
    /// Reads what --record or PELORA_RECORD gives: a postgresql://USER@HOST:PORT/DB address,
    /// or else a file path. An address may carry no password: libpq takes it from PGPASSWORD
    /// or the password file, and settings such as TLS from its own environment (PGSSLMODE...).
    /// Anything else that names a database (libpq's key=value settings, another scheme) is
    /// refused rather than taken for a file's name, and a refusal never shows a password.
    /// Throws RecordError (PasswordInLocation, InvalidLocation).
    [[nodiscard]] static RecordLocation parse(const QString& text);
    /// What a program was told: --no-record wins, then --record (@p recordOption, empty when
    /// not given), then PELORA_RECORD, then the default file. Where this machine's setting
    /// (requiredRecordSetting()) names a record, that record it is: --no-record, and another
    /// record in --record or PELORA_RECORD, throw RecordError (RequiredByMachine). Throws as
    /// parse() too, and InvalidLocation for a setting that cannot be read or names nothing.
    [[nodiscard]] static RecordLocation choose(bool noRecord, const QString& recordOption);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isOff() const { return m_kind == Kind::Off; }
    /// For a File: its absolute path.
    [[nodiscard]] const QString& filePath() const { return m_filePath; }
    /// For a Server: its address without any secret, as libpq reads it.
    [[nodiscard]] const QUrl& serverUrl() const { return m_serverUrl; }
    /// Where the record is, for messages and the About box: the file path or the server's
    /// address; empty when off.
    [[nodiscard]] QString description() const;

    friend bool operator==(const RecordLocation&, const RecordLocation&) = default;

private:
    RecordLocation() = default;
    [[nodiscard]] static RecordLocation server(const QString& text);

    Kind m_kind = Kind::Off;
    QString m_filePath;
    QUrl m_serverUrl;
};

}  // namespace pelora
