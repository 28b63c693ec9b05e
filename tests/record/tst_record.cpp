// What the record keeps and how it reads back, the same on a SQLite file and on a PostgreSQL
// server: every test runs once for each. Built for Windows and run under Wine, it uses the
// server that tests/windows/run.sh started on this machine, once in the clear and once over
// TLS with the server's certificate checked.

#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#ifdef Q_OS_WIN
#include "shared_postgres_server.h"
#else
#include "postgres_cluster.h"
#endif
#include "record/database.h"
#include "record/record.h"
#include "record/record_p.h"
#include "record/record_thread.h"
#include "record/schema.h"
#include "record_database.h"
#include "record_writer_process.h"

using namespace pelora;

namespace {

const PortIdentity kAdapter{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("0403"),
                            QStringLiteral("6001"), QStringLiteral("A10K1XYZ")};

SetIntent setOf(const QString& mmsi, const QString& before = {}) {
    return {kAdapter, before, mmsi, QStringLiteral("01"),
            before.isEmpty() ? QString() : QStringLiteral("01"), {}};
}

WorkOrder orderOf(const QString& mmsi) {
    WorkOrder order;
    order.mmsi = mmsi;
    order.job.vessel = QStringLiteral("Vessel ") + mmsi.right(3);
    return order;
}

// This bench in another run of the program.
Workstation anotherRun() {
    Workstation run = Workstation::current();
    run.runKey = Workstation::newRunKey();
    return run;
}

// Waits until the clock has moved on, so that the next row is later than everything before.
void letTimePass() {
    const QDateTime start = QDateTime::currentDateTimeUtc();
    while (QDateTime::currentDateTimeUtc() <= start.addMSecs(1)) {
        QTest::qSleep(1);
    }
}

// The MMSIs asked for of @p entries, in their order.
QStringList mmsisOf(const QList<RecordEntry>& entries) {
    QStringList mmsis;
    for (const RecordEntry& entry : entries) {
        mmsis.append(entry.mmsiRequested);
    }
    return mmsis;
}

// The MMSIs asked for of the rows that the record view shows for @p filter, read a few rows a
// page, each page after the last row of the one before.
QStringList pagedMmsis(Record& record, const RecordFilter& filter) {
    constexpr int kPageRows = 2;
    QStringList mmsis;
    std::optional<qint64> after;
    for (;;) {
        const QList<RecordEntry> page = record.historyPage(filter, after, kPageRows);
        mmsis += mmsisOf(page);
        if (page.size() < kPageRows) {
            return mmsis;
        }
        after = page.last().id;
    }
}

// A process id that was in use and no longer is: record-writer without arguments ends at once.
qint64 endedProcessId() {
    QProcess process;
    process.start(RecordWriterProcess::path(), {});
    process.waitForStarted();
    const qint64 id = process.processId();
    process.waitForFinished();
    return id;
}

}  // namespace

