// A confirmed Set's certificate from the window: the Record menu's item for the last Set of the
// run, and the record view's buttons for the selected row, which refuse any other row.

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "cups_server.h"
#include "form_session.h"
#include "frontend/messages.h"
#include "frontend/print_messages.h"
#include "job_dialog_operator.h"
#include "record/record.h"
#include "session/session_messages.h"
#include "ui/printer_choice.h"
#include "ui/record_window.h"

using namespace pelora;

namespace {

using Button = QMessageBox::StandardButton;
const QString kMmsi = QStringLiteral("431000001");
const QString kVessel = QStringLiteral("Sakura Maru");

// Answers the file dialogs a test provokes with the next path it was given, or cancels, and
// remembers the file name each one offered.
class FileDialogAnswerer : public QObject {
public:
    FileDialogAnswerer() {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == m_handled) {
                return;
            }
            m_handled = dialog;
            const QStringList offered = dialog->selectedFiles();
            m_offered.append(offered.isEmpty() ? QString() : QFileInfo(offered.first()).fileName());
            if (m_paths.isEmpty()) {
                dialog->reject();
                return;
            }
            // Typed, as an operator would: a name given by selectFile() can be replaced by the
            // one offered when the dialog's folder is read after it, and the page then goes
            // there.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(m_paths.takeFirst());
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);  // a slot
        });
        m_poll.start(10);
    }

    void answer(const QString& path) { m_paths.append(path); }
    [[nodiscard]] const QStringList& offered() const { return m_offered; }

private:
    QStringList m_paths;
    QStringList m_offered;
    QPointer<QFileDialog> m_handled;
    QTimer m_poll;
};

// The text of a PDF's pages, as a reader copies it; empty when there is none.
QString pdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QAction* certificateOfLastSet(FormSession& session) {
    return session.form.findChild<QAction*>(
        QString::fromLatin1(control::kCertificateOfLastSetAction));
}

// Sets kMmsi with kVessel as the job's vessel; @p answers are the Set's three confirmations.
void setWithVessel(FormSession& session, QList<Button> answers) {
    JobDialogOperator typist([](JobDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QString::fromLatin1(control::kMmsiAgainEdit)),
                         kMmsi);
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QString::fromLatin1(control::kVesselEdit)),
                         kVessel);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    session.edit()->clear();
    QTest::keyClicks(session.edit(), kMmsi);
    session.boxes.expect(answers);
    session.clickSet();
}

}  // namespace

class TestCertificateWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The job dialog is turned on in a settings file of the test's own.
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("pelora-tests"));
        QSettings().setValue(QStringLiteral("askForJob"), true);
    }

    void init() {
        m_recordPath = m_folder.filePath(QStringLiteral("record-%1.sqlite").arg(++m_files));
    }

    // Disabled until a Set of this run is confirmed, declined Sets included; then it offers a
    // name from the MMSI and writes the certificate of that Set's row.
    void theMenuWritesTheCertificateOfTheLastConfirmedSet() {
        FormSession session({}, RecordLocation::file(m_recordPath));
        FileDialogAnswerer files;
        QVERIFY(!certificateOfLastSet(session)->isEnabled());
        session.clickConnect();
        setWithVessel(session, {Button::No});
        QVERIFY(!certificateOfLastSet(session)->isEnabled());

        setWithVessel(session, {Button::Yes, Button::Yes, Button::Yes});
        QCOMPARE(session.boxes.texts().last(), messages::mmsiSet());
        QVERIFY(certificateOfLastSet(session)->isEnabled());

        const QString pdf = m_folder.filePath(QStringLiteral("last-set.pdf"));
        files.answer(pdf);
        certificateOfLastSet(session)->trigger();
        QCOMPARE(files.offered(), QStringList{QStringLiteral("MMSI-%1.pdf").arg(kMmsi)});
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(kMmsi) && text.contains(kVessel), qPrintable(text));
    }

    // A confirmed row gets its certificate and its label, each told of once saved; the
    // connect's row gets the reason, no file dialog and no file.
    void theRecordViewWritesOnlyForConfirmedRows() {
        FormSession session({}, RecordLocation::file(m_recordPath));
        FileDialogAnswerer files;
        session.clickConnect();
        setWithVessel(session, {Button::Yes, Button::Yes, Button::Yes});
        session.form.findChild<QAction*>(QString::fromLatin1(control::kShowRecordAction))
            ->trigger();
        auto* window =
            session.form.findChild<RecordWindow*>(QString::fromLatin1(control::kRecordWindow));
        auto* table = window->findChild<QTableView*>(QString::fromLatin1(control::kRecordTable));
        auto* certificate =
            window->findChild<QPushButton*>(QString::fromLatin1(control::kCertificateButton));
        auto* label = window->findChild<QPushButton*>(QString::fromLatin1(control::kLabelButton));
        QCOMPARE(table->model()->rowCount(), 2);
        QVERIFY(!certificate->isEnabled());

        table->selectRow(0);  // the Set, newest first
        const QString certificatePdf = m_folder.filePath(QStringLiteral("row-certificate.pdf"));
        const QString labelPdf = m_folder.filePath(QStringLiteral("row-label.pdf"));
        files.answer(certificatePdf);
        files.answer(labelPdf);
        certificate->click();
        label->click();
        QCOMPARE(files.offered(), (QStringList{QStringLiteral("MMSI-%1.pdf").arg(kMmsi),
                                               QStringLiteral("MMSI-%1-label.pdf").arg(kMmsi)}));
        for (const QString& pdf : {certificatePdf, labelPdf}) {
            const QString text = pdfText(pdf);
            QVERIFY2(text.contains(kMmsi) && text.contains(kVessel), qPrintable(pdf + text));
        }
        // Each saved file is told of, with where it went.
        const QStringList said = session.boxes.texts();
        QCOMPARE(said.mid(said.size() - 2),
                 (QStringList{messages::certificateWritten(QDir::toNativeSeparators(certificatePdf)),
                              messages::labelWritten(QDir::toNativeSeparators(labelPdf))}));

        const int boxesBefore = static_cast<int>(session.boxes.seen().size());
        const QString refusedPdf = m_folder.filePath(QStringLiteral("refused.pdf"));
        files.answer(refusedPdf);
        table->selectRow(1);  // the connect
        certificate->click();
        QCOMPARE(session.boxes.seen().size(), boxesBefore + 1);
        const qint64 connectRow =
            Record::open(RecordLocation::file(m_recordPath))->history({}).at(1).id;
        QCOMPARE(session.boxes.texts().last(), messages::notCertifiable(connectRow));
        QCOMPARE(files.offered().size(), 2);
        QVERIFY(!QFile::exists(refusedPdf));
    }

    // Print label sends the selected Set's label to the printer chosen for labels in the print
    // dialog, here the default one, and says where it went; a printer for certificates that is stopped or
    // missing is said in a box, nothing is printed and the record stays as it was.
    void theRecordViewPrintsOnTheChosenPrinter() {
        CupsServer cups;
        QString error;
        QVERIFY2(cups.start(&error), qPrintable(error));
        QVERIFY(cups.addLabelsAndStoppedQueues());
        FormSession session({}, RecordLocation::file(m_recordPath));
        session.clickConnect();
        setWithVessel(session, {Button::Yes, Button::Yes, Button::Yes});
        session.form.findChild<QAction*>(QString::fromLatin1(control::kShowRecordAction))
            ->trigger();
        auto* window =
            session.form.findChild<RecordWindow*>(QString::fromLatin1(control::kRecordWindow));
        window->findChild<QTableView*>(QString::fromLatin1(control::kRecordTable))->selectRow(0);
        const auto printButton = [&](const char* name) {
            return window->findChild<QPushButton*>(QString::fromLatin1(name));
        };

        // The menu's choice, taken as the print dialog offers it, is where labels go from now.
        PrinterChoice::choose(CertificatePage::Label, QStringLiteral("nowhere"));
        QTimer acceptDialog;
        connect(&acceptDialog, &QTimer::timeout, this, [] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                dialog->accept();
            }
        });
        acceptDialog.start(10);
        session.form.findChild<QAction*>(QString::fromLatin1(control::kLabelPrinterAction))
            ->trigger();
        acceptDialog.stop();
        QCOMPARE(PrinterChoice::chosenFor(CertificatePage::Label), QStringLiteral("labels"));
        session.boxes.expect({Button::Ok});
        printButton(control::kPrintLabelButton)->click();
        QCOMPARE(session.boxes.seen().last().icon, QMessageBox::Information);
        QCOMPARE(session.boxes.texts().last(), messages::labelPrinted(QStringLiteral("labels"), 1));
        const QString label = cups.waitForJob(QStringLiteral("labels"), 1);
        QVERIFY2(!label.isEmpty(), "the label was not printed");
        const QString text = pdfText(label);
        QVERIFY2(text.contains(kMmsi) && text.contains(kVessel), qPrintable(text));

        const auto rowsNow = [&] {
            QStringList rows;
            for (const RecordEntry& entry :
                 Record::open(RecordLocation::file(m_recordPath))->history({})) {
                rows.append(QStringLiteral("%1 %2 %3")
                                .arg(entry.id)
                                .arg(static_cast<int>(entry.status))
                                .arg(entry.completedAt.toString(Qt::ISODateWithMs)));
            }
            return rows;
        };
        const QStringList rowsBefore = rowsNow();
        for (const auto& [printer, said] :
             {std::pair{QStringLiteral("stopped"),
                        messages::printerStopped(QStringLiteral("stopped"))},
              std::pair{QStringLiteral("nowhere"),
                        messages::noSuchPrinter(QStringLiteral("nowhere"))}}) {
            PrinterChoice::choose(CertificatePage::Certificate, printer);
            session.boxes.expect({Button::Ok});
            printButton(control::kPrintCertificateButton)->click();
            QCOMPARE(session.boxes.seen().last().icon, QMessageBox::Warning);
            QCOMPARE(session.boxes.texts().last(), said);
        }
        QVERIFY(cups.printedJobs(QStringLiteral("stopped")).isEmpty());
        QCOMPARE(rowsNow(), rowsBefore);
    }

private:
    QTemporaryDir m_folder;
    QString m_recordPath;
    int m_files = 0;
};

QTEST_MAIN(TestCertificateWindow)
#include "tst_certificate_window.moc"
