// The record as a SQLite file on the bench: how it is made, migrated and guarded, and what a
// Set meets when the file cannot be written.

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "record/record.h"
#include "record/record_file_checks.h"
#include "record/record_p.h"
#include "record/schema.h"
#include "record_writer_process.h"
#include "session/session_messages.h"

using namespace pelora;

namespace {

// Just the port name is set. The rows that the tests write through Record all carry this one port,
// so a test tells them apart by MMSI, event or job.
const PortIdentity kPort{QStringLiteral("/dev/ttyUSB0"), {}, {}, {}};

// The mask keeps the nine permission bits and drops the file type and the sticky bit, so a private
// file gives 0600 and not 0100600. A path that cannot be read gives -1, which equals no mode, so a
// missing file fails the comparison instead of passing it.
int modeOf(const QString& path) {
    struct stat status {};
    return ::stat(path.toLocal8Bit().constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

// A file that SQLite made with its default rights, as the programs make theirs.
bool makePrivate(const QString& path) {
    // Under the umask that initTestCase() sets, SQLite makes its files 0644, and Record refuses a
    // file to which others have rights. A test that builds its file through RawFile or by copying
    // therefore calls this before Record first uses the file.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// Every file under @p folder with its mode, owner and content: what a refusal must leave as
// it was.
QStringList snapshotOf(const QString& folder) {
    QStringList files;
    // Hidden brings in dot files, and System brings in broken links and special files, so a stray
    // file of such a kind also shows as a change. Links to folders are listed but not entered.
    QDirIterator each(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QFileInfo entry(each.next());
        // lstat describes a link itself, where stat would describe its target; a link replaced by
        // a file of equal content still gives another mode. The zeroed struct keeps the text the
        // same from run to run if the call fails.
        struct stat status {};
        ::lstat(QFile::encodeName(entry.filePath()).constData(), &status);
        QFile file(entry.filePath());
        // The link test comes first because isFile() looks through a link to its target. Links,
        // folders and files that cannot be opened get an empty hash, and their mode and owner
        // still count.
        const QByteArray content =
            !entry.isSymLink() && entry.isFile() && file.open(QIODevice::ReadOnly)
                ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()
                : QByteArray();
        // The mode is written in octal with its type bits: a regular file with rights 0600 that
        // belongs to root reads "<path> 100600 0 <hash>".
        files.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(entry.filePath())
                         .arg(status.st_mode, 0, 8)
                         .arg(status.st_uid)
                         .arg(QString::fromLatin1(content)));
    }
    // The iterator promises no order, so two snapshots of an unchanged folder can be compared only
    // once sorted.
    files.sort();
    return files;
}

// With -e the shell stops at the first command that fails, so in "mv ...; ln ..." a failed mv is
// not hidden by the ln after it. The exit status is checked before the code because a crashed
// shell has no meaningful code.
bool runShell(const QString& script) {
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-ec"), script});
    return shell.waitForFinished() && shell.exitStatus() == QProcess::NormalExit &&
           shell.exitCode() == 0;
}

// A connection of the test's own to a record file, to set it up or look into it as another
// program would.
class RawFile {
public:
    // The connection name is the same for each RawFile, so only one may live at a time; tests that
    // need two close the first by ending its block. SQLite makes a file that is not there, which
    // is how the tests build old and newer records. A failed open is not reported here but shows
    // in the run() or value() that follows.
    explicit RawFile(const QString& path) {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        database.setDatabaseName(path);
        database.open();
    }
    ~RawFile() {
        // The handle is a temporary that is gone by the end of this statement. Qt wants no handle
        // or query left on a connection when removeDatabase() is called, which is also why run()
        // and value() keep theirs local.
        QSqlDatabase::database(kName).close();
        QSqlDatabase::removeDatabase(kName);
    }
    // A failure is logged with its SQL and SQLite's reason, because the QVERIFY around the call
    // would show only that it was false.
    bool run(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(kName));
        const bool done = query.exec(sql);
        if (!done) {
            qWarning() << sql << query.lastError().text();
        }
        return done;
    }
    // Gives the first column of the first row. A failed query and an empty result both give an
    // invalid QVariant, which converts to 0, false or empty text.
    QVariant value(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(kName));
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }

private:
    static inline const QString kName = QStringLiteral("test");
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot once for each row
// of the slot with the same name and _data. They share m_folder, so each test picks a file or
// folder name that no other uses; none relies on a record that another left behind.
class TestRecordFile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the tests. A umask of 022 would give folders 0755 and files
    // 0644, so the modes 0700 and 0600 expected below can come only from the record's own code.
    // Child processes inherit it too.
    void initTestCase() {
        // What we make must be private whatever the user's umask lets through.
        ::umask(022);
    }

    void firstUseMakesAPrivateFileWithAWriteAheadLog() {
        const QString folder = m_folder.filePath(QStringLiteral("new/PELORA_MMSI"));
        const QString path = folder + QStringLiteral("/record.sqlite");
        const auto record = Record::open(RecordLocation::file(path));
        // Opening a Record makes nothing on disk; the first row written does, in the next
        // statement.
        QVERIFY(!QFileInfo::exists(folder));
        record->addConnect({kPort, {}, QStringLiteral("00"), QStringLiteral("00")});

        // Both folders were missing, so each one made on the way must be private, not just the
        // last.
        QCOMPARE(modeOf(m_folder.filePath(QStringLiteral("new"))), 0700);
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(path), 0600);
        // The log is looked at while the record is still open, since SQLite deletes it when the
        // last connection closes cleanly.
        QCOMPARE(modeOf(path + QStringLiteral("-wal")), 0600);
        RawFile raw(path);
        // The journal mode is kept in the database file, so this second connection reports what
        // the record's own connection set.
        QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(),
                 QStringLiteral("wal"));
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM events")).toInt(), 1);
    }

    void aRecordOfVersionOneIsMigrated() {
        // The inner block ends the RawFile, and with it its connection, before Record opens the
        // file to migrate it.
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
            // The row has the id 7 and was completed 2.5 seconds after it was recorded, so the
            // test can tell which of the two times is given back.
            QVERIFY(raw.run(QStringLiteral(
                "INSERT INTO events VALUES (7, 'set', '2024-05-01T09:00:00.000Z', 'bench-1', "
                "'sato', '1.0.0', 4242, 'COM3', '', '', '', '', '211000009', '01', '', "
                "'confirmed', '', '2024-05-01T09:00:02.500Z')")));
        }
        QVERIFY(makePrivate(path));

        const auto record = Record::open(RecordLocation::file(path));
        // This is the first use of the file, so the migration has to happen on a read and not only
        // before a write.
        const std::optional<PriorWrite> prior = record->earlierWriteOf(QStringLiteral("211000009"));
        QVERIFY(prior.has_value());
        // The expected time is completed_at, 09:00:02.500, and not recorded_at, 09:00:00.000.
        QCOMPARE(prior->time, QDateTime(QDate(2024, 5, 1), QTime(9, 0, 2, 500), Qt::UTC));
        QCOMPARE(prior->host, QStringLiteral("bench-1"));
        record->addConnect({kPort, {}, QStringLiteral("00"), QStringLiteral("00")});
        // One row from before the migration and one written after it: the old row must survive and
        // the table must still take new ones.
        QCOMPARE(record->history().size(), 2);

        RawFile raw(path);
        QCOMPARE(raw.value(QStringLiteral("SELECT version FROM schema_version")).toInt(),
                 kSchemaVersion);
        // The table above was made without this index, so finding it shows that the migration
        // added it and did not merely raise the number.
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                          "AND name = 'events_by_mmsi'"))
                     .toInt(),
                 1);
    }

    // A record of version 2, made by the program before Sets named their job (the fixture: a
    // connect and a confirmed Set): its rows stay, with empty details, and new rows keep theirs.
    void aRecordOfVersionTwoGainsTheJobDetails() {
        const QString path = m_folder.filePath(QStringLiteral("version2.sqlite"));
        // The migration changes the file, so it works on a copy and the fixture stays at version 2
        // for the next run.
        QVERIFY(QFile::copy(QFINDTESTDATA("fixtures/record-version2.sqlite"), path));
        // A copy takes over the rights of its source, which depend on how the sources were checked
        // out.
        QVERIFY(makePrivate(path));
        const auto record = Record::open(RecordLocation::file(path));

        const QList<RecordEntry> old = record->history();
        QCOMPARE(old.size(), 2);
        // The checks by index rely on the order that history() gives: here the Set comes first and
        // the connect second.
        QCOMPARE(old.at(0).mmsiRequested, QStringLiteral("431234560"));
        QCOMPARE(old.at(0).status, RecordEntry::Status::Confirmed);
        QCOMPARE(old.at(0).host, QStringLiteral("bench-7"));
        QCOMPARE(old.at(0).job, JobDetails());
        QCOMPARE(old.at(1).event, RecordEntry::Event::Connect);
        QCOMPARE(record->earlierWriteOf(QStringLiteral("431234560"))->vessel, QString());
        QVERIFY(record->requiredDetails().isEmpty());

        // Some of the details are left empty on purpose: the comparison of the whole struct below
        // then also shows that an empty detail comes back empty and that none has slipped into its
        // neighbour's column.
        const JobDetails job{QStringLiteral("Sakura Maru"), QStringLiteral("JD2345"), {}, {},
                             QStringLiteral("SN-1"), QStringLiteral("sato"), {}};
        // A Set takes two steps: beginSet() writes the open row and gives its id, and
        // completeSet() puts the outcome in that same row.
        const qint64 id = RecordPrivate::get(*record).beginSet(
            {kPort, {}, QStringLiteral("431234561"), QStringLiteral("01"), {}, job});
        record->completeSet(id, SetOutcome::Confirmed);
        QCOMPARE(record->entry(id)->job, job);
        const std::optional<PriorWrite> prior = record->earlierWriteOf(QStringLiteral("431234561"));
        QCOMPARE(prior->vessel, job.vessel);
        QCOMPARE(prior->radioSerial, job.radioSerial);
        record->requireDetails({JobRequirement::Retype, JobRequirement::Vessel});
        // A second Record on the same path reads the requirements back, so they must be kept in
        // the file and not only in the object that set them.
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
            // One more than the program's own number stays too new however often the schema is
            // raised.
            QVERIFY(raw.run(
                QStringLiteral("INSERT INTO schema_version VALUES (%1)").arg(kSchemaVersion + 1)));
        }
        QVERIFY(makePrivate(path));
        const auto record = Record::open(RecordLocation::file(path));
        // QFAIL records the failure and returns from the test without throwing, so the catch below
        // cannot swallow it.
        try {
            (void)RecordPrivate::get(*record).beginSet(
                {kPort, {}, QStringLiteral("211000010"), QStringLiteral("01"), {}, {}});
            QFAIL("a Set was begun in a record this program does not know");
        } catch (const RecordError& error) {
            QCOMPARE(error.kind(), RecordError::Kind::NewerSchema);
            QCOMPARE(error.where(), path);
        }
        RawFile raw(path);
        QCOMPARE(raw.value(QStringLiteral("SELECT version FROM schema_version")).toInt(),
                 kSchemaVersion + 1);
        // The file was made with schema_version alone. A count of 0 shows that the refused Set did
        // not create the program's own tables in it.
        QVERIFY(
            !raw.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'events'"))
                 .toBool());
    }

    // Another bench's program cannot be asked whether it still runs: its open row is taken
    // for interrupted once no Set could take that long.
    void anotherBenchsOpenSetIsInterruptedOnceTooOld_data() {
        // The two ages lie on either side of the limit, with a minute or more to spare for a slow
        // run. A change of the limit beyond 9 or 11 minutes has to change these rows too.
        QTest::addColumn<int>("ageMinutes");
        QTest::addColumn<RecordEntry::Status>("status");
        QTest::newRow("9 minutes") << 9 << RecordEntry::Status::InProgress;
        QTest::newRow("11 minutes") << 11 << RecordEntry::Status::Interrupted;
    }
    void anotherBenchsOpenSetIsInterruptedOnceTooOld() {
        QFETCH(int, ageMinutes);
        QFETCH(RecordEntry::Status, status);
        // The age is part of the name, so each row of the table starts with a file of its own.
        const QString path = m_folder.filePath(QStringLiteral("age-%1.sqlite").arg(ageMinutes));
        // Only the host differs from this machine's own workstation, so the Record opened below
        // without this argument sees the row as another bench's.
        Workstation otherBench = Workstation::current();
        otherBench.host = QStringLiteral("bench-2");
        (void)RecordPrivate::get(*Record::open(RecordLocation::file(path), otherBench))
            .beginSet({kPort, {}, QStringLiteral("211000011"), QStringLiteral("01"), {}, {}});
        {
            RawFile raw(path);
            // The row is made older instead of waiting: for 11 minutes the time is moved back by
            // 660 seconds.
            const QDateTime then = QDateTime::currentDateTimeUtc().addSecs(-60 * ageMinutes);
            // No WHERE is needed, as the file holds just the one row begun above.
            QVERIFY(
                raw.run(QStringLiteral("UPDATE events SET recorded_at = '%1'").arg(utcText(then))));
        }
        // A fresh Record, with this machine's own host, judges the row when it reads the history.
        QCOMPARE(Record::open(RecordLocation::file(path))->history().value(0).status, status);
    }

    // Each case makes a private record in a folder of its own, then changes it as another user
    // or a careless command might: {file} and {folder} stand for the record and its folder.
    void aRecordOthersCouldChangeIsRefusedAndLeftAsItIs_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("problem");  // empty: the record is used
        // arg() fills both places of %1 at once and leaves the braces alone:
        // openFile.arg("{file}-wal") still holds {file}, which the test replaces with the real
        // path once it is known.
        const QString openFile = QStringLiteral(
            "other users have rights to %1: make it yours alone with chmod 600 %1");
        const QString openFolder = QStringLiteral(
            "other users may write in the folder {folder} and so replace the record: make it "
            "yours alone with chmod 700 {folder}");
        const QString ofNobody = QStringLiteral(
            "%1 belongs to the user nobody: copy the record into a folder of your own, or run "
            "the program as nobody");
        QTest::newRow("file readable by all") << "chmod 644 {file}" << openFile.arg("{file}");
        QTest::newRow("file readable by its group")
            << "chmod 640 {file}" << openFile.arg("{file}");
        // Mode 602 lets others write but not read, so a check of the read bits alone would miss
        // it.
        QTest::newRow("file writable by others, not readable")
            << "chmod 602 {file}" << openFile.arg("{file}");
        // The log holds rows not yet moved to the main file, so it is held to the same rule as the
        // file. The message must name the log, not the record.
        QTest::newRow("write-ahead log left readable by all")
            << ": > {file}-wal; chmod 644 {file}-wal" << openFile.arg("{file}-wal");
        QTest::newRow("folder writable by all") << "chmod 777 {folder}" << openFolder;
        // The sticky bit keeps users from replacing each other's files, yet the folder is refused
        // all the same: its write bits decide.
        QTest::newRow("folder writable by all, sticky as /tmp")
            << "chmod 1777 {folder}" << openFolder;
        QTest::newRow("folder writable by its group") << "chmod 770 {folder}" << openFolder;
        // The link's target is relative, so it is found beside the link, in the record's folder.
        // The target itself is private, which leaves the link as the one reason to refuse.
        QTest::newRow("symbolic link to a private record")
            << "mv {file} {folder}/real.sqlite; ln -s real.sqlite {file}"
            << QStringLiteral("{file} is a symbolic link, and the record is never opened "
                              "through one: give the path of the file itself");
        QTest::newRow("symbolic link as the write-ahead log")
            << "ln -s /dev/null {file}-wal"
            << QStringLiteral("{file}-wal is a symbolic link, and the record is never opened "
                              "through one: give the path of the file itself");
        QTest::newRow("file of another user") << "chown nobody {file}" << ofNobody.arg("{file}");
        // The mode is set to 600 before the owner changes, so that the owner is the only thing
        // wrong with the file.
        QTest::newRow("shared memory file of another user")
            << ": > {file}-shm; chmod 600 {file}-shm; chown nobody {file}-shm"
            << ofNobody.arg("{file}-shm");
        QTest::newRow("folder of another user")
            << "chown nobody {folder}" << ofNobody.arg("{folder}");
        // Only the record's own folder counts: a home folder is often readable by all.
        QTest::newRow("folder readable by all") << "chmod 755 {folder}" << QString();
        QTest::newRow("folder above writable by all") << "chmod 777 {folder}/.." << QString();
        // The folder is called records, so it becomes records-real beside the link, and the
        // relative target finds it there. A link is refused for the file and its companions, but
        // not for the folder on the way to them.
        QTest::newRow("folder reached through a symbolic link")
            << "mv {folder} {folder}-real; ln -s records-real {folder}" << QString();
    }
    void aRecordOthersCouldChangeIsRefusedAndLeftAsItIs() {
        QFETCH(QString, change);
        QFETCH(QString, problem);
        // The check comes before anything is made, so a skipped row leaves no folder and uses up
        // no number.
        if (change.contains(QLatin1String("chown")) && ::geteuid() != 0) {
            QSKIP("only root can give a file to another user");
        }
        // Each row gets a parent folder of its own, unsafe-1, unsafe-2 and so on, which holds
        // nothing else. Changes to the folder above the record, or names made beside it, thus stay
        // within the case.
        const QString folder = m_folder.filePath(QStringLiteral("unsafe-%1/records").arg(++m_cases));
        const QString path = folder + QStringLiteral("/record.sqlite");
        // The Record is a temporary and closes at the end of the statement. SQLite then removes
        // its log and shared memory files, so the change can put its own in their place.
        Record::open(RecordLocation::file(path))->addConnect(
            {kPort, {}, QStringLiteral("00"), QStringLiteral("00")});
        // The text is taken by value, so the row's own strings stay as they are; the same function
        // fills in both the command and the expected message.
        const auto place = [&](QString text) {
            return text.replace(QLatin1String("{file}"), path)
                .replace(QLatin1String("{folder}"), folder);
        };
        QVERIFY(runShell(place(change)));
        // Taken after the change and before the Record is opened, and from the parent folder, so
        // that it also covers a folder that was moved or linked.
        const QStringList before = snapshotOf(QFileInfo(folder).absolutePath());

        const auto record = Record::open(RecordLocation::file(path));
        try {
            (void)RecordPrivate::get(*record).beginSet(
                {kPort, {}, QStringLiteral("211000012"), QStringLiteral("01"), {}, {}});
            // Reaching this line means that the Set was begun, which is right only for the rows
            // with an empty problem. The two rows counted next are the connect from the setup and
            // this Set.
            QVERIFY2(problem.isEmpty(), "a Set was begun in a record that others could change");
            QCOMPARE(record->history().size(), 2);
        } catch (const RecordError& error) {
            QCOMPARE(error.kind(), RecordError::Kind::UnsafeFile);
            // A row that should have been used but was refused fails here at the latest, as its
            // empty problem cannot match the message.
            QCOMPARE(messages::recordProblem(error),
                     QStringLiteral("Record: %1\r\nProblem: %2.").arg(path, place(problem)));
            // Reading is refused alike, and neither loosens nor takes over anything.
            QVERIFY_THROWS_EXCEPTION(RecordError, record->history());
            QCOMPARE(snapshotOf(QFileInfo(folder).absolutePath()), before);
        }
    }

    // Whatever file system a machine has, a table of the ones refused, and the refusal itself
    // through a stand-in for the system's answer.
    void networkFileSystemsAreKnownByTheirType_data() {
        // The type is unsigned because some values, such as 0xFE534D42, do not fit in a signed
        // 32-bit integer.
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QString>("name");  // empty: a local file system
        QTest::newRow("NFS") << quint32(0x6969) << QStringLiteral("NFS");
        QTest::newRow("SMB") << quint32(0x517B) << QStringLiteral("SMB");
        QTest::newRow("SMB2") << quint32(0xFE534D42) << QStringLiteral("SMB2");
        QTest::newRow("CIFS") << quint32(0xFF534D42) << QStringLiteral("CIFS");
        QTest::newRow("ext4") << quint32(0xEF53) << QString();
        QTest::newRow("tmpfs") << quint32(0x01021994) << QString();
        QTest::newRow("btrfs") << quint32(0x9123683E) << QString();
        // FUSE is not refused: its expected name is empty like that of a local disk.
        QTest::newRow("FUSE") << quint32(0x65735546) << QString();
    }
    void networkFileSystemsAreKnownByTheirType() {
        QFETCH(quint32, type);
        QFETCH(QString, name);
        // A file system that is not refused gives no name at all; value_or() turns that into the
        // empty text of the table.
        QCOMPARE(networkFileSystemName(type).value_or(QString()), name);
    }

    void uncPathsAreOnOtherMachines_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("unc");
        // Raw strings keep the backslashes as they stand in a path, without doubling them.
        QTest::newRow("share") << R"(\\server\share\record.sqlite)" << true;
        QTest::newRow("share, forward slashes") << "//server/share/record.sqlite" << true;
        QTest::newRow("long UNC form") << R"(\\?\UNC\server\share\record.sqlite)" << true;
        QTest::newRow("long UNC form, lower case") << R"(\\?\unc\server\share\r.sqlite)" << true;
        // This path and the device below also begin with two backslashes, so that alone does not
        // make a path UNC. After the long prefix it takes the word UNC, in either case.
        QTest::newRow("long local form") << R"(\\?\C:\records\record.sqlite)" << false;
        QTest::newRow("device") << R"(\\.\COM3)" << false;
        QTest::newRow("drive") << R"(C:\records\record.sqlite)" << false;
        QTest::newRow("POSIX") << "/var/lib/pelora/record.sqlite" << false;
    }
    void uncPathsAreOnOtherMachines() {
        QFETCH(QString, path);
        QFETCH(bool, unc);
        QCOMPARE(isUncPath(path), unc);
    }

    void aRecordOnANetworkFileSystemIsRefused() {
        const QString folder = m_folder.filePath(QStringLiteral("nfs"));
        const QString path = folder + QStringLiteral("/records/record.sqlite");
        // Only the folder nfs is made. The folder records and the file in it stay missing, so the
        // probe has to be asked about a place two levels above the file.
        QVERIFY(QDir().mkpath(folder));
        QStringList asked;
        // The probe notes each path it is asked about and answers NFS for this one folder only, so
        // a question about any other path would find no risk.
        const NetworkProbe nfsHere = [&](const QString& existing) -> std::optional<QString> {
            asked.append(existing);
            return existing == folder ? std::optional(QStringLiteral("NFS")) : std::nullopt;
        };
        // A record not made yet would be made in the nearest folder that exists.
        const std::optional<FileRisk> risk = recordFileRisk(path, nfsHere);
        QCOMPARE(asked, QStringList{folder});
        // The risk names the path of the record, although it was the folder above that was probed.
        QCOMPARE(risk, (FileRisk{FileRisk::Kind::NetworkFileSystem, path, QStringLiteral("NFS")}));
        QCOMPARE(messages::recordProblem(RecordError(path, *risk)),
                 QStringLiteral("Record: %1\r\nProblem: %1 is on a network file system (NFS), "
                                "where the write-ahead log of a record file works for one "
                                "machine only: keep the file on this machine's own disk, or "
                                "share the record on a PostgreSQL server (--record "
                                "postgresql://USER@HOST:PORT/DB).")
                     .arg(path));
        // The tests' own folder is on a local disk.
        QCOMPARE(recordFileRisk(path), std::nullopt);
    }

    // Reading a record, as the history and the record's window do, never makes one: a path
    // mistyped says that there is no record there.
    void readingARecordThatIsNotThereMakesNone() {
        const QString folder = m_folder.filePath(QStringLiteral("typo"));
        const QString path = folder + QStringLiteral("/record.sqlite");
        const auto record = Record::open(RecordLocation::file(path));
        // Both ways of reading run through the same checks, one after the other on the same
        // Record, so the first refusal must not make the second read behave differently.
        for (const auto& read : std::initializer_list<std::function<void()>>{
                 [&] { (void)record->history(); }, [&] { (void)record->entry(1); }}) {
            try {
                read();
                QFAIL("a record that is not there was read");
            } catch (const RecordError& error) {
                QCOMPARE(error.kind(), RecordError::Kind::NoRecord);
                QCOMPARE(messages::recordProblem(error),
                         QStringLiteral("Record: %1\r\nProblem: there is no record there yet; "
                                        "check the path.")
                             .arg(path));
            }
            // Checked after each read, and for the folder and not just the file: a folder left
            // behind by a read would count as making something.
            QVERIFY(!QFileInfo::exists(folder));
        }
        // The first row makes it; then it reads.
        record->addConnect({kPort, {}, QStringLiteral("00"), QStringLiteral("00")});
        QCOMPARE(record->history().size(), 1);
    }

    // Each case runs record-writer in a mount namespace of its own, on a small file system
    // made for it, so that even root meets a read-only or full disk. Its root is private, as
    // the folder of a record must be.
    void aSetIsRefusedWhenItsRowCannotBeWritten_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<RecordError::Kind>("kind");
        // In these scripts $1 is the mount point and $2 is record-writer. The commands are joined
        // with && so that a failed mount never reaches the writer, and exec puts the writer in the
        // shell's place, so its exit code is the one the test sees. The disk's root gets no mode
        // here because the record would lie in a folder below it.
        QTest::newRow("read-only disk, no record yet")
            << QStringLiteral(
                   "mount -t tmpfs -o ro tmpfs \"$1\" && "
                   "exec \"$2\" \"$1/PELORA_MMSI/record.sqlite\" begin-set")
            << RecordError::Kind::Unwritable;
        // The record is made while the disk can still be written, and only then is the disk made
        // read-only. The output of that first run is thrown away, so the lines checked later come
        // from begin-set alone.
        QTest::newRow("record on a disk made read-only")
            << QStringLiteral(
                   "mount -t tmpfs -o mode=700 tmpfs \"$1\" && "
                   "\"$2\" \"$1/record.sqlite\" rows 1 >/dev/null && "
                   "mount -o remount,ro \"$1\" && "
                   "exec \"$2\" \"$1/record.sqlite\" begin-set")
            << RecordError::Kind::Unwritable;
        // A tmpfs root is open to all unless a mode is given, and then the record would be refused
        // for its folder before the disk was ever full. The small size lets the disk fill quickly.
        QTest::newRow("full disk") << QStringLiteral(
                                          "mount -t tmpfs -o size=1m,mode=700 tmpfs \"$1\" && "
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
        // The rows can share one folder: each mount exists only in the namespace of its own
        // process and goes away with it, so the folder outside stays empty.
        const QString mountPoint = m_folder.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(mountPoint));
        RecordWriterProcess writer;
        // The program started is unshare. With sh -c the first word after the script becomes $0,
        // which is why a second "sh" stands before the mount point and the path of the writer:
        // they become $1 and $2.
        writer.start({QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                      QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                      QStringLiteral("sh"), mountPoint, RecordWriterProcess::path()},
                     QStringLiteral("unshare"));
        QVERIFY(writer.finish());
        const QString errors = writer.errors();
        // The writer reports a refusal as "refused" and the number of its kind, so the test
        // compares the kind itself and not a message. On failure its whole output is shown,
        // including what mount or unshare had to say.
        QVERIFY2(writer.lines().contains(QStringLiteral("refused %1").arg(int(kind))),
                 qPrintable(writer.lines().join(u'\n') + u'\n' + errors));
        QCOMPARE(writer.exitCode(), 2);
    }

