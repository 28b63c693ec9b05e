// The record on a PostgreSQL server that benches share: logins, TLS, a schema of the user's
// own, and a server that goes away under a program that is connected to it.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <thread>

#include "postgres_cluster.h"
#include "record/database.h"
#include "record/record.h"
#include "record/record_p.h"
#include "record/schema.h"
#include "record_database.h"

using namespace pelora;

namespace {

const PortIdentity kPort{QStringLiteral("/dev/ttyUSB0"), {}, {}, {}};
const ConnectEvent kConnect{kPort, {}, QStringLiteral("00"), QStringLiteral("00")};
const SetIntent kIntent{kPort, {}, QStringLiteral("211000012"), QStringLiteral("01"), {}, {}};

// An order for @p mmsi, by default that of kIntent.
WorkOrder orderOfIntent(const QString& mmsi = kIntent.mmsiRequested) {
    WorkOrder order;
    order.mmsi = mmsi;
    return order;
}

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
        QTest::newRow("no sslmode given")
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
        owner.ensureOpen();
        owner.run(QStringLiteral("CREATE SCHEMA %1").arg(PostgresCluster::kOwner));

        Record::open(location)->addConnect(kConnect);
        const auto again = Record::open(location);
        try {
            again->addConnect(kConnect);
        } catch (const RecordError& refusal) {
            QFAIL(refusal.what());
        }
        QCOMPARE(again->history().size(), 2);
        Statement own = owner.run(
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
            (void)RecordPrivate::get(*record).beginSet(kIntent);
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
            (void)RecordPrivate::get(*record).beginSet(kIntent);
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
        const qint64 id = RecordPrivate::get(*record).beginSet(kIntent);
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
            "run_process BIGINT) RETURNS BIGINT LANGUAGE sql AS 'SELECT 1'");
        QTest::newRow("reopen an order") << QStringLiteral(
            "UPDATE work_orders SET state = 'open', check_reason = '' WHERE set_row = %1");
        QTest::newRow("claim another login") << QStringLiteral(
            "INSERT INTO events (event, host, os_user, program_version, process_id, port_name, "
            "usb_vendor_id, usb_product_id, usb_serial_number, mmsi_before, mmsi_requested, wc, "
            "ec, error, login) VALUES ('connect', 'h', 'u', 'v', 1, 'p', '', '', '', '', '', '', "
            "'', '', 'pelora_owner')");
        QTest::newRow("claim another address") << QStringLiteral(
            "INSERT INTO events (event, host, os_user, program_version, process_id, port_name, "
            "usb_vendor_id, usb_product_id, usb_serial_number, mmsi_before, mmsi_requested, wc, "
            "ec, error, client_address) VALUES ('connect', 'h', 'u', 'v', 1, 'p', '', '', '', "
            "'', '', '', '', '', '10.0.0.1')");
        QTest::newRow("replace the completing function") << QStringLiteral(
            "CREATE OR REPLACE FUNCTION complete_set(set_id BIGINT, run_key "
            "TEXT, set_outcome TEXT, set_error TEXT, ended_ms_ago BIGINT) "
            "RETURNS INTEGER LANGUAGE sql AS 'SELECT 1'");
    }
    void theBenchRoleMayOnlyAddAndComplete() {
        QFETCH(QString, statement);
        const auto record = Record::open(RecordLocation::parse(m_cluster.url(m_database)));
        const qint64 id = RecordPrivate::get(*record).beginSet(kIntent);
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
            const qint64 open = RecordPrivate::get(*record).beginSet(kIntent);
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
        // Who wrote it, as the server saw it.
        QCOMPARE(record->entry(id)->login, QLatin1String(PostgresCluster::kBench));
        QCOMPARE(record->entry(id)->clientAddress, QStringLiteral("127.0.0.1"));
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

    // The claim's age is the record's: a bench that names an age of its own is refused, and an
    // order another bench claimed a moment ago stays that bench's.
    void aBenchCannotShortenTheClaimsAge() {
        QVERIFY(Record::open(RecordLocation::parse(m_cluster.ownerUrl(m_database)))
                    ->addOrders({orderOfIntent(QStringLiteral("211000014"))})
                    .isEmpty());
        const RecordLocation location = RecordLocation::parse(m_cluster.url(m_database));
        const auto first = Record::open(location);
        const qint64 claimed = first->claimOrder()->id;
        Database other(location);
        other.ensureOpen();
        QVERIFY_THROWS_EXCEPTION(
            RecordError, (void)other.runForValue(
                              QStringLiteral("SELECT claim_order('another key', 'h', 1, 0)"), {}));
        QVERIFY(other.runForValue(QStringLiteral("SELECT claim_order('another key', 'h', 1)"), {})
                    .isNull());
        QVERIFY(first->renewClaim(claimed));
    }

    // A cancel that meets a claim under way waits for it and then sees the order in progress:
    // an order is never cancelled under the bench that programs a radio with it.
    void aCancelRacingAClaimIsRefused() {
        const RecordLocation ownerLocation = RecordLocation::parse(m_cluster.ownerUrl(m_database));
        const auto owner = Record::open(ownerLocation);
        QVERIFY(owner->addOrders({orderOfIntent(QStringLiteral("211000015"))}).isEmpty());
        const qint64 order = owner->orderOf(QStringLiteral("211000015"))->id;
        // The claim, made and not yet committed.
        Database claiming(RecordLocation::parse(m_cluster.url(m_database)));
        claiming.ensureOpen();
        claiming.run(QStringLiteral("BEGIN"));
        QCOMPARE(claiming.runForValue(QStringLiteral("SELECT claim_order('a key', 'h', 1)"), {})
                     .toLongLong(),
                 order);
        std::optional<OrderCancel> cancelled;
        std::thread cancelling([&ownerLocation, &cancelled, order] {
            try {
                cancelled = Record::open(ownerLocation)->cancelOrder(order);
            } catch (const RecordError&) {
            }
        });
        // The cancel waits on the claim's row, then the claim commits.
        Database watching(ownerLocation);
        watching.ensureOpen();
        const QDeadlineTimer deadline(4000);
        while (!deadline.hasExpired() &&
               watching.runForValue(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                                   "wait_event_type = 'Lock'"),
                                    {})
                       .toInt() == 0) {
            QTest::qWait(10);
        }
        claiming.run(QStringLiteral("COMMIT"));
        cancelling.join();
        QCOMPARE(cancelled, std::optional(OrderCancel::InProgress));
        QCOMPARE(owner->order(order)->state, OrderState::InProgress);
    }

    // Another program holds the table (a bench stuck in its transaction): the Set's row waits
    // for it a few seconds, not for ever, and is refused as a server that does not answer.
    void aLockHeldElsewhereEndsTheRowInSeconds() {
        const RecordLocation location = RecordLocation::parse(m_cluster.url(m_database));
        const auto record = Record::open(location);
        record->addConnect(kConnect);
        // The owner's connection: a bench may not lock the table.
        Database other(RecordLocation::parse(m_cluster.ownerUrl(m_database)));
        other.ensureOpen();
        other.run(QStringLiteral("BEGIN"));
        other.run(QStringLiteral("LOCK TABLE events IN ACCESS EXCLUSIVE MODE"));
        try {
            (void)RecordPrivate::get(*record).beginSet(kIntent);
            QFAIL("a Set's row was written past another program's lock");
        } catch (const RecordError& refusal) {
            QCOMPARE(refusal.kind(), RecordError::Kind::ServerUnreachable);
        }
        other.run(QStringLiteral("ROLLBACK"));
        record->completeSet(RecordPrivate::get(*record).beginSet(kIntent), SetOutcome::Confirmed);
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
            earlier.ensureOpen();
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
        const qint64 id = RecordPrivate::get(*record).beginSet(intent);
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
        (void)RecordPrivate::get(*record).beginSet(intent);
        QCOMPARE(record->history({{}, {}, QStringLiteral("MARU"), {}}).size(), 1);

        Database owner(location);
        owner.ensureOpen();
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
            owner.ensureOpen();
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

    // As PostgreSQL 14 and older have it, every role may create in the schema public: the
    // owner does not make the record's tables there, and says how to fix it.
    void aSchemaOthersMayCreateInIsRefused() {
        QString error;
        const QString database = m_cluster.createDatabase(&error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        QVERIFY2(m_cluster.runAsAdministrator(
                     database, QStringLiteral("GRANT CREATE ON SCHEMA public TO PUBLIC"), &error),
                 qPrintable(error));
        const RecordLocation location = RecordLocation::parse(m_cluster.ownerUrl(database));
        try {
            (void)Record::open(location)->requiredDetails();
            QFAIL("the owner made the tables in a schema that every role may create in");
        } catch (const RecordError& refusal) {
            QVERIFY2(refusal.detail().contains(
                         QLatin1String("REVOKE CREATE ON SCHEMA public FROM PUBLIC")),
                     qPrintable(refusal.detail()));
        }
        QVERIFY2(
            m_cluster.runAsAdministrator(
                database, QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"), &error),
            qPrintable(error));
        QVERIFY(Record::open(location)->requiredDetails().isEmpty());
    }

    // A bench that may create in a schema of its own, which comes first in its search path,
    // puts there a table and a function by the record's names: the benches' statements and
    // the owner's function reach only the record's own.
    void aBenchsOwnTableAndFunctionAreNeverUsed() {
        QString error;
        const QString database = createRecordDatabase(m_cluster, &error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        QVERIFY2(m_cluster.runAsAdministrator(database,
                                              QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %1")
                                                  .arg(QLatin1String(PostgresCluster::kBench)),
                                              &error),
                 qPrintable(error));
        {
            Database bench(RecordLocation::parse(m_cluster.url(database)));
            bench.ensureOpen();
            const QString schema = QLatin1String(PostgresCluster::kBench);
            bench.run(QStringLiteral("CREATE TABLE %1.events (LIKE public.events INCLUDING ALL)")
                          .arg(schema));
            bench.run(
                QStringLiteral("CREATE FUNCTION %1.complete_set(BIGINT, TEXT, TEXT, TEXT, BIGINT) "
                               "RETURNS INTEGER LANGUAGE plpgsql AS "
                               "$$BEGIN RAISE EXCEPTION 'the bench''s own function'; END$$")
                    .arg(schema));
            bench.run(
                QStringLiteral("CREATE TABLE %1.work_orders (LIKE public.work_orders INCLUDING ALL)")
                    .arg(schema));
            bench.run(QStringLiteral("CREATE FUNCTION %1.claim_order(TEXT, TEXT, BIGINT) "
                                     "RETURNS BIGINT LANGUAGE plpgsql AS "
                                     "$$BEGIN RAISE EXCEPTION 'the bench''s own function'; END$$")
                          .arg(schema));
        }
        QVERIFY(Record::open(RecordLocation::parse(m_cluster.ownerUrl(database)))
                    ->addOrders({orderOfIntent()})
                    .isEmpty());
        const auto record = Record::open(RecordLocation::parse(m_cluster.url(database)));
        qint64 id = 0;
        try {
            const std::optional<WorkOrder> claimed = record->claimOrder();
            QVERIFY(claimed);
            id = RecordPrivate::get(*record).beginSet(kIntent);
            record->completeSet(id, SetOutcome::Confirmed);
            record->completeOrder(claimed->id, id);
        } catch (const RecordError& failure) {
            QFAIL(failure.what());
        }
        Database owner(RecordLocation::parse(m_cluster.ownerUrl(database)));
        owner.ensureOpen();
        QCOMPARE(
            owner
                .runForValue(QStringLiteral("SELECT outcome FROM public.events WHERE id = ?"), {id})
                .toString(),
            statusCode(RecordEntry::Status::Confirmed));
    }

    // A server that takes no TLS: the programs do not fall back to plain text unless
    // PGSSLMODE says disable, and then say so on every Set.
    void plainTextOnlyWhenAskedFor_data() {
        QTest::addColumn<QByteArray>("sslMode");  // empty: none given
        QTest::addColumn<bool>("taken");
        QTest::newRow("no sslmode given") << QByteArray() << false;
        QTest::newRow("prefer") << QByteArray("prefer") << false;
        QTest::newRow("disable") << QByteArray("disable") << true;
    }
    void plainTextOnlyWhenAskedFor() {
        QFETCH(QByteArray, sslMode);
        QFETCH(bool, taken);
        QString error;
        if (!m_plainServer.isRunning()) {
            QVERIFY2(m_plainServer.start(&error), qPrintable(error));
            qputenv("PGSSLMODE", "disable");
            m_plainDatabase = createRecordDatabase(m_plainServer, &error);
            qunsetenv("PGSSLMODE");
        }
        QVERIFY2(!m_plainDatabase.isEmpty(), qPrintable(error));
        if (!sslMode.isEmpty()) {
            qputenv("PGSSLMODE", sslMode);
        }
        const auto record = Record::open(RecordLocation::parse(m_plainServer.url(m_plainDatabase)));
        try {
            const Record::SetBegun begun = record->beginSetUnlessWritten(kIntent, 0);
            QVERIFY(taken);
            QVERIFY(begun.inPlainText);
        } catch (const RecordError& refusal) {
            QVERIFY2(!taken, refusal.what());
            QCOMPARE(refusal.kind(), RecordError::Kind::NotEncrypted);
        }
    }

    // The workshop requires a verified server: a bench whose connection does not check the
    // server's certificate and name writes no Set's row.
    void aVerifiedServerRequiredRefusesOtherConnections() {
        QString error;
        const QString database = createRecordDatabase(m_cluster, &error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        Record::open(RecordLocation::parse(m_cluster.ownerUrl(database)))
            ->requireDetails({JobRequirement::VerifiedServer});
        const RecordLocation bench = RecordLocation::parse(m_cluster.url(database));

        qputenv("PGSSLMODE", "require");
        try {
            (void)Record::open(bench)->beginSetUnlessWritten(kIntent, 0);
            QFAIL("a Set's row was written over a connection that did not check the server");
        } catch (const RecordError& refusal) {
            QCOMPARE(refusal.kind(), RecordError::Kind::ServerNotVerified);
        }
        qputenv("PGSSLMODE", "verify-full");
        qputenv("PGSSLROOTCERT", m_cluster.certificateFile().toLocal8Bit());
        const auto verified = Record::open(bench);
        QVERIFY(verified->beginSetUnlessWritten(kIntent, 0).row > 0);
        QCOMPARE(verified->requiredDetails(),
                 QList<JobRequirement>{JobRequirement::VerifiedServer});
    }

    // The benches share one login, which sees the text of each other's statements: while a
    // completion waits (here for a lock that the owner holds on its row), the statement that
    // carries it shows no run key.
    void theRunKeyIsNeverInAStatementsText_data() {
        QTest::addColumn<bool>("order");  // an order given back, else a Set's completion
        QTest::newRow("a Set's completion") << false;
        QTest::newRow("an order given back") << true;
    }
    void theRunKeyIsNeverInAStatementsText() {
        QFETCH(bool, order);
        const RecordLocation location = RecordLocation::parse(m_cluster.url(m_database));
        Workstation bench = Workstation::current();
        bench.runKey = Workstation::newRunKey();
        qint64 id = 0;
        qint64 claimed = 0;
        if (order) {
            // An order claimed, and a Set of it that left the radio blank: given back.
            SetIntent intent = kIntent;
            intent.mmsiRequested = QStringLiteral("211000013");
            QVERIFY(Record::open(RecordLocation::parse(m_cluster.ownerUrl(m_database)))
                        ->addOrders({orderOfIntent(intent.mmsiRequested)})
                        .isEmpty());
            const auto record = Record::open(location, bench);
            const std::optional<WorkOrder> taken = record->claimOrder();
            QVERIFY(taken);
            claimed = taken->id;
            id = RecordPrivate::get(*record).beginSet(intent);
            record->completeSet(id, SetOutcome::NotWritten);
        } else {
            id = RecordPrivate::get(*Record::open(location, bench)).beginSet(kIntent);
        }
        Database owner(RecordLocation::parse(m_cluster.ownerUrl(m_database)));
        owner.ensureOpen();
        owner.run(QStringLiteral("BEGIN"));
        owner.run(QStringLiteral("SELECT id FROM %1 WHERE id = ? FOR UPDATE")
                      .arg(order ? QStringLiteral("work_orders") : QStringLiteral("events")),
                  {order ? claimed : id});

        std::thread completing([&location, &bench, id, claimed] {
            try {
                const auto record = Record::open(location, bench);
                if (claimed != 0) {
                    record->releaseOrder(claimed, id);
                } else {
                    record->completeSet(id, SetOutcome::Confirmed);
                }
            } catch (const RecordError&) {
                // The lock outlasted the completion's wait: kept, and not what is looked at.
            }
        });
        Database otherBench(location);
        otherBench.ensureOpen();
        QString seen;
        const QDeadlineTimer deadline(4000);
        while (seen.isEmpty() && !deadline.hasExpired()) {
            Statement waiting = otherBench.run(QStringLiteral(
                "SELECT query FROM pg_stat_activity WHERE wait_event_type = 'Lock'"));
            seen = waiting.next() ? waiting.value(0).toString() : QString();
        }
        owner.run(QStringLiteral("ROLLBACK"));
        completing.join();
        QVERIFY2(!seen.isEmpty(), "the completion was not seen waiting");
        QVERIFY2(!seen.contains(QString::fromLatin1(bench.runKey)), qPrintable(seen));
    }

    // One login a bench, members of one group role that the owner names: its members are the
    // benches, and each row says which of them wrote it; a role that may connect but is no
    // member (here of the group named before) writes nothing.
    void theBenchesAreTheMembersOfTheirGroupRole() {
        QString error;
        const QString database = createRecordDatabase(m_cluster, &error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        const QString group = database + QStringLiteral("_benches");
        const QString member = database + QStringLiteral("_bench_2");
        QVERIFY2(m_cluster.runAsAdministrator(
                     database,
                     QStringLiteral("CREATE ROLE %1 NOLOGIN; "
                                    "CREATE ROLE %2 LOGIN PASSWORD '%3' IN ROLE %1; "
                                    "GRANT CONNECT ON DATABASE %4 TO %1")
                         .arg(group, member, QLatin1String(PostgresCluster::kPassword), database),
                     &error),
                 qPrintable(error));
        const auto owner = Record::open(RecordLocation::parse(m_cluster.ownerUrl(database)));
        QCOMPARE(owner->benchRole(), std::optional(PostgresCluster::benchGroup()));
        owner->setBenchRole(group);
        QCOMPARE(owner->benchRole(), std::optional(group));

        QUrl memberUrl(m_cluster.url(database));
        memberUrl.setUserName(member);
        const auto bench = Record::open(RecordLocation::parse(memberUrl.toString()));
        // The work orders too: a member reads, claims and completes them.
        QVERIFY(owner->addOrders({orderOfIntent()}).isEmpty());
        const std::optional<WorkOrder> claimed = bench->claimOrder();
        QVERIFY(claimed);
        const qint64 id = RecordPrivate::get(*bench).beginSet(kIntent);
        bench->completeSet(id, SetOutcome::Confirmed);
        QCOMPARE(bench->entry(id)->login, member);
        bench->completeOrder(claimed->id, id);
        QCOMPARE(owner->order(claimed->id)->state, OrderState::Done);
        QVERIFY(owner->addOrders({orderOfIntent(QStringLiteral("211000013"))}).isEmpty());
        const auto outsider = Record::open(RecordLocation::parse(m_cluster.url(database)));
        try {
            (void)RecordPrivate::get(*outsider).beginSet(kIntent);
            QFAIL("a role outside the benches' group wrote a row");
        } catch (const RecordError& refusal) {
            QCOMPARE(refusal.kind(), RecordError::Kind::Unwritable);
        }
        for (const auto& [what, call] : std::initializer_list<
                 std::pair<const char*, std::function<void()>>>{
                 {"read the orders", [&outsider] { (void)outsider->orders(); }},
                 {"claimed an order", [&outsider] { (void)outsider->claimOrder(); }}}) {
            try {
                call();
                QFAIL(qPrintable(QStringLiteral("a role outside the benches' group %1")
                                     .arg(QLatin1String(what))));
            } catch (const RecordError&) {
                // Refused by the server.
            }
        }
        QCOMPARE(owner->orderCounts().open, 1);
        try {
            owner->setBenchRole(QStringLiteral("no_such_role"));
            QFAIL("the benches' role was set to a role the server lacks");
        } catch (const RecordError& refusal) {
            QCOMPARE(refusal.kind(), RecordError::Kind::Other);
        }
        QCOMPARE(owner->benchRole(), std::optional(group));
    }

    // The server pauses (a frozen machine) between one round trip of a statement and the next:
    // a fetch of more of its rows, the release of its prepared statement, the commit of its
    // transaction. Each ends within the bench's deadline, not when the network gives up
    // (the test's own time limit catches that).
    void aPausedServerEndsEveryRoundTripInSeconds_data() {
        QTest::addColumn<QString>("moment");
        QTest::newRow("a fetch of more rows") << QStringLiteral("fetch");
        QTest::newRow("the release of a statement") << QStringLiteral("release");
        QTest::newRow("the commit") << QStringLiteral("commit");
    }
    void aPausedServerEndsEveryRoundTripInSeconds() {
        QFETCH(QString, moment);
        Database bench(RecordLocation::parse(m_cluster.url(m_database)));
        bench.ensureOpen();
        QString error;
        const auto pause = [this, &error] { QVERIFY2(m_cluster.pause(&error), qPrintable(error)); };
        const auto resume = qScopeGuard([this] {
            QString ignored;
            (void)m_cluster.resume(&ignored);
        });
        QElapsedTimer waited;
        try {
            if (moment == QLatin1String("fetch")) {
                // Rows that come a few milliseconds apart, each larger than the server's buffer
                // for what it sends, so that each goes out as it is made.
                Statement rows = bench.run(
                    QStringLiteral("SELECT repeat('x', 10000) FROM generate_series(1, 300) "
                                   "WHERE pg_sleep(0.01) IS NOT NULL"));
                QVERIFY(rows.next());
                pause();
                waited.start();
                while (rows.next()) {
                }
                QFAIL("the rows ended while the server was paused");
            } else if (moment == QLatin1String("release")) {
                {
                    Statement prepared = bench.run(QStringLiteral("SELECT ?::INTEGER"), {1});
                    QVERIFY(prepared.next());
                    pause();
                    waited.start();
                }
            } else {
                bench.inWriteLock([&] {
                    (void)bench.run(QStringLiteral("SELECT 1"));
                    pause();
                    waited.start();
                });
                QFAIL("a commit was taken while the server was paused");
            }
        } catch (const RecordError& refusal) {
            QCOMPARE(refusal.kind(), RecordError::Kind::ServerUnreachable);
        }
        QVERIFY2(waited.elapsed() < 20000, qPrintable(QString::number(waited.elapsed())));
    }

private:
    QTemporaryDir m_folder;
    PostgresCluster m_cluster{PostgresCluster::Tls::On};
    PostgresCluster m_plainServer{PostgresCluster::Tls::Off};
    QString m_plainDatabase;
    QString m_database;
};

QTEST_GUILESS_MAIN(TestRecordServer)
#include "tst_record_server.moc"
