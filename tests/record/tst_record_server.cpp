// The record on a PostgreSQL server that benches share: logins, TLS, a schema of the user's
// own, and a server that goes away under a program that is connected to it.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "database.h"
#include "postgres_cluster.h"
#include "record.h"
#include "record_database.h"
#include "schema.h"

using namespace pelora;

namespace {

const PortIdentity kPort{QStringLiteral("/dev/ttyUSB0"), {}, {}, {}};
const ConnectEvent kConnect{kPort, {}, QStringLiteral("00"), QStringLiteral("00")};
const SetIntent kIntent{kPort, {}, QStringLiteral("211000012"), QStringLiteral("01"), {}, {}};

}  // namespace

Q_DECLARE_METATYPE(pelora::ConnectionSecurity)

class TestRecordServer : public QObject {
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
    void init() { qputenv("PGPASSWORD", PostgresCluster::kPassword); }
    void cleanup() {
        qunsetenv("PGSSLMODE");
        qunsetenv("PGSSLROOTCERT");
    }

    // The server takes TLS; whether a connection uses it, and checks the server, is libpq's
    // sslmode.
    void theConnectionSaysHowItIsProtected_data() {
        QTest::addColumn<QByteArray>("sslMode");  // empty: libpq's default, prefer
        QTest::addColumn<ConnectionSecurity>("security");
        QTest::newRow("in the clear") << QByteArray("disable") << ConnectionSecurity::NotEncrypted;
        QTest::newRow("libpq's default")
            << QByteArray() << ConnectionSecurity::EncryptedUnverified;
        QTest::newRow("TLS, the server not checked")
            << QByteArray("require") << ConnectionSecurity::EncryptedUnverified;
        QTest::newRow("TLS, the server checked")
            << QByteArray("verify-full") << ConnectionSecurity::EncryptedVerified;
    }
    void theConnectionSaysHowItIsProtected() {
        QFETCH(QByteArray, sslMode);
        QFETCH(ConnectionSecurity, security);
        if (!sslMode.isEmpty()) {
            qputenv("PGSSLMODE", sslMode);
        }
        if (sslMode == "verify-full") {
            qputenv("PGSSLROOTCERT", m_cluster.certificateFile().toLocal8Bit());
        }
        const auto record = Record::open(RecordLocation::parse(m_cluster.url(m_database)));
        QCOMPARE(record->connectionSecurity(), std::optional(security));
        QCOMPARE(Record::open(RecordLocation::file(m_folder.filePath(QStringLiteral("a.sqlite"))))
                     ->connectionSecurity(),
                 std::nullopt);
    }

