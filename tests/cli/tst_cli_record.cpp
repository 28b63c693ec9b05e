// pelora-mmsi and its record, as benches use it: killed in the middle of a Set, unable to
// write its record, two benches programming radios against one PostgreSQL server, and the
// history command.

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>

#include "cli_process.h"
#include "postgres_cluster.h"
#include "record/machine_setting.h"
#include "record/record.h"
#include "record/record_p.h"
#include "record_database.h"
#include "sim_process.h"

using namespace pelora;

namespace {

constexpr int kRecordFailed = 7;
constexpr int kSameMmsiRecorded = 14;

QList<QJsonObject> jsonLines(const QByteArray& out) {
    QList<QJsonObject> objects;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.isEmpty()) {
            objects.append(QJsonDocument::fromJson(line).object());
        }
    }
    return objects;
}

// What @p program prints for @p args; none when it fails.
std::optional<QString> runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString outputOf(const QString& program, const QStringList& args) {
    return runTool(program, args).value_or(QString());
}

// The text of a PDF's pages, as a reader copies it.
QString pdfText(const QString& pdf) {
    return outputOf(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

// What the QR codes on a PDF's first page hold: the page drawn at 300 dpi, then decoded.
QString qrCodesOn(const QString& pdf) {
    const QString image = pdf + QStringLiteral("-page");
    if (!runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                          QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                          pdf, image})) {
        return {};
    }
    return outputOf(QStringLiteral("zbarimg"),
                    {QStringLiteral("-q"), QStringLiteral("--raw"), image + QStringLiteral(".png")})
        .trimmed();
}

QByteArray fileContents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool receivedAWrite(SimProcess& sim) {
    return sim.receivedLines().filter(QStringLiteral("#CEPWR")).size() > 0;
}

}  // namespace

