#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>

#include "checkup.h"
#include "messages.h"
#include "record_error.h"
#include "scripted_questions.h"
#include "session.h"
#include "support_report.h"
#include "test_radio.h"

using namespace pelora;

class TestCheckup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("LANGUAGE", "en"); }

    void clockComparison_data() {
        QTest::addColumn<qint64>("serverAheadSeconds");
        QTest::addColumn<Check::Verdict>("verdict");
        QTest::addColumn<QString>("finding");
        QTest::newRow("same time") << qint64(0) << Check::Verdict::Ok << "agree";
        QTest::newRow("two minutes behind: still ok") << qint64(120) << Check::Verdict::Ok << "agree";
        QTest::newRow("just over two minutes behind")
            << qint64(121) << Check::Verdict::Warning << "121 s behind";
        QTest::newRow("an hour ahead") << qint64(-3600) << Check::Verdict::Warning << "3600 s ahead";
    }
    void clockComparison() {
        QFETCH(qint64, serverAheadSeconds);
        QFETCH(Check::Verdict, verdict);
        QFETCH(QString, finding);
        // Times in two zones: the comparison is of moments, not of wall-clock readings.
        const QDateTime here(QDate(2026, 3, 1), QTime(9, 0), QTimeZone("Asia/Tokyo"));
        const QDateTime server = here.toUTC().addSecs(serverAheadSeconds);
        const Check check = clockCheck(here, server);
        QCOMPARE(check.verdict, verdict);
        QVERIFY2(check.finding.contains(finding), qPrintable(check.finding));
        QCOMPARE(check.fix.isEmpty(), verdict == Check::Verdict::Ok);
    }

    void problemsComeFirstAndEachCheckIsOneLine() {
        const QList<Check> checks{{Check::Verdict::Ok, "a", {}},
                                  {Check::Verdict::Warning, "b", "fix b"},
                                  {Check::Verdict::Problem, "c", "fix c\r\nsecond line"},
                                  {Check::Verdict::Ok, "d", {}},
                                  {Check::Verdict::Problem, "e", "fix e"}};
        QStringList lines;
        for (const Check& check : problemsFirst(checks)) {
            lines.append(checkLine(check));
        }
        QCOMPARE(lines, QStringList({"problem: c fix c second line", "problem: e fix e",
                                     "warning: b fix b", "ok: a", "ok: d"}));
        QVERIFY(anyProblem(checks));
        QVERIFY(!anyProblem(checks.first(2)));
    }

    // A record file that other users may read is refused, and the check-up says so.
    void recordFileWithLooseRightsIsAProblem() {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const QList<Check> checks = checkBench({{}, RecordLocation::file(path)});
        const auto record = std::find_if(checks.begin(), checks.end(), [](const Check& check) {
            return check.finding.startsWith("The record");
        });
        QVERIFY(record != checks.end());
        QCOMPARE(record->verdict, Check::Verdict::Problem);
        QVERIFY2(record->fix.contains(path), qPrintable(record->fix));
    }

    // After a Set whose read-back differs, with a password in each place a bench keeps one
    // (libpq's environment, its password file, the record's address typed by mistake), the
    // report holds the exchanges and the outcome and none of the passwords.
    void supportReportHoldsTheRunAndNoSecret() {
        QTemporaryDir dir;
        const QByteArray inEnvironment = "pg-environment-secret-4711";
        const QByteArray inFile = "pg-file-secret-0815";
        const QByteArray inAddress = "address-secret-2342";
        const QString passwordFile = dir.filePath("pgpass");
        QFile file(passwordFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("localhost:5432:pelora:bench:" + inFile + "\n");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        qputenv("PGPASSWORD", inEnvironment);
        qputenv("PGPASSFILE", passwordFile.toLocal8Bit());
        qputenv("PELORA_RECORD", "postgresql://bench:" + inAddress + "@localhost/pelora");

        sim::SimOptions options;
        options.dropWrites = true;
        TestRadio radio(options);
        Session session;
        QCOMPARE(session.connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);
        ScriptedQuestions yes;
        const SetResult result = session.set("431234560", yes);
        QCOMPARE(result.outcome, SetResult::Outcome::NotConfirmed);

        SupportReportInput input;
        input.outcomes = session.outcomes();
        input.exchanges = session.link().exchanges().exchanges();
        try {
            input.record = RecordLocation::choose(false, {});
            QFAIL("an address with a password is refused");
        } catch (const RecordError& error) {
            input.recordAddressProblem = messages::recordProblem(error);
        }
        const QString path = dir.filePath("report.txt");
        QCOMPARE(writeSupportReport(path, input), std::nullopt);
        QFile report(path);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        qunsetenv("PGPASSWORD");
        qunsetenv("PGPASSFILE");
        qunsetenv("PELORA_RECORD");

        for (const QByteArray& secret : {inEnvironment, inFile, inAddress}) {
            QVERIFY2(!text.contains(secret), secret.constData());
        }
        QVERIFY2(text.contains(R"( -> #CEPWR\t0400\t05\t4312345600\t71\r\n)"), text.constData());
        QVERIFY2(text.contains(R"( <- #CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n)"), text.constData());
        QVERIFY2(text.contains(" set 431234560: " + messages::mmsiNotConfirmed().toUtf8().split('\r').first()),
                 text.constData());
        QVERIFY2(text.contains(input.recordAddressProblem.toUtf8().split('\n').first()),
                 text.constData());
        QVERIFY(QString::fromUtf8(text).toUtf8() == text);  // plain UTF-8
    }
};

QTEST_GUILESS_MAIN(TestCheckup)
#include "tst_checkup.moc"
