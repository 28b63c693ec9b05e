// The record as a SQLite file on the bench: how it is made, migrated and guarded, and what a
// Set meets when the file cannot be written.

#include <sys/stat.h>

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "record.h"
#include "record_writer_process.h"
#include "schema.h"

using namespace pelora;

namespace {

const PortIdentity kPort{QStringLiteral("/dev/ttyUSB0"), {}, {}, {}};

int modeOf(const QString& path) {
    struct stat status {};
    return ::stat(path.toLocal8Bit().constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

// A connection of the test's own to a record file, to set it up or look into it as another
// program would.
class RawFile {
public:
    explicit RawFile(const QString& path) {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        database.setDatabaseName(path);
        database.open();
    }
    ~RawFile() {
        QSqlDatabase::database(kName).close();
        QSqlDatabase::removeDatabase(kName);
    }
    bool run(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(kName));
        const bool done = query.exec(sql);
        if (!done) {
            qWarning() << sql << query.lastError().text();
        }
        return done;
    }
    QVariant value(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(kName));
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }

private:
    static inline const QString kName = QStringLiteral("test");
};

}  // namespace

class TestRecordFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // What we make must be private whatever the user's umask lets through.
        ::umask(022);
    }

    void firstUseMakesAPrivateFileWithAWriteAheadLog() {
        const QString folder = m_folder.filePath(QStringLiteral("new/PELORA_MMSI"));
        const QString path = folder + QStringLiteral("/record.sqlite");
        const auto record = Record::open(RecordLocation::file(path));
        QVERIFY(!QFileInfo::exists(folder));
        record->addConnect({kPort, {}, QStringLiteral("00"), QStringLiteral("00")});

        QCOMPARE(modeOf(m_folder.filePath(QStringLiteral("new"))), 0700);
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(modeOf(path + QStringLiteral("-wal")), 0600);
        RawFile raw(path);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(),
                 QStringLiteral("wal"));
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM events")).toInt(), 1);
    }

    void aRecordOfVersionOneIsMigrated() {
        const QString path = m_folder.filePath(QStringLiteral("version1.sqlite"));
        {
            // Version 1 as it was released: the events table and no index.
            RawFile raw(path);
            QVERIFY(raw.run(QStringLiteral(
                "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, event TEXT NOT NULL, "
                "recorded_at TEXT NOT NULL, host TEXT NOT NULL, os_user TEXT NOT NULL, "
                "program_version TEXT NOT NULL, process_id BIGINT NOT NULL, port_name TEXT NOT "
                "NULL, usb_vendor_id TEXT NOT NULL, usb_product_id TEXT NOT NULL, "
                "usb_serial_number TEXT NOT NULL, mmsi_before TEXT NOT NULL, mmsi_requested TEXT "
                "NOT NULL, wc TEXT NOT NULL, ec TEXT NOT NULL, outcome TEXT, error TEXT NOT NULL, "
                "completed_at TEXT)")));
            QVERIFY(
                raw.run(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)")));
            QVERIFY(raw.run(QStringLiteral("INSERT INTO schema_version VALUES (1)")));
            QVERIFY(raw.run(QStringLiteral(
                "INSERT INTO events VALUES (7, 'set', '2024-05-01T09:00:00.000Z', 'bench-1', "
                "'sato', '1.0.0', 4242, 'COM3', '', '', '', '', '211000009', '01', '', "
                "'confirmed', '', '2024-05-01T09:00:02.500Z')")));
        }

        const auto record = Record::open(RecordLocation::file(path));
        const std::optional<PriorWrite> prior =
            record->lastConfirmedWrite(QStringLiteral("211000009"));
        QVERIFY(prior.has_value());
        QCOMPARE(prior->time, QDateTime(QDate(2024, 5, 1), QTime(9, 0, 2, 500), Qt::UTC));
        QCOMPARE(prior->host, QStringLiteral("bench-1"));
        record->addConnect({kPort, {}, QStringLiteral("00"), QStringLiteral("00")});
        QCOMPARE(record->history().size(), 2);

        RawFile raw(path);
        QCOMPARE(raw.value(QStringLiteral("SELECT version FROM schema_version")).toInt(),
                 kSchemaVersion);
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                          "AND name = 'events_by_mmsi'"))
                     .toInt(),
                 1);
    }

    // A record of version 2, made by the program before Sets named their job (the fixture: a
    // connect and a confirmed Set): its rows stay, with empty details, and new rows keep theirs.
    void aRecordOfVersionTwoGainsTheJobDetails() {
        const QString path = m_folder.filePath(QStringLiteral("version2.sqlite"));
        QVERIFY(QFile::copy(QFINDTESTDATA("fixtures/record-version2.sqlite"), path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        const auto record = Record::open(RecordLocation::file(path));

        const QList<RecordEntry> old = record->history();
        QCOMPARE(old.size(), 2);
        QCOMPARE(old.at(0).mmsiRequested, QStringLiteral("431234560"));
        QCOMPARE(old.at(0).status, RecordEntry::Status::Confirmed);
        QCOMPARE(old.at(0).host, QStringLiteral("bench-7"));
        QCOMPARE(old.at(0).job, JobDetails());
        QCOMPARE(old.at(1).event, RecordEntry::Event::Connect);
        QCOMPARE(record->lastConfirmedWrite(QStringLiteral("431234560"))->vessel, QString());
        QVERIFY(record->requiredDetails().isEmpty());

        const JobDetails job{QStringLiteral("Sakura Maru"), QStringLiteral("JD2345"), {}, {},
                             QStringLiteral("SN-1"), QStringLiteral("sato"), {}};
        const qint64 id = record->beginSet(
            {kPort, {}, QStringLiteral("431234561"), QStringLiteral("01"), {}, job});
        record->completeSet(id, SetOutcome::Confirmed);
        QCOMPARE(record->entry(id)->job, job);
        const std::optional<PriorWrite> prior =
            record->lastConfirmedWrite(QStringLiteral("431234561"));
        QCOMPARE(prior->vessel, job.vessel);
        QCOMPARE(prior->radioSerial, job.radioSerial);
        record->requireDetails({JobRequirement::Retype, JobRequirement::Vessel});
        QCOMPARE(Record::open(RecordLocation::file(path))->requiredDetails(),
                 (QList<JobRequirement>{JobRequirement::Retype, JobRequirement::Vessel}));

        RawFile raw(path);
        QCOMPARE(raw.value(QStringLiteral("SELECT version FROM schema_version")).toInt(),
                 kSchemaVersion);
    }

    void aRecordOfANewerProgramIsLeftAlone() {
        const QString path = m_folder.filePath(QStringLiteral("newer.sqlite"));
        {
            RawFile raw(path);
            QVERIFY(
                raw.run(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)")));
            QVERIFY(raw.run(
                QStringLiteral("INSERT INTO schema_version VALUES (%1)").arg(kSchemaVersion + 1)));
        }
        const auto record = Record::open(RecordLocation::file(path));
        try {
            (void)record->beginSet(
                {kPort, {}, QStringLiteral("211000010"), QStringLiteral("01"), {}, {}});
            QFAIL("a Set was begun in a record this program does not know");
        } catch (const RecordError& error) {
            QCOMPARE(error.kind(), RecordError::Kind::NewerSchema);
            QCOMPARE(error.where(), path);
        }
        RawFile raw(path);
        QCOMPARE(raw.value(QStringLiteral("SELECT version FROM schema_version")).toInt(),
                 kSchemaVersion + 1);
        QVERIFY(
            !raw.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'events'"))
                 .toBool());
    }

    // Another bench's program cannot be asked whether it still runs: its open row is taken
    // for interrupted once no Set could take that long.
    void anotherBenchsOpenSetIsInterruptedOnceTooOld_data() {
        QTest::addColumn<int>("ageMinutes");
        QTest::addColumn<RecordEntry::Status>("status");
        QTest::newRow("9 minutes") << 9 << RecordEntry::Status::InProgress;
        QTest::newRow("11 minutes") << 11 << RecordEntry::Status::Interrupted;
    }
    void anotherBenchsOpenSetIsInterruptedOnceTooOld() {
        QFETCH(int, ageMinutes);
        QFETCH(RecordEntry::Status, status);
        const QString path = m_folder.filePath(QStringLiteral("age-%1.sqlite").arg(ageMinutes));
        Workstation otherBench = Workstation::current();
        otherBench.host = QStringLiteral("bench-2");
        (void)Record::open(RecordLocation::file(path), otherBench)
            ->beginSet({kPort, {}, QStringLiteral("211000011"), QStringLiteral("01"), {}, {}});
        {
            RawFile raw(path);
            const QDateTime then = QDateTime::currentDateTimeUtc().addSecs(-60 * ageMinutes);
            QVERIFY(
                raw.run(QStringLiteral("UPDATE events SET recorded_at = '%1'").arg(utcText(then))));
        }
        QCOMPARE(Record::open(RecordLocation::file(path))->history().value(0).status, status);
    }

    // Each case runs record-writer in a mount namespace of its own, on a small file system
    // made for it, so that even root meets a read-only or full disk.
    void aSetIsRefusedWhenItsRowCannotBeWritten_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<RecordError::Kind>("kind");
        QTest::newRow("read-only disk, no record yet")
            << QStringLiteral(
                   "mount -t tmpfs -o ro tmpfs \"$1\" && "
                   "exec \"$2\" \"$1/PELORA_MMSI/record.sqlite\" begin-set")
            << RecordError::Kind::Unwritable;
        QTest::newRow("record on a disk made read-only")
            << QStringLiteral(
                   "mount -t tmpfs tmpfs \"$1\" && "
                   "\"$2\" \"$1/record.sqlite\" rows 1 >/dev/null && "
                   "mount -o remount,ro \"$1\" && "
                   "exec \"$2\" \"$1/record.sqlite\" begin-set")
            << RecordError::Kind::Unwritable;
        QTest::newRow("full disk") << QStringLiteral(
                                          "mount -t tmpfs -o size=1m tmpfs \"$1\" && "
                                          "exec \"$2\" \"$1/record.sqlite\" fill-disk-then-set")
                                   << RecordError::Kind::DiskFull;
    }
    void aSetIsRefusedWhenItsRowCannotBeWritten() {
        QFETCH(QString, script);
        QFETCH(RecordError::Kind, kind);
        if (const QString why = whyNoUserNamespace(); !why.isEmpty()) {
            QSKIP(qPrintable(QStringLiteral("needs an unprivileged user namespace, to mount a "
                                            "disk of its own; this system gives none: ") +
                             why));
        }
        const QString mountPoint = m_folder.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(mountPoint));
        RecordWriterProcess writer;
        writer.start({QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                      QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                      QStringLiteral("sh"), mountPoint, RecordWriterProcess::path()},
                     QStringLiteral("unshare"));
        QVERIFY(writer.finish());
        const QString errors = writer.errors();
        QVERIFY2(writer.lines().contains(QStringLiteral("refused %1").arg(int(kind))),
                 qPrintable(writer.lines().join(u'\n') + u'\n' + errors));
        QCOMPARE(writer.exitCode(), 2);
    }

private:
    // Empty when a user and mount namespace can be made here; else unshare's reason. Some
    // systems turn them off (kernel.unprivileged_userns_clone, AppArmor, containers).
    static QString whyNoUserNamespace() {
        QProcess unshare;
        unshare.setProcessChannelMode(QProcess::MergedChannels);
        unshare.start(QStringLiteral("unshare"), {QStringLiteral("--user"),
                                                  QStringLiteral("--map-root-user"),
                                                  QStringLiteral("--mount"), QStringLiteral("true")});
        if (!unshare.waitForFinished(30000)) {
            return unshare.errorString();
        }
        if (unshare.exitStatus() != QProcess::NormalExit || unshare.exitCode() != 0) {
            return QString::fromLocal8Bit(unshare.readAll()).trimmed();
        }
        return {};
    }

    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_record_file.moc"
