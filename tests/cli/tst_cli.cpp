// pelora-mmsi as a production line's script runs it: a process of its own against radio-sim
// in another, judged by its exit code, its output and what the radio's EEPROM holds after.

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSerialPortInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <pty.h>
#include <unistd.h>

#include "cli_process.h"
#include "frontend/messages.h"
#include "session/session_messages.h"
#include "sim/eeprom_image.h"
#include "sim_process.h"

namespace messages = pelora::messages;

namespace {

constexpr int kBlankMmsi = -1;

// Runs pelora-mmsi with @p args and no terminal on standard input, "{port}" replaced by
// @p port.
CliRun runCliOn(QStringList args, const QString& port) {
    args.replaceInStrings(QStringLiteral("{port}"), port);
    return runCli(args);
}

QByteArray eepromBytes(const QString& file, int address, int length) {
    const auto image = pelora::sim::EepromImage::loadFile(file);
    return image ? image->read(address, length).toHex().toUpper() : QByteArray("unreadable");
}

}  // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("RADIO_SIM"), "RADIO_SIM is not set");
        QVERIFY2(!qEnvironmentVariableIsEmpty("PELORA_MMSI_CLI"), "PELORA_MMSI_CLI is not set");
        qunsetenv("PELORA_RECORD");
        // The program speaks as this test does, whatever the desktop's language.
        qputenv("LANGUAGE", "en");
        qputenv("LC_ALL", "C.UTF-8");
    }

    // The program records every connect and Set: into a new folder of each test's own, never
    // into the record of the user who runs the tests, so that no test meets the MMSIs that
    // another one wrote.
    void init() {
        m_dataHome = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_dataHome->path().toLocal8Bit());
    }

    void commandsAgainstTheRadio_data() {
        QTest::addColumn<QStringList>("radio");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Standard output, or JSON fields as key=value,key=value (null: empty value).
        QTest::addColumn<QString>("output");
        // What the radio's EEPROM holds afterwards; empty: nothing was written at all.
        QTest::addColumn<QByteArray>("mmsiAfter");
        QTest::addColumn<QByteArray>("wcAfter");

        const QByteArray nothing;
        const QStringList set{"set", "--port", "{port}", "--mmsi"};
        QTest::newRow("read blank") << QStringList{} << QStringList{"read", "--port", "{port}"}
                                    << 0 << "blank\n" << nothing << nothing;
        QTest::newRow("read blank, json")
            << QStringList{"--wc", "07"} << QStringList{"read", "--port", "{port}", "--json"} << 0
            << R"({"country":null,"ec":"00","kind":null,"mid":null,"mmsi":null,"port":"{port}",)"
               R"("recorded":true,"wc":"07"})"
            << nothing << nothing;
        QTest::newRow("read stored, json")
            << QStringList{"--mmsi", "431234560"}
            << QStringList{"read", "--port", "{port}", "--json"} << 0
            << R"({"country":"JP","ec":"00","kind":"ship-station","mid":431,"mmsi":"431234560",)"
               R"("port":"{port}","recorded":true,"wc":"00"})"
            << nothing << nothing;
        QTest::newRow("confirmed set")
            << QStringList{} << set + QStringList{"431234560", "--yes", "--json"} << 0
            << "result=confirmed,kind=ship-station,mid=431,country=JP" << QByteArray("4312345600")
            << QByteArray("01");
        // The read-back shows the MMSI field still blank: the radio took no MMSI.
        QTest::newRow("radio drops writes")
            << QStringList{"--drop-writes"} << set + QStringList{"431234560", "--yes"} << 5
            << "not-written\n" << nothing << nothing;
        // The MMSI went in, its counter did not: the radio may hold the number.
        QTest::newRow("radio drops the counter write")
            << QStringList{"--drop-write-address", "0405"}
            << set + QStringList{"431234560", "--yes", "--json"} << 5 << "result=not-confirmed"
            << QByteArray("4312345600") << QByteArray("00");
        QTest::newRow("eight digits") << QStringList{} << set + QStringList{"43123456", "--yes"}
                                      << 4 << "refused\n" << nothing << nothing;
        QTest::newRow("out of range") << QStringList{} << set + QStringList{"800000000", "--yes"}
                                      << 4 << "refused\n" << nothing << nothing;
        QTest::newRow("not digits") << QStringList{} << set + QStringList{"+31234567", "--yes"}
                                    << 4 << "refused\n" << nothing << nothing;
        QTest::newRow("MID no country holds")
            << QStringList{} << set + QStringList{"217123456", "--yes"} << 4 << "refused\n"
            << nothing << nothing;
        QTest::newRow("MID no country holds, allowed")
            << QStringList{}
            << set + QStringList{"217123456", "--yes", "--allow-unallocated-mid", "--json"} << 0
            << "result=confirmed,kind=ship-station,mid=217,country=" << QByteArray("2171234560")
            << QByteArray("01");
        QTest::newRow("radio already set")
            << QStringList{"--mmsi", "431234560"} << set + QStringList{"431999990", "--yes", "--json"}
            << 4 << "result=refused" << nothing << nothing;
        QTest::newRow("no --yes and no terminal")
            << QStringList{} << set + QStringList{"431234560", "--json"} << 6 << "result=declined"
            << nothing << nothing;
        QTest::newRow("read, the MMSI expected")
            << QStringList{"--mmsi", "431234560"}
            << QStringList{"read", "--port", "{port}", "--expect", "431234560", "--json"} << 0
            << R"({"country":"JP","ec":"00","expected":"431234560","kind":"ship-station",)"
               R"("matches":true,"mid":431,"mmsi":"431234560","port":"{port}","recorded":true,)"
               R"("wc":"00"})"
            << nothing << nothing;
        QTest::newRow("read, another MMSI than expected")
            << QStringList{"--mmsi", "431234560"}
            << QStringList{"read", "--port", "{port}", "--expect", "431234650"} << 8
            << "431234560\n" << nothing << nothing;
        QTest::newRow("read, blank where an MMSI is expected")
            << QStringList{} << QStringList{"read", "--port", "{port}", "--expect", "431234560"}
            << 8 << "blank\n" << nothing << nothing;
        // CP mode entered, then the MMSI field's read never answered.
        QTest::newRow("MMSI field never answered")
            << QStringList{"--omit-address", "0400"} << QStringList{"read", "--port", "{port}"}
            << 3 << "" << nothing << nothing;
        QTest::newRow("radio lost during the read")
            << QStringList{"--exit-after-reads", "1"} << QStringList{"read", "--port", "{port}"}
            << 2 << "" << nothing << nothing;
        // The radio goes after the MMSI write: it keeps the MMSI, its WC counter unwritten.
        QTest::newRow("radio lost during the writes, json")
            << QStringList{"--exit-after-writes", "1"}
            << set + QStringList{"431234560", "--yes", "--json"} << 2 << "result=failed"
            << QByteArray("4312345600") << QByteArray("00");
        QTest::newRow("simulated radio holding an MMSI")
            << QStringList{} << QStringList{"read", "--simulate-mmsi", "431234560"} << 0
            << "431234560\n" << nothing << nothing;
        QTest::newRow("dry run")
            << QStringList{} << set + QStringList{"431234560", "--yes", "--dry-run"} << 0
            << "#CEPWR\t0400\t05\t4312345600\t71\n#CEPWR\t0405\t01\t01\t71\ndry-run\n" << nothing
            << nothing;
    }
    void commandsAgainstTheRadio() {
        QFETCH(QStringList, radio);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QByteArray, mmsiAfter);
        QFETCH(QByteArray, wcAfter);

        QTemporaryDir dir;
        const QString eeprom = dir.filePath("radio.eeprom");
        SimProcess sim(radio + QStringList{"--eeprom", eeprom});
        QVERIFY2(sim.path.startsWith("/dev/"), qPrintable(sim.path));

        const CliRun run = runCliOn(args, sim.path);
        QVERIFY2(run.exitCode == exitCode, qPrintable(QString("exit %1: %2").arg(run.exitCode).arg(run.err)));
        output.replace("{port}", sim.path);
        if (output.contains('=') && !output.contains('\n')) {
            const QJsonObject json = QJsonDocument::fromJson(run.out).object();
            for (const QString& field : output.split(',')) {
                QCOMPARE(json.value(field.section('=', 0, 0)).toVariant().toString(),
                         field.section('=', 1));
            }
            QCOMPARE(json.value("mmsi").toString(), args.at(args.indexOf("--mmsi") + 1));
            QVERIFY(!json.value("message").toString().isEmpty());
        } else if (output.startsWith('{')) {
            QCOMPARE(QJsonDocument::fromJson(run.out), QJsonDocument::fromJson(output.toUtf8()));
        } else {
            QCOMPARE(QString::fromUtf8(run.out), output);
        }
        QCOMPARE(sim.terminate(), 0);  // or, told to go, ended by itself
        const int mmsiAddress = 0x0400;
        const int wcAddress = 0x0405;
        // radio-sim writes its file at each write it applies, and only then.
        QCOMPARE(QFile::exists(eeprom), !mmsiAfter.isEmpty());
        if (!mmsiAfter.isEmpty()) {
            QCOMPARE(eepromBytes(eeprom, mmsiAddress, 5), mmsiAfter);
            QCOMPARE(eepromBytes(eeprom, wcAddress, 1), wcAfter);
        }
    }

    void readSendsTheConnectSequence() {
        SimProcess sim({"--trace"});
        QCOMPARE(runCli({"read", "--port", sim.path}).exitCode, 0);
        const QStringList readBack{R"(#CEPRD\t0400\t05\t6B)", R"(#CEPRD\t0405\t01\t6A)",
                                   R"(#CEPRD\t0420\t01\t6D)"};
        QTRY_COMPARE_WITH_TIMEOUT(sim.receivedLines(),
                                  QStringList({"#CMDSY", "#CMDSY"}) + readBack + readBack, 5000);
    }

    // A connect that fails on a damaged answer: --trace keeps the answer as the radio sent it
    // and how the connect ended; without --trace nothing reaches any folder the program may
    // write to.
    void traceKeepsTheBadLineAndTheOutcome_data() {
        QTest::addColumn<bool>("traced");
        QTest::newRow("--trace FILE") << true;
        QTest::newRow("no --trace") << false;
    }
    void traceKeepsTheBadLineAndTheOutcome() {
        QFETCH(bool, traced);
        SimProcess sim({"--corrupt-checksum", "0400"});
        QTemporaryDir home;
        QTemporaryDir elsewhere;
        const QString trace = elsewhere.filePath("trace.txt");
        QStringList args{"read", "--port", sim.path, "--no-record"};
        if (traced) {
            args += {"--trace", trace};
        }
        QProcess cli;
        endWithThisTest(cli);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* folder : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                   "XDG_STATE_HOME", "TMPDIR"}) {
            environment.insert(folder, home.path());
        }
        cli.setProcessEnvironment(environment);
        cli.setWorkingDirectory(home.path());
        cli.start(qEnvironmentVariable("PELORA_MMSI_CLI"), args);
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 3);
        const QString said = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(said.contains(messages::withExchangesKept(messages::noAnswer(sim.path))),
                 qPrintable(said));
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        QCOMPARE(QFile::exists(trace), traced);
        if (!traced) {
            return;
        }
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The blank MMSI field's answer, its checksum one off, and the link's reply to it.
        QVERIFY2(text.contains(R"( <- #CEPDT\t0400\t05\tFFFFFFFFFF\t65\r\n)"), qPrintable(text));
        QVERIFY2(text.contains(R"( -> #CMDSM\r\n)"), qPrintable(text));
        QVERIFY2(text.contains(" connect " + sim.path + ": " + messages::noAnswer(sim.path)),
                 qPrintable(text));
    }

    // support-report --port connects to the radio as doctor --port does: the report holds
    // the check-up's line, the damaged answer as the radio sent it, and how the connect ended.
    void supportReportHoldsItsOwnConnect() {
        SimProcess sim({"--corrupt-checksum", "0400"});
        QTemporaryDir dir;
        const QString report = dir.filePath("report.txt");
        const CliRun run =
            runCli({"support-report", "--out", report, "--port", sim.path, "--no-record"});
        QCOMPARE(run.exitCode, 0);
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains("problem: The radio on " + sim.path + " does not answer as it should."),
                 qPrintable(text));
        QVERIFY2(text.contains(R"( <- #CEPDT\t0400\t05\tFFFFFFFFFF\t65\r\n)"), qPrintable(text));
        QVERIFY2(text.contains(" connect " + sim.path + ": " + messages::noAnswer(sim.path)),
                 qPrintable(text));
    }

    void traceIsWrittenWhenInterrupted() {
        SimProcess sim({"--silent", "--trace"});
        QTemporaryDir dir;
        const QString trace = dir.filePath("trace.txt");
        QProcess cli;
        endWithThisTest(cli);
        cli.start(qEnvironmentVariable("PELORA_MMSI_CLI"),
                  {"read", "--port", sim.path, "--no-record", "--trace", trace});
        QTRY_COMPARE_WITH_TIMEOUT(sim.receivedLines(), QStringList({"#CMDSY", "#CMDSY"}), 5000);
        ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
        QVERIFY(cli.waitForFinished(5000));
        QCOMPARE(cli.exitCode(), 130);
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.count(R"( -> #CMDSY\r\n)"), 2);
        QVERIFY2(text.contains(": " + messages::interrupted()), qPrintable(text));
    }

    // The check-up ends with exit status 11 exactly when one of its lines is a problem.
    void doctorExitsWith10OnAProblem_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expectedLine");
        QTest::addColumn<bool>("problem");
        QTest::newRow("a radio that answers")
            << QStringList{"--simulate-mmsi", "431234560", "--no-record"}
            << "ok: The radio on " << false;
        QTest::newRow("a record file others may read")
            << QStringList{"--record", "{loose}"} << "problem: The record cannot be used" << true;
    }
    void doctorExitsWith10OnAProblem() {
        QFETCH(QStringList, args);
        QFETCH(QString, expectedLine);
        QFETCH(bool, problem);
        QTemporaryDir dir;
        const QString loose = dir.filePath("record.sqlite");
        QFile file(loose);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        args.replaceInStrings("{loose}", loose);
        if (args.contains("--simulate-mmsi")) {
            args.prepend("--simulate");
        }
        const CliRun run = runCli(QStringList{"doctor"} + args);
        const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString& line) { return line.startsWith(expectedLine); }),
                 run.out.constData());
        // The bench's own ports may give a problem of their own, when the user may not open one.
        const bool anyProblem = std::any_of(lines.begin(), lines.end(), [](const QString& line) {
            return line.startsWith("problem: ");
        });
        QVERIFY(anyProblem || !problem);
        QCOMPARE(run.exitCode, anyProblem ? 11 : 0);
    }

    void silentRadioEndsWithCode3AfterTheCpModeWait() {
        SimProcess sim({"--silent"});
        QElapsedTimer clock;
        clock.start();
        const CliRun run = runCli({"read", "--port", sim.path});
        QCOMPARE(run.exitCode, 3);
        QVERIFY(clock.elapsed() >= 5000);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
    }

    void interruptWhileWaitingClosesThePortAndSendsNothingMore() {
        SimProcess sim({"--silent", "--trace"});
        QProcess cli;
        endWithThisTest(cli);
        cli.start(qEnvironmentVariable("PELORA_MMSI_CLI"), {"read", "--port", sim.path});
        QTRY_COMPARE_WITH_TIMEOUT(sim.receivedLines(), QStringList({"#CMDSY", "#CMDSY"}), 5000);
        ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
        QVERIFY(cli.waitForFinished(5000));
        QCOMPARE(cli.exitCode(), 130);
        QTRY_COMPARE_WITH_TIMEOUT(sim.traceCount("port closed by the program"),
                                  sim.traceCount("port opened by the program"), 5000);
        QCOMPARE(sim.receivedLines(), QStringList({"#CMDSY", "#CMDSY"}));
    }

    // Asked to end the moment its MMSI write has reached the radio, the program lets the
    // rest of the Set's writes go out, then sends nothing more, closes the port and ends as
    // interrupted. Each write request holds the program a moment, as a slow port does, so
    // that the request to end comes while the writes go out.
    void askedToEndAtTheMmsiWriteAllWritesGoOut_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void askedToEndAtTheMmsiWriteAllWritesGoOut() {
        QFETCH(int, signal);
        const QStringList set{"set", "--port", "{port}", "--mmsi", "431234560", "--yes"};
        // The lines of the plan as the dry run prints them, with TAB as the trace shows it.
        SimProcess planned({});
        const CliRun dryRun = runCliOn(set + QStringList{"--dry-run"}, planned.path);
        QStringList plan = QString::fromLatin1(dryRun.out)
                               .replace('\t', QLatin1String("\\t"))
                               .split('\n', Qt::SkipEmptyParts);
        QCOMPARE(plan.takeLast(), QStringLiteral("dry-run"));
        QCOMPARE(plan.size(), 2);  // the MMSI and WC

        SimProcess sim({"--trace"});
        QProcess cli;
        endWithThisTest(cli);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"),
                           qEnvironmentVariable("SLOW_RADIO_WRITES"));
        // A sanitizer's runtime would refuse to come second.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           QStringLiteral("verify_asan_link_order=0"));
        cli.setProcessEnvironment(environment);
        cli.start(qEnvironmentVariable("PELORA_MMSI_CLI"),
                  QStringList(set).replaceInStrings(QStringLiteral("{port}"), sim.path));
        QVERIFY(sim.waitForTrace(" RX #CEPWR", 30000));
        QVERIFY(cli.processId() > 0);
        ::kill(static_cast<pid_t>(cli.processId()), signal);
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 130);
        // The port that the Set opened is closed, as each one before it.
        QTRY_COMPARE_WITH_TIMEOUT(sim.traceCount("port closed by the program"),
                                  sim.traceCount("port opened by the program"), 5000);
        // The plan's lines are the last the radio received: no read-back went after them.
        const QStringList received = sim.receivedLines();
        QVERIFY(received.size() > plan.size());
        QCOMPARE(received.mid(received.size() - plan.size()), plan);
    }

    void refusalAndQuestionInTheOperatorsLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("retypePrompt");
        QTest::newRow("ja") << "ja" << "MMSIの桁数が間違っています。\nMMSIの桁数は９桁です。\n"
                            << "設定するMSIは正しいですか?\n一度MMSIの設定すると消去できません。\n"
                               "よろしいですか?\n[y/N] "
                            << "MMSIをもう一度入力してください: ";
        QTest::newRow("en") << "en"
                            << "The MMSI has the wrong number of digits.\nAn MMSI has nine digits.\n"
                            << "Is the MMSI to be set correct?\nOnce set, an MMSI cannot be erased.\n"
                               "Do you want to go on?\n[y/N] "
                            << "Type the MMSI again: ";
    }
    void refusalAndQuestionInTheOperatorsLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, refusal);
        QFETCH(QString, question);
        QFETCH(QString, retypePrompt);
        const CliRun refused =
            runCli({"set", "--simulate", "--mmsi", "43123456", "--yes", "--language", language});
        QCOMPARE(refused.exitCode, 4);
        QCOMPARE(refused.err, refusal);

        // The operator at a terminal types the MMSI again, then answers the first question
        // with "n".
        const CliRun declined = runOnTerminal(
            "431234560\nn\n", {"set", "--simulate", "--mmsi", "431234560", "--language", language});
        QCOMPARE(declined.exitCode, 6);
        QVERIFY2(declined.err.startsWith(retypePrompt + question), qPrintable(declined.err));
    }

    // On a terminal the MMSI is typed a second time before anything is asked: a transposed
    // pair of digits ends the Set with nothing written; typed right, the Set goes on and its
    // JSON names the job.
    void theMmsiTypedAgainOnATerminal() {
        QTemporaryDir dir;
        const QString eeprom = dir.filePath("radio.eeprom");
        SimProcess sim({"--eeprom", eeprom});
        const QStringList set{"set", "--port", sim.path, "--mmsi", "431234560", "--json",
                              "--vessel", "Sakura Maru", "--call-sign", "JD2345",
                              "--technician", "Sato"};
        CliRun run = runOnTerminal("431234650\n", set);
        QCOMPARE(run.exitCode, 4);
        QVERIFY(run.err.contains("The two entries differ: check the licence"));
        QVERIFY(!QFile::exists(eeprom));

        run = runOnTerminal("431234560\ny\ny\n", set);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json.value("result").toString(), QStringLiteral("confirmed"));
        QCOMPARE(json.value("job").toObject().toVariantMap(),
                 (QVariantMap{{"vessel", "Sakura Maru"}, {"call_sign", "JD2345"},
                              {"licence", ""}, {"radio_model", ""}, {"radio_serial", ""},
                              {"technician", "Sato"}, {"note", ""}}));
        QCOMPARE(sim.terminate(), 0);
        QCOMPARE(eepromBytes(eeprom, 0x0400, 5), QByteArray("4312345600"));
    }

    // An MMSI the record holds from a confirmed Set goes into a second radio only on a
    // person's word: --yes alone is refused with 14, the message naming the earlier row and
    // its radio, and the radio gets no write; --replacing-row with the newest Set of the number
    // writes it; an older row is refused, pointing at the newest.
    void aRecordedMmsiGoesToASecondRadioOnlyByAPersonsWord() {
        const QString mmsi = QStringLiteral("431234560");
        // set --yes --json of the MMSI on a new radio, with @p args; whether the radio took a
        // write: radio-sim writes its EEPROM file at each write it applies, and only then.
        struct Attempt {
            CliRun run;
            QJsonObject json;
            bool radioWritten = true;
        };
        const auto setOnANewRadio = [&mmsi](const QStringList& args) {
            QTemporaryDir dir;
            const QString eeprom = dir.filePath("radio.eeprom");
            SimProcess radio({"--trace", "--eeprom", eeprom});
            Attempt attempt;
            attempt.run = runCli(QStringList{"set", "--port", radio.path, "--mmsi", mmsi, "--yes",
                                             "--json"} +
                                 args);
            attempt.json = QJsonDocument::fromJson(attempt.run.out).object();
            attempt.radioWritten = radio.terminate() != 0 || QFile::exists(eeprom) ||
                                   !radio.receivedLines().filter("#CEPWR").isEmpty();
            return attempt;
        };
        const auto rowOf = [](const Attempt& attempt) {
            return QString::number(attempt.json["row"].toInteger());
        };

        const Attempt first = setOnANewRadio({"--radio-serial", "SN-1"});
        QVERIFY2(first.run.exitCode == 0, qPrintable(first.run.err));
        const QString firstRow = rowOf(first);

        const Attempt again = setOnANewRadio({});
        QVERIFY2(again.run.exitCode == 14, qPrintable(again.run.err));
        QCOMPARE(again.json["result"].toString(), QStringLiteral("same-mmsi-recorded"));
        QVERIFY(!again.radioWritten);
        const QString said = again.json["message"].toString();
        for (const QString& part :
             QStringList{"the record holds row " + firstRow + " of the MMSI " + mmsi,
                         "at the bench " + QSysInfo::machineHostName(), "radio serial number SN-1",
                         "--replacing-row " + firstRow}) {
            QVERIFY2(said.contains(part), qPrintable(said));
        }

        const Attempt notTheRow = setOnANewRadio({"--replacing-row", "1"});
        QCOMPARE(notTheRow.run.exitCode, 14);
        QVERIFY(!notTheRow.radioWritten);

        const Attempt replacing = setOnANewRadio({"--replacing-row", firstRow});
        QVERIFY2(replacing.run.exitCode == 0, qPrintable(replacing.run.err));
        QCOMPARE(replacing.json["result"].toString(), QStringLiteral("confirmed"));
        QVERIFY(replacing.radioWritten);

        // The replacement's row is the newest now: the first one replaces nothing any more.
        const Attempt older = setOnANewRadio({"--replacing-row", firstRow});
        QCOMPARE(older.run.exitCode, 14);
        QVERIFY(!older.radioWritten);
        QVERIFY2(older.json["message"].toString().contains("--replacing-row " + rowOf(replacing)),
                 qPrintable(older.json["message"].toString()));
    }

    // The radio goes while the operator is asked at the terminal; then the operator answers
    // Yes to both questions. Nothing is written and the loss is told once.
    void lostDeviceDuringAQuestionWritesNothing() {
        SimProcess sim({"--trace"});
        int terminal = -1;
        int operatorSide = -1;
        QVERIFY(::openpty(&operatorSide, &terminal, nullptr, nullptr, nullptr) == 0);
        const auto closeTerminal = qScopeGuard([&] {
            ::close(terminal);
            ::close(operatorSide);
        });
        QProcess cli;
        endWithThisTest(cli);
        cli.setStandardInputFile(QString::fromLocal8Bit(::ttyname(terminal)));
        cli.start(qEnvironmentVariable("PELORA_MMSI_CLI"),
                  {"set", "--port", sim.path, "--mmsi", "431234560", "--language", "en"});
        QVERIFY(::write(operatorSide, "431234560\n", 10) == 10);
        QByteArray err;
        QVERIFY(QTest::qWaitFor([&] {
            err += cli.readAllStandardError();
            return err.contains("[y/N] ");
        }, 30000));
        sim.process.kill();
        QVERIFY(sim.process.waitForFinished());
        QVERIFY(::write(operatorSide, "y\ny\n", 4) == 4);
        QVERIFY(cli.waitForFinished(30000));
        err += cli.readAllStandardError();

        QCOMPARE(cli.exitCode(), 2);
        QCOMPARE(err.count("The connection to the radio was lost"), 1);
        QVERIFY2(!sim.receivedLines().join(u' ').contains("#CEPWR"), qPrintable(sim.receivedLines().join(u' ')));
    }

    void failuresBeforeTheRadio_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");  // all of standard error
        const auto line = [](const QString& message) { return message + u'\n'; };
        QTest::newRow("missing port")
            << QStringList{"read", "--port", "/dev/pelora-no-such-port"} << 2
            << line("Unable to open com port (Error: 2)\nNo such file or directory\n\nNo such "
                    "port is present now: plug the adapter in and choose its port again "
                    "(pelora-mmsi ports also lists adapters whose driver does not work).");
        QTest::newRow("no port given")
            << QStringList{"read"} << 1 << line(messages::noPortGiven("pelora-mmsi"));
        QTest::newRow("set without --mmsi") << QStringList{"set", "--port", "/dev/null"} << 1
                                            << line(messages::noMmsiGiven());
        QTest::newRow("unknown option") << QStringList{"read", "--bogus"} << 1
                                        << line("pelora-mmsi: Unknown option 'bogus'.");
        QTest::newRow("unexpected argument")
            << QStringList{"read", "--port", "/dev/null", "extra"} << 1
            << line(messages::unexpectedArgument("extra"));
        QTest::newRow("unknown language")
            << QStringList{"read", "--port", "/dev/null", "--language", "xx"} << 1
            << line(messages::unknownLanguage("xx"));
        QTest::newRow("unknown command") << QStringList{"write"} << 1
                                         << line(messages::unknownCommand("write")) +
                                                messages::cliUsage();
        QTest::newRow("help") << QStringList{"--help"} << 0 << QString();
    }
    void failuresBeforeTheRadio() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        const CliRun run = runCli(args);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, err);
        if (exitCode != 0) {
            QVERIFY2(run.out.isEmpty(), run.out.constData());
        }
    }

    // Run as root without a login session, Qt's own warnings (XDG_RUNTIME_DIR not set) never
    // reach the console: standard error holds the program's messages alone.
    void noneOfQtsWarningsWithoutALoginSession() {
        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&runtimeDir] {
            if (!runtimeDir.isEmpty()) {
                qputenv("XDG_RUNTIME_DIR", runtimeDir);
            }
        });
        const CliRun run = runCli({"read", "--simulate-mmsi", "431234560"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("431234560\n"));
        QCOMPARE(run.err, QString());
    }

    // ports lists every serial port the system has, by the name the program opens it by.
    void portsListsThePortsPresent() {
        const CliRun run = runCli({"ports", "--json"});
        QCOMPARE(run.exitCode, 0);
        QStringList listed;
        for (const QByteArray& line : run.out.split('\n')) {
            if (!line.isEmpty()) {
                listed.append(QJsonDocument::fromJson(line).object().value("device").toString());
            }
        }
        QStringList present;
        for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
            present.append(port.portName());
        }
        listed.sort();
        present.sort();
        QCOMPARE(listed, present);
    }

    // Ctrl-C as the writes go out: every write of the Set still reaches the radio, the
    // counter's included, then the port closes with nothing more written, and the record says
    // how the Set ended. (On a line this fast the signal lands in the read-back that follows
    // at once, whose requests may have begun.)
    void interruptDuringTheWritesLetsThemAllGoThenStops() {
        QTemporaryDir dir;
        const QString eeprom = dir.filePath("radio.eeprom");
        SimProcess sim({"--trace", "--eeprom", eeprom});
        QObject owner;
        QProcess* cli =
            startCli({"set", "--port", sim.path, "--mmsi", "431234560", "--yes", "--json"}, &owner);
        QVERIFY(QTest::qWaitFor([&] { return sim.traceHas(R"( RX #CEPWR\t0400)"); }, 30000));
        ::kill(static_cast<pid_t>(cli->processId()), SIGINT);
        const CliRun run = finishCli(*cli);
        QCOMPARE(run.exitCode, 130);
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value("result").toString(),
                 QStringLiteral("failed"));

        // The close that ends the Set, not those of the wake-up: all it sent is in the trace.
        QVERIFY(QTest::qWaitFor(
            [&] { return sim.traceHasAfter(" RX #CEPWR", "port closed by the program"); }, 10000));
        const QStringList lines = sim.receivedLines();
        const QStringList writes{R"(#CEPWR\t0400\t05\t4312345600\t71)",
                                 R"(#CEPWR\t0405\t01\t01\t71)"};
        QCOMPARE(lines.filter("#CEPWR"), writes);
        const QStringList after = lines.mid(lines.indexOf(writes.last()) + 1);
        QVERIFY2(after.size() < 3 && after.filter("#CEPRD") == after, qPrintable(after.join(u' ')));
        QCOMPARE(sim.terminate(), 0);
        QCOMPARE(eepromBytes(eeprom, 0x0400, 5), QByteArray("4312345600"));
        QCOMPARE(eepromBytes(eeprom, 0x0405, 1), QByteArray("01"));

        const CliRun history = runCli({"history", "--json"});
        const QJsonObject set = QJsonDocument::fromJson(history.out.split('\n').first()).object();
        QCOMPARE(set.value("outcome").toString(), QStringLiteral("failed"));
        QCOMPARE(set.value("error").toString(), messages::setEndedBeforeReadBack());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dataHome;
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
