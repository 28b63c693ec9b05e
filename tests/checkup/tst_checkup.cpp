/*
 * Tests the bench check-up and the support report, from single findings to whole runs.
 * checkBench() is run against a simulated radio and against record files in temporary folders,
 * while clockCheck(), standingChecks() and pageChecks() are given made-up values, so that cases
 * such as a stopped printer or a server owned by someone else need no such setup. Most
 * expectations are pieces of the English text a technician reads, looked for in a Check's finding
 * or fix or in the line checkLine() makes of both. The last test drives a Session through a failed
 * Set and searches the written report for what must and must not be there.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>

#include "checkup/checkup.h"
#include "checkup/support_report.h"
#include "record/record.h"
#include "record/record_error.h"
#include "record/schema.h"
#include "record_database.h"
#include "scripted_questions.h"
#include "session/session.h"
#include "session/session_messages.h"
#include "test_radio.h"

using namespace pelora;

namespace {

// The check whose finding contains @p part; a Problem saying so when there is none.
Check checkWith(const QList<Check>& checks, const QString& part) {
    const auto found = std::find_if(checks.begin(), checks.end(), [&](const Check& check) {
        return check.finding.contains(part);
    });
    return found != checks.end() ? *found
                                 : Check{Check::Verdict::Problem, "no check: " + part, {}};
}

// The version of the tables of the SQLite record @p path, read past the programs.
int storedVersionOf(const QString& path) {
    const QString connection = QStringLiteral("version of the record");
    // Stays -1 when the file cannot be opened, has no schema_version table or holds no row in it,
    // which matches none of the versions the tests expect.
    int version = -1;
    {
        // The inner block ends the life of the database and the query before removeDatabase() is
        // called. Qt wants no query or handle left on a connection when it is removed, or its
        // resources leak.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        QSqlQuery query(database);
        if (database.open() && query.exec(QStringLiteral("SELECT version FROM schema_version")) &&
            query.next()) {
            version = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return version;
}

// The login in this address is bench_1 in each server row below. The user whose rights a row
// describes stands in its RecordStanding and may be another, such as owner or visitor.
RecordLocation aServer() {
    return RecordLocation::parse("postgresql://bench_1@records.lan:5432/pelora");
}

}  // namespace

// Each slot whose name ends in _data fills a table, and Qt Test calls the slot of the same name
// once for each row. The class has no fields: a test makes its own radio, folder or lists, and
// only the environment of the process is shared between them.
class TestCheckup : public QObject {
    Q_OBJECT

private slots:
    // The tests compare English wording, so the language is fixed before the first of them runs,
    // whatever the machine is set to.
    void initTestCase() { qputenv("LANGUAGE", "en"); }

    // The radio's line says what it holds, as a read does: a technician told a radio is blank
    // may look for its order.
    void radioLineSaysWhatTheRadioHolds_data() {
        QTest::addColumn<QByteArray>("mmsi");
        QTest::addColumn<QString>("finding");
        QTest::newRow("an MMSI") << QByteArray("211234567") << QStringLiteral("holds the MMSI 211234567");
        QTest::newRow("blank") << QByteArray() << QStringLiteral("holds no MMSI yet");
    }

    void radioLineSaysWhatTheRadioHolds() {
        QFETCH(QByteArray, mmsi);
        QFETCH(QString, finding);
        sim::SimOptions options;
        // The blank row leaves the option unset. An empty array would not do, as a set MMSI has
        // nine digits.
        if (!mmsi.isEmpty()) {
            options.mmsi = mmsi;
        }
        TestRadio radio(options);
        const QList<Check> checks =
            checkBench({radio.devicePath(), RecordLocation::off(), std::nullopt});
        // The device path is part of the searched beginning, so a line about another port cannot
        // be taken for this radio's.
        const auto radioLine = std::find_if(checks.begin(), checks.end(), [&](const Check& check) {
            return check.finding.startsWith(QStringLiteral("The radio on ") + radio.devicePath());
        });
        // Has to come before the next two checks, which dereference the iterator. A failing
        // QVERIFY leaves the function, so end() is not dereferenced.
        QVERIFY(radioLine != checks.end());
        QCOMPARE(radioLine->verdict, Check::Verdict::Ok);
        QVERIFY2(radioLine->finding.contains(finding), qPrintable(radioLine->finding));
    }

    // The number is how far the server is ahead, while the finding speaks of the bench's clock, so
    // the signs turn round: 121 reads as "121 s behind" and -3600 as "3600 s ahead". The rows with
    // 120 and 121 hold the limit in place from both sides: exactly two minutes still agree.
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
        // Nine o'clock in Tokyo is midnight in UTC, so the row with 121 gives the server 00:02:01.
        // Comparing the hours as written would find a difference of about nine hours instead of
        // 121 seconds.
        const QDateTime server = here.toUTC().addSecs(serverAheadSeconds);
        const Check check = clockCheck(here, server);
        QCOMPARE(check.verdict, verdict);
        QVERIFY2(check.finding.contains(finding), qPrintable(check.finding));
        // A warning has to come with a fix, and an agreeing clock must not have one.
        QCOMPARE(check.fix.isEmpty(), verdict == Check::Verdict::Ok);
    }

    // The list holds two problems and two ok checks so that the order within a verdict is tested
    // as well: c stays before e, and a before d.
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
        // The CR and LF inside c's fix have together become one space, and a check without a fix
        // ends right after its finding, with no space left over.
        QCOMPARE(lines, QStringList({"problem: c fix c second line", "problem: e fix e",
                                     "warning: b fix b", "ok: a", "ok: d"}));
        QVERIFY(anyProblem(checks));
        // The first two checks are the ok and the warning: a warning alone does not count as a
        // problem.
        QVERIFY(!anyProblem(checks.first(2)));
    }

    // A record file that other users may read is refused, and the check-up says so.
    void recordFileWithLooseRightsIsAProblem() {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // This is mode 0604: the owner's rights are as they should be, and the read right for
        // others is the one thing wrong.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const QList<Check> checks = checkBench({{}, RecordLocation::file(path), std::nullopt});
        const auto record = std::find_if(checks.begin(), checks.end(), [](const Check& check) {
            return check.finding.startsWith("The record");
        });
        QVERIFY(record != checks.end());
        QCOMPARE(record->verdict, Check::Verdict::Problem);
        // The fix has to name the file, or the technician would not know whose rights to change.
        QVERIFY2(record->fix.contains(path), qPrintable(record->fix));
    }

    // What the check-up says of a record's tables and of what this login may do with them:
    // the schema's line, then the rights' line, each with the words a technician acts on.
    void recordStanding_data() {
        // As the rows use it, a RecordStanding says in turn whether the record is there, the
        // version of its tables (0 for none), whether this user may write to it, whether this user
        // owns it, and the login, which is empty for a file. Versions are given relative to
        // kSchemaVersion where a row needs the current, the previous or the next one.
        QTest::addColumn<RecordLocation>("location");
        QTest::addColumn<RecordStanding>("standing");
        QTest::addColumn<Check::Verdict>("schemaVerdict");
        QTest::addColumn<QString>("schemaWords");
        QTest::addColumn<Check::Verdict>("rightsVerdict");
        QTest::addColumn<QString>("rightsWords");
        const RecordLocation file = RecordLocation::file("/home/sato/record.sqlite");
        const int now = kSchemaVersion;
        using V = Check::Verdict;
        // Empty rightsWords mean that no rights' line is expected at all. The verdict beside them
        // is then not compared.
        QTest::newRow("file not made yet: no rights to tell")
            << file << RecordStanding{false, 0, false, false, {}} << V::Ok
            << "first connect makes it" << V::Ok << QString();
        QTest::newRow("current file of this user")
            << file << RecordStanding{true, now, true, true, {}} << V::Ok << "this program's version"
            << V::Ok << "owns";
        QTest::newRow("older file of this user: the next connect migrates it")
            << file << RecordStanding{true, 2, true, true, {}} << V::Warning
            << "pelora-mmsi record require" << V::Ok << "owns";
        // The version is the same as in the row before, but this user cannot write, so no connect
        // of theirs can migrate the file. The warning becomes a problem, and the rights' line
        // offers the command that mends the rights.
        QTest::newRow("older file this user may not write")
            << file << RecordStanding{true, 2, false, false, {}} << V::Problem
            << "owner must bring it up to date" << V::Problem << "chmod 600 /home/sato/record.sqlite";
        QTest::newRow("newer file") << file << RecordStanding{true, now + 1, true, true, {}}
                                    << V::Problem << "this program is older than the record"
                                    << V::Ok << "owns";
        QTest::newRow("server, the bench, current")
            << aServer() << RecordStanding{true, now, true, false, "bench_1"} << V::Ok
            << "this program's version" << V::Ok << "bench_1 is a bench";
        // A bench may write entries but does not own the tables. Being one version behind is
        // therefore a problem for it, while the owner in the next row gets only a warning and the
        // command to run.
        QTest::newRow("server, the bench, older: the owner's to migrate")
            << aServer() << RecordStanding{true, now - 1, true, false, "bench_1"} << V::Problem
            << "The owner must bring it up to date: as the record's owner, run pelora-mmsi record "
               "require"
            << V::Ok << "is a bench";
        QTest::newRow("server, the owner, older")
            << aServer() << RecordStanding{true, now - 1, true, true, "owner"} << V::Warning
            << "pelora-mmsi record require" << V::Ok << "owner is the record's owner";
        // Version 0 is a record that answers but has no tables. The missing rights are not held
        // against the bench here, since they are expected to come once the owner has made the
        // tables.
        QTest::newRow("server, no tables yet, the bench")
            << aServer() << RecordStanding{true, 0, false, false, "bench_1"} << V::Problem
            << "no tables yet" << V::Ok << "once the owner has made the tables";
        // The two lines are judged apart: the tables are current, and still this login may not
        // record.
        QTest::newRow("server, a login that is no bench")
            << aServer() << RecordStanding{true, now, false, false, "visitor"} << V::Ok
            << "this program's version" << V::Problem << "record benches";
        // Owning the record does not help when the program is the older side, so this is a problem
        // where an older record gave the owner only a warning.
        QTest::newRow("server, newer, the owner")
            << aServer() << RecordStanding{true, now + 1, true, true, "owner"} << V::Problem
            << "this program is older than the record" << V::Ok << "owner";
    }
    void recordStanding() {
        QFETCH(RecordLocation, location);
        QFETCH(RecordStanding, standing);
        QFETCH(Check::Verdict, schemaVerdict);
        QFETCH(QString, schemaWords);
        QFETCH(Check::Verdict, rightsVerdict);
        QFETCH(QString, rightsWords);
        const QList<Check> checks = standingChecks(location, standing);
        // Compared before at(1) is read further down, so a missing second line fails here rather
        // than as an index out of range. A surplus line fails as well.
        QCOMPARE(checks.size(), rightsWords.isEmpty() ? 1 : 2);
        QCOMPARE(checks.at(0).verdict, schemaVerdict);
        // Searched in the whole printed line, because some of the expected words belong to the
        // finding and others to the fix.
        QVERIFY2(checkLine(checks.at(0)).contains(schemaWords), qPrintable(checkLine(checks.at(0))));
        if (rightsWords.isEmpty()) {
            return;
        }
        QCOMPARE(checks.at(1).verdict, rightsVerdict);
        QVERIFY2(checkLine(checks.at(1)).contains(rightsWords), qPrintable(checkLine(checks.at(1))));
    }

    // Record files made by an older program (the fixture, of version 2) and by a newer one:
    // the check-up reads their version and leaves the files as they were.
    void recordFilesOfOtherVersions() {
        QTemporaryDir dir;
        const QString older = dir.filePath("older.sqlite");
        // Works on a copy, so that the fixture stays at version 2 even if a check-up should change
        // the file it reads.
        QVERIFY(QFile::copy(QFINDTESTDATA("../record/fixtures/record-version2.sqlite"), older));
        // QFile::copy() carries over the rights of the fixture as it was checked out. If others
        // could read the copy, it would be refused for that, as the test above shows, and its
        // version would not be what is tested.
        QVERIFY(QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner));
        const QList<Check> ofOlder = checkBench({{}, RecordLocation::file(older), std::nullopt});
        const Check olderSchema = checkWith(ofOlder, "version 2, older");
        QCOMPARE(olderSchema.verdict, Check::Verdict::Warning);
        QVERIFY2(olderSchema.fix.contains("pelora-mmsi record require"), qPrintable(olderSchema.fix));
        // Still 2 after the check-up: looking at an older file must not migrate it, although the
        // next connect would.
        QCOMPARE(storedVersionOf(older), 2);

        const QString newer = dir.filePath("newer.sqlite");
        // Lets the program make the file and its tables itself, so that the version number is the
        // only thing to alter afterwards.
        Record::open(RecordLocation::file(newer))->addConnect({});
        QString error;
        // Taken as one above kSchemaVersion instead of a fixed number, so the file remains the
        // newer one when the program's version goes up.
        QVERIFY2(runOnRecord(newer,
                             QString("UPDATE schema_version SET version = %1").arg(kSchemaVersion + 1),
                             &error),
                 qPrintable(error));
        const QList<Check> ofNewer = checkBench({{}, RecordLocation::file(newer), std::nullopt});
        const Check newerSchema = checkWith(ofNewer, "this program is older than the record");
        QCOMPARE(newerSchema.verdict, Check::Verdict::Problem);
        QVERIFY(anyProblem(ofNewer));
        QCOMPARE(storedVersionOf(newer), kSchemaVersion + 1);
    }

    // The pages' fonts and the printers, as the certificate's side found them.
    void pagesFontsAndPrinters_data() {
        // As the rows use it, a PageSupport holds the fonts found, the printers and the reason why
        // the module is missing. Printers left unset give no line about printers, while an empty
        // list means that none is set up and gives a warning. A SystemPrinter is a name, a
        // description, whether it is the default and whether it is stopped.
        QTest::addColumn<PageSupport>("pages");
        QTest::addColumn<QStringList>("lines");
        const PageFonts both{"DejaVu Sans", "Noto Sans CJK JP"};
        const QList<SystemPrinter> one{{"QL-800", "Brother QL-800", true, false}};
        QTest::newRow("both fonts, a default printer")
            << PageSupport{both, one, std::nullopt}
            << QStringList{"ok: The certificates' Latin text is written in DejaVu Sans.",
                           "ok: The certificates' Japanese text is written in Noto Sans CJK JP.",
                           "ok: Printers: QL-800."};
        QTest::newRow("no Latin font: another stands in")
            << PageSupport{{{}, "IPAGothic"}, std::nullopt, std::nullopt}
            << QStringList{"warning: No font for the certificates' Latin text is installed. "
                           "Install the font DejaVu Sans.",
                           "ok: The certificates' Japanese text is written in IPAGothic."};
        // A missing Japanese font weighs more than a missing Latin one: another font stands in for
        // Latin text, whereas Japanese characters would come out as empty boxes.
        QTest::newRow("no Japanese font: empty boxes")
            << PageSupport{{"DejaVu Sans", {}}, std::nullopt, std::nullopt}
            << QStringList{"ok: The certificates' Latin text is written in DejaVu Sans.",
                           "problem: No font for the certificates' Japanese text is installed. "
                           "Install the font Noto Sans CJK JP."};
        QTest::newRow("no printer")
            << PageSupport{both, QList<SystemPrinter>{}, std::nullopt}
            << QStringList{"ok: The certificates' Latin text is written in DejaVu Sans.",
                           "ok: The certificates' Japanese text is written in Noto Sans CJK JP.",
                           "warning: No printer is set up: labels and certificates can be saved, "
                           "not printed. Where this bench prints, add the workshop's printer to "
                           "the system's printers."};
        // The stopped printer is still listed. A4 is running, but as it is not the default it does
        // not make the warning go away.
        QTest::newRow("the default printer stopped, none other the default")
            << PageSupport{both,
                           QList<SystemPrinter>{{"QL-800", {}, true, true}, {"A4", {}, false, false}},
                           std::nullopt}
            << QStringList{"ok: The certificates' Latin text is written in DejaVu Sans.",
                           "ok: The certificates' Japanese text is written in Noto Sans CJK JP.",
                           "ok: Printers: QL-800, A4.",
                           "warning: The default printer QL-800 is stopped: it would hold the "
                           "pages without printing them. Start it again (cupsenable QL-800) or "
                           "choose another printer."};
        QTest::newRow("printers, none the default")
            << PageSupport{both, QList<SystemPrinter>{{"A4", {}, false, false}}, std::nullopt}
            << QStringList{"ok: The certificates' Latin text is written in DejaVu Sans.",
                           "ok: The certificates' Japanese text is written in Noto Sans CJK JP.",
                           "ok: Printers: A4.",
                           "warning: No printer is the default: a page printed without a "
                           "printer's name is refused. Make the workshop's printer the system's "
                           "default (lpoptions -d NAME), or name it with =PRINTER."};
        // The fonts are empty here too, yet a single line is expected: without the module, advice
        // to install fonts would only mislead.
        QTest::newRow("the certificate module missing")
            << PageSupport{{}, std::nullopt, QString("The module could not be loaded.")}
            << QStringList{"problem: Certificates and labels cannot be made on this bench. The "
                           "module could not be loaded."};
    }
    void pagesFontsAndPrinters() {
        QFETCH(PageSupport, pages);
        QFETCH(QStringList, lines);
        QStringList found;
        for (const Check& check : pageChecks(pages)) {
            found.append(checkLine(check));
        }
        // Compares the complete list, so wording, order and number of the lines all count.
        QCOMPARE(found, lines);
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
        // The fields of libpq's password file are host, port, database, user and password. libpq
        // ignores the file when group or others have access to it, hence the owner's rights alone
        // below.
        file.write("localhost:5432:pelora:bench:" + inFile + "\n");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        qputenv("PGPASSWORD", inEnvironment);
        qputenv("PGPASSFILE", passwordFile.toLocal8Bit());
        qputenv("PELORA_RECORD", "postgresql://bench:" + inAddress + "@localhost/pelora");

        sim::SimOptions options;
        // Only writes to 0405 are ignored. The one to 0400 is applied, so the Set runs to its end
        // and then reads back something other than it wrote.
        options.dropWriteAddresses = {0x0405};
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
            // The address with the password was put into PELORA_RECORD above. choose() has to
            // throw on it, and QFAIL ends the test if it does not. The message then goes into the
            // report, so it must not repeat the password either.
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
        // Cleared before the comparisons, because a failing one leaves the function at once and
        // would pass these values on to whatever runs next in this process.
        qunsetenv("PGPASSWORD");
        qunsetenv("PGPASSFILE");
        qunsetenv("PELORA_RECORD");

        // Searches the raw bytes of the whole report, so a password is found in whichever section
        // it turns up.
        for (const QByteArray& secret : {inEnvironment, inFile, inAddress}) {
            QVERIFY2(!text.contains(secret), secret.constData());
        }
        // These are raw strings: the report spells tab, CR and LF as a backslash and a letter,
        // which keeps each exchange on one line. The nine digits 431234560 get a 0 at the end to
        // fill five bytes, hence the length 05 and the data 4312345600. The FF bytes in the next
        // check are the answer of the radio while it was still blank.
        QVERIFY2(text.contains(R"( -> #CEPWR\t0400\t05\t4312345600\t71\r\n)"), text.constData());
        QVERIFY2(text.contains(R"( <- #CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n)"), text.constData());
        // Looks only for the message up to its first CR, so the test does not settle how the
        // report lays out the rest.
        QVERIFY2(text.contains(" set 431234560: " + messages::mmsiNotConfirmed().toUtf8().split('\r').first()),
                 text.constData());
        QVERIFY2(text.contains(input.recordAddressProblem.toUtf8().split('\n').first()),
                 text.constData());
        // Invalid bytes would be decoded to replacement characters and come back different, so an
        // unchanged round trip shows that the text is valid.
        QVERIFY(QString::fromUtf8(text).toUtf8() == text);  // plain UTF-8
    }
};

// An application without a GUI is enough, and no display is needed, since the page tests get their
// fonts and printers as plain values.
QTEST_GUILESS_MAIN(TestCheckup)
#include "tst_checkup.moc"
