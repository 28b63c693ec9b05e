// The check-up's lines on a record kept on a throwaway PostgreSQL server, reached as a bench.

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "checkup/checkup.h"
#include "frontend/messages.h"
#include "postgres_cluster.h"
#include "record/database.h"
#include "record/schema.h"
#include "record_database.h"

using namespace pelora;

// Runs checkBench against a PostgreSQL server started once for the whole class and compares the
// lines it returns. The setup makes two databases on it, a current record and one left at an older
// schema version, and the test functions then only look at them. Each function takes its rows from
// the _data function of the same name. Password and TLS settings reach the connections through
// libpq's environment variables, so a test sets them before it calls checkBench, and cleanup
// removes the TLS ones afterwards.
Q_DECLARE_METATYPE(pelora::Check::Verdict)

namespace {

// The check whose finding begins with @p start; a Problem saying so when there is none.
Check checkStarting(const QList<Check>& checks, const QString& start) {
    const auto found = std::find_if(checks.begin(), checks.end(), [&](const Check& check) {
        return check.finding.startsWith(start);
    });
    return found != checks.end() ? *found
                                 : Check{Check::Verdict::Problem, "no check: " + start, {}};
}

}  // namespace

class TestCheckupServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The folder is new and empty, so libpq finds no password file at this path and the user's
        // own one plays no part.
        qputenv("PGPASSFILE", m_folder.filePath(QStringLiteral("no-such-file")).toLocal8Bit());
        qputenv("PGPASSWORD", PostgresCluster::kPassword);
        QString error;
        QVERIFY2(m_cluster.start(&error), qPrintable(error));
        m_database = createRecordDatabase(m_cluster, &error);
        QVERIFY2(!m_database.isEmpty(), qPrintable(error));
        // A record the owner made with an earlier program and has not brought up to date.
        m_olderDatabase = m_cluster.createDatabase(&error);
        QVERIFY2(!m_olderDatabase.isEmpty(), qPrintable(error));
        Database earlier(RecordLocation::parse(m_cluster.ownerUrl(m_olderDatabase)));
        (void)earlier.ensureOpen();
        // Has to run before the grant below: ON ALL TABLES covers just the tables that exist at
        // that moment, not those made later.
        ensureSchema(earlier, kOlderVersion);
        // As the workshop let its benches use it then.
        QVERIFY2(m_cluster.runAsAdministrator(
                     m_olderDatabase,
                     QStringLiteral("GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO %1")
                         .arg(PostgresCluster::benchGroup()),
                     &error),
                 qPrintable(error));
    }
    // Qt Test calls this after each data row, so the TLS mode of one row does not carry over to
    // the next or to the login tests.
    void cleanup() {
        qunsetenv("PGSSLMODE");
        qunsetenv("PGSSLROOTCERT");
    }

    void securityAndClockOfTheServer_data() {
        QTest::addColumn<QByteArray>("sslMode");
        QTest::addColumn<ConnectionSecurity>("security");
        QTest::addColumn<Check::Verdict>("verdict");
        // The server has TLS on, so it is the client's mode alone that leaves this connection
        // unencrypted.
        QTest::newRow("TLS off") << QByteArray("disable") << ConnectionSecurity::NotEncrypted
                                 << Check::Verdict::Warning;
        QTest::newRow("verify-full") << QByteArray("verify-full")
                                     << ConnectionSecurity::EncryptedVerified << Check::Verdict::Ok;
    }
    void securityAndClockOfTheServer() {
        QFETCH(QByteArray, sslMode);
        QFETCH(ConnectionSecurity, security);
        QFETCH(Check::Verdict, verdict);
        qputenv("PGSSLMODE", sslMode);
        // In this mode libpq checks the server's certificate and host name, and needs a root
        // certificate to check against; the cluster's own file serves as that root.
        if (sslMode == "verify-full") {
            qputenv("PGSSLROOTCERT", m_cluster.certificateFile().toLocal8Bit());
        }
        const QList<Check> checks =
            checkBench({{}, RecordLocation::parse(m_cluster.url(m_database)), std::nullopt});
        // The bench's login may use the record the owner made.
        QCOMPARE(checkStarting(checks, "The record: ").verdict, Check::Verdict::Ok);
        const Check connection = checkStarting(checks, "The connection to the record's server");
        QCOMPARE(connection.verdict, verdict);
        QVERIFY2(connection.finding.contains(messages::connectionSecurity(security)),
                 qPrintable(connection.finding));
        // The server runs on this machine: one clock.
        QCOMPARE(checkStarting(checks, "This machine's clock").verdict, Check::Verdict::Ok);
    }

    // The bench's login and the owner's, on a current record and on an older one: what each
    // may do, and who must bring the older one up to date, with the command.
    void loginsAndSchemaVersions_data() {
        QTest::addColumn<bool>("older");
        QTest::addColumn<bool>("asOwner");
        QTest::addColumn<Check::Verdict>("schemaVerdict");
        QTest::addColumn<QString>("schemaWords");
        // The whole line expected about the login's rights; an empty one means that the row does
        // not test it.
        QTest::addColumn<QString>("rightsLine");
        const QString bench = QStringLiteral("ok: The login %1 is a bench: it may add rows; the "
                                             "owner brings the tables up to date.")
                                  .arg(PostgresCluster::kBench);
        const QString owner = QStringLiteral("ok: The login %1 is the record's owner: it may add "
                                             "rows and make and bring up to date the tables.")
                                  .arg(PostgresCluster::kOwner);
        QTest::newRow("bench, current") << false << false << Check::Verdict::Ok
                                        << "of this program's version" << bench;
        QTest::newRow("owner, current") << false << true << Check::Verdict::Ok
                                        << "of this program's version" << owner;
        // The same old record is a Problem for the bench, which cannot upgrade it, but a Warning
        // for the owner, who can.
        QTest::newRow("bench, older: the owner's to bring up to date")
            << true << false << Check::Verdict::Problem
            << "The owner must bring it up to date: as the record's owner, run pelora-mmsi "
               "record require."
            << QString();
        QTest::newRow("owner, older: brought up to date at its next connect")
            << true << true << Check::Verdict::Warning << "pelora-mmsi record require" << owner;
    }
    void loginsAndSchemaVersions() {
        QFETCH(bool, older);
        QFETCH(bool, asOwner);
        QFETCH(Check::Verdict, schemaVerdict);
        QFETCH(QString, schemaWords);
        QFETCH(QString, rightsLine);
        const QString database = older ? m_olderDatabase : m_database;
        const RecordLocation location = RecordLocation::parse(
            asOwner ? m_cluster.ownerUrl(database) : m_cluster.url(database));
        const QList<Check> checks = checkBench({{}, location, std::nullopt});
        const Check schema = checkStarting(checks, "The record's tables");
        QCOMPARE(schema.verdict, schemaVerdict);
        // Searches the printed line, not just the finding, so the words may stand in any part that
        // checkLine prints.
        QVERIFY2(checkLine(schema).contains(schemaWords), qPrintable(checkLine(schema)));
        if (!rightsLine.isEmpty()) {
            QCOMPARE(checkLine(checkStarting(checks, "The login ")), rightsLine);
        }
        // Looking changed nothing: the older record is still of its version.
        Database owner(RecordLocation::parse(m_cluster.ownerUrl(m_olderDatabase)));
        (void)owner.ensureOpen();
        // Read back after every row, including those on the current record; an upgrade made by the
        // owner's check-up would show here as a version other than 2.
        QCOMPARE(owner.runForValue(QStringLiteral("SELECT version FROM schema_version"), {}).toInt(),
                 kOlderVersion);
    }

private:
    // Must stay below the program's present schema version, or the rows marked older would meet an
    // up-to-date record.
    static constexpr int kOlderVersion = 2;
    QString m_olderDatabase;
    QTemporaryDir m_folder;
    // The verify-full row needs TLS on here. Being declared after m_folder, the cluster is
    // destroyed before that folder is removed.
    PostgresCluster m_cluster{PostgresCluster::Tls::On};
    QString m_database;
};

QTEST_GUILESS_MAIN(TestCheckupServer)
#include "tst_checkup_server.moc"