class TestRecord : public QObject {
    Q_OBJECT

private slots:
    // How the server is reached: libpq's sslmode, which it takes from PGSSLMODE; empty for its
    // default.
    void initTestCase_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("sslMode");
        QTest::newRow("SQLite file") << false << QString();
#ifdef Q_OS_WIN
        QTest::newRow("PostgreSQL server") << true << QStringLiteral("disable");
        QTest::newRow("PostgreSQL server over TLS") << true << QStringLiteral("verify-full");
#else
        QTest::newRow("PostgreSQL server") << true << QString();
#endif
    }

    void initTestCase() {
#ifdef Q_OS_WIN
        // The server's password is in PGPASSWORD already (tests/windows/run.sh).
        QVERIFY2(qEnvironmentVariableIsSet("PGPASSWORD"), "PGPASSWORD is not set");
        qputenv("PGSSLROOTCERT", SharedPostgresServer::certificateFile().toLocal8Bit());
#else
        // Logins take the password from libpq's environment, never from the address.
        qputenv("PGPASSWORD", PostgresCluster::kPassword);
#endif
        qputenv("PGPASSFILE", m_folder.filePath(QStringLiteral("no-such-file")).toLocal8Bit());
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
    }

    // Each test gets a record of its own, new and empty.
    void init() {
        m_address = m_folder.filePath(QStringLiteral("record-%1.sqlite").arg(++m_files));
        QFETCH_GLOBAL(QString, sslMode);
        if (sslMode.isEmpty()) {
            qunsetenv("PGSSLMODE");
        } else {
            qputenv("PGSSLMODE", sslMode.toLatin1());
        }
        QFETCH_GLOBAL(bool, server);
        if (server) {
            QString error;
            const QString database = createRecordDatabase(m_server, &error);
            QVERIFY2(!database.isEmpty(), qPrintable(error));
            m_address = m_server.url(database);
            m_ownerAddress = m_server.ownerUrl(database);
        } else {
            m_ownerAddress = m_address;
        }
    }

    [[nodiscard]] std::unique_ptr<Record> openRecord(Workstation bench = Workstation::current()) const {
        return Record::open(RecordLocation::parse(m_address), std::move(bench));
    }

    // Ages the claim of @p order past the record's age, as the record's owner: the run that
    // holds it stopped renewing it long ago.
    void ageClaim(qint64 order) const {
        const auto owner = Record::open(RecordLocation::parse(m_ownerAddress));
        (void)owner->orderCounts();
        RecordPrivate::get(*owner).m_database->run(
            QStringLiteral("UPDATE work_orders SET claimed_at = '2000-01-01T00:00:00.000Z' "
                           "WHERE id = ?"),
            {order});
    }

    void connectAndSetRowsReadBackNewestFirst() {
        const auto record = openRecord();
        record->addConnect(
            {kAdapter, QStringLiteral("211000001"), QStringLiteral("03"), QStringLiteral("0A")});
        letTimePass();
        const QDateTime beforeSet = QDateTime::currentDateTimeUtc();
        const qint64 id = RecordPrivate::get(*record).beginSet(
            setOf(QStringLiteral("211000002"), QStringLiteral("211000001")));
        record->completeSet(id, SetOutcome::Confirmed);

        const QList<RecordEntry> entries = record->history();
        QCOMPARE(entries.size(), 2);
        const RecordEntry& set = entries.at(0);
        QCOMPARE(set.id, id);
        QCOMPARE(set.event, RecordEntry::Event::Set);
        QCOMPARE(set.status, RecordEntry::Status::Confirmed);
        QCOMPARE(set.mmsiBefore, QStringLiteral("211000001"));
        QCOMPARE(set.mmsiRequested, QStringLiteral("211000002"));
        QCOMPARE(set.wc, QStringLiteral("01"));
        QCOMPARE(set.ec, QStringLiteral("01"));
        QVERIFY(set.time >= beforeSet.addMSecs(-1));
        QVERIFY(set.completedAt >= set.time);

        const RecordEntry& connect = entries.at(1);
        const Workstation bench = Workstation::current();
        QCOMPARE(connect.event, RecordEntry::Event::Connect);
        QCOMPARE(connect.status, RecordEntry::Status::Connected);
        QCOMPARE(connect.mmsiBefore, QStringLiteral("211000001"));
        QCOMPARE(connect.mmsiRequested, QString());
        QCOMPARE(connect.wc, QStringLiteral("03"));
        QCOMPARE(connect.ec, QStringLiteral("0A"));
        QCOMPARE(connect.port.portName, kAdapter.portName);
        QCOMPARE(connect.port.usbVendorId, kAdapter.usbVendorId);
        QCOMPARE(connect.port.usbProductId, kAdapter.usbProductId);
        QCOMPARE(connect.port.usbSerialNumber, kAdapter.usbSerialNumber);
        QCOMPARE(connect.host, bench.host);
        QCOMPARE(connect.osUser, bench.osUser);
        QCOMPARE(connect.programVersion, bench.programVersion);
        QCOMPARE(connect.processId, bench.processId);
        QVERIFY(!connect.completedAt.isValid());
    }

    // Every column a Set writes comes back, whichever statement reads the row: the rows are
    // read by column name, and a name missing from a statement would leave its field empty.
    void everyFieldOfASetIsReadBackByEveryRead() {
        const auto record = openRecord();
        const PortIdentity port{
            kAdapter.portName,        kAdapter.usbVendorId,          kAdapter.usbProductId,
            kAdapter.usbSerialNumber, QStringLiteral("FTDI FT232R"), QStringLiteral("1-1.2")};
        const JobDetails job{QStringLiteral("Sakura Maru"), QStringLiteral("JA1"),
                             QStringLiteral("L-1"),         QStringLiteral("M-2"),
                             QStringLiteral("S-3"),         QStringLiteral("Tanaka"),
                             QStringLiteral("left bench")};
        const qint64 id = RecordPrivate::get(*record).beginSet(
            {port, QStringLiteral("211000001"), QStringLiteral("211000002"), QStringLiteral("02"),
             QStringLiteral("03"), job});
        record->completeSet(id, SetOutcome::Failed, QStringLiteral("no answer"));

        const QList<RecordEntry> page = record->historyPage({}, std::nullopt, 10);
        QCOMPARE(page.size(), 1);
        for (const RecordEntry& set :
             {record->history().value(0), page.value(0), *record->entry(id)}) {
            QCOMPARE(set.id, id);
            QCOMPARE(set.status, RecordEntry::Status::Failed);
            QCOMPARE(set.error, QStringLiteral("no answer"));
            QVERIFY(set.completedAt.isValid());
            QCOMPARE(set.port.usbChip, port.usbChip);
            QCOMPARE(set.port.usbLocation, port.usbLocation);
            QCOMPARE(set.port.usbSerialNumber, port.usbSerialNumber);
            QCOMPARE(set.mmsiBefore, QStringLiteral("211000001"));
            QCOMPARE(set.wc, QStringLiteral("02"));
            QCOMPARE(set.ec, QStringLiteral("03"));
            QCOMPARE(set.job, job);
            QCOMPARE(set.runId, Workstation::current().runId());
        }
        const std::optional<PriorWrite> prior = record->earlierWriteOf(QStringLiteral("211000002"));
        QVERIFY(prior);
        QCOMPARE(prior->id, id);
        QCOMPARE(prior->status, RecordEntry::Status::Failed);
        QCOMPARE(prior->osUser, Workstation::current().osUser);
        QCOMPARE(prior->portName, port.portName);
        QCOMPARE(prior->vessel, job.vessel);
        QCOMPARE(prior->radioSerial, job.radioSerial);
    }

    void completionSaysHowTheSetEnded_data() {
        QTest::addColumn<SetOutcome>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<RecordEntry::Status>("status");
        QTest::newRow("confirmed")
            << SetOutcome::Confirmed << QString() << RecordEntry::Status::Confirmed;
        QTest::newRow("not confirmed")
            << SetOutcome::NotConfirmed << QString() << RecordEntry::Status::NotConfirmed;
        QTest::newRow("failed, with the error")
            << SetOutcome::Failed << QStringLiteral("Unable to open com port (Error: 5)")
            << RecordEntry::Status::Failed;
        QTest::newRow("not started")
            << SetOutcome::NotStarted << QString() << RecordEntry::Status::NotStarted;
    }
    void completionSaysHowTheSetEnded() {
        QFETCH(SetOutcome, outcome);
        QFETCH(QString, error);
        QFETCH(RecordEntry::Status, status);
        const auto record = openRecord();
        record->completeSet(
            RecordPrivate::get(*record).beginSet(setOf(QStringLiteral("211000003"))), outcome,
            error);
        const RecordEntry entry = record->history().value(0);
        QCOMPARE(entry.status, status);
        QCOMPARE(entry.error, error);
    }

    void onlyAnOpenSetRowCanBeCompleted() {
        const auto record = openRecord();
        record->addConnect({kAdapter, {}, QStringLiteral("00"), QStringLiteral("00")});
        const qint64 connectId = record->history().value(0).id;
        const qint64 setId =
            RecordPrivate::get(*record).beginSet(setOf(QStringLiteral("211000004")));
        record->completeSet(setId, SetOutcome::NotConfirmed);

        QVERIFY_THROWS_EXCEPTION(RecordError, record->completeSet(setId, SetOutcome::Confirmed));
        QVERIFY_THROWS_EXCEPTION(RecordError,
                                 record->completeSet(connectId, SetOutcome::Confirmed));
        const QList<RecordEntry> entries = record->history();
        QCOMPARE(entries.value(0).status, RecordEntry::Status::NotConfirmed);
        QCOMPARE(entries.value(1).status, RecordEntry::Status::Connected);
    }

    // An open row of this host is interrupted once its program is gone; one of another host
    // may still be completed; this run's own rows are in progress whatever its process id.
    void openSetRowIsInProgressWhileItsWriterMayRun_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("writerRuns");
        QTest::addColumn<bool>("thisRun");
        QTest::addColumn<RecordEntry::Status>("status");
        const QString thisHost = Workstation::current().host;
        QTest::newRow("this host, writer runs")
            << thisHost << true << false << RecordEntry::Status::InProgress;
        QTest::newRow("this host, writer gone")
            << thisHost << false << false << RecordEntry::Status::Interrupted;
        QTest::newRow("another host")
            << QStringLiteral("bench-2") << false << false << RecordEntry::Status::InProgress;
        QTest::newRow("this run") << thisHost << false << true << RecordEntry::Status::InProgress;
    }
    void openSetRowIsInProgressWhileItsWriterMayRun() {
        QFETCH(QString, host);
        QFETCH(bool, writerRuns);
        QFETCH(bool, thisRun);
        QFETCH(RecordEntry::Status, status);
        Workstation writer = Workstation::current();
        writer.host = host;
        writer.processId = writerRuns ? writer.processId : endedProcessId();
        writer.runKey = thisRun ? writer.runKey : Workstation::newRunKey();
        (void)RecordPrivate::get(*openRecord(writer)).beginSet(setOf(QStringLiteral("211000005")));
        QCOMPARE(openRecord()->history().value(0).status, status);
    }

    void setOfAKilledProgramReadsAsInterrupted() {
        RecordWriterProcess writer;
        writer.start({m_address, QStringLiteral("begin-set-and-wait")});
        QVERIFY2(writer.waitForLine(QStringLiteral("begun ")), qPrintable(writer.errors()));
        const QList<RecordEntry> whileRunning = openRecord()->history();
        QCOMPARE(whileRunning.value(0).status, RecordEntry::Status::InProgress);

        writer.killHard();
        const QList<RecordEntry> afterKill = openRecord()->history();
        QCOMPARE(afterKill.size(), 1);
        QCOMPARE(afterKill.value(0).status, RecordEntry::Status::Interrupted);
        QCOMPARE(afterKill.value(0).mmsiRequested, QStringLiteral("211000000"));
    }

    void historyFiltersByTimeAndMmsi_data() {
        QTest::addColumn<bool>("sinceMiddle");
        QTest::addColumn<QString>("mmsi");
        QTest::addColumn<QStringList>("expected");  // MMSIs asked for, newest first
        QTest::newRow("everything")
            << false << QString() << QStringList{"431000002", "211000002", "211000001"};
        QTest::newRow("since a time") << true << QString() << QStringList{"431000002", "211000002"};
        QTest::newRow("MMSI begins with")
            << false << QStringLiteral("2110") << QStringList{"211000002", "211000001"};
        QTest::newRow("whole MMSI")
            << false << QStringLiteral("211000001") << QStringList{"211000001"};
        QTest::newRow("MMSI before matches too")
            << false << QStringLiteral("431000001") << QStringList{"431000002"};
        QTest::newRow("time and MMSI") << true << QStringLiteral("211") << QStringList{"211000002"};
        QTest::newRow("wildcards are plain text") << false << QStringLiteral("_%") << QStringList{};
    }
    void historyFiltersByTimeAndMmsi() {
        QFETCH(bool, sinceMiddle);
        QFETCH(QString, mmsi);
        QFETCH(QStringList, expected);
        const auto record = openRecord();
        (void)RecordPrivate::get(*record).beginSet(setOf(QStringLiteral("211000001")));
        letTimePass();
        const QDateTime middle = QDateTime::currentDateTimeUtc();
        letTimePass();
        (void)RecordPrivate::get(*record).beginSet(setOf(QStringLiteral("211000002")));
        (void)RecordPrivate::get(*record).beginSet(
            setOf(QStringLiteral("431000002"), QStringLiteral("431000001")));

        QStringList found;
        for (const RecordEntry& entry :
             record->history({sinceMiddle ? middle : QDateTime(), mmsi, {}, {}})) {
            found.append(entry.mmsiRequested);
        }
        QCOMPARE(found, expected);
    }

    // The first digits of an MMSI up to its end: nines, whose next prefix is shorter or none.
    void historyFindsEveryMmsiThatBeginsWithTheDigits_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QStringList>("expected");  // newest first
        QTest::newRow("one digit") << QStringLiteral("4") << QStringList{"432000000", "431999999"};
        QTest::newRow("ending in nine") << QStringLiteral("4319") << QStringList{"431999999"};
        QTest::newRow("the MMSI after") << QStringLiteral("432") << QStringList{"432000000"};
        QTest::newRow("nines alone") << QStringLiteral("99") << QStringList{"999999999"};
        QTest::newRow("a whole MMSI of nines")
            << QStringLiteral("999999999") << QStringList{"999999999"};
        QTest::newRow("longer than any MMSI") << QStringLiteral("4319999990") << QStringList{};
        QTest::newRow("a letter") << QStringLiteral("4a") << QStringList{};
    }
    void historyFindsEveryMmsiThatBeginsWithTheDigits() {
        QFETCH(QString, digits);
        QFETCH(QStringList, expected);
        const auto record = openRecord();
        for (const char* mmsi : {"211000000", "431999999", "432000000", "999999999"}) {
            (void)RecordPrivate::get(*record).beginSet(setOf(QString::fromLatin1(mmsi)));
            letTimePass();
        }
        QStringList found;
        for (const RecordEntry& entry : record->history({{}, digits, {}, {}})) {
            found.append(entry.mmsiRequested);
        }
        QCOMPARE(found, expected);
    }

    // A view reads the history a page at a time: the pages follow one another without a row
    // left out or read twice, rows of one moment included, and the filter holds on each.
    void pagesOfTheHistoryFollowOneAnother_data() {
        QTest::addColumn<QString>("text");  // the window's filter
        QTest::newRow("everything") << QString();
        QTest::newRow("an MMSI's first digits") << QStringLiteral("2110000");
    }
    void pagesOfTheHistoryFollowOneAnother() {
        QFETCH(QString, text);
        const auto record = openRecord();
        for (int i = 0; i < 8; ++i) {
            (void)RecordPrivate::get(*record).beginSet(setOf(QStringLiteral("21100000%1").arg(i)));
            record->addConnect({kAdapter, {}, QStringLiteral("00"), QStringLiteral("00")});
        }
        const RecordFilter filter{{}, {}, {}, text};
        QList<qint64> whole;
        for (const RecordEntry& entry : record->history(filter)) {
            whole.append(entry.id);
        }
        QList<qint64> paged;
        std::optional<qint64> after;
        for (int pages = 0; pages < 10; ++pages) {
            const QList<RecordEntry> page = record->historyPage(filter, after, 3);
            QVERIFY(page.size() <= 3);
            for (const RecordEntry& entry : page) {
                paged.append(entry.id);
            }
            if (page.size() < 3) {
                break;
            }
            after = page.last().id;
        }
        QCOMPARE(whole.size(), text.isEmpty() ? 16 : 8);
        QCOMPARE(paged, whole);
    }

    // A Set's job is kept as given, and the history finds it by vessel or call sign in any
    // case, or, as the window's one filter box does, by either or the MMSI.
    void historyFindsSetsByTheirVessel_data() {
        QTest::addColumn<QString>("vessel");  // --vessel
        QTest::addColumn<QString>("text");    // the window's filter
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("part of a name, any case")
            << QStringLiteral("MARU") << QString() << QStringList{"431000011"};
        QTest::newRow("a call sign") << QStringLiteral("jd23") << QString()
                                     << QStringList{"431000011"};
        QTest::newRow("Japanese") << QStringLiteral("丸") << QString()
                                  << QStringList{"431000012"};
        QTest::newRow("wildcards are plain text") << QStringLiteral("%") << QString()
                                                  << QStringList{};
        QTest::newRow("the window's box: a vessel") << QString() << QStringLiteral("sakura")
                                                    << QStringList{"431000011"};
        QTest::newRow("the window's box: an MMSI")
            << QString() << QStringLiteral("4310000") << QStringList{"431000012", "431000011"};
    }
    void historyFindsSetsByTheirVessel() {
        QFETCH(QString, vessel);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const JobDetails sakura{QStringLiteral("Sakura Maru"), QStringLiteral("JD2345"),
                                QStringLiteral("LIC-0042"), QStringLiteral("RT-500"),
                                QStringLiteral("SN'; DROP TABLE events; --"),
                                QStringLiteral("佐藤 花子"), QStringLiteral("second radio")};
        const JobDetails hinode{QStringLiteral("日の出丸"), QStringLiteral("7JAB"), {}, {}, {}, {}, {}};
        const auto record = openRecord();
        SetIntent first = setOf(QStringLiteral("431000011"));
        first.job = sakura;
        const qint64 id = RecordPrivate::get(*record).beginSet(first);
        letTimePass();
        SetIntent second = setOf(QStringLiteral("431000012"));
        second.job = hinode;
        (void)RecordPrivate::get(*record).beginSet(second);
        record->addConnect({kAdapter, {}, QStringLiteral("00"), QStringLiteral("00")});

        QCOMPARE(record->entry(id)->job, sakura);
        QStringList found;
        for (const RecordEntry& entry : record->history({{}, {}, vessel, text})) {
            found.append(entry.mmsiRequested);
        }
        QCOMPARE(found, expected);
    }

    // The search inside vessels and call signs finds through the index of their three-letter
    // pieces the rows that reading every row finds, as a record without the index does: by
    // --vessel, by the window's box and a page at a time; texts of one, two and more letters,
    // in any case, wildcards, quotes and backslashes as plain text, letters beyond ASCII (whose
    // case LIKE keeps, and ILIKE too on a server of the C locale, as the test's) and beyond
    // 16 bits.
    void theTextIndexFindsWhatReadingEveryRowFinds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");  // MMSIs asked for, newest first
        const auto add = [](const char* name, const QString& text, const QStringList& rows) {
            QTest::newRow(name) << text << rows;
        };
        add("one letter", QStringLiteral("m"), {"431000011"});
        add("two letters", QStringLiteral("ab"), {"431000014", "431000013", "431000012"});
        add("a name in capitals", QStringLiteral("MARU"), {"431000011"});
        add("a name with its space", QStringLiteral("sakura maru"), {"431000011"});
        add("digits of a call sign", QStringLiteral("2345"), {"431000011"});
        add("a percent sign", QStringLiteral("%"), {"431000013"});
        add("a percent sign in a piece", QStringLiteral("50%"), {"431000013"});
        add("an underscore in a piece", QStringLiteral("b_c"), {"431000013"});
        add("a backslash", QStringLiteral("k\\sl"), {"431000015"});
        add("double quotes", QStringLiteral("\"hi\""), {"431000016"});
        add("one Japanese letter", QStringLiteral("丸"), {"431000012"});
        add("a Japanese name", QStringLiteral("日の出丸"), {"431000012"});
        add("three letters beyond 16 bits", QStringLiteral("😀😀😀"), {"431000015"});
        add("two letters beyond 16 bits take four", QStringLiteral("😀x"), {"431000015"});
        add("small letters beyond ASCII", QStringLiteral("ärger"), {"431000014"});
        add("capitals beyond ASCII", QStringLiteral("ÄRG"), {"431000013"});
        add("nothing like it", QStringLiteral("xyz"), {});
    }
    void theTextIndexFindsWhatReadingEveryRowFinds() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QFETCH_GLOBAL(bool, server);
        const auto record = openRecord();
        const QList<std::pair<QString, QString>> jobs = {
            {QStringLiteral("Sakura Maru"), QStringLiteral("JD2345")},
            {QStringLiteral("日の出丸"), QStringLiteral("7JAB")},
            {QStringLiteral("ÄRGER 50% Boot"), QStringLiteral("AB_C")},
            {QStringLiteral("ärger 50x boot"), QStringLiteral("ABxC")},
            {QStringLiteral("Back\\slash Star"), QStringLiteral("😀😀😀x")},
            {QStringLiteral("Say \"Hi\" Ship"), QStringLiteral("KILO")}};
        for (qsizetype i = 0; i < jobs.size(); ++i) {
            SetIntent intent = setOf(QStringLiteral("4310000%1").arg(11 + i));
            intent.job.vessel = jobs.at(i).first;
            intent.job.callSign = jobs.at(i).second;
            (void)RecordPrivate::get(*record).beginSet(intent);
        }
        record->addConnect({kAdapter, {}, QStringLiteral("00"), QStringLiteral("00")});

        Database owner(RecordLocation::parse(m_ownerAddress));
        owner.ensureOpen();
        const auto findsTheRows = [&] {
            const auto reader = openRecord();
            QCOMPARE(mmsisOf(reader->history({{}, {}, text, {}})), expected);
            QCOMPARE(mmsisOf(reader->history({{}, {}, {}, text})), expected);
            QCOMPARE(pagedMmsis(*reader, {{}, {}, {}, text}), expected);
        };
        QVERIFY(hasTextIndex(owner));
        findsTheRows();
        if (QTest::currentTestFailed()) {
            return;
        }
        // As a database that cannot have the index: the rows are read as they always were.
        const QStringList dropIndex =
            server ? QStringList{QStringLiteral("DROP INDEX events_by_vessel_trigrams, "
                                                "events_by_call_sign_trigrams")}
                   : QStringList{QStringLiteral("DROP TRIGGER events_text_of_new_rows"),
                                 QStringLiteral("DROP TABLE events_text")};
        for (const QString& statement : dropIndex) {
            owner.run(statement);
        }
        QVERIFY(!hasTextIndex(owner));
        findsTheRows();
    }

    // A record written by an earlier program gains the index with its rows in it: they are
    // found through it.
    void aRecordOfVersionSixFindsItsRowsThroughTheIndex() {
        QFETCH_GLOBAL(bool, server);
        QString address = m_folder.filePath(QStringLiteral("version-6.sqlite"));
        if (server) {
            QString error;
            const QString database = m_server.createDatabase(&error);
            QVERIFY2(!database.isEmpty(), qPrintable(error));
            address = m_server.ownerUrl(database);
        }
        const RecordLocation location = RecordLocation::parse(address);
        Database earlier(location);
        earlier.ensureOpen();
        ensureSchema(earlier, 6);
        earlier.run(QStringLiteral(
            "INSERT INTO events (event, recorded_at, host, os_user, program_version, process_id, "
            "port_name, usb_vendor_id, usb_product_id, usb_serial_number, mmsi_before, "
            "mmsi_requested, wc, ec, outcome, error, completed_at, vessel, call_sign) VALUES "
            "('set', '2024-05-01T09:00:00.000Z', 'bench-1', 'sato', '1.0.0', 4242, 'COM3', '', "
            "'', '', '', '431000011', '01', '', 'confirmed', '', '2024-05-01T09:00:02.500Z', "
            "'Sakura Maru', 'JD2345')"));

        const auto record = Record::open(location);
        QCOMPARE(mmsisOf(record->history({{}, {}, QStringLiteral("maru"), {}})),
                 QStringList{"431000011"});
        QCOMPARE(mmsisOf(record->history({{}, {}, {}, QStringLiteral("JD23")})),
                 QStringList{"431000011"});
        QVERIFY(hasTextIndex(earlier));
        // And the rows written since.
        SetIntent intent = setOf(QStringLiteral("431000012"));
        intent.job.vessel = QStringLiteral("Hinode Maru");
        (void)RecordPrivate::get(*record).beginSet(intent);
        QCOMPARE(mmsisOf(record->history({{}, {}, QStringLiteral("MARU"), {}})),
                 (QStringList{"431000012", "431000011"}));
    }

    void textsWithQuotesAndSqlAreKeptAsText() {
        Workstation bench = Workstation::current();
        bench.host = QStringLiteral("bench'); DROP TABLE events; --");
        bench.osUser = QStringLiteral("O'Brien \"the\" tech\\ 技術者");
        const PortIdentity port{QStringLiteral("COM1' OR '1'='1"), QStringLiteral("%"),
                                QStringLiteral("_"), QStringLiteral("?; DELETE FROM events")};
        const auto record = openRecord(bench);
        record->addConnect({port, {}, QStringLiteral("00"), QStringLiteral("00")});
        const qint64 id = RecordPrivate::get(*record).beginSet(
            {port, {}, QStringLiteral("211000006"), QStringLiteral("01"), {}, {}});
        const QString error = QStringLiteral("line one\r\nline \"two\", ' ; --");
        record->completeSet(id, SetOutcome::Failed, error);

        const QList<RecordEntry> entries = openRecord()->history();
        QCOMPARE(entries.size(), 2);
        for (const RecordEntry& entry : entries) {
            QCOMPARE(entry.host, bench.host);
            QCOMPARE(entry.osUser, bench.osUser);
            QCOMPARE(entry.port.portName, port.portName);
            QCOMPARE(entry.port.usbVendorId, port.usbVendorId);
            QCOMPARE(entry.port.usbProductId, port.usbProductId);
            QCOMPARE(entry.port.usbSerialNumber, port.usbSerialNumber);
        }
        QCOMPARE(entries.at(0).error, error);
    }

    // Every Set that may have put the MMSI into a radio counts, the newest confirmed one first;
    // a Set that never started and other MMSIs do not.
    void earlierWriteOfAnMmsi() {
        const QString mmsi = QStringLiteral("211000007");
        const auto record = openRecord();
        QVERIFY(!record->earlierWriteOf(mmsi).has_value());
        record->completeSet(RecordPrivate::get(*record).beginSet(setOf(mmsi)),
                            SetOutcome::NotStarted);
        record->completeSet(
            RecordPrivate::get(*record).beginSet(setOf(QStringLiteral("211000008"))),
            SetOutcome::Confirmed);
        QVERIFY(!record->earlierWriteOf(mmsi).has_value());

        Workstation otherBench = Workstation::current();
        otherBench.host = QStringLiteral("bench-2");
        otherBench.osUser = QStringLiteral("tanaka");
        otherBench.runKey = Workstation::newRunKey();
        const auto other = openRecord(otherBench);
        const PortIdentity otherPort{QStringLiteral("COM7"), {}, {}, {}};
        const qint64 notConfirmed = RecordPrivate::get(*other).beginSet(
            {otherPort, {}, mmsi, QStringLiteral("02"), {}, {}});
        other->completeSet(notConfirmed, SetOutcome::NotConfirmed);
        std::optional<PriorWrite> prior = record->earlierWriteOf(mmsi);
        QVERIFY(prior.has_value());
        QCOMPARE(prior->id, notConfirmed);
        QCOMPARE(prior->status, RecordEntry::Status::NotConfirmed);
        QCOMPARE(prior->host, QStringLiteral("bench-2"));
        QCOMPARE(prior->osUser, QStringLiteral("tanaka"));
        QCOMPARE(prior->portName, QStringLiteral("COM7"));

        const qint64 confirmed = RecordPrivate::get(*other).beginSet(setOf(mmsi));
        other->completeSet(confirmed, SetOutcome::Confirmed);
        const qint64 open = RecordPrivate::get(*record).beginSet(setOf(mmsi));
        prior = record->earlierWriteOf(mmsi);
        QCOMPARE(prior->id, confirmed);
        QCOMPARE(prior->status, RecordEntry::Status::Confirmed);
        QCOMPARE(prior->time, record->entry(confirmed)->completedAt);
        QCOMPARE(prior->newestId, open);
        // Newer than the rows already asked about: only the open one, in progress.
        prior = record->earlierWriteOf(mmsi, confirmed);
        QCOMPARE(prior->id, open);
        QCOMPARE(prior->status, RecordEntry::Status::InProgress);
        QVERIFY(!record->earlierWriteOf(mmsi, open).has_value());
    }

    // The Set's row is committed only when no Set of its MMSI newer than the one asked about
    // is there; else that one is returned and nothing is committed.
    void aSetRowWaitsForAnUnseenWriteOfItsMmsi() {
        const QString mmsi = QStringLiteral("211000009");
        const auto record = openRecord();
        const Record::SetBegun first = record->beginSetUnlessWritten(setOf(mmsi), 0);
        QVERIFY(first.row > 0);
        QVERIFY(!first.unseenWrite.has_value());

        const Record::SetBegun second = record->beginSetUnlessWritten(setOf(mmsi), 0);
        QCOMPARE(second.row, 0);
        QVERIFY(second.unseenWrite.has_value());
        QCOMPARE(second.unseenWrite->id, first.row);
        QCOMPARE(record->history().size(), 1);

        const Record::SetBegun asked = record->beginSetUnlessWritten(setOf(mmsi), first.row);
        QVERIFY(asked.row > first.row);
        QVERIFY(!asked.unseenWrite.has_value());
    }

    // Only the run that began a Set's row completes it: a process id may be reused, a run's
    // key is its own.
    void anotherRunsOpenRowCannotBeCompleted() {
        Workstation otherRun = Workstation::current();
        otherRun.runKey = Workstation::newRunKey();
        const qint64 id =
            RecordPrivate::get(*openRecord(otherRun)).beginSet(setOf(QStringLiteral("211000010")));
        const auto record = openRecord();
        QVERIFY_THROWS_EXCEPTION(RecordError, record->completeSet(id, SetOutcome::Confirmed));
        QVERIFY(record->unrecordedRows().isEmpty());
        QCOMPARE(record->entry(id)->status, RecordEntry::Status::InProgress);
        QCOMPARE(record->entry(id)->runId, otherRun.runId());
    }

    // Two programs open a new record at once and write into it: each makes the tables or
    // waits for the other, and no row is lost.
    void twoProgramsRecordAtOnce() {
        constexpr int kRowsEach = 40;
        RecordWriterProcess first;
        RecordWriterProcess second;
        first.start({m_address, QStringLiteral("rows"), QString::number(kRowsEach)});
        second.start({m_address, QStringLiteral("rows"), QString::number(kRowsEach)});
        QVERIFY(first.finish());
        QVERIFY(second.finish());
        QVERIFY2(first.exitCode() == 0, qPrintable(first.errors()));
        QVERIFY2(second.exitCode() == 0, qPrintable(second.errors()));

        const QList<RecordEntry> entries = openRecord()->history();
        QCOMPARE(entries.size(), 4 * kRowsEach);
        QSet<qint64> ids;
        QSet<qint64> writers;
        for (const RecordEntry& entry : entries) {
            ids.insert(entry.id);
            writers.insert(entry.processId);
            if (entry.event == RecordEntry::Event::Set) {
                QCOMPARE(entry.status, RecordEntry::Status::Confirmed);
            }
        }
        QCOMPARE(ids.size(), entries.size());
        QCOMPARE(writers.size(), 2);
    }

    // Work orders: two runs claiming in turn take each order once, in the list's order; the
    // last claim finds none. Orders are added by the owner, as a workshop's office does.
    void eachClaimTakesTheNextOrderOnce() {
        const auto owner = Record::open(RecordLocation::parse(m_ownerAddress));
        QVERIFY(owner->addOrders({orderOf(QStringLiteral("211000101")),
                          orderOf(QStringLiteral("211000102")),
                          orderOf(QStringLiteral("211000103"))}).isEmpty());
        const auto first = openRecord();
        const auto second = openRecord(anotherRun());
        QStringList claimed;
        for (Record* bench : {first.get(), second.get(), first.get()}) {
            const std::optional<WorkOrder> order = bench->claimOrder();
            QVERIFY(order);
            QCOMPARE(order->state, OrderState::InProgress);
            claimed.append(order->mmsi);
        }
        QCOMPARE(claimed, QStringList({QStringLiteral("211000101"), QStringLiteral("211000102"),
                                       QStringLiteral("211000103")}));
        QVERIFY(!second->claimOrder());
        const OrderCounts counts = first->orderCounts();
        QCOMPARE(counts.total, 3);
        QCOMPARE(counts.inProgress, 3);
        QCOMPARE(first->orderPosition(first->orders().at(1).id), 2);
    }

    // An order is done only by a Set of its own run that the read-back confirmed with the
    // order's MMSI, and only by the run that holds it.
    void anOrderIsDoneOnlyByItsRunsConfirmedSet() {
        const QString mmsi = QStringLiteral("211000201");
        QVERIFY(Record::open(RecordLocation::parse(m_ownerAddress))->addOrders({orderOf(mmsi)}).isEmpty());
        const auto bench = openRecord();
        const auto other = openRecord(anotherRun());
        const qint64 id = bench->claimOrder()->id;

        const qint64 failed = RecordPrivate::get(*bench).beginSet(setOf(mmsi));
        bench->completeSet(failed, SetOutcome::NotConfirmed);
        const qint64 wrongMmsi =
            RecordPrivate::get(*bench).beginSet(setOf(QStringLiteral("211000299")));
        bench->completeSet(wrongMmsi, SetOutcome::Confirmed);
        const qint64 othersSet = RecordPrivate::get(*other).beginSet(setOf(mmsi));
        other->completeSet(othersSet, SetOutcome::Confirmed);
        for (const qint64 row : {failed, wrongMmsi, othersSet}) {
            QVERIFY_THROWS_EXCEPTION(RecordError, bench->completeOrder(id, row));
        }
        // Nor can another run give it back or complete it.
        other->releaseOrder(id, othersSet);
        QVERIFY_THROWS_EXCEPTION(RecordError, other->completeOrder(id, othersSet));
        QCOMPARE(bench->order(id)->state, OrderState::InProgress);

        const qint64 confirmed = RecordPrivate::get(*bench).beginSet(setOf(mmsi));
        bench->completeSet(confirmed, SetOutcome::Confirmed);
        bench->completeOrder(id, confirmed);
        QCOMPARE(bench->order(id)->state, OrderState::Done);
        QCOMPARE(bench->order(id)->setRow, confirmed);
        QCOMPARE(bench->orderOf(mmsi)->id, id);
        QVERIFY(!bench->claimOrder());
    }

    // A claim that aged out (its run stopped renewing it) is looked at before it is handed on:
    // a confirmed Set of its run completes the order, a Set of its run that may have written
    // sends it to a person, and only an order with no write begun is claimed again. The run
    // that lost a claim can neither give it back nor begin a Set of it.
    void aClaimThatAgedOutIsLookedAtBeforeItIsHandedOn() {
        const QString noWrite = QStringLiteral("211000301");
        const QString confirmedLost = QStringLiteral("211000302");
        const QString openRow = QStringLiteral("211000303");
        QVERIFY(Record::open(RecordLocation::parse(m_ownerAddress))
                    ->addOrders({orderOf(noWrite), orderOf(confirmedLost), orderOf(openRow)})
                    .isEmpty());
        const auto ended = openRecord();
        const qint64 first = ended->claimOrder()->id;
        const qint64 second = ended->claimOrder()->id;
        const qint64 third = ended->claimOrder()->id;
        const qint64 confirmed = RecordPrivate::get(*ended).beginSet(setOf(confirmedLost));
        ended->completeSet(confirmed, SetOutcome::Confirmed);
        const qint64 interrupted = RecordPrivate::get(*ended).beginSet(setOf(openRow));

        const auto bench = openRecord(anotherRun());
        QVERIFY(!bench->claimOrder());
        for (const qint64 order : {first, second, third}) {
            ageClaim(order);
        }
        const std::optional<WorkOrder> taken = bench->claimOrder();
        QVERIFY(taken);
        QCOMPARE(taken->id, first);
        QVERIFY(!bench->claimOrder());
        QCOMPARE(bench->order(second)->state, OrderState::Done);
        QCOMPARE(bench->order(second)->setRow, confirmed);
        const WorkOrder check = *bench->order(third);
        QCOMPARE(check.state, OrderState::Check);
        QCOMPARE(check.checkReason, CheckReason::Unconfirmed);
        QCOMPARE(check.setRow, interrupted);
        QCOMPARE(bench->orderCounts().check, 1);

        QVERIFY(!ended->releaseOrder(first, std::nullopt));
        QVERIFY(!ended->renewClaim(first));
        const Record::SetBegun lost = ended->beginSetUnlessWritten(setOf(noWrite), 0, first);
        QVERIFY(lost.claimLost);
        QCOMPARE(lost.row, 0);
        QCOMPARE(bench->order(first)->state, OrderState::InProgress);
        QVERIFY(bench->renewClaim(first));
        QVERIFY(bench->beginSetUnlessWritten(setOf(noWrite), 0, first).row > 0);
    }

    // An open order whose MMSI a Set wrote since its import (set by hand) waits for a person
    // with that Set's row, and the claim goes on to the next order.
    void anOrderWrittenByHandWaitsForAPerson() {
        const QString byHand = QStringLiteral("211000311");
        QVERIFY(Record::open(RecordLocation::parse(m_ownerAddress))
                    ->addOrders({orderOf(byHand), orderOf(QStringLiteral("211000312"))})
                    .isEmpty());
        const auto other = openRecord(anotherRun());
        const qint64 handSet = RecordPrivate::get(*other).beginSet(setOf(byHand));
        other->completeSet(handSet, SetOutcome::Confirmed);

        const auto bench = openRecord();
        QCOMPARE(bench->claimOrder()->mmsi, QStringLiteral("211000312"));
        const WorkOrder held = *bench->orderOf(byHand);
        QCOMPARE(held.state, OrderState::Check);
        QCOMPARE(held.checkReason, CheckReason::WrittenBefore);
        QCOMPARE(held.setRow, handSet);
    }

    // An order goes back to the list only after a Set of this run known to have left its
    // radio blank, or that never began writing; after any other, it can only wait for a person.
    void anOrderIsGivenBackOnlyWhenNothingWasWritten() {
        const QString mmsi = QStringLiteral("211000321");
        QVERIFY(Record::open(RecordLocation::parse(m_ownerAddress))
                    ->addOrders({orderOf(mmsi)})
                    .isEmpty());
        const auto bench = openRecord();
        const auto other = openRecord(anotherRun());
        const qint64 id = bench->claimOrder()->id;
        const auto setEndingAs = [&](Record& record, SetOutcome outcome) {
            const qint64 row = RecordPrivate::get(record).beginSet(setOf(mmsi));
            record.completeSet(row, outcome);
            return row;
        };
        const qint64 notConfirmed = setEndingAs(*bench, SetOutcome::NotConfirmed);
        const qint64 othersBlank = setEndingAs(*other, SetOutcome::NotWritten);
        for (const qint64 row : {notConfirmed, othersBlank}) {
            QVERIFY(!bench->releaseOrder(id, row));
        }
        QCOMPARE(bench->order(id)->state, OrderState::InProgress);
        const qint64 blank = setEndingAs(*bench, SetOutcome::NotWritten);
        QVERIFY(bench->releaseOrder(id, blank));
        QCOMPARE(bench->order(id)->state, OrderState::Open);
        QCOMPARE(bench->order(id)->setRow, blank);

        // The Set not confirmed is still in the record: the next claim hands it to a person.
        QVERIFY(!bench->claimOrder());
        QCOMPARE(bench->order(id)->state, OrderState::Check);
        QCOMPARE(bench->order(id)->setRow, notConfirmed);
    }

    // An order held for a person after its Set is done once a radio shows the Set's writes all
    // took: a new confirmed row, of this run, in one transaction with the order.
    void anOrderToCheckIsDoneByALaterRead() {
        const QString mmsi = QStringLiteral("211000331");
        QVERIFY(Record::open(RecordLocation::parse(m_ownerAddress))
                    ->addOrders({orderOf(mmsi), orderOf(QStringLiteral("211000332"))})
                    .isEmpty());
        const auto bench = openRecord();
        const qint64 id = bench->claimOrder()->id;
        const qint64 attempt = RecordPrivate::get(*bench).beginSet(setOf(mmsi));
        bench->completeSet(attempt, SetOutcome::NotConfirmed);
        QVERIFY(bench->holdOrder(id, CheckReason::Unconfirmed, attempt));
        QVERIFY(!bench->holdOrder(id, CheckReason::Unconfirmed, attempt));

        // Only an order to check of an unconfirmed Set, with the order's MMSI.
        QVERIFY_THROWS_EXCEPTION(RecordError, (void)bench->confirmCheckedOrder(
                                                  id, setOf(QStringLiteral("211000332")), {}));
        const qint64 row = bench->confirmCheckedOrder(id, setOf(mmsi), QStringLiteral("later"));
        const WorkOrder done = *bench->order(id);
        QCOMPARE(done.state, OrderState::Done);
        QCOMPARE(done.setRow, row);
        const RecordEntry entry = *bench->entry(row);
        QCOMPARE(entry.status, RecordEntry::Status::Confirmed);
        QCOMPARE(entry.error, QStringLiteral("later"));
        QCOMPARE(bench->history().size(), 2);
    }

    // A person who reopens an order vouches for the Sets of its MMSI up to then: the order is
    // claimed again, and only a later Set of its MMSI holds it for a check again.
    void aReopenedOrderIsClaimedUntilALaterWrite() {
        const QString mmsi = QStringLiteral("211000351");
        const auto owner = Record::open(RecordLocation::parse(m_ownerAddress));
        QVERIFY(owner->addOrders({orderOf(mmsi)}).isEmpty());
        const auto bench = openRecord();
        const qint64 id = bench->claimOrder()->id;
        const qint64 attempt = RecordPrivate::get(*bench).beginSet(setOf(mmsi));
        bench->completeSet(attempt, SetOutcome::NotConfirmed);
        QVERIFY(bench->holdOrder(id, CheckReason::Unconfirmed, attempt));

        QCOMPARE(owner->reopenOrder(id), OrderReopen::Reopened);
        QCOMPARE(bench->order(id)->clearedThrough, attempt);
        QCOMPARE(bench->claimOrder()->id, id);
        QVERIFY(bench->releaseOrder(id, std::nullopt));

        const auto other = openRecord(anotherRun());
        const qint64 later = RecordPrivate::get(*other).beginSet(setOf(mmsi));
        QVERIFY(!bench->claimOrder());
        QCOMPARE(bench->order(id)->state, OrderState::Check);
        QCOMPARE(bench->order(id)->setRow, later);
    }

    // Adding orders finds, in the same transaction, an MMSI that a Set wrote or a live order
    // holds, and then adds none.
    void ordersOfKnownMmsisAreNotAdded() {
        const auto owner = Record::open(RecordLocation::parse(m_ownerAddress));
        QVERIFY(owner->addOrders({orderOf(QStringLiteral("211000341"))}).isEmpty());
        const qint64 written = RecordPrivate::get(*owner).beginSet(setOf(QStringLiteral("211000342")));
        const QList<OrderConflict> conflicts =
            owner->addOrders({orderOf(QStringLiteral("211000343")),
                              orderOf(QStringLiteral("211000342")),
                              orderOf(QStringLiteral("211000341"))});
        QCOMPARE(conflicts.size(), 2);
        QCOMPARE(conflicts.at(0).index, 1);
        QCOMPARE(conflicts.at(0).written->id, written);
        QCOMPARE(conflicts.at(1).index, 2);
        QCOMPARE(conflicts.at(1).ordered->mmsi, QStringLiteral("211000341"));
        QCOMPARE(owner->orderCounts().total, 1);
    }

    // A record of an earlier program that holds two live orders of one MMSI migrates: the later
    // one waits for a person as a duplicate of the first, and neither opens again beside it.
    void laterDuplicateOrdersWaitForAPersonAfterTheMigration() {
        const auto owner = Record::open(RecordLocation::parse(m_ownerAddress));
        (void)owner->orderCounts();
        Database& database = *RecordPrivate::get(*owner).m_database;
        // Back to version 9: its index and columns go, as they were not there.
        for (const char* statement :
             {"DROP INDEX work_orders_one_live_per_mmsi", "ALTER TABLE work_orders DROP COLUMN check_reason",
              "ALTER TABLE work_orders DROP COLUMN check_subject",
              "ALTER TABLE work_orders DROP COLUMN reopened_by",
              "ALTER TABLE work_orders DROP COLUMN reopened_at",
              "ALTER TABLE work_orders DROP COLUMN cleared_through",
              "UPDATE schema_version SET version = 9"}) {
            database.run(QString::fromLatin1(statement));
        }
        QFETCH_GLOBAL(bool, server);
        using Order = std::pair<const char*, const char*>;
        for (const auto& [mmsi, state] : {Order{"211000601", "open"}, Order{"211000601", "open"},
                                           Order{"211000601", "cancelled"},
                                           Order{"211000602", "open"}}) {
            database.run(QStringLiteral("INSERT INTO work_orders (mmsi, vessel, call_sign, "
                                        "licence, radio_model, radio_serial, note, imported_at, "
                                        "state) VALUES (?, '', '', '', '', '', '', "
                                        "'2026-01-01T00:00:00.000Z', ?)"),
                         {QString::fromLatin1(mmsi), QString::fromLatin1(state)});
        }
        if (server) {
            // The functions of version 9 stay as they were.
            database.run(QStringLiteral("CREATE FUNCTION claim_order(run_key TEXT, run_host TEXT, "
                                        "run_process BIGINT, claim_age_ms BIGINT) RETURNS BIGINT "
                                        "LANGUAGE sql AS 'SELECT NULL::BIGINT'"));
            database.run(QStringLiteral("DROP FUNCTION claim_order(TEXT, TEXT, BIGINT)"));
        }
        const auto migrated = Record::open(RecordLocation::parse(m_ownerAddress));
        const QList<WorkOrder> orders = migrated->orders();
        QCOMPARE(orders.size(), 4);
        const WorkOrder first = orders.at(0);
        const WorkOrder duplicate = orders.at(2);
        QCOMPARE(first.mmsi, QStringLiteral("211000601"));
        QCOMPARE(duplicate.state, OrderState::Check);
        QCOMPARE(duplicate.checkReason, CheckReason::Duplicate);
        QCOMPARE(duplicate.checkSubject, QString::number(first.id));
        QCOMPARE(orders.at(3).state, OrderState::Cancelled);
        QCOMPARE(migrated->reopenOrder(duplicate.id), OrderReopen::Duplicate);
        QCOMPARE(migrated->addOrders({orderOf(QStringLiteral("211000601"))}).size(), 1);
    }

    // Two imports of overlapping lists at once add each MMSI once: the check runs inside the
    // transaction that adds the orders, so the second finds the first's and adds nothing.
    void overlappingImportsAtOnceAddEachMmsiOnce() {
#ifdef Q_OS_WIN
        // Under Wine a test program that ended record threads of its own hangs at its exit;
        // the same code is tested on Linux, on both kinds of record.
        QSKIP("record threads of the test's own hang Wine at the program's exit");
#endif
        for (int round = 0; round < 5; ++round) {
            const QString base = QStringLiteral("2110005%1").arg(round);
            const QList<WorkOrder> first{orderOf(base + QStringLiteral("1")),
                                         orderOf(base + QStringLiteral("2"))};
            const QList<WorkOrder> second{orderOf(base + QStringLiteral("3")),
                                          orderOf(base + QStringLiteral("2"))};
            // Each import on a record thread of its own, as a program uses its record.
            RecordThread one(Record::open(RecordLocation::parse(m_ownerAddress)));
            RecordThread other(Record::open(RecordLocation::parse(m_ownerAddress)));
            auto firstAdded = one.post([first](Record& record) { return record.addOrders(first); });
            auto secondAdded =
                other.post([second](Record& record) { return record.addOrders(second); });
            const QList<OrderConflict> conflicts[2] = {firstAdded.get(), secondAdded.get()};
            // One import added its two orders, the other none, naming the shared MMSI.
            QCOMPARE(conflicts[0].size() + conflicts[1].size(), 1);
            const QList<OrderConflict>& refused = conflicts[0].isEmpty() ? conflicts[1] : conflicts[0];
            QCOMPARE(refused.first().index, 1);
            QCOMPARE(openRecord()->orderCounts().total, 2 * (round + 1));
        }
    }

    // An open order, or one to check, is cancelled; one in progress is refused with who holds
    // it; a cancelled one is neither claimed nor counted. An order to check opens again only
    // by a person's reopening, which the record keeps, and not while another order has its
    // MMSI.
    void cancelAndReopenTakeOnlyTheirOrders() {
        const auto owner = Record::open(RecordLocation::parse(m_ownerAddress));
        QVERIFY(owner->addOrders({orderOf(QStringLiteral("211000401")),
                                  orderOf(QStringLiteral("211000402")),
                                  orderOf(QStringLiteral("211000403"))})
                    .isEmpty());
        const QList<WorkOrder> orders = owner->orders();
        const auto bench = openRecord();
        const qint64 inProgress = bench->claimOrder()->id;
        QCOMPARE(inProgress, orders.at(0).id);
        QCOMPARE(owner->cancelOrder(inProgress), OrderCancel::InProgress);
        QCOMPARE(owner->order(inProgress)->claimedHost, Workstation::current().host);
        QCOMPARE(owner->cancelOrder(orders.at(1).id), OrderCancel::Cancelled);
        QCOMPARE(owner->cancelOrder(orders.at(1).id), OrderCancel::NotOpen);
        QCOMPARE(owner->cancelOrder(orders.at(1).id + 100), OrderCancel::NoSuchOrder);
        QCOMPARE(bench->orderCounts().total, 2);
        QVERIFY(!bench->orderOf(QStringLiteral("211000402")));

        QCOMPARE(owner->reopenOrder(inProgress), OrderReopen::NotChecked);
        QVERIFY(bench->holdOrder(inProgress, CheckReason::Refused, std::nullopt,
                                 QStringLiteral("licence")));
        QCOMPARE(bench->order(inProgress)->checkSubject, QStringLiteral("licence"));
        QCOMPARE(owner->reopenOrder(inProgress), OrderReopen::Reopened);
        const WorkOrder reopened = *bench->order(inProgress);
        QCOMPARE(reopened.state, OrderState::Open);
        QCOMPARE(reopened.checkReason, CheckReason::None);
        QVERIFY(!reopened.reopenedBy.isEmpty());
        QVERIFY(reopened.reopenedAt.isValid());

        // Held again, and cancelled as an order to check.
        QCOMPARE(bench->claimOrder()->id, inProgress);
        QVERIFY(bench->holdOrder(inProgress, CheckReason::Refused, std::nullopt));
        QCOMPARE(owner->cancelOrder(inProgress), OrderCancel::Cancelled);
        QCOMPARE(bench->orders().last().state, OrderState::Cancelled);
        QCOMPARE(bench->claimOrder()->id, orders.at(2).id);
        QVERIFY(!bench->claimOrder());
    }

private:
#ifdef Q_OS_WIN
    SharedPostgresServer m_server;
#else
    PostgresCluster m_server;
#endif
    QTemporaryDir m_folder;
    QString m_address;
    QString m_ownerAddress;  // the same record as the owner who makes and migrates its tables
    int m_files = 0;
};

QTEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