    // A schema named after the user comes first in the default search path: the owner's
    // tables are made there, and must be found there when a program opens the record again.
    void aRecordInTheUsersOwnSchemaOpensAgain() {
        QString error;
        const QString database = m_cluster.createDatabase(&error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        const RecordLocation location = RecordLocation::parse(m_cluster.ownerUrl(database));
        Database owner(location);
        owner.connect();
        owner.run(QStringLiteral("CREATE SCHEMA %1").arg(PostgresCluster::kOwner));

        Record::open(location)->addConnect(kConnect);
        const auto again = Record::open(location);
        try {
            again->addConnect(kConnect);
        } catch (const RecordError& refusal) {
            QFAIL(refusal.what());
        }
        QCOMPARE(again->history().size(), 2);
        QSqlQuery own = owner.run(
            QStringLiteral("SELECT count(*) FROM %1.events").arg(PostgresCluster::kOwner));
        QVERIFY(own.next());
        QCOMPARE(own.value(0).toInt(), 2);
    }

    void aRefusedLoginSaysSo_data() {
        QTest::addColumn<QByteArray>("password");  // empty: none given
        QTest::addColumn<QString>("database");
        QTest::newRow("no password") << QByteArray() << QString();
        QTest::newRow("wrong password") << QByteArray("not-the-password") << QString();
        QTest::newRow("no such database")
            << QByteArray(PostgresCluster::kPassword) << QStringLiteral("no_such_database");
    }
    void aRefusedLoginSaysSo() {
        QFETCH(QByteArray, password);
        QFETCH(QString, database);
        if (password.isEmpty()) {
            qunsetenv("PGPASSWORD");
        } else {
            qputenv("PGPASSWORD", password);
        }
        const QString address = m_cluster.url(database.isEmpty() ? m_database : database);
        const auto record = Record::open(RecordLocation::parse(address));
        try {
            (void)record->beginSet(kIntent);
            QFAIL("a Set was begun without a login");
        } catch (const RecordError& error) {
            QCOMPARE(error.kind(), RecordError::Kind::LoginRefused);
            QCOMPARE(error.where(), address);
            QVERIFY(!error.detail().isEmpty());
        }
    }

    // The server stops while a program is connected: its next Set is refused; once the
    // server is back, the program connects anew by itself.
    void aServerThatWentAwayRefusesTheSet() {
        const QString address = m_cluster.url(m_database);
        const auto record = Record::open(RecordLocation::parse(address));
        record->addConnect(kConnect);

        QString error;
        QVERIFY2(m_cluster.stop(&error), qPrintable(error));
        try {
            (void)record->beginSet(kIntent);
            QFAIL("a Set was begun with the server stopped");
        } catch (const RecordError& refusal) {
            QCOMPARE(refusal.kind(), RecordError::Kind::ServerUnreachable);
            QCOMPARE(refusal.where(), address);
        }
        try {
            (void)record->history();
            QFAIL("the record was read with the server stopped");
        } catch (const RecordError& refusal) {
            QCOMPARE(refusal.kind(), RecordError::Kind::ServerUnreachable);
        }

        QVERIFY2(m_cluster.start(&error), qPrintable(error));
        const qint64 id = record->beginSet(kIntent);
        record->completeSet(id, SetOutcome::Confirmed);
        const QList<RecordEntry> entries = record->history();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).id, id);
        QCOMPARE(entries.at(1).event, RecordEntry::Event::Connect);
    }

    // The benches log in with a role that may add rows and complete its own open Set rows,
    // and nothing more: the server itself refuses the rest, whatever a bench's program sends.
    void theBenchRoleMayOnlyAddAndComplete_data() {
        QTest::addColumn<QString>("statement");  // %1: a completed Set's row
        QTest::newRow("change a completed row")
            << QStringLiteral("UPDATE events SET outcome = 'failed' WHERE id = %1");
        QTest::newRow("change the MMSI of a row")
            << QStringLiteral("UPDATE events SET mmsi_requested = '211999999' WHERE id = %1");
        QTest::newRow("delete a row") << QStringLiteral("DELETE FROM events WHERE id = %1");
        QTest::newRow("empty the table") << QStringLiteral("TRUNCATE events");
        QTest::newRow("drop the table") << QStringLiteral("DROP TABLE events");
        QTest::newRow("add a row already confirmed") << QStringLiteral(
            "INSERT INTO events (event, host, os_user, program_version, "
            "process_id, port_name, usb_vendor_id, usb_product_id, "
            "usb_serial_number, mmsi_before, mmsi_requested, wc, ec, error, "
            "outcome) VALUES ('set', 'h', 'u', 'v', 1, 'p', '', '', '', '', "
            "'211000099', '01', '', '', 'confirmed')");
        QTest::newRow("date a row back") << QStringLiteral(
            "INSERT INTO events (event, recorded_at, host, os_user, "
            "program_version, process_id, port_name, usb_vendor_id, "
            "usb_product_id, usb_serial_number, mmsi_before, mmsi_requested, "
            "wc, ec, error) VALUES ('connect', '2020-01-01T00:00:00.000Z', "
            "'h', 'u', 'v', 1, 'p', '', '', '', '', '', '', '', '')");
        QTest::newRow("change what is required")
            << QStringLiteral("INSERT INTO required_details (requirement) VALUES ('vessel')");
        QTest::newRow("mark an order done")
            << QStringLiteral("UPDATE work_orders SET state = 'done', set_row = %1");
        QTest::newRow("add an order") << QStringLiteral(
            "INSERT INTO work_orders (mmsi, vessel, call_sign, licence, radio_model, "
            "radio_serial, note, state) VALUES ('211000099', '', '', '', '', '', '', 'open')");
        QTest::newRow("replace the claiming function") << QStringLiteral(
            "CREATE OR REPLACE FUNCTION claim_order(run_key TEXT, run_host TEXT, "
            "run_process BIGINT, claim_age_ms BIGINT) RETURNS BIGINT LANGUAGE sql AS 'SELECT 1'");
        QTest::newRow("replace the completing function") << QStringLiteral(
            "CREATE OR REPLACE FUNCTION complete_set(set_id BIGINT, run_key "
            "TEXT, set_outcome TEXT, set_error TEXT, ended_ms_ago BIGINT) "
            "RETURNS INTEGER LANGUAGE sql AS 'SELECT 1'");
    }
    void theBenchRoleMayOnlyAddAndComplete() {
        QFETCH(QString, statement);
        const auto record = Record::open(RecordLocation::parse(m_cluster.url(m_database)));
        const qint64 id = record->beginSet(kIntent);
        record->completeSet(id, SetOutcome::Confirmed);
        const qsizetype rows = record->history().size();

        QSqlDatabase bench =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
        bench.setHostName(QStringLiteral("127.0.0.1"));
        bench.setPort(m_cluster.port());
        bench.setUserName(QLatin1String(PostgresCluster::kBench));
        bench.setDatabaseName(m_database);
        QVERIFY2(bench.open(), qPrintable(bench.lastError().text()));
        {
            QSqlQuery query(bench);
            QVERIFY(!query.exec(statement.arg(id)));
            QCOMPARE(query.lastError().nativeErrorCode(), QStringLiteral("42501"));
            // A key that is not the run's completes nothing, not even an open row.
            const qint64 open = record->beginSet(kIntent);
            QVERIFY(
                query.exec(QStringLiteral("SELECT complete_set(%1, 'not-the-key', 'failed', '', 0)")
                               .arg(open)));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 0);
            QCOMPARE(record->entry(open)->status, RecordEntry::Status::InProgress);
        }
        bench.close();
        bench = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));

        QCOMPARE(record->entry(id)->status, RecordEntry::Status::Confirmed);
        QCOMPARE(record->entry(id)->mmsiRequested, kIntent.mmsiRequested);
        QCOMPARE(record->history().size(), rows + 1);
        // What a workshop requires is the owner's to change.
        try {
            record->requireDetails({JobRequirement::Vessel});
            QFAIL("a bench changed what the workshop requires");
        } catch (const RecordError& refusal) {
            QCOMPARE(refusal.kind(), RecordError::Kind::Unwritable);
        }
        QVERIFY(record->requiredDetails().isEmpty());
    }

    // Another program holds the table (a bench stuck in its transaction): the Set's row waits
    // for it a few seconds, not for ever, and is refused as a server that does not answer.
    void aLockHeldElsewhereEndsTheRowInSeconds() {
        const RecordLocation location = RecordLocation::parse(m_cluster.url(m_database));
        const auto record = Record::open(location);
        record->addConnect(kConnect);
        // The owner's connection: a bench may not lock the table.
        Database other(RecordLocation::parse(m_cluster.ownerUrl(m_database)));
        other.connect();
        other.run(QStringLiteral("BEGIN"));
        other.run(QStringLiteral("LOCK TABLE events IN ACCESS EXCLUSIVE MODE"));
        try {
            (void)record->beginSet(kIntent);
            QFAIL("a Set's row was written past another program's lock");
        } catch (const RecordError& refusal) {
            QCOMPARE(refusal.kind(), RecordError::Kind::ServerUnreachable);
        }
        other.run(QStringLiteral("ROLLBACK"));
        record->completeSet(record->beginSet(kIntent), SetOutcome::Confirmed);
    }

    // A record of version 2 on the server, made by the steps that made it then: its rows
    // stay, with empty details, and the benches can require details.
    void aRecordOfVersionTwoGainsTheJobDetails() {
        QString error;
        const QString database = m_cluster.createDatabase(&error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        const RecordLocation location = RecordLocation::parse(m_cluster.ownerUrl(database));
        {
            Database earlier(location);
            earlier.connect();
            ensureSchema(earlier, 2);
            earlier.run(QStringLiteral(
                "INSERT INTO events (event, recorded_at, host, os_user, program_version, "
                "process_id, port_name, usb_vendor_id, usb_product_id, usb_serial_number, "
                "mmsi_before, mmsi_requested, wc, ec, outcome, error, completed_at) VALUES ('set', "
                "'2024-05-01T09:00:00.000Z', 'bench-1', 'sato', '1.0.0', 4242, 'COM3', '', '', "
                "'', '', '211000009', '01', '', 'confirmed', '', '2024-05-01T09:00:02.500Z')"));
        }
        const auto record = Record::open(location);
        const QList<RecordEntry> old = record->history();
        QCOMPARE(old.size(), 1);
        QCOMPARE(old.at(0).mmsiRequested, QStringLiteral("211000009"));
        QCOMPARE(old.at(0).job, JobDetails());
        SetIntent intent = kIntent;
        intent.job.vessel = QStringLiteral("Sakura Maru");
        const qint64 id = record->beginSet(intent);
        QCOMPARE(record->entry(id)->job.vessel, intent.job.vessel);
        record->requireDetails({JobRequirement::Vessel});
        QCOMPARE(record->requiredDetails(), QList<JobRequirement>{JobRequirement::Vessel});
    }

    // An owner who may not add pg_trgm to the database still brings the record up to date,
    // without the index of three-letter pieces; the search reads every row instead.
    void anOwnerWhoMayNotAddPgTrgmMigratesWithoutTheIndex() {
        QString error;
        const QString database = m_cluster.createDatabase(&error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        const QString noExtensions = QStringLiteral("REVOKE CREATE ON DATABASE %1 FROM %2")
                                         .arg(database, QLatin1String(PostgresCluster::kOwner));
        QVERIFY2(m_cluster.runAsAdministrator(database, noExtensions, &error), qPrintable(error));
        const RecordLocation location = RecordLocation::parse(m_cluster.ownerUrl(database));
        const auto record = Record::open(location);
        SetIntent intent = kIntent;
        intent.job.vessel = QStringLiteral("Sakura Maru");
        (void)record->beginSet(intent);
        QCOMPARE(record->history({{}, {}, QStringLiteral("MARU"), {}}).size(), 1);

        Database owner(location);
        owner.connect();
        QVERIFY(!hasTextIndex(owner));
        const QVariant version =
            owner.runForValue(QStringLiteral("SELECT version FROM schema_version"), {});
        QCOMPARE(version.toInt(), kSchemaVersion);
    }

    // A long history comes from a server in pages of 20000 rows: every row once, newest
    // first, also where rows of the same time lie on both sides of a page's edge.
    void aLongHistoryHasEveryRowOnceInOrder() {
        QString error;
        const QString database = m_cluster.createDatabase(&error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        const RecordLocation location = RecordLocation::parse(m_cluster.ownerUrl(database));
        const auto record = Record::open(location);
        (void)record->requiredDetails();  // makes the tables
        constexpr int kRows = 2 * 20000 + 5;
        {
            // Seven rows a second, so that the ids of a time go on over a page's edge.
            Database owner(location);
            owner.connect();
            owner.run(QStringLiteral(
                          "INSERT INTO events (event, recorded_at, host, os_user, "
                          "program_version, process_id, port_name, usb_vendor_id, "
                          "usb_product_id, usb_serial_number, mmsi_before, mmsi_requested, wc, "
                          "ec, error) SELECT 'connect', to_char(TIMESTAMP '2024-05-01' + (i / 7) * "
                          "INTERVAL '1 second', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), 'bench-1', "
                          "'sato', '1.0.0', 4242, 'COM3', '', '', '', '211000009', '', '00', '00', "
                          "'' FROM generate_series(1, %1) AS n(i)")
                          .arg(kRows));
        }
        QList<qint64> ids;
        record->forEachEntry({}, [&ids](const RecordEntry& entry) { ids.append(entry.id); });
        QCOMPARE(ids.size(), kRows);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            QCOMPARE(ids.at(i), kRows - i);  // the rows went in oldest first
        }
    }

private:
    QTemporaryDir m_folder;
    PostgresCluster m_cluster{PostgresCluster::Tls::On};
    QString m_database;
};

QTEST_GUILESS_MAIN(TestRecordServer)
#include "tst_record_server.moc"
