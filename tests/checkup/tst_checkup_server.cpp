// The check-up's lines on a record kept on a throwaway PostgreSQL server, reached as a bench.

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "checkup.h"
#include "messages.h"
#include "postgres_cluster.h"
#include "record_database.h"

using namespace pelora;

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
        qputenv("PGPASSFILE", m_folder.filePath(QStringLiteral("no-such-file")).toLocal8Bit());
        qputenv("PGPASSWORD", PostgresCluster::kPassword);
        QString error;
        QVERIFY2(m_cluster.start(&error), qPrintable(error));
        m_database = createRecordDatabase(m_cluster, &error);
        QVERIFY2(!m_database.isEmpty(), qPrintable(error));
    }
    void cleanup() {
        qunsetenv("PGSSLMODE");
        qunsetenv("PGSSLROOTCERT");
    }

    void securityAndClockOfTheServer_data() {
        QTest::addColumn<QByteArray>("sslMode");
        QTest::addColumn<ConnectionSecurity>("security");
        QTest::addColumn<Check::Verdict>("verdict");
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
        if (sslMode == "verify-full") {
            qputenv("PGSSLROOTCERT", m_cluster.certificateFile().toLocal8Bit());
        }
        const QList<Check> checks =
            checkBench({{}, RecordLocation::parse(m_cluster.url(m_database))});
        // The bench's login may use the record the owner made.
        QCOMPARE(checkStarting(checks, "The record: ").verdict, Check::Verdict::Ok);
        const Check connection = checkStarting(checks, "The connection to the record's server");
        QCOMPARE(connection.verdict, verdict);
        QVERIFY2(connection.finding.contains(messages::connectionSecurity(security)),
                 qPrintable(connection.finding));
        // The server runs on this machine: one clock.
        QCOMPARE(checkStarting(checks, "This machine's clock").verdict, Check::Verdict::Ok);
    }

private:
    QTemporaryDir m_folder;
    PostgresCluster m_cluster{PostgresCluster::Tls::On};
    QString m_database;
};

QTEST_GUILESS_MAIN(TestCheckupServer)
#include "tst_checkup_server.moc"