private:
    // Empty when a user and mount namespace can be made here; else unshare's reason. Some
    // systems turn them off (kernel.unprivileged_userns_clone, AppArmor, containers).
    static QString whyNoUserNamespace() {
        // Tries the same three options as the test, with a command that does nothing, so the test
        // is skipped where its own unshare would be turned away.
        QProcess unshare;
        // unshare writes its reason to standard error; merging the channels lets readAll() below
        // find it.
        unshare.setProcessChannelMode(QProcess::MergedChannels);
        unshare.start(QStringLiteral("unshare"), {QStringLiteral("--user"),
                                                  QStringLiteral("--map-root-user"),
                                                  QStringLiteral("--mount"), QStringLiteral("true")});
        // This is also false when unshare could not be started, for instance because it is not
        // installed; errorString() then says so.
        if (!unshare.waitForFinished(30000)) {
            return unshare.errorString();
        }
        if (unshare.exitStatus() != QProcess::NormalExit || unshare.exitCode() != 0) {
            return QString::fromLocal8Bit(unshare.readAll()).trimmed();
        }
        return {};
    }

    // Deleted with its content when the test object goes, at the end of the run.
    QTemporaryDir m_folder;
    // Counts the rows that were run, not skipped, to number their folders. Qt Test uses one object
    // for all rows, so the count carries over from one to the next.
    int m_cases = 0;
};

// Gives the tests an application object without a GUI, so they also run where there is no display.
QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_record_file.moc"
