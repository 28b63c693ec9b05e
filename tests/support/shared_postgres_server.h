#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUrl>

// The throwaway PostgreSQL server that tests/windows/run.sh starts (throwaway-postgres) for the
// tests under Wine, which cannot start one themselves: PELORA_TEST_SERVER is the address of a
// database in it, PELORA_TEST_SERVER_CERTIFICATE the server's certificate, its own authority;
// libpq takes the password from PGPASSWORD. New databases are made beside the first one, over
// the network, as PostgresCluster makes them on Linux.
class SharedPostgresServer {
public:
    static constexpr const char* kAddressVariable = "PELORA_TEST_SERVER";
    static constexpr const char* kCertificateVariable = "PELORA_TEST_SERVER_CERTIFICATE";

    SharedPostgresServer() = default;
    ~SharedPostgresServer() { QSqlDatabase::removeDatabase(kConnection); }
    SharedPostgresServer(const SharedPostgresServer&) = delete;
    SharedPostgresServer& operator=(const SharedPostgresServer&) = delete;

    // Logs in to the first database. False with @p error set when there is no server.
    bool start(QString* error) {
        m_address = QUrl(qEnvironmentVariable(kAddressVariable));
        if (!m_address.isValid() || m_address.host().isEmpty()) {
            *error = QStringLiteral("%1 names no server: run tests/windows/run.sh")
                         .arg(QLatin1String(kAddressVariable));
            return false;
        }
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kConnection);
        database.setHostName(m_address.host());
        database.setPort(m_address.port());
        database.setUserName(m_address.userName());
        database.setDatabaseName(m_address.path().mid(1));
        if (!database.open()) {
            *error = database.lastError().text();
            return false;
        }
        return true;
    }

    // Creates a new empty database and returns its name.
    QString createDatabase(QString* error) {
        const QString name = QStringLiteral("windows_record_%1").arg(++m_databases);
        QSqlQuery query(QSqlDatabase::database(kConnection));
        if (!query.exec(QStringLiteral("CREATE DATABASE ") + name)) {
            *error = query.lastError().text();
            return {};
        }
        return name;
    }

    // The address of @p database, without the password.
    [[nodiscard]] QString url(const QString& database) const {
        QUrl url = m_address;
        url.setPath(u'/' + database);
        return url.toString();
    }
    // This server has one role, which makes the tables too: no group of benches.
    [[nodiscard]] QString ownerUrl(const QString& database) const { return url(database); }
    [[nodiscard]] static QString benchGroup() { return {}; }
    [[nodiscard]] static QString certificateFile() {
        return qEnvironmentVariable(kCertificateVariable);
    }

private:
    static constexpr const char* kConnection = "shared-postgres-server";

    QUrl m_address;
    int m_databases = 0;
};