class TestCliRecord : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("RADIO_SIM"), "RADIO_SIM is not set");
        QVERIFY2(!qEnvironmentVariableIsEmpty("PELORA_MMSI_CLI"), "PELORA_MMSI_CLI is not set");
        // Nothing here may reach the record of the user who runs the tests.
        qputenv("XDG_DATA_HOME", m_folder.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toLocal8Bit());
        qunsetenv(RecordLocation::kEnvironmentVariable);
        qunsetenv(kMachineSettingVariable);
        qputenv("PGPASSWORD", PostgresCluster::kPassword);
        qputenv("PGPASSFILE", m_folder.filePath(QStringLiteral("no-such-file")).toLocal8Bit());
    }

    // SIGKILL once the MMSI write has gone out: the row committed before the write stays, and
    // reads as interrupted. The program is stopped (SIGSTOP) as soon as the radio has the
    // write, so that the kill lands before the read-back can end, however loaded the machine.
    void aSetKilledAfterItsWriteReadsAsInterrupted() {
        const QString record = m_folder.filePath(QStringLiteral("killed.sqlite"));
        SimProcess sim({QStringLiteral("--trace")});
        QVERIFY2(sim.path.startsWith(QLatin1String("/dev/")), qPrintable(sim.path));
        QProcess* cli = startCli(
            {"set", "--port", sim.path, "--mmsi", "431234560", "--yes", "--record", record}, this);
        const auto cliId = static_cast<pid_t>(cli->processId());
        const QDeadlineTimer deadline(30000);
        while (!sim.traceHas(" RX #CEPWR") && !deadline.hasExpired()) {
            sim.process.waitForReadyRead(5);
        }
        ::kill(cliId, SIGSTOP);
        QVERIFY(sim.traceHas(" RX #CEPWR"));
        ::kill(cliId, SIGKILL);
        QVERIFY(cli->waitForFinished(10000));
        QCOMPARE(cli->exitStatus(), QProcess::CrashExit);

        const CliRun history = runCli({"history", "--json", "--record", record});
        QCOMPARE(history.exitCode, 0);
        const QList<QJsonObject> rows = jsonLines(history.out);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value("event").toString(), QStringLiteral("set"));
        QCOMPARE(rows.at(0).value("outcome").toString(), QStringLiteral("interrupted"));
        QCOMPARE(rows.at(0).value("mmsi_asked_for").toString(), QStringLiteral("431234560"));
        QCOMPARE(rows.at(1).value("event").toString(), QStringLiteral("connect"));
        const CliRun text = runCli({"history", "--record", record});
        QVERIFY(text.out.split('\n').first().endsWith("\tinterrupted\t-\t-\t-"));
    }

    // A plain file where the record's folder should be: as root too, nothing can be made
    // there. The radio gets nothing, and the message names the record and the reason.
    void aSetThatCannotBeRecordedSendsNothing() {
        QFile blocker(m_folder.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString record = blocker.fileName() + QStringLiteral("/record.sqlite");
        const auto [run, radioWritten] = setRecordedIn(record);
        QCOMPARE(run.exitCode, kRecordFailed);
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value("result").toString(),
                 QStringLiteral("not-recorded"));
        QVERIFY2(run.err.contains(record), qPrintable(run.err));
        QVERIFY2(run.err.contains(QLatin1String("cannot be written")), qPrintable(run.err));
        QVERIFY(!radioWritten);
    }

    // A record that other users could read and change: the Set writes nothing, says how to
    // make the file private, and leaves its rights as they were.
    void aSetIntoARecordOthersCouldChangeSendsNothing() {
        const QString record = m_folder.filePath(QStringLiteral("shared/record.sqlite"));
        Record::open(RecordLocation::file(record))
            ->addConnect({{QStringLiteral("COM3"), {}, {}, {}, {}, {}}, {}, QStringLiteral("00"),
                          QStringLiteral("00")});
        const auto readableByAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::ReadOther;
        QVERIFY(QFile::setPermissions(record, readableByAll));
        const auto [run, radioWritten] = setRecordedIn(record);
        QCOMPARE(run.exitCode, kRecordFailed);
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value("result").toString(),
                 QStringLiteral("not-recorded"));
        QVERIFY2(run.err.contains(QStringLiteral(
                     "Record: %1\nProblem: other users have rights to %1: make it yours alone "
                     "with chmod 600 %1.\n")
                                      .arg(record)),
                 qPrintable(run.err));
        QVERIFY(!radioWritten);
        QCOMPARE(QFile::permissions(record) & ~(QFile::ReadUser | QFile::WriteUser),
                 readableByAll);
    }

    // read's connect row refused by the record: the radio's answer is printed all the same,
    // the exit status says that the record did not take it, and the file stays as it was.
    void aReadTheRecordRefusesExitsSeven_data() {
        QTest::addColumn<bool>("behindALink");
        QTest::newRow("rights for others") << false;
        QTest::newRow("behind a link") << true;
    }
    void aReadTheRecordRefusesExitsSeven() {
        QFETCH(bool, behindALink);
        const QString folder =
            m_folder.filePath(behindALink ? QStringLiteral("linked") : QStringLiteral("loose"));
        const QString file = folder + QStringLiteral("/record.sqlite");
        Record::open(RecordLocation::file(file))
            ->addConnect({{QStringLiteral("COM3"), {}, {}, {}, {}, {}},
                          {},
                          QStringLiteral("00"),
                          QStringLiteral("00")});
        QString record = file;
        if (behindALink) {
            record = folder + QStringLiteral("/link.sqlite");
            QVERIFY(QFile::link(file, record));
        } else {
            QVERIFY(QFile::setPermissions(
                file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
        }
        const auto permissions = QFile::permissions(file);
        const QByteArray contents = fileContents(file);

        const CliRun run =
            runCli({"read", "--simulate", "--simulate-mmsi", "431234560", "--record", record});
        QCOMPARE(run.exitCode, kRecordFailed);
        QCOMPARE(run.out, QByteArray("431234560\n"));
        QVERIFY2(run.err.contains(record), qPrintable(run.err));
        QCOMPARE(QFile::permissions(file), permissions);
        QCOMPARE(fileContents(file), contents);

        const CliRun expecting = runCli({"read", "--simulate", "--simulate-mmsi", "431234560",
                                         "--expect", "431234561", "--record", record});
        QCOMPARE(expecting.exitCode, kRecordFailed);
        QVERIFY2(expecting.err.contains(QLatin1String("431234561")), qPrintable(expecting.err));
        const CliRun json = runCli(
            {"read", "--simulate", "--simulate-mmsi", "431234560", "--json", "--record", record});
        QCOMPARE(json.exitCode, kRecordFailed);
        const QJsonObject answer = QJsonDocument::fromJson(json.out).object();
        QCOMPARE(answer.value("mmsi").toString(), QStringLiteral("431234560"));
        QCOMPARE(answer.value("recorded"), QJsonValue(false));
    }

    // A workshop's setting names the record: --no-record and another record are refused with
    // the setting's place and owner, and nothing reaches the radio; without it, as before.
    void aMachineSettingMakesItsRecordMandatory() {
        const QString required = m_folder.filePath(QStringLiteral("workshop.sqlite"));
        const QString setting = m_folder.filePath(QStringLiteral("machine-setting"));
        QFile file(setting);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(required.toUtf8() + '\n');
        file.close();
        const QString other = m_folder.filePath(QStringLiteral("private.sqlite"));
        const QStringList read{"read", "--simulate", "--simulate-mmsi", "431234560"};

        qputenv(kMachineSettingVariable, setting.toLocal8Bit());
        auto unset = qScopeGuard([] { qunsetenv(kMachineSettingVariable); });
        for (const QStringList& asked :
             {QStringList{"--no-record"}, QStringList{"--record", other}}) {
            const CliRun refused = runCli(read + asked);
            QCOMPARE(refused.exitCode, kRecordFailed);
            QCOMPARE(refused.out, QByteArray());
            QVERIFY2(refused.err.contains(setting) &&
                         refused.err.contains(QFileInfo(setting).owner()) &&
                         refused.err.contains(required),
                     qPrintable(refused.err));
        }
        QVERIFY(!QFile::exists(other));
        QCOMPARE(runCli(read).exitCode, 0);
        QCOMPARE(runCli(read + QStringList{"--record", required}).exitCode, 0);
        QCOMPARE(Record::open(RecordLocation::file(required))->history().size(), 2);

        // No setting: the options work as they always did.
        unset.dismiss();
        qunsetenv(kMachineSettingVariable);
        QCOMPARE(runCli(read + QStringList{"--no-record"}).exitCode, 0);
        QCOMPARE(runCli(read + QStringList{"--record", other}).exitCode, 0);
        QVERIFY(QFile::exists(other));
    }

    // history reads a record and never makes one: a path mistyped, or a bench that recorded
    // nothing yet, is told so.
    void historyOfARecordThatIsNotThere_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString english = QStringLiteral(
            "Record: %1\nProblem: there is no record there yet; check the path.\n");
        QTest::newRow("mistyped") << QStringList{} << english;
        QTest::newRow("CSV") << QStringList{"--csv"} << english;
        QTest::newRow("JSON") << QStringList{"--json"} << english;
        QTest::newRow("Japanese") << QStringList{"--language", "ja"}
                                  << QStringLiteral("記録: %1\n問題: そこにはまだ記録がありません。"
                                                    "パスを確認してください。\n");
    }
    void historyOfARecordThatIsNotThere() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const QString folder = m_folder.filePath(QStringLiteral("typo"));
        const QString record = folder + QStringLiteral("/typo.sqlite");
        const CliRun run = runCli(QStringList{"history", "--record", record} + args);
        QCOMPARE(run.exitCode, kRecordFailed);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, message.arg(record));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // The row refuses its outcome once the writes have gone out: the radio's result stays
    // "confirmed", the exit code says that the record did not take it, and the operator is
    // told which row lacks which outcome. The outcome is kept when the program ends, said so,
    // and the next run that reaches the record enters it.
    void aRecordingFailureAfterTheWritesIsWarnedAbout() {
        const QString record = m_folder.filePath(QStringLiteral("no-outcomes.sqlite"));
        QCOMPARE(runCli({"set", "--simulate", "--mmsi", "431234561", "--yes", "--record", record})
                     .exitCode,
                 0);
        QString error;
        QVERIFY2(refuseOutcomesIn(record, QStringLiteral("this bench takes no more outcomes"),
                                  &error),
                 qPrintable(error));

        const CliRun run = runCli(
            {"set", "--simulate", "--mmsi", "431234560", "--yes", "--json", "--record", record});
        QCOMPARE(run.exitCode, kRecordFailed);
        const QJsonObject result = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(result.value("result").toString(), QStringLiteral("confirmed"));
        QCOMPARE(result.value("recorded"), QJsonValue(false));
        QVERIFY2(run.err.contains(QStringLiteral("How the Set ended, \"confirmed\", could not be "
                                                 "entered in its row ")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Record: ") + record), qPrintable(run.err));
        QVERIFY2(run.err.contains(QLatin1String("this bench takes no more outcomes")),
                 qPrintable(run.err));

        const qint64 row = Record::open(RecordLocation::file(record))->history().value(0).id;
        const QString kept =
            m_folder.filePath(QStringLiteral("config/PELORA_MMSI/unentered-outcomes.json"));
        QVERIFY2(run.err.contains(QStringLiteral("How the Set ended, \"confirmed\", is not in its "
                                                 "row %1 of the record %2.\nIt is kept in %3")
                                      .arg(row)
                                      .arg(record, kept)),
                 qPrintable(run.err));
        QVERIFY(QFile::exists(kept));
        QCOMPARE(QFile::permissions(kept) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(Record::open(RecordLocation::file(record))->entry(row)->status,
                 RecordEntry::Status::Interrupted);

        QVERIFY2(runOnRecord(record, QStringLiteral("DROP TRIGGER refuse"), &error),
                 qPrintable(error));
        const CliRun next = runCli({"read", "--simulate", "--record", record});
        QCOMPARE(next.exitCode, 0);
        QCOMPARE(Record::open(RecordLocation::file(record))->entry(row)->status,
                 RecordEntry::Status::Confirmed);
        QVERIFY(!QFile::exists(kept));
    }

    // Two benches, each programming a radio at the same time against one server; then each
    // tries the MMSI the other one wrote: --yes does not give it to a second radio, the refusal
    // names the other bench's row, and nothing is written.
    void twoBenchesShareOneServer() {
        PostgresCluster cluster(PostgresCluster::Tls::On);
        QString error;
        QVERIFY2(cluster.start(&error), qPrintable(error));
        const QString database = createRecordDatabase(cluster, &error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        const QString url = cluster.url(database);
        const QString first = QStringLiteral("431000001");
        const QString second = QStringLiteral("431000002");

        SimProcess radio1({});
        SimProcess radio2({});
        const QList<CliRun> round1 = setAtOnce(url, {{radio1.path, first}, {radio2.path, second}});
        QStringList rows;
        for (const CliRun& run : round1) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            const QJsonObject result = jsonLines(run.out).value(0);
            QCOMPARE(result.value("result").toString(), QStringLiteral("confirmed"));
            QCOMPARE(result.value("warnings").toArray().size(), 0);
            rows.append(QString::number(result.value("row").toInteger()));
        }

        SimProcess radio3({});
        SimProcess radio4({});
        const QList<CliRun> round2 = setAtOnce(url, {{radio3.path, second}, {radio4.path, first}});
        const QStringList taken{second, first};
        const QStringList takenRows{rows.at(1), rows.at(0)};
        for (qsizetype i = 0; i < round2.size(); ++i) {
            QCOMPARE(round2.at(i).exitCode, kSameMmsiRecorded);
            const QJsonObject result = jsonLines(round2.at(i).out).value(0);
            QCOMPARE(result.value("result").toString(), QStringLiteral("same-mmsi-recorded"));
            const QString message = result.value("message").toString();
            QVERIFY2(message.contains("the record holds row " + takenRows.at(i) + " of the MMSI " +
                                      taken.at(i)),
                     qPrintable(message));
        }
        for (SimProcess* radio : {&radio3, &radio4}) {
            QCOMPARE(runCli({"read", "--port", radio->path, "--no-record"}).out,
                     QByteArray("blank\n"));
        }

        const CliRun history = runCli({"history", "--json", "--record", url});
        QCOMPARE(history.exitCode, 0);
        const QList<QJsonObject> entries = jsonLines(history.out);
        QCOMPARE(entries.size(), 6);  // four connects, two Sets
        int confirmedSets = 0;
        for (const QJsonObject& row : entries) {
            confirmedSets += row.value("outcome").toString() == QLatin1String("confirmed");
        }
        QCOMPARE(confirmedSets, 2);

        // history says how the rows came: over TLS from the server checked, or in the clear.
        qputenv("PGSSLROOTCERT", cluster.certificateFile().toLocal8Bit());
        qputenv("PGSSLMODE", "verify-full");
        const CliRun verified = runCli({"history", "--record", url});
        qputenv("PGSSLMODE", "disable");
        const CliRun clear = runCli({"history", "--record", url});
        qunsetenv("PGSSLMODE");
        qunsetenv("PGSSLROOTCERT");
        QCOMPARE(verified.exitCode, 0);
        QCOMPARE(verified.out.count('\n'), 6);
        QCOMPARE(verified.err.trimmed(),
                 QStringLiteral("Record: %1 (encrypted, server verified)").arg(url));
        QCOMPARE(clear.exitCode, 0);
        QCOMPARE(clear.err.trimmed(), QStringLiteral("Record: %1 (not encrypted)").arg(url));
    }

    // Two benches write one MMSI at the same moment: one radio takes it; the other bench finds
    // the first one's Set, in progress or done, before its own row, and with --yes is refused
    // with nothing written.
    void twoBenchesWritingOneMmsiAtOnce() {
        PostgresCluster cluster;
        QString error;
        QVERIFY2(cluster.start(&error), qPrintable(error));
        const QString database = createRecordDatabase(cluster, &error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        const QString mmsi = QStringLiteral("431000005");
        SimProcess radio1({});
        SimProcess radio2({});
        const QList<CliRun> runs =
            setAtOnce(cluster.url(database), {{radio1.path, mmsi}, {radio2.path, mmsi}});
        QStringList results;
        QString confirmedRow;
        for (const CliRun& run : runs) {
            const QJsonObject result = jsonLines(run.out).value(0);
            results.append(result.value("result").toString());
            if (run.exitCode == 0) {
                confirmedRow = QString::number(result.value("row").toInteger());
            }
        }
        const qsizetype refused = results.indexOf(QStringLiteral("same-mmsi-recorded"));
        QVERIFY2(refused >= 0 && results.contains(QStringLiteral("confirmed")),
                 qPrintable(results.join(u' ')));
        QCOMPARE(runs.at(refused).exitCode, kSameMmsiRecorded);
        const QString message =
            jsonLines(runs.at(refused).out).value(0).value("message").toString();
        QVERIFY2(message.contains("the record holds row " + confirmedRow + " of the MMSI " + mmsi),
                 qPrintable(message));
        const SimProcess& refusedRadio = refused == 0 ? radio1 : radio2;
        QCOMPARE(runCli({"read", "--port", refusedRadio.path, "--no-record"}).out,
                 QByteArray("blank\n"));
    }

    // The server stops between the start and the end of a Set: the radio confirmed, and the
    // result says so, but the exit status says that the record did not take it.
    void aSetWhoseEndIsNotRecordedExitsSeven() {
        PostgresCluster cluster;
        QString error;
        QVERIFY2(cluster.start(&error), qPrintable(error));
        const QString database = createRecordDatabase(cluster, &error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        SimProcess sim({QStringLiteral("--trace")});
        QProcess* cli = startCli({"set", "--port", sim.path, "--mmsi", "431234560", "--yes",
                                  "--json", "--record", cluster.url(database)},
                                 this);
        const QDeadlineTimer deadline(30000);
        while (!sim.traceHas(" RX #CEPWR") && !deadline.hasExpired()) {
            sim.process.waitForReadyRead(5);
        }
        QVERIFY(sim.traceHas(" RX #CEPWR"));
        // Held while the server stops, so that the read-back cannot end first.
        ::kill(static_cast<pid_t>(cli->processId()), SIGSTOP);
        const bool stopped = cluster.stop(&error);
        ::kill(static_cast<pid_t>(cli->processId()), SIGCONT);
        QVERIFY2(stopped, qPrintable(error));

        const CliRun run = finishCli(*cli);
        QCOMPARE(run.exitCode, kRecordFailed);
        const QJsonObject result = jsonLines(run.out).value(0);
        QCOMPARE(result.value("result").toString(), QStringLiteral("confirmed"));
        QCOMPARE(result.value("recorded"), QJsonValue(false));
        const QString message = result.value("message").toString();
        QVERIFY2(message.contains(QLatin1String("\"confirmed\", could not be entered in its row")),
                 qPrintable(message));
        QVERIFY2(run.err.contains(QLatin1String("could not be entered in its row")),
                 qPrintable(run.err));
    }

    // A workshop requires the MMSI typed again and the vessel of every Set: a script must give
    // both, the second entry equal to the first, or nothing is written.
    void aWorkshopRequiresTheJob() {
        const QString record = m_folder.filePath(QStringLiteral("required.sqlite"));
        const QStringList withRecord{"--record", record};
        CliRun run = runCli(QStringList{"record", "require", "retype,vessel,nonsense"} + withRecord);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QLatin1String("nonsense")));
        run = runCli(QStringList{"record", "require", "vessel,retype"} + withRecord);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("retype,vessel\n"));
        QCOMPARE(runCli(QStringList{"record", "require"} + withRecord).out,
                 QByteArray("retype,vessel\n"));

        const QStringList set{"set", "--simulate", "--mmsi", "431234560", "--yes", "--json",
                              "--record", record};
        run = runCli(set);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("requires these of every Set: retype, vessel")), qPrintable(run.err));
        QCOMPARE(jsonLines(run.out).value(0).value("result").toString(), QStringLiteral("refused"));
        run = runCli(set + QStringList{"--vessel", "Sakura Maru", "--mmsi-again", "431234650"});
        QCOMPARE(run.exitCode, 4);
        QVERIFY(run.err.contains(QLatin1String("The two entries differ: check the licence")));
        run = runCli(set + QStringList{"--vessel", " Sakura Maru ", "--mmsi-again", "431234560",
                                       "--radio-serial", "SN-1"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QJsonObject job = jsonLines(run.out).value(0).value("job").toObject();
        QCOMPARE(job.value("vessel").toString(), QStringLiteral("Sakura Maru"));
        QCOMPARE(job.value("radio_serial").toString(), QStringLiteral("SN-1"));

        // Only that Set was written, with its job.
        const QList<RecordEntry> sets =
            Record::open(RecordLocation::file(record))->history({{}, QStringLiteral("4"), {}, {}});
        QCOMPARE(sets.size(), 1);
        QCOMPARE(sets.at(0).job.vessel, QStringLiteral("Sakura Maru"));
        QCOMPARE(sets.at(0).job.radioSerial, QStringLiteral("SN-1"));

        run = runCli(QStringList{"record", "require", "--none"} + withRecord);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.isEmpty());
        // Without requirements, scripts that give no job work as before.
        QCOMPARE(runCli({"set", "--simulate", "--mmsi", "431234561", "--yes", "--record", record})
                     .exitCode,
                 0);
    }

    // A confirmed Set gets a certificate and a label whose QR code decodes to its row, in the
    // operator's language; any other row gets no file.
    void aConfirmedSetGetsACertificate() {
        const QString record = m_folder.filePath(QStringLiteral("certificates.sqlite"));
        const QString certificate = m_folder.filePath(QStringLiteral("certificate.pdf"));
        CliRun run = runCli({"set", "--simulate", "--mmsi", "431234560", "--yes", "--record",
                             record, "--vessel", "Sakura Maru", "--call-sign", "JD2345",
                             "--certificate", certificate});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QList<RecordEntry> rows = Record::open(RecordLocation::file(record))->history();
        QCOMPARE(rows.size(), 2);
        const QString setRow = QString::number(rows.at(0).id);
        const QString qr =
            QStringLiteral("MMSI:431234560;VESSEL:Sakura Maru;CALLSIGN:JD2345;ROW:") + setRow;
        QCOMPARE(qrCodesOn(certificate), qr);
        const QString text = pdfText(certificate);
        QVERIFY2(text.contains(QLatin1String("431234560")) && text.contains("Sakura Maru"),
                 qPrintable(text));

        const QString label = m_folder.filePath(QStringLiteral("label.pdf"));
        const QString japanese = m_folder.filePath(QStringLiteral("japanese.pdf"));
        // The certificate module loads Qt Gui; without a login session (no XDG_RUNTIME_DIR)
        // Qt's own warnings stay off the console all the same.
        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        run = runCli({"certificate", "--row", setRow, "--out", label, "--label", "--record",
                      record});
        if (!runtimeDir.isEmpty()) {
            qputenv("XDG_RUNTIME_DIR", runtimeDir);
        }
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QStringLiteral("Label written to %1.\n").arg(label));
        QCOMPARE(qrCodesOn(label), qr);
        // 62 x 29 mm, in whole points
        QVERIFY(outputOf("pdfinfo", {label}).contains(QLatin1String("176 x 82 pts")));
        QCOMPARE(runCli({"certificate", "--row", setRow, "--out", japanese, "--record", record,
                         "--language", "ja"})
                     .exitCode,
                 0);
        QVERIFY(pdfText(japanese).contains(QStringLiteral("船舶局、")));
        QVERIFY(outputOf("pdffonts", {japanese}).contains(QLatin1String("NotoSansCJK")));

        const QString none = m_folder.filePath(QStringLiteral("none.pdf"));
        run = runCli({"certificate", "--row", QString::number(rows.at(1).id), "--out", none,
                      "--record", record});
        QCOMPARE(run.exitCode, 4);
        QVERIFY(run.err.contains(QLatin1String("gets no certificate")));
        QVERIFY(!QFile::exists(none));

        // A program whose certificate module is missing says so, and writes no file.
        QTemporaryDir alone;
        const QString program = qEnvironmentVariable("PELORA_MMSI_CLI");
        const QString copy = alone.filePath(QStringLiteral("pelora-mmsi"));
        QVERIFY(QFile::copy(program, copy));
        qputenv("PELORA_MMSI_CLI", copy.toLocal8Bit());
        run = runCli({"certificate", "--row", setRow, "--out", none, "--record", record});
        qputenv("PELORA_MMSI_CLI", program.toLocal8Bit());
        QCOMPARE(run.exitCode, 9);
        QVERIFY2(run.err.startsWith(QLatin1String("The certificate could not be made: its module ")),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(none));
    }

    void historyCommand_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines");  // standard output, the first field of each line
        QTest::newRow("newest first")
            << QStringList{} << 0 << QStringList{"211000002", "211000001", "connect"};
        QTest::newRow("CSV with a header row")
            << QStringList{"--csv"} << 0 << QStringList{"ti", "20", "20", "20"};
        QTest::newRow("by MMSI") << QStringList{"--mmsi", "2110000"} << 0
                                 << QStringList{"211000002", "211000001"};
        QTest::newRow("since a date to come")
            << QStringList{"--since", QDate::currentDate().addDays(2).toString(Qt::ISODate)} << 0
            << QStringList{};
        QTest::newRow("since a date past")
            << QStringList{"--since", "2000-01-01", "--mmsi", "211000001"} << 0
            << QStringList{"211000001"};
        QTest::newRow("by vessel") << QStringList{"--vessel", "maru"} << 0
                                   << QStringList{"211000002"};
        QTest::newRow("by call sign") << QStringList{"--vessel", "JD23"} << 0
                                      << QStringList{"211000002"};
        QTest::newRow("MMSI not digits") << QStringList{"--mmsi", "21%"} << 1 << QStringList{};
        QTest::newRow("not a date") << QStringList{"--since", "yesterday"} << 1 << QStringList{};
        QTest::newRow("CSV and JSON") << QStringList{"--csv", "--json"} << 1 << QStringList{};
        QTest::newRow("nothing recorded") << QStringList{"--no-record"} << 1 << QStringList{};
        QTest::newRow("password in the address")
            << QStringList{"--record", "postgresql://tech:s3cret@127.0.0.1/pelora"}
            << kRecordFailed << QStringList{};
        QTest::newRow("libpq's key=value settings, with a password")
            << QStringList{"--record", "host=127.0.0.1 password=s3cret dbname=pelora"}
            << kRecordFailed << QStringList{};
        QTest::newRow("libpq's key=value settings")
            << QStringList{"--record", "host=127.0.0.1 dbname=pelora"} << kRecordFailed
            << QStringList{};
        QTest::newRow("server not there")
            << QStringList{"--record", "postgresql://tech@127.0.0.1:1/pelora"} << kRecordFailed
            << QStringList{};
    }
    void historyCommand() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        const QString record = m_folder.filePath(QStringLiteral("history.sqlite"));
        if (!QFile::exists(record)) {
            const auto writer = Record::open(RecordLocation::file(record));
            const PortIdentity port{QStringLiteral("COM3"), QStringLiteral("0403"),
                                    QStringLiteral("6001"), QStringLiteral("A12BC3D4"), {}, {}};
            writer->addConnect({port, {}, QStringLiteral("00"), QStringLiteral("00")});
            const JobDetails sakura{QStringLiteral("Sakura Maru"), QStringLiteral("JD2345"),
                                    {}, {}, QStringLiteral("SN-77"), {}, {}};
            for (const char* mmsi : {"211000001", "211000002"}) {
                // Each row a later time than the one before: the order shown is by time.
                const QDateTime before = QDateTime::currentDateTimeUtc();
                QTRY_VERIFY(QDateTime::currentDateTimeUtc() > before);
                const bool second = QLatin1String(mmsi) == QLatin1String("211000002");
                writer->completeSet(
                    RecordPrivate::get(*writer).beginSet({port,
                                                          {},
                                                          QString::fromLatin1(mmsi),
                                                          QStringLiteral("01"),
                                                          {},
                                                          second ? sakura : JobDetails()}),
                    SetOutcome::Confirmed);
            }
        }
        if (!args.contains(QLatin1String("--record")) &&
            !args.contains(QLatin1String("--no-record"))) {
            args += QStringList{"--record", record};
        }
        const CliRun run = runCli(QStringList{"history"} + args);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
        QVERIFY(!run.err.contains(QLatin1String("s3cret")));
        // CSV begins with UTF-8's byte-order mark, as the window's export does.
        const QByteArray byteOrderMark("\xEF\xBB\xBF");
        const bool csv = args.contains("--csv") && exitCode == 0;
        QCOMPARE(run.out.startsWith(byteOrderMark), csv);
        const QByteArray out = csv ? run.out.mid(byteOrderMark.size()) : run.out;
        QStringList firstFields;
        for (const QByteArray& line : out.split('\n')) {
            if (line.isEmpty()) {
                continue;
            }
            const QList<QByteArray> fields = line.split(args.contains("--csv") ? ',' : '\t');
            if (!args.contains("--csv")) {
                // The row's id first, then the adapter's serial number after the port.
                QVERIFY(fields.value(0).toLongLong() > 0);
                QCOMPARE(fields.value(5), QByteArray("A12BC3D4"));
            }
            // A Set's line shows its MMSI asked for; a connect's, its event.
            const QByteArray asked = fields.value(args.contains("--csv") ? 11 : 7);
            firstFields.append(QString::fromUtf8(args.contains("--csv")
                                                     ? fields.value(0).left(2)
                                                     : (asked == "-" ? fields.value(2) : asked)));
        }
        if (args.contains("--vessel")) {
            // The line names the vessel and the radio's serial number after the outcome, and
            // the server's login that wrote it (none in a file).
            QVERIFY(run.out.endsWith("\tconfirmed\tSakura Maru\tSN-77\t-\n"));
        }
        if (csv) {
            QVERIFY(out.startsWith("time,event,host,"));
            QVERIFY(out.endsWith("\r\n"));
        }
        QCOMPARE(firstFields, lines);
    }

    // A host or port name may hold anything a system allows: on the terminal it can neither
    // add a field or a line nor steer the terminal.
    void historyShowsControlCharactersEscaped() {
        const QString record = m_folder.filePath(QStringLiteral("controls.sqlite"));
        Workstation bench = Workstation::current();
        bench.host = QStringLiteral("bench\x1b[2J\n1");
        const PortIdentity port{QStringLiteral("COM3\tX"), {}, {}, {}, {}, {}};
        Record::open(RecordLocation::file(record), bench)
            ->addConnect({port, {}, QStringLiteral("00"), QStringLiteral("00")});

        const CliRun run = runCli({"history", "--record", record});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.count('\n'), 1);
        const QList<QByteArray> fields = run.out.trimmed().split('\t');
        QCOMPARE(fields.size(), 12);  // the id first, the server login last
        QCOMPARE(fields.at(3), QByteArray("bench\\x1b[2J\\n1"));
        QCOMPARE(fields.at(4), QByteArray("COM3\\tX"));
    }

    // The same-MMSI question names another bench's host, port and vessel: on the terminal
    // they can neither steer it nor reorder the words around them.
    void theSameMmsiQuestionShowsOtherBenchesEscaped() {
        const QString record = m_folder.filePath(QStringLiteral("other-benches.sqlite"));
        Workstation bench = Workstation::current();
        bench.host = QStringLiteral("bench\x1b[2J");
        const PortIdentity port{QStringLiteral("COM3\u202E1MOC"), {}, {}, {}, {}, {}};
        JobDetails job;
        job.vessel = QStringLiteral("Maru\u2066\u200F\r");
        {
            const auto writer = Record::open(RecordLocation::file(record), bench);
            writer->completeSet(
                RecordPrivate::get(*writer).beginSet(
                    {port, {}, QStringLiteral("431234560"), QStringLiteral("01"), {}, job}),
                SetOutcome::Confirmed);
        }
        const CliRun run = runOnTerminal(
            "431234560\nn\n", {"set", "--simulate", "--mmsi", "431234560", "--record", record});
        QCOMPARE(run.exitCode, 6);  // declined at the question
        QVERIFY2(run.err.contains(QLatin1String("bench\\x1b[2J")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QLatin1String("COM3\\u202e1MOC")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QLatin1String("Maru\\u2066\\u200f\\r")), qPrintable(run.err));
        for (const char16_t raw : {u'\x1b', u'\r', u'\u202E', u'\u2066', u'\u200F'}) {
            QVERIFY(!run.err.contains(QChar(raw)));
        }
    }

