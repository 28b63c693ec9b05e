// pelora-mmsi printing a confirmed Set's label and certificate on a throwaway CUPS server of the
// test's own: the job read back as a printer takes it, and a printer that is missing, stopped
// or refusing jobs said, with the Set and its record left as they were.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "cli_process.h"
#include "cups_server.h"
#include "record/machine_setting.h"
#include "record/record.h"

using namespace pelora;

namespace {

constexpr int kPrintFailed = 13;

QString outputOf(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What the QR codes on a PDF's first page hold: the page drawn at 300 dpi, then decoded.
QString qrCodesOn(const QString& pdf) {
    const QTemporaryDir images;
    const QString image = images.filePath(QStringLiteral("page"));
    outputOf(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                          QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                          pdf, image});
    return outputOf(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                image + QStringLiteral(".png")})
        .trimmed();
}

// The job numbers pelora-mmsi says it sent, in order.
QList<int> jobsSaid(const QString& err) {
    QList<int> jobs;
    static const QRegularExpression job(QStringLiteral("\\(job (\\d+)\\)"));
    for (auto match = job.globalMatch(err); match.hasNext();) {
        jobs.append(match.next().captured(1).toInt());
    }
    return jobs;
}

}  // namespace

class TestCliPrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("PELORA_MMSI_CLI"), "PELORA_MMSI_CLI is not set");
        // Nothing here may reach the record of the user who runs the tests.
        qputenv("XDG_DATA_HOME", m_folder.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toLocal8Bit());
        qunsetenv(RecordLocation::kEnvironmentVariable);
        qunsetenv(kMachineSettingVariable);
        QString error;
        QVERIFY2(m_cups.start(&error), qPrintable(error));
        QVERIFY(m_cups.addQueue(QStringLiteral("labels"), true));
        QVERIFY(m_cups.addQueue(QStringLiteral("office")));
    }

    void printersListsTheQueuesWithTheDefault() {
        const CliRun run = runCli({"printers"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("labels\tlabels\tdefault\noffice\toffice\n"));
        const CliRun json = runCli({"printers", "--json"});
        QCOMPARE(json.exitCode, 0);
        const QJsonObject first = QJsonDocument::fromJson(json.out.split('\n').first()).object();
        QCOMPARE(first.value("name").toString(), QStringLiteral("labels"));
        QCOMPARE(first.value("default").toBool(), true);
        QCOMPARE(first.value("stopped").toBool(), false);
    }

    // The label on the default printer and the certificate on a named one: each job is the
    // page with the Set's MMSI, vessel and QR code, the label on its 62 x 29 mm paper.
    void aConfirmedSetPrintsItsLabelAndCertificate() {
        const QString record = m_folder.filePath(QStringLiteral("printed.sqlite"));
        const CliRun run = runCli({"set", "--simulate", "--mmsi", "431234560", "--yes",
                                   "--record", record, "--vessel", "Sakura Maru", "--call-sign",
                                   "JD2345", "--print-label", "--print-certificate=office"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QList<int> jobs = jobsSaid(run.err);
        QCOMPARE(jobs.size(), 2);
        QVERIFY2(run.err.contains(QStringLiteral("Label sent to the printer \"labels\" (job %1).")
                                      .arg(jobs.at(0))),
                 qPrintable(run.err));
        QVERIFY(run.err.contains(
            QStringLiteral("Certificate sent to the printer \"office\" (job %1).").arg(jobs.at(1))));
        const QList<RecordEntry> rows = Record::open(RecordLocation::file(record))->history();
        const QString qr = QStringLiteral("MMSI:431234560;VESSEL:Sakura Maru;CALLSIGN:JD2345;ROW:") +
                           QString::number(rows.at(0).id);

        const QString label = m_cups.waitForJob(QStringLiteral("labels"), jobs.at(0));
        QVERIFY2(!label.isEmpty(), "the label's job was not printed");
        QCOMPARE(qrCodesOn(label), qr);
        const QString labelText = outputOf(QStringLiteral("pdftotext"), {label, "-"});
        QVERIFY2(labelText.contains("431234560") && labelText.contains("Sakura Maru"),
                 qPrintable(labelText));
        QVERIFY(outputOf(QStringLiteral("pdfinfo"), {label}).contains("176 x 82 pts"));

        const QString certificate = m_cups.waitForJob(QStringLiteral("office"), jobs.at(1));
        QVERIFY2(!certificate.isEmpty(), "the certificate's job was not printed");
        QCOMPARE(qrCodesOn(certificate), qr);
        QVERIFY(outputOf(QStringLiteral("pdftotext"), {certificate, "-"})
                    .contains("MMSI 431234560"));
        QCOMPARE(m_cups.printedJobs(QStringLiteral("labels")).size(), 1);

        // The label printed again from the record, on another printer.
        const CliRun again = runCli({"certificate", "--row", QString::number(rows.at(0).id),
                                     "--label", "--print=office", "--record", record});
        QCOMPARE(again.exitCode, 0);
        const QList<int> againJobs = jobsSaid(again.err);
        QCOMPARE(againJobs.size(), 1);
        const QString reprinted = m_cups.waitForJob(QStringLiteral("office"), againJobs.at(0));
        QVERIFY2(!reprinted.isEmpty(), "the label printed again did not come out");
        QCOMPARE(qrCodesOn(reprinted), qr);
    }

    // A printer that is not there ends the command before the radio is touched: nothing is
    // written, not even the record's file.
    void aMissingPrinterStopsTheSetBeforeAnyWrite() {
        const QString record = m_folder.filePath(QStringLiteral("missing.sqlite"));
        const CliRun run = runCli({"set", "--simulate", "--mmsi", "431234561", "--yes", "--record",
                                   record, "--print-label=nowhere"});
        QCOMPARE(run.exitCode, kPrintFailed);
        QCOMPARE(run.err, QStringLiteral("Nothing was printed: this system has no printer named "
                                         "\"nowhere\". pelora-mmsi printers lists the printers "
                                         "there are.\n"));
        QVERIFY(!QFile::exists(record));
    }

    // A printer that is stopped or refuses the job: the Set stands, confirmed in the record,
    // the page is said not printed, and no job comes out.
    void aPrinterThatDoesNotPrintLeavesTheSetConfirmed_data() {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("message");
        QTest::newRow("stopped") << QStringLiteral("stopped")
                                 << QStringLiteral("Nothing was printed: the printer \"stopped\" "
                                                   "is stopped.");
        QTest::newRow("refusing jobs")
            << QStringLiteral("refusing")
            << QStringLiteral("Nothing was printed: the printer \"refusing\" refused the job: ");
    }
    void aPrinterThatDoesNotPrintLeavesTheSetConfirmed() {
        QFETCH(QString, queue);
        QFETCH(QString, message);
        QVERIFY(m_cups.addQueue(queue));
        QVERIFY(queue == QLatin1String("stopped") ? m_cups.stopQueue(queue)
                                                  : m_cups.rejectJobs(queue));
        const QString record = m_folder.filePath(queue + QStringLiteral(".sqlite"));
        const CliRun run = runCli({"set", "--simulate", "--mmsi", "431234562", "--yes", "--json",
                                   "--record", record, "--print-label=" + queue});
        QCOMPARE(run.exitCode, kPrintFailed);
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value("result").toString(),
                 QStringLiteral("confirmed"));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        const QList<RecordEntry> rows = Record::open(RecordLocation::file(record))->history();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).status, RecordEntry::Status::Confirmed);
        QVERIFY(m_cups.printedJobs(queue).isEmpty());
    }

private:
    QTemporaryDir m_folder;
    CupsServer m_cups;
};

QTEST_GUILESS_MAIN(TestCliPrinting)
#include "tst_cli_printing.moc"
