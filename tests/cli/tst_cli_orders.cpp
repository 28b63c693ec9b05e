// pelora-mmsi's work orders: a fleet's list imported whole or not at all, listed and
// cancelled, and programmed radio after radio by `orders run` against radio-sim.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>

#include "cli_process.h"
#include "cups_server.h"
#include "fleet_sim.h"
#include "postgres_cluster.h"
#include "record/record.h"
#include "record/record_p.h"
#include "record_database.h"
#include "sim_process.h"

using namespace pelora;

namespace {

constexpr int kRefused = 4;
constexpr int kDeclined = 6;
constexpr int kRecordFailed = 7;
constexpr int kImportRefused = 10;
constexpr int kOrdersToCheck = 15;
constexpr int kInterrupted = 130;

QList<QJsonObject> jsonLines(const QByteArray& out) {
    QList<QJsonObject> objects;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.isEmpty()) {
            objects.append(QJsonDocument::fromJson(line).object());
        }
    }
    return objects;
}

QByteArray shiftJis(const QString& text) {
    QStringEncoder encoder("Shift_JIS");
    return encoder(text);
}

// A file of fixtures/, which the Windows programs are tested with too.
QByteArray fixture(const char* name) {
    QFile file(QFINDTESTDATA(QStringLiteral("fixtures/") + QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

WorkOrder orderOf(const QString& mmsi, const QString& vessel = {}) {
    WorkOrder order;
    order.mmsi = mmsi;
    order.job.vessel = vessel;
    return order;
}

// What a record holds before an import: what the workshop requires, an order, a Set.
struct Before {
    QList<JobRequirement> required;
    QString orderedMmsi = {};
    QString writtenMmsi = {};
};

// A terminal that nobody types on: a pseudo-terminal whose other side the test holds open,
// so that a question asked on it waits for an answer.
class SilentTerminal {
public:
    SilentTerminal() : m_side(::posix_openpt(O_RDWR | O_NOCTTY)) {
        if (m_side >= 0 && ::grantpt(m_side) == 0 && ::unlockpt(m_side) == 0) {
            path = QString::fromLocal8Bit(::ptsname(m_side));
        }
    }
    SilentTerminal(const SilentTerminal&) = delete;
    SilentTerminal& operator=(const SilentTerminal&) = delete;
    ~SilentTerminal() {
        if (m_side >= 0) {
            ::close(m_side);
        }
    }

    QString path;  ///< the terminal's device; empty when none could be opened

private:
    int m_side;
};

// `pelora-mmsi orders run --yes --json` as a bench runs it, its events read as they come;
// given a @p terminal, without --yes and with that terminal as its standard input.
class BenchLoop {
public:
    BenchLoop(const QStringList& args, QObject* owner,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
              const QString& terminal = {})
        : m_cli(new QProcess(owner)) {
        endWithThisTest(*m_cli);
        m_cli->setProcessEnvironment(environment);
        QStringList run{"orders", "run", "--json"};
        if (terminal.isEmpty()) {
            run.append(QStringLiteral("--yes"));
        } else {
            m_cli->setStandardInputFile(terminal);
        }
        m_cli->start(qEnvironmentVariable("PELORA_MMSI_CLI"), run + args);
        if (terminal.isEmpty()) {
            m_cli->closeWriteChannel();
        }
    }

    // Waits until the run has told @p event @p count times; false after 30 s, or when the
    // run ended first.
    bool waitFor(const QString& event, qsizetype count = 1) {
        const QDeadlineTimer deadline(30000);
        while (events(event).size() < count && !deadline.hasExpired() &&
               m_cli->state() != QProcess::NotRunning) {
            m_cli->waitForReadyRead(100);
        }
        return events(event).size() >= count;
    }

    // Waits until @p done is true of what the run told; false after 30 s, or when the run
    // ended first without it.
    bool waitUntil(const std::function<bool()>& done) {
        const QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired() && running()) {
            m_cli->waitForReadyRead(100);
        }
        return done();
    }

    // How often the run has told @p event so far.
    qsizetype count(const QString& event) { return events(event).size(); }

    [[nodiscard]] bool running() const { return m_cli->state() != QProcess::NotRunning; }

    // The objects of @p event told so far.
    QList<QJsonObject> events(const QString& event) {
        m_out += m_cli->readAllStandardOutput();
        QList<QJsonObject> found;
        for (const QJsonObject& object : jsonLines(m_out)) {
            if (object.value(QStringLiteral("event")).toString() == event) {
                found.append(object);
            }
        }
        return found;
    }

    // Waits for the run to end by itself, if it has not yet.
    CliRun finish() {
        m_cli->waitForFinished(60000);
        if (running() || m_cli->exitStatus() != QProcess::NormalExit) {
            return {};
        }
        CliRun run{m_cli->exitCode(), m_cli->readAllStandardOutput(),
                   QString::fromUtf8(m_cli->readAllStandardError())};
        m_out += run.out;
        return run;
    }

    // Ends the run as a power cut or a crash would: SIGKILL, nothing of it runs after.
    void kill() {
        ::kill(static_cast<pid_t>(m_cli->processId()), SIGKILL);
        m_cli->waitForFinished(SimProcess::kTimeoutMs);
    }

    // Ctrl-C, and how the run ended.
    CliRun interrupt() {
        ::kill(static_cast<pid_t>(m_cli->processId()), SIGINT);
        CliRun run = finishCli(*m_cli);
        m_out += run.out;
        return run;
    }

private:
    QProcess* m_cli;
    QByteArray m_out;
};

// A record whose orders are those of a CSV file imported with `orders import`, as a workshop
// makes them: @p csv after its header "mmsi,vessel,licence", one order a line.
QString importedRecord(const QTemporaryDir& folder, const QByteArray& csv) {
    const QString record = folder.filePath(QStringLiteral("record.sqlite"));
    const QString path = folder.filePath(QStringLiteral("fleet.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("mmsi,vessel,licence\n" + csv) < 0) {
        return {};
    }
    file.close();
    return runCli({"orders", "import", path, "--record", record}).exitCode == 0 ? record
                                                                                : QString();
}

// The orders as `orders --json` lists them, by id.
QMap<qint64, QJsonObject> listedOrders(const QString& record) {
    QMap<qint64, QJsonObject> orders;
    for (const QJsonObject& order :
         jsonLines(runCli({"orders", "--json", "--record", record}).out)) {
        orders.insert(order.value(QStringLiteral("id")).toInteger(), order);
    }
    return orders;
}

// Plugs a radio (@p plug: a new one, or one plugged back) into @p fleet, waits until @p loop
// is done with it, unplugs it and waits until the loop has seen it go. False when a step did
// not come; a run that ended by itself after the radio counts as done with it.
bool passRadio(FleetSim& fleet, BenchLoop& loop, const std::function<bool()>& plug) {
    const qsizetype found = loop.count(QStringLiteral("radio-found"));
    const qsizetype gone = loop.count(QStringLiteral("radio-gone"));
    const qsizetype toGo = loop.count(QStringLiteral("disconnect-radio"));
    if (!plug() || !loop.waitUntil([&] {
            return loop.count(QStringLiteral("radio-found")) > found &&
                   (loop.count(QStringLiteral("disconnect-radio")) > toGo ||
                    loop.count(QStringLiteral("radio-gone")) > gone || !loop.running());
        })) {
        return false;
    }
    return fleet.unplug() && loop.waitUntil([&] {
        return loop.count(QStringLiteral("radio-gone")) > gone || !loop.running();
    });
}

}  // namespace

Q_DECLARE_METATYPE(Before)

class TestCliOrders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("LANGUAGE", "en"); }

    // Each file is imported whole, or not at all with every problem said as FILE:LINE.
    void aFileIsImportedWholeOrNotAtAll_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Before>("before");
        QTest::addColumn<QStringList>("problems");  // "LINE: column: text", the file's path before
        QTest::addColumn<int>("added");

        QTest::newRow("English headers")
            << QByteArray("mmsi,vessel,call_sign\n431000001,Sakura Maru,JA1\n"
                          "431000002,Fuji Maru,JA2\n")
            << Before{} << QStringList() << 2;
        QTest::newRow("byte-order mark, Japanese headers in another order, CR LF")
            << (QByteArray("\xEF\xBB\xBF") +
                QStringLiteral("備考,船名,MMSI\r\n,桜丸,431000001\r\n予備,富士丸,431000002\r\n")
                    .toUtf8())
            << Before{} << QStringList() << 2;
        QTest::newRow("Shift_JIS, as a Japanese Windows saves it")
            << fixture("fleet_shift_jis.csv") << Before{} << QStringList() << 3;
        QTest::newRow("a byte pair Shift_JIS does not have")
            << fixture("fleet_broken_shift_jis.csv") << Before{}
            << QStringList{"1: The file is neither UTF-8 nor Shift_JIS text."} << 0;
        QTest::newRow("a Shift_JIS character cut off at the end")
            << shiftJis(QStringLiteral("船名,MMSI\r\n桜丸,431000001\r\n桜")) + "\x8A" << Before{}
            << QStringList{"1: The file is neither UTF-8 nor Shift_JIS text."} << 0;
        QTest::newRow("quoted fields with a comma and a line break")
            << QByteArray("mmsi,vessel,note\n431000001,\"Maru, No. 2\",\"two\nlines\"\n"
                          "431000002,\"Say \"\"Hi\"\"\",\n")
            << Before{} << QStringList() << 2;
        QTest::newRow("a line after a line break in a field")
            << QByteArray("mmsi,note\n431000001,\"two\nlines\"\n43100000X,\n")
            << Before{} << QStringList{"4: mmsi: '43100000X' is not a valid integer value"}
            << 0;
        QTest::newRow("wrong length")
            << QByteArray("mmsi\n431000001\n43100001\n") << Before{}
            << QStringList{"3: mmsi: The MMSI has the wrong number of digits. An MMSI has nine "
                           "digits."}
            << 0;
        QTest::newRow("out of range")
            << QByteArray("mmsi\n831000001\n") << Before{}
            << QStringList{"2: mmsi: The MMSI is out of range. An MMSI lies between 200000000 "
                           "and 799999999."}
            << 0;
        QTest::newRow("a MID no country holds")
            << QByteArray("mmsi\n200000001\n") << Before{}
            << QStringList{"2: mmsi: MID 200: not allocated to any country"} << 0;
        QTest::newRow("the same MMSI twice")
            << QByteArray("MMSI,vessel\n431000001,A\n431000002,B\n431000001,C\n") << Before{}
            << QStringList{"4: MMSI: The same MMSI as line 2."} << 0;
        QTest::newRow("a detail the workshop requires")
            << QByteArray("mmsi,vessel\n431000001,A\n431000002,\n")
            << Before{{JobRequirement::Vessel, JobRequirement::Retype,
                       JobRequirement::Technician}}
            << QStringList{"3: vessel: The record requires these of every Set: vessel"} << 0;
        QTest::newRow("a required detail without its column")
            << QByteArray("mmsi\n431000001\n") << Before{{JobRequirement::CallSign}}
            << QStringList{"2: call_sign: The record requires these of every Set: call-sign"}
            << 0;
        QTest::newRow("a detail too long")
            << QByteArray("mmsi,vessel\n431000001," + QByteArray(101, 'A') + "\n") << Before{}
            << QStringList{"2: vessel: vessel is longer than 100 characters."} << 0;
        QTest::newRow("an unknown column")
            << QByteArray("mmsi,colour\n431000001,red\n") << Before{}
            << QStringList{"1: colour: Unknown column; the columns are mmsi, vessel, call_sign, "
                           "licence, radio_model, radio_serial, note."}
            << 0;
        QTest::newRow("a line longer than the header")
            << QByteArray("mmsi,vessel\n431000001,A,B\n") << Before{}
            << QStringList{"2: More fields than the 2 columns of the header."} << 0;
        QTest::newRow("an empty file")
            << QByteArray() << Before{}
            << QStringList{"1: No orders: a header row and one line an order are needed."} << 0;
        QTest::newRow("an MMSI that is an order already")
            << QByteArray("mmsi\n431000001\n431000002\n") << Before{{}, "431000002", {}}
            << QStringList{"3: mmsi: The record holds this MMSI as order 1, open."} << 0;
        QTest::newRow("an MMSI written before")
            << QByteArray("mmsi\n431000003\n") << Before{{}, {}, "431000003"}
            << QStringList{"2: mmsi: The record holds a Set of this MMSI: row 1, confirmed."}
            << 0;
        QTest::newRow("several problems, each said")
            << QByteArray("mmsi,vessel\n4310000,A\n431000001,\n431000001,C\n") << Before{}
            << QStringList{"2: mmsi: The MMSI has the wrong number of digits. An MMSI has nine "
                           "digits.",
                           "4: mmsi: The same MMSI as line 3."}
            << 0;
    }
    void aFileIsImportedWholeOrNotAtAll() {
        QFETCH(QByteArray, file);
        QFETCH(Before, before);
        QFETCH(QStringList, problems);
        QFETCH(int, added);
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("record.sqlite"));
        const QString path = folder.filePath(QStringLiteral("fleet.csv"));
        {
            QFile csv(path);
            QVERIFY(csv.open(QIODevice::WriteOnly));
            csv.write(file);
        }
        int ordersBefore = 0;
        {
            const auto prepared = Record::open(RecordLocation::file(record));
            prepared->requireDetails(before.required);
            if (!before.orderedMmsi.isEmpty()) {
                QVERIFY(prepared->addOrders({orderOf(before.orderedMmsi)}).isEmpty());
                ++ordersBefore;
            }
            if (!before.writtenMmsi.isEmpty()) {
                const qint64 row = RecordPrivate::get(*prepared).beginSet(
                    {{QStringLiteral("/dev/ttyUSB0"), {}, {}, {}},
                     {},
                     before.writtenMmsi,
                     QStringLiteral("01"),
                     {},
                     {}});
                prepared->completeSet(row, SetOutcome::Confirmed);
            }
        }

        const CliRun run = runCli({"orders", "import", path, "--record", record});
        QStringList expected;
        for (const QString& problem : problems) {
            expected.append(path + u':' + problem);
        }
        expected.append(problems.isEmpty()
                            ? QStringLiteral("Orders added: %1.").arg(added)
                            : QStringLiteral("Nothing was imported; problems: %1.")
                                  .arg(problems.size()));
        QCOMPARE(run.err.trimmed().split(u'\n'), expected);
        QCOMPARE(run.exitCode, problems.isEmpty() ? 0 : kImportRefused);
        const QList<WorkOrder> orders = Record::open(RecordLocation::file(record))->orders();
        QCOMPARE(orders.size(), ordersBefore + added);
    }

    // Microsoft's Shift_JIS, as a spreadsheet saves it on a Japanese Windows: its NEC and IBM
    // extensions, a trail byte that is a backslash in ASCII, and its own wave dash.
    void shiftJisIsReadAsWindowsWroteIt() {
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("record.sqlite"));
        const QString path = QFINDTESTDATA("fixtures/fleet_shift_jis.csv");
        QCOMPARE(runCli({"orders", "import", path, "--record", record}).exitCode, 0);
        const CliRun json = runCli({"orders", "--json", "--record", record});
        QStringList read;
        for (const QJsonObject& row : jsonLines(json.out)) {
            read.append(row.value(QStringLiteral("vessel")).toString() + u'|' +
                        row.value(QStringLiteral("note")).toString());
        }
        QCOMPARE(read, QStringList({QStringLiteral("桜丸|"), QStringLiteral("髙砂丸|①号機"),
                                    QStringLiteral("第十八富士丸|予備～")}));
    }

    // The list: open first, in the file's order, with the summary on standard error; JSON
    // names the job's fields as set --json does, and why an order waits for a check. An open
    // order or one to check is cancelled; one in progress is refused, naming the bench that
    // holds it. An order to check opens again only on a person's word at a terminal.
    void ordersAreListedCancelledAndReopened() {
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("record.sqlite"));
        {
            const auto prepared = Record::open(RecordLocation::file(record));
            QVERIFY(prepared
                        ->addOrders({orderOf(QStringLiteral("431000001"), QStringLiteral("A")),
                                     orderOf(QStringLiteral("431000002"), QStringLiteral("B")),
                                     orderOf(QStringLiteral("431000003"), QStringLiteral("C")),
                                     orderOf(QStringLiteral("431000004"), QStringLiteral("D")),
                                     orderOf(QStringLiteral("431000005"), QStringLiteral("E"))})
                        .isEmpty());
            (void)prepared->claimOrder();
            for (int held = 0; held < 2; ++held) {
                QVERIFY(prepared->holdOrder(prepared->claimOrder()->id, CheckReason::Refused,
                                            std::nullopt, QStringLiteral("licence")));
            }
        }
        const QStringList withRecord{"--record", record};
        const CliRun inProgress = runCli(QStringList{"orders", "cancel", "1"} + withRecord);
        QCOMPARE(inProgress.exitCode, kRefused);
        QVERIFY2(inProgress.err.contains("in progress on the bench " + QSysInfo::machineHostName()),
                 qPrintable(inProgress.err));
        QCOMPARE(runCli(QStringList{"orders", "cancel", "9"} + withRecord).exitCode, 1);

        const CliRun json = runCli(QStringList{"orders", "--json"} + withRecord);
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(json.err.trimmed(), QStringLiteral("0 of 5 done, 1 in progress, 2 to check"));
        const QList<QJsonObject> rows = jsonLines(json.out);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(0).value(QStringLiteral("id")).toInt(), 4);
        QCOMPARE(rows.at(0).value(QStringLiteral("vessel")).toString(), QStringLiteral("D"));
        QVERIFY(rows.at(0).contains(QStringLiteral("call_sign")));
        QVERIFY(rows.at(0).value(QStringLiteral("row")).isNull());
        QVERIFY(!rows.at(0).contains(QStringLiteral("reason")));
        const QJsonObject toCheck = rows.at(3);
        QCOMPARE(toCheck.value(QStringLiteral("state")).toString(), QStringLiteral("check"));
        QCOMPARE(toCheck.value(QStringLiteral("reason")).toString(), QStringLiteral("refused"));
        QVERIFY(toCheck.value(QStringLiteral("message")).toString().contains(u"licence"));

        QCOMPARE(runCli(QStringList{"orders", "cancel", "2"} + withRecord).exitCode, 0);
        // Reopened only when a person answers Yes on the terminal: no terminal is a No, and
        // no option answers for one.
        const CliRun unasked = runCli(QStringList{"orders", "reopen", "3"} + withRecord);
        QCOMPARE(unasked.exitCode, kDeclined);
        QVERIFY2(unasked.err.contains("The order 3 still waits for a check."),
                 qPrintable(unasked.err));
        QCOMPARE(runCli(QStringList{"orders", "reopen", "3", "--yes"} + withRecord).exitCode, 1);
        QCOMPARE(listedOrders(record).value(3).value(QStringLiteral("state")).toString(),
                 QStringLiteral("check"));
        QCOMPARE(runCli(QStringList{"orders", "reopen", "4"} + withRecord).exitCode, kRefused);
        const CliRun reopened =
            runOnTerminal("y\n", QStringList{"orders", "reopen", "3"} + withRecord);
        QVERIFY2(reopened.exitCode == 0, qPrintable(reopened.err));
        QVERIFY2(reopened.err.contains("The order 3 of the MMSI 431000003 for \"C\""),
                 qPrintable(reopened.err));
        QCOMPARE(runCli(QStringList{"orders", "cancel", "4"} + withRecord).exitCode, 0);

        QStringList states;
        for (const QJsonObject& row :
             jsonLines(runCli(QStringList{"orders", "--json"} + withRecord).out)) {
            states.append(row.value(QStringLiteral("id")).toVariant().toString() + u' ' +
                          row.value(QStringLiteral("state")).toString());
        }
        QCOMPARE(states,
                 QStringList({"3 open", "5 open", "1 in-progress", "2 cancelled", "4 cancelled"}));
        const CliRun open = runCli(QStringList{"orders", "--open", "--csv"} + withRecord);
        QCOMPARE(open.out, QByteArray("\xEF\xBB\xBFid,state,mmsi,vessel,call_sign,licence,"
                                      "radio_model,radio_serial,note,row,reason\r\n"
                                      "3,open,431000003,C,,,,,,,\r\n"
                                      "5,open,431000005,E,,,,,,,\r\n"));
    }

    // A blank radio on the bench: the next order is claimed and set as `set` sets a number,
    // done with its row, whose job is the order's; the run then waits for the radio to go,
    // and Ctrl-C there ends it with the radio left alone.
    void anOrderIsSetIntoABlankRadio() {
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("record.sqlite"));
        {
            WorkOrder order = orderOf(QStringLiteral("431000001"), QStringLiteral("Sakura Maru"));
            order.job.callSign = QStringLiteral("JA1");
            QVERIFY(Record::open(RecordLocation::file(record))
                        ->addOrders({order, orderOf("431000002")})
                        .isEmpty());
        }
        SimProcess sim({QStringLiteral("--trace")});
        BenchLoop loop({"--port", sim.path, "--record", record, "--labels-to", folder.path()},
                       this);
        QVERIFY(loop.waitFor(QStringLiteral("disconnect-radio")));
        QCOMPARE(loop.interrupt().exitCode, kInterrupted);
        const QList<QJsonObject> outcomes = loop.events(QStringLiteral("outcome"));
        QCOMPARE(outcomes.size(), 1);
        const QJsonObject& outcome = outcomes.first();
        QCOMPARE(outcome.value(QStringLiteral("result")).toString(), QStringLiteral("confirmed"));
        QCOMPARE(outcome.value(QStringLiteral("state")).toString(), QStringLiteral("done"));
        const qint64 row = outcome.value(QStringLiteral("row")).toInteger();

        const auto after = Record::open(RecordLocation::file(record));
        const WorkOrder done = *after->order(1);
        QCOMPARE(done.state, OrderState::Done);
        QCOMPARE(done.setRow, row);
        const RecordEntry entry = *after->entry(row);
        QCOMPARE(entry.mmsiRequested, QStringLiteral("431000001"));
        QCOMPARE(entry.job.vessel, QStringLiteral("Sakura Maru"));
        QCOMPARE(entry.job.callSign, QStringLiteral("JA1"));
        QCOMPARE(after->order(2)->state, OrderState::Open);
        // The MMSI and its counter, once.
        while (sim.process.waitForReadyRead(200)) {
        }
        QCOMPARE(sim.traceCount(" RX #CEPWR"), 2);
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("MMSI-431000001-label.pdf"))));
    }

    // A fleet on the bench, radio after radio: three blank radios and, among them, one
    // already set. The three orders are done, each by its own radio with its own row holding
    // its job; the set radio is left alone; no radio is written twice; the run ends when no
    // open order is left. --trace keeps each Set's outcome and the line's last exchanges.
    void aFleetIsProgrammedRadioAfterRadio() {
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("record.sqlite"));
        const QString trace = folder.filePath(QStringLiteral("trace.txt"));
        QVERIFY(
            Record::open(RecordLocation::file(record))
                ->addOrders({orderOf("431000001", "Sakura Maru"), orderOf("431000002", "Fuji Maru"),
                             orderOf("431000003", "Asahi Maru")})
                .isEmpty());
        FleetSim fleet;
        QObject owner;
        BenchLoop loop({"--port", fleet.path, "--record", record, "--trace", trace}, &owner);
        QVERIFY(loop.waitFor(QStringLiteral("waiting")));
        const QList<QByteArray> radios = {{}, "211999999", {}, {}};
        for (qsizetype i = 0; i < radios.size(); ++i) {
            QVERIFY(fleet.plug(radios.at(i)));
            QVERIFY(loop.waitFor(QStringLiteral("disconnect-radio"), i + 1));
            QVERIFY(fleet.unplug());
            if (i + 1 < radios.size()) {
                QVERIFY(loop.waitFor(QStringLiteral("radio-gone"), i + 1));
            }
        }
        const QList<QJsonObject> leftAlone = loop.events(QStringLiteral("other-mmsi"));
        QCOMPARE(leftAlone.size(), 1);
        QCOMPARE(leftAlone.first().value(QStringLiteral("mmsi")).toString(),
                 QStringLiteral("211999999"));
        const CliRun end = loop.finish();
        QCOMPARE(end.exitCode, 0);

        QVERIFY(fleet.terminate() == 0);
        QCOMPARE(fleet.unpluggedRadios(),
                 QStringList({"mmsi=431000001 wc=01 ec=00 writes=2",
                              "mmsi=211999999 wc=00 ec=00 writes=0",
                              "mmsi=431000002 wc=01 ec=00 writes=2",
                              "mmsi=431000003 wc=01 ec=00 writes=2"}));
        const auto after = Record::open(RecordLocation::file(record));
        for (const WorkOrder& order : after->orders()) {
            QCOMPARE(order.state, OrderState::Done);
            const RecordEntry row = *after->entry(*order.setRow);
            QCOMPARE(row.status, RecordEntry::Status::Confirmed);
            QCOMPARE(row.mmsiRequested, order.mmsi);
            QCOMPARE(row.job.vessel, order.job.vessel);
        }
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const char* mmsi : {"431000001", "431000002", "431000003"}) {
            QVERIFY2(text.contains(QStringLiteral(" set %1: ").arg(mmsi)), qPrintable(text));
        }
        QVERIFY2(text.contains(R"( -> #CEPWR\t0400\t05\t4310000030\t)"), qPrintable(text));
    }

    // A radio taken away in the middle of its Set may hold the MMSI: its order waits for a
    // check with the row of that Set, which says how it ended, and the next radio takes the
    // next order. The run then ends with 15.
    void aRadioLostMidSetLeavesItsOrderToCheck() {
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("record.sqlite"));
        QVERIFY(Record::open(RecordLocation::file(record))
                    ->addOrders({orderOf("431000001", "Sakura Maru"), orderOf("431000002")})
                    .isEmpty());
        FleetSim fleet({QStringLiteral("--trace")});
        QObject owner;
        BenchLoop loop({"--port", fleet.path, "--record", record}, &owner);
        QVERIFY(fleet.plug());
        QVERIFY(fleet.waitForTrace(" RX #CEPWR", 30000));
        QVERIFY(fleet.unplug());
        QVERIFY(loop.waitFor(QStringLiteral("outcome")));
        const QJsonObject lost = loop.events(QStringLiteral("outcome")).first();
        QCOMPARE(lost.value(QStringLiteral("state")).toString(), QStringLiteral("check"));
        QCOMPARE(lost.value(QStringLiteral("reason")).toString(), QStringLiteral("unconfirmed"));
        const qint64 lostRow = lost.value(QStringLiteral("row")).toInteger();
        {
            const auto during = Record::open(RecordLocation::file(record));
            QCOMPARE(during->order(1)->state, OrderState::Check);
            QCOMPARE(during->order(1)->checkReason, CheckReason::Unconfirmed);
            QCOMPARE(during->order(1)->setRow, lostRow);
            QCOMPARE(during->entry(lostRow)->status, RecordEntry::Status::NotConfirmed);
        }
        QVERIFY(loop.waitFor(QStringLiteral("radio-gone")));
        QVERIFY(passRadio(fleet, loop, [&fleet] { return fleet.plug(); }));
        const QJsonObject next = loop.events(QStringLiteral("outcome")).value(1);
        QCOMPARE(next.value(QStringLiteral("id")).toInteger(), 2);
        QCOMPARE(next.value(QStringLiteral("state")).toString(), QStringLiteral("done"));
        QCOMPARE(loop.finish().exitCode, kOrdersToCheck);
        QCOMPARE(Record::open(RecordLocation::file(record))->order(1)->state, OrderState::Check);
        QVERIFY(fleet.terminate() == 0);
        QCOMPARE(fleet.unpluggedRadios().value(1),
                 QStringLiteral("mmsi=431000002 wc=01 ec=00 writes=2"));
    }

    // Ctrl-C while a radio's writes go out: the whole write plan goes out, then the run ends
    // without the read-back; the order waits for a check with the row of that Set, failed.
    void ctrlCDuringTheWritesLetsThemAllGoOut() {
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("record.sqlite"));
        QVERIFY(Record::open(RecordLocation::file(record))
                    ->addOrders({orderOf("431000001")})
                    .isEmpty());
        FleetSim fleet({QStringLiteral("--trace")});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), qEnvironmentVariable("SLOW_RADIO_WRITES"));
        // A sanitizer's runtime would refuse to come second.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           QStringLiteral("verify_asan_link_order=0"));
        QObject owner;
        BenchLoop loop({"--port", fleet.path, "--record", record}, &owner, environment);
        QVERIFY(fleet.plug());
        QVERIFY(fleet.waitForTrace(" RX #CEPWR", 30000));
        const CliRun run = loop.interrupt();
        QCOMPARE(run.exitCode, kInterrupted);
        while (fleet.process.waitForReadyRead(200)) {
        }
        const QStringList received = fleet.receivedLines();
        QCOMPARE(received.filter(QStringLiteral("#CEPWR")).size(), 2);
        QVERIFY(received.last().startsWith(QLatin1String("#CEPWR")));

        const auto after = Record::open(RecordLocation::file(record));
        const WorkOrder order = *after->order(1);
        QCOMPARE(order.state, OrderState::Check);
        QCOMPARE(order.checkReason, CheckReason::Unconfirmed);
        QVERIFY(order.setRow);
        QCOMPARE(after->entry(*order.setRow)->status, RecordEntry::Status::Failed);
    }

    // "One number, one radio", radio after radio: a Set whose read-back does not confirm it
    // (the radio took the MMSI and dropped its counter write) leaves its order waiting for a
    // check with that Set's row, and the next blank radio gets the next order, never that
    // MMSI. The radio plugged back, its counter not as the row planned it, is left alone
    // with nothing written. The run ends with 15 once only orders to check are left.
    void aSetNotConfirmedLeavesItsOrderToCheck() {
        QTemporaryDir folder;
        const QString record =
            importedRecord(folder, "431000001,Sakura Maru,\n431000002,,\n431000003,,\n");
        QVERIFY(!record.isEmpty());
        FleetSim fleet;
        QObject owner;
        BenchLoop loop({"--port", fleet.path, "--record", record}, &owner);
        QVERIFY(
            passRadio(fleet, loop, [&] { return fleet.plug({}, {"drop-write-address=0405"}); }));
        QVERIFY(passRadio(fleet, loop, [&] { return fleet.plug(); }));
        QVERIFY(passRadio(fleet, loop, [&] { return fleet.plugBack(1); }));
        QVERIFY(passRadio(fleet, loop, [&] { return fleet.plug(); }));
        const QList<QJsonObject> outcomes = loop.events(QStringLiteral("outcome"));
        QCOMPARE(outcomes.size(), 3);
        const QJsonObject& unconfirmed = outcomes.at(0);
        QCOMPARE(unconfirmed.value("id").toInteger(), 1);
        QCOMPARE(unconfirmed.value("result").toString(), QStringLiteral("not-confirmed"));
        QCOMPARE(unconfirmed.value("state").toString(), QStringLiteral("check"));
        QCOMPARE(unconfirmed.value("reason").toString(), QStringLiteral("unconfirmed"));
        for (int i : {1, 2}) {
            QCOMPARE(outcomes.at(i).value("id").toInteger(), i + 1);
            QCOMPARE(outcomes.at(i).value("state").toString(), QStringLiteral("done"));
        }
        const QList<QJsonObject> leftAlone = loop.events(QStringLiteral("check-left-alone"));
        QCOMPARE(leftAlone.size(), 1);
        QCOMPARE(leftAlone.first().value("mmsi").toString(), QStringLiteral("431000001"));
        QVERIFY(loop.events(QStringLiteral("confirmed-later")).isEmpty());
        const CliRun end = loop.finish();
        QCOMPARE(end.exitCode, kOrdersToCheck);
        QVERIFY2(end.err.contains("No order is left to set: 2 of 3 done, 1 to check."),
                 qPrintable(end.err));

        QVERIFY(fleet.terminate() == 0);
        QCOMPARE(fleet.unpluggedRadios(), QStringList({"mmsi=431000001 wc=00 ec=00 writes=1",
                                                       "mmsi=431000002 wc=01 ec=00 writes=2",
                                                       "mmsi=431000001 wc=00 ec=00 writes=1",
                                                       "mmsi=431000003 wc=01 ec=00 writes=2"}));
        const QJsonObject order = listedOrders(record).value(1);
        QCOMPARE(order.value("state").toString(), QStringLiteral("check"));
        QCOMPARE(order.value("reason").toString(), QStringLiteral("unconfirmed"));
        QCOMPARE(order.value("row").toInteger(), unconfirmed.value("row").toInteger());
    }

    // A radio that took every write of its Set and then fell silent, its read-back lost: the
    // order waits for a check; plugged back, the radio shows the MMSI and counter as that
    // Set's row planned them, and the order is done by a new confirmed row, its label written.
    // Nothing is written again, and the next radio gets the next order.
    void aRadioWhoseReadBackWasLostIsDoneOnALaterRead() {
        QTemporaryDir folder;
        const QString record = importedRecord(folder, "431000001,Sakura Maru,\n431000002,,\n");
        QVERIFY(!record.isEmpty());
        const QString label = folder.filePath(QStringLiteral("MMSI-431000001-label.pdf"));
        FleetSim fleet;
        QObject owner;
        BenchLoop loop({"--port", fleet.path, "--record", record, "--labels-to", folder.path()},
                       &owner);
        // The MMSI and WC: both taken, then nothing more answered.
        QVERIFY(passRadio(fleet, loop, [&] { return fleet.plug({}, {"stop-after-writes=2"}); }));
        const QJsonObject lost = loop.events(QStringLiteral("outcome")).value(0);
        QCOMPARE(lost.value("state").toString(), QStringLiteral("check"));
        QCOMPARE(lost.value("reason").toString(), QStringLiteral("unconfirmed"));
        const qint64 attempt = lost.value("row").toInteger();
        QVERIFY(!QFile::exists(label));

        QVERIFY(passRadio(fleet, loop, [&] { return fleet.plugBack(1); }));
        const QList<QJsonObject> later = loop.events(QStringLiteral("confirmed-later"));
        QCOMPARE(later.size(), 1);
        QCOMPARE(later.first().value("id").toInteger(), 1);
        QCOMPARE(later.first().value("state").toString(), QStringLiteral("done"));
        const qint64 confirmed = later.first().value("row").toInteger();
        QVERIFY(confirmed > attempt);
        QVERIFY(QFile::exists(label));

        QVERIFY(passRadio(fleet, loop, [&] { return fleet.plug(); }));
        QCOMPARE(loop.finish().exitCode, 0);
        QCOMPARE(loop.events(QStringLiteral("outcome")).size(), 2);
        QVERIFY(fleet.terminate() == 0);
        QCOMPARE(fleet.unpluggedRadios(), QStringList({"mmsi=431000001 wc=01 ec=00 writes=2",
                                                       "mmsi=431000001 wc=01 ec=00 writes=2",
                                                       "mmsi=431000002 wc=01 ec=00 writes=2"}));
        const auto after = Record::open(RecordLocation::file(record));
        QCOMPARE(after->order(1)->state, OrderState::Done);
        QCOMPARE(after->order(1)->setRow, confirmed);
        const RecordEntry row = *after->entry(confirmed);
        QCOMPARE(row.status, RecordEntry::Status::Confirmed);
        QCOMPARE(row.mmsiRequested, QStringLiteral("431000001"));
        QCOMPARE(row.job.vessel, QStringLiteral("Sakura Maru"));
    }

    // An order's MMSI set by hand (set --yes) after the import: the run never writes it, --yes
    // or not. Its claim sends the order to check with that Set's row, and the blank radio gets
    // the next order.
    void anMmsiSetByHandIsNotWrittenByTheRun() {
        QTemporaryDir folder;
        const QString record = importedRecord(folder, "431000001,,\n431000002,,\n");
        QVERIFY(!record.isEmpty());
        SimProcess byHand({});
        const CliRun set = runCli({"set", "--port", byHand.path, "--mmsi", "431000001", "--yes",
                                   "--json", "--record", record});
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        const qint64 handRow = jsonLines(set.out).value(0).value("row").toInteger();

        FleetSim fleet;
        QObject owner;
        BenchLoop loop({"--port", fleet.path, "--record", record}, &owner);
        QVERIFY(passRadio(fleet, loop, [&] { return fleet.plug(); }));
        const QList<QJsonObject> claimed = loop.events(QStringLiteral("order-claimed"));
        QCOMPARE(claimed.size(), 1);
        QCOMPARE(claimed.first().value("order").toObject().value("id").toInteger(), 2);
        QCOMPARE(loop.finish().exitCode, kOrdersToCheck);
        QVERIFY(fleet.terminate() == 0);
        QCOMPARE(fleet.unpluggedRadios(), QStringList{"mmsi=431000002 wc=01 ec=00 writes=2"});
        const QJsonObject order = listedOrders(record).value(1);
        QCOMPARE(order.value("state").toString(), QStringLiteral("check"));
        QCOMPARE(order.value("reason").toString(), QStringLiteral("written-before"));
        QCOMPARE(order.value("row").toInteger(), handRow);
    }

    // An order every radio would refuse (the record came to require a licence it lacks) waits
    // for a check, and the radio gets the next order instead of that one for ever.
    void anOrderEveryRadioRefusesDoesNotHoldUpTheNext() {
        QTemporaryDir folder;
        const QString record = importedRecord(folder, "431000001,,\n431000002,,L-2\n");
        QVERIFY(!record.isEmpty());
        QCOMPARE(runCli({"record", "require", "licence", "--record", record}).exitCode, 0);
        FleetSim fleet;
        QObject owner;
        BenchLoop loop({"--port", fleet.path, "--record", record}, &owner);
        QVERIFY(passRadio(fleet, loop, [&] { return fleet.plug(); }));
        const QList<QJsonObject> outcomes = loop.events(QStringLiteral("outcome"));
        QCOMPARE(outcomes.size(), 2);
        QCOMPARE(outcomes.at(0).value("id").toInteger(), 1);
        QCOMPARE(outcomes.at(0).value("result").toString(), QStringLiteral("refused"));
        QCOMPARE(outcomes.at(0).value("state").toString(), QStringLiteral("check"));
        QCOMPARE(outcomes.at(0).value("reason").toString(), QStringLiteral("refused"));
        QCOMPARE(outcomes.at(1).value("id").toInteger(), 2);
        QCOMPARE(outcomes.at(1).value("state").toString(), QStringLiteral("done"));
        QCOMPARE(loop.finish().exitCode, kOrdersToCheck);
        QVERIFY(fleet.terminate() == 0);
        QCOMPARE(fleet.unpluggedRadios(), QStringList{"mmsi=431000002 wc=01 ec=00 writes=2"});
        const QJsonObject order = listedOrders(record).value(1);
        QCOMPARE(order.value("state").toString(), QStringLiteral("check"));
        QVERIFY2(order.value("message").toString().contains(u"licence"),
                 qPrintable(order.value("message").toString()));
    }

    // The record refuses an order's completion after its Set confirmed: the outcome says the
    // radio holds the number and the order is not completed, the run ends (7), and the order
    // keeps the bench's claim, away from any other radio. Once the claim has aged, the next
    // run finds that Set confirmed and completes the order without a write; its radio gets
    // the next order.
    void aCompletionTheRecordRefusedIsMadeOnceTheClaimAges() {
        QTemporaryDir folder;
        const QString record = importedRecord(folder, "431000001,,\n431000002,,\n");
        QVERIFY(!record.isEmpty());
        QString error;
        QVERIFY2(runOnRecord(record,
                             QStringLiteral("CREATE TRIGGER refuse_done BEFORE UPDATE OF state ON "
                                            "work_orders WHEN new.state = 'done' BEGIN SELECT "
                                            "RAISE(ABORT, 'no order is done today'); END"),
                             &error),
                 qPrintable(error));
        FleetSim fleet;
        QObject owner;
        BenchLoop refused({"--port", fleet.path, "--record", record}, &owner);
        QVERIFY(passRadio(fleet, refused, [&] { return fleet.plug(); }));
        QCOMPARE(refused.finish().exitCode, kRecordFailed);
        const QJsonObject outcome = refused.events(QStringLiteral("outcome")).value(0);
        QCOMPARE(outcome.value("result").toString(), QStringLiteral("confirmed"));
        QCOMPARE(outcome.value("order").toString(), QStringLiteral("not-completed"));
        QVERIFY2(outcome.value("reason").toString().contains(u"no order is done today"),
                 qPrintable(outcome.value("reason").toString()));
        const qint64 row = outcome.value("row").toInteger();
        QCOMPARE(listedOrders(record).value(1).value("state").toString(),
                 QStringLiteral("in-progress"));

        QVERIFY2(runOnRecord(record, QStringLiteral("DROP TRIGGER refuse_done"), &error),
                 qPrintable(error));
        const QDateTime aged =
            QDateTime::currentDateTimeUtc().addMSecs(-Record::kClaimAgeMs - 1000);
        QVERIFY2(runOnRecord(record,
                             QStringLiteral("UPDATE work_orders SET claimed_at = '%1' WHERE id = 1")
                                 .arg(utcText(aged)),
                             &error),
                 qPrintable(error));
        BenchLoop next({"--port", fleet.path, "--record", record}, &owner);
        QVERIFY(passRadio(fleet, next, [&] { return fleet.plug(); }));
        QCOMPARE(next.finish().exitCode, 0);
        const QList<QJsonObject> claimed = next.events(QStringLiteral("order-claimed"));
        QCOMPARE(claimed.size(), 1);
        QCOMPARE(claimed.first().value("order").toObject().value("id").toInteger(), 2);
        QVERIFY(fleet.terminate() == 0);
        QCOMPARE(fleet.unpluggedRadios(), QStringList({"mmsi=431000001 wc=01 ec=00 writes=2",
                                                       "mmsi=431000002 wc=01 ec=00 writes=2"}));
        const QJsonObject done = listedOrders(record).value(1);
        QCOMPARE(done.value("state").toString(), QStringLiteral("done"));
        QCOMPARE(done.value("row").toInteger(), row);
    }

    // The run soaked radio after radio, each radio with a fault drawn from a fixed seed: none,
    // its counter write dropped, every write dropped, silent after its first write, an earlier
    // radio plugged back, or the run killed during the radio and started again (the killed
    // run's order then stays in progress for the claim's age). Whatever came, what each radio
    // held when it last left and the record say: no MMSI is in two radios, every order done
    // has its radio and its confirmed row, and no open order's MMSI is in any radio.
    void aSoakOfFaultyRadiosNeverPutsAnMmsiIntoTwo() {
        constexpr int kRadios = 24;
        QTemporaryDir folder;
        QByteArray csv;
        // A killed run's radio may take a second order: never more than two a radio.
        for (int order = 1; order <= 2 * kRadios; ++order) {
            csv += QByteArray::number(431000000 + order) + ",,\n";
        }
        const QString record = importedRecord(folder, csv);
        QVERIFY(!record.isEmpty());
        FleetSim fleet({QStringLiteral("--trace")});
        QObject owner;
        const QStringList args{"--port", fleet.path, "--record", record};
        auto loop = std::make_unique<BenchLoop>(args, &owner);
        QRandomGenerator random(20261218);
        const QByteArrayList faults{"none",        "drop-write-address=0405",
                                    "drop-writes", "stop-after-writes=1",
                                    "plug back",   "kill"};
        QStringList drawn;
        int plugged = 0;
        for (int radio = 0; radio < kRadios; ++radio) {
            QByteArray fault = faults.at(random.bounded(faults.size()));
            if (fault == "plug back" && plugged == 0) {
                fault = faults.first();
            }
            if (fault == "plug back") {
                const int back = random.bounded(plugged) + 1;
                drawn.append(QStringLiteral("radio %1 back").arg(back));
                QVERIFY2(passRadio(fleet, *loop, [&] { return fleet.plugBack(back); }),
                         qPrintable(drawn.join(u',')));
                continue;
            }
            drawn.append(QStringLiteral("radio %1 %2").arg(++plugged).arg(fault));
            if (fault != "kill") {
                const QByteArrayList own =
                    fault == faults.first() ? QByteArrayList{} : QByteArrayList{fault};
                QVERIFY2(passRadio(fleet, *loop, [&] { return fleet.plug({}, own); }),
                         qPrintable(drawn.join(u',')));
                continue;
            }
            // Killed once it has claimed the radio's order, or once its first write is out.
            const qsizetype claims = loop->count(QStringLiteral("order-claimed"));
            const qsizetype writes = fleet.traceCount(" RX #CEPWR");
            const bool afterAWrite = random.bounded(2) == 1;
            QVERIFY(fleet.plug());
            QVERIFY2(loop->waitUntil(
                         [&] { return loop->count(QStringLiteral("order-claimed")) > claims; }),
                     qPrintable(drawn.join(u',')));
            const QDeadlineTimer deadline(30000);
            while (afterAWrite && fleet.traceCount(" RX #CEPWR") == writes &&
                   !deadline.hasExpired()) {
                fleet.process.waitForReadyRead(5);
            }
            loop->kill();
            loop = std::make_unique<BenchLoop>(args, &owner);
            // The radio is still on the line for the run started again.
            QVERIFY2(passRadio(fleet, *loop, [] { return true; }), qPrintable(drawn.join(u',')));
        }
        QCOMPARE(loop->interrupt().exitCode, kInterrupted);
        QVERIFY(fleet.terminate() == 0);

        QMap<int, QString> held;  // each radio's MMSI when it last left
        static const QRegularExpression kUnplugged(
            QStringLiteral(R"(fleet: radio (\d+) unplugged, mmsi=(\S+))"));
        for (const QByteArray& line : fleet.log().split('\n')) {
            const QRegularExpressionMatch match = kUnplugged.match(QString::fromLatin1(line));
            if (match.hasMatch()) {
                held.insert(match.captured(1).toInt(), match.captured(2));
            }
        }
        QCOMPARE(held.size(), plugged);
        QMap<QString, QList<int>> radiosOf;
        for (auto radio = held.cbegin(); radio != held.cend(); ++radio) {
            if (radio.value() != QLatin1String("blank")) {
                radiosOf[radio.value()].append(radio.key());
            }
        }
        const QString faultsDrawn = drawn.join(QLatin1String(", "));
        for (auto mmsi = radiosOf.cbegin(); mmsi != radiosOf.cend(); ++mmsi) {
            QVERIFY2(mmsi.value().size() == 1, qPrintable(QStringLiteral("%1 is in %2 radios; %3")
                                                              .arg(mmsi.key())
                                                              .arg(mmsi.value().size())
                                                              .arg(faultsDrawn)));
        }
        const auto after = Record::open(RecordLocation::file(record));
        int done = 0;
        for (const WorkOrder& order : after->orders()) {
            const QString what = QStringLiteral("order %1 (%2, %3); %4")
                                     .arg(order.id)
                                     .arg(order.mmsi, orderStateCode(order.state), faultsDrawn);
            if (order.state == OrderState::Done) {
                ++done;
                QVERIFY2(radiosOf.contains(order.mmsi), qPrintable(what));
                const RecordEntry row = *after->entry(*order.setRow);
                QVERIFY2(
                    row.status == RecordEntry::Status::Confirmed && row.mmsiRequested == order.mmsi,
                    qPrintable(what));
            } else if (order.state == OrderState::Open) {
                QVERIFY2(!radiosOf.contains(order.mmsi), qPrintable(what));
            }
        }
        QVERIFY2(done > 0, qPrintable(faultsDrawn));
    }

    // With --print-label, each order's label comes out of the printer as its radio is
    // confirmed, in the fleet's order, each once; the outcome names the printer's job.
    void eachOrderDoneHasItsLabelPrinted() {
        CupsServer cups;
        QString error;
        QVERIFY2(cups.start(&error), qPrintable(error));
        QVERIFY(cups.addQueue(QStringLiteral("labels")));
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("record.sqlite"));
        const QList<WorkOrder> orders = {orderOf("431000001", "Sakura Maru"),
                                         orderOf("431000002", "Fuji Maru")};
        QVERIFY(Record::open(RecordLocation::file(record))->addOrders(orders).isEmpty());
        FleetSim fleet;
        QObject owner;
        BenchLoop loop({"--port", fleet.path, "--record", record, "--print-label=labels"},
                       &owner);
        QVERIFY(loop.waitFor(QStringLiteral("waiting")));
        for (qsizetype i = 0; i < orders.size(); ++i) {
            QVERIFY(fleet.plug({}));
            QVERIFY(loop.waitFor(QStringLiteral("disconnect-radio"), i + 1));
            QVERIFY(fleet.unplug());
        }
        QCOMPARE(loop.finish().exitCode, 0);
        const QList<QJsonObject> outcomes = loop.events(QStringLiteral("outcome"));
        QCOMPARE(outcomes.size(), orders.size());
        for (qsizetype i = 0; i < orders.size(); ++i) {
            const QJsonArray printed = outcomes.at(i).value(QStringLiteral("printed")).toArray();
            QCOMPARE(printed.size(), 1);
            const QJsonObject page = printed.first().toObject();
            QCOMPARE(page.value(QStringLiteral("page")).toString(), QStringLiteral("label"));
            QCOMPARE(page.value(QStringLiteral("printer")).toString(), QStringLiteral("labels"));
            const QString job = cups.waitForJob(QStringLiteral("labels"),
                                                page.value(QStringLiteral("job")).toInt());
            QVERIFY2(!job.isEmpty(), "a label's job was not printed");
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {job, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(30000));
            const QString label = QString::fromUtf8(text.readAllStandardOutput());
            QVERIFY2(label.contains(orders.at(i).mmsi) && label.contains(orders.at(i).job.vessel),
                     qPrintable(label));
        }
        QCOMPARE(cups.printedJobs(QStringLiteral("labels")).size(), orders.size());
    }

    // A port that is not there (the adapter unplugged) is said and waited for; Ctrl-C ends
    // the wait with nothing sent.
    void aPortThatIsNotThereIsWaitedFor() {
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("record.sqlite"));
        QVERIFY(Record::open(RecordLocation::file(record))
                    ->addOrders({orderOf("431000001")})
                    .isEmpty());
        BenchLoop loop({"--port", folder.filePath(QStringLiteral("ttyUSB9")), "--record", record},
                       this);
        QVERIFY(loop.waitFor(QStringLiteral("port-missing")));
        QCOMPARE(loop.interrupt().exitCode, kInterrupted);
        QCOMPARE(Record::open(RecordLocation::file(record))->order(1)->state, OrderState::Open);
    }

    // A bench killed while it holds a claim, at a confirmation that nobody answers: the other
    // bench on the record leaves that order alone and takes the other one; with nothing open
    // it goes on waiting, leaves a blank radio unwritten while the claim is young, and once the
    // claim is older than its age takes the killed bench's order. The age passes as the test
    // moves the claim's time back in the record.
    void aClaimOfABenchKilledIsTakenAfterItsAge() {
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("record.sqlite"));
        QVERIFY(Record::open(RecordLocation::file(record))
                    ->addOrders({orderOf("431000001"), orderOf("431000002")})
                    .isEmpty());
        SimProcess radio({});
        const SilentTerminal terminal;
        QVERIFY(!terminal.path.isEmpty());
        QObject owner;
        BenchLoop killed({"--port", radio.path, "--record", record}, &owner,
                         QProcessEnvironment::systemEnvironment(), terminal.path);
        QVERIFY(killed.waitFor(QStringLiteral("order-claimed")));
        killed.kill();
        QCOMPARE(Record::open(RecordLocation::file(record))->order(1)->state,
                 OrderState::InProgress);

        FleetSim fleet;
        BenchLoop other({"--port", fleet.path, "--record", record}, &owner);
        QVERIFY(fleet.plug());
        QVERIFY(other.waitFor(QStringLiteral("outcome")));
        QCOMPARE(other.events(QStringLiteral("outcome")).first().value("id").toInteger(), 2);
        QVERIFY(fleet.unplug());
        QVERIFY(other.waitFor(QStringLiteral("radio-gone")));

        // No order is open, one is in progress on the bench killed: the loop waits for it,
        // and leaves a blank radio alone while the claim is younger than its age.
        QVERIFY(other.waitFor(QStringLiteral("waiting-on-others")));
        QCOMPARE(
            other.events(QStringLiteral("waiting-on-others")).last().value("in_progress").toInt(),
            1);
        QVERIFY(fleet.plug());
        QVERIFY(other.waitFor(QStringLiteral("nothing-to-claim")));
        QVERIFY(other.waitFor(QStringLiteral("disconnect-radio"), 2));
        QVERIFY(fleet.unplug());
        QVERIFY(other.waitFor(QStringLiteral("radio-gone"), 2));

        const QDateTime aged =
            QDateTime::currentDateTimeUtc().addMSecs(-Record::kClaimAgeMs - 1000);
        QString error;
        QVERIFY2(runOnRecord(record,
                             QStringLiteral("UPDATE work_orders SET claimed_at = '%1' WHERE id = 1")
                                 .arg(utcText(aged)),
                             &error),
                 qPrintable(error));
        QVERIFY(fleet.plug());
        QVERIFY(other.waitFor(QStringLiteral("disconnect-radio"), 3));
        const QJsonObject taken = other.events(QStringLiteral("outcome")).last();
        QCOMPARE(taken.value("id").toInteger(), 1);
        QCOMPARE(taken.value("state").toString(), QStringLiteral("done"));
        QVERIFY(fleet.unplug());
        // The last order done, the loop ends by itself.
        QCOMPARE(other.finish().exitCode, 0);
        QVERIFY(fleet.terminate() == 0);
        QCOMPARE(fleet.unpluggedRadios(),
                 QStringList({"mmsi=431000002 wc=01 ec=00 writes=2",
                              "mmsi=blank wc=00 ec=00 writes=0",
                              "mmsi=431000001 wc=01 ec=00 writes=2"}));
    }

    // Two benches on one server, a blank radio on each: each takes another order, and
    // each order is done once, by its own radio.
    void twoBenchesOnOneServerTakeEachOrderOnce() {
        qputenv("PGPASSWORD", PostgresCluster::kPassword);
        PostgresCluster cluster;
        QString error;
        QVERIFY2(cluster.start(&error), qPrintable(error));
        const QString database = createRecordDatabase(cluster, &error);
        QVERIFY2(!database.isEmpty(), qPrintable(error));
        QVERIFY(Record::open(RecordLocation::parse(cluster.ownerUrl(database)))
                    ->addOrders({orderOf("431000001"), orderOf("431000002"), orderOf("431000003")})
                    .isEmpty());

        SimProcess radio1({});
        SimProcess radio2({});
        BenchLoop bench1({"--port", radio1.path, "--record", cluster.url(database)}, this);
        BenchLoop bench2({"--port", radio2.path, "--record", cluster.url(database)}, this);
        QVERIFY(bench1.waitFor(QStringLiteral("disconnect-radio")));
        QVERIFY(bench2.waitFor(QStringLiteral("disconnect-radio")));
        QCOMPARE(bench1.interrupt().exitCode, kInterrupted);
        QCOMPARE(bench2.interrupt().exitCode, kInterrupted);

        QStringList written;
        for (SimProcess* radio : {&radio1, &radio2}) {
            const CliRun read = runCli({"read", "--port", radio->path, "--no-record"});
            written.append(QString::fromLatin1(read.out.trimmed()));
        }
        written.sort();
        QCOMPARE(written, QStringList({"431000001", "431000002"}));
        const auto record = Record::open(RecordLocation::parse(cluster.url(database)));
        const QList<WorkOrder> orders = record->orders();
        QCOMPARE(orders.size(), 3);
        QCOMPARE(orders.at(0).state, OrderState::Open);
        QCOMPARE(orders.at(0).mmsi, QStringLiteral("431000003"));
        for (const WorkOrder& done : orders.mid(1)) {
            QCOMPARE(done.state, OrderState::Done);
            QCOMPARE(record->entry(*done.setRow)->mmsiRequested, done.mmsi);
        }
    }
};

QTEST_GUILESS_MAIN(TestCliOrders)
#include "tst_cli_orders.moc"