private:
    // A Set of 431234560 with its record at @p record, and whether the radio took any write:
    // radio-sim writes its EEPROM file at each write it applies, and only then.
    struct SetRun {
        CliRun run;
        bool radioWritten = true;
    };
    SetRun setRecordedIn(const QString& record) {
        const QString eeprom = m_folder.filePath(QStringLiteral("radio-%1.eeprom").arg(++m_radios));
        SimProcess sim({QStringLiteral("--trace"), QStringLiteral("--eeprom"), eeprom});
        const CliRun run = runCli({"set", "--port", sim.path, "--mmsi", "431234560", "--yes",
                                   "--json", "--record", record});
        const bool ended = sim.terminate() == 0;
        return {run, !ended || QFile::exists(eeprom) || receivedAWrite(sim)};
    }

    // Runs set --json --yes on each radio, all at once, and returns how each ended, in order.
    QList<CliRun> setAtOnce(const QString& url, const QList<QPair<QString, QString>>& sets) {
        QList<QProcess*> running;
        for (const auto& [port, mmsi] : sets) {
            running.append(startCli(
                {"set", "--port", port, "--mmsi", mmsi, "--yes", "--json", "--record", url}, this));
        }
        QList<CliRun> runs;
        for (QProcess* cli : running) {
            runs.append(finishCli(*cli));
        }
        return runs;
    }

    QTemporaryDir m_folder;
    int m_radios = 0;
};

QTEST_GUILESS_MAIN(TestCliRecord)
#include "tst_cli_record.moc"
