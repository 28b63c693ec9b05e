// The Help menu in the window: the check-up of the bench and the support report answer at
// once and go on handling the operator's events while a record's server keeps them waiting;
// the support report holds what the window's own session did on the line.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include "form_session.h"
#include "ui/bench_help.h"
#include "ui/control_names.h"
#include "ui/form1.h"

using namespace pelora;

namespace {

// Saves the window's support report to @p path as an operator does: Help → "Save a support
// report…", the name typed in the file dialog, then Save. Returns the box that says the report
// is being written.
QPointer<QMessageBox> saveReportAs(TForm1& form, const QString& path) {
    QTimer answerFiles;
    QObject::connect(&answerFiles, &QTimer::timeout, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (files && files->isVisible()) {
            answerFiles.stop();
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        }
    });
    answerFiles.start(10);
    form.findChild<QAction*>(QString::fromLatin1(control::kSupportReportAction))->trigger();
    return form.findChild<QMessageBox*>(QString::fromLatin1(control::kSupportReportBox));
}

}  // namespace

class TestBenchHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        qputenv("LANGUAGE", "en");
        // The server below never answers: libpq gives up on it after this many seconds.
        qputenv("PGCONNECT_TIMEOUT", "3");
        qputenv("PGPASSFILE", "/nonexistent/pgpass");
    }

    void theCheckupKeepsTheWindowResponsiveWhileTheServerDoesNotAnswer() {
        // Takes connections into its backlog and never says a word.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const RecordLocation record = RecordLocation::parse(
            QStringLiteral("postgresql://bench@127.0.0.1:%1/pelora").arg(silent.serverPort()));
        TForm1 form({}, record);
        form.show();

        bool handled = false;
        QTimer::singleShot(10, &form, [&handled] { handled = true; });
        form.findChild<QAction*>(QString::fromLatin1(control::kCheckupAction))->trigger();
        auto* box = form.findChild<QMessageBox*>(QString::fromLatin1(control::kCheckupBox));
        QVERIFY(box);
        QVERIFY(box->isVisible());
        const QString checking = BenchHelp::tr("Checking…");
        QCOMPARE(box->text(), checking);
        // An event of the window's is handled while the checks still wait for the server.
        QTRY_VERIFY_WITH_TIMEOUT(handled, 2000);
        QCOMPARE(box->text(), checking);

        // The lines come once the server is given up on, the problem first.
        QTRY_VERIFY_WITH_TIMEOUT(box->text() != checking, 30000);
        QVERIFY2(box->text().startsWith(QStringLiteral("problem: The record cannot be used: "
                                                       "postgresql://bench@127.0.0.1:%1/pelora.")
                                            .arg(silent.serverPort())),
                 qPrintable(box->text()));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        box->close();
    }

    // The report waits for the same server as it writes: the window goes on handling its
    // events meanwhile, its box says where the report goes, and the file holds the report and
    // none of the passwords that libpq would find.
    void theReportKeepsTheWindowResponsiveWhileTheServerDoesNotAnswer() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QTemporaryDir folder;
        const QByteArray inEnvironment = "pg-environment-secret-4711";
        const QByteArray inFile = "pg-file-secret-0815";
        QFile passwords(folder.filePath(QStringLiteral("pgpass")));
        QVERIFY(passwords.open(QIODevice::WriteOnly));
        passwords.write(QByteArray::number(silent.serverPort()).prepend("127.0.0.1:") +
                        ":pelora:bench:" + inFile + "\n");
        passwords.close();
        QVERIFY(passwords.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        qputenv("PGPASSWORD", inEnvironment);
        qputenv("PGPASSFILE", passwords.fileName().toLocal8Bit());
        const auto restore = qScopeGuard([] {
            qunsetenv("PGPASSWORD");
            qputenv("PGPASSFILE", "/nonexistent/pgpass");
        });
        const RecordLocation record = RecordLocation::parse(
            QStringLiteral("postgresql://bench@127.0.0.1:%1/pelora").arg(silent.serverPort()));
        TForm1 form({}, record);
        form.show();
        const QString path = folder.filePath(QStringLiteral("report.txt"));

        const QPointer<QMessageBox> writing = saveReportAs(form, path);
        QVERIFY(writing && writing->isVisible());
        const QString writingText = writing->text();
        QVERIFY2(writingText.contains(QDir::toNativeSeparators(path)), qPrintable(writingText));
        // An event of the window's is handled while the report still waits for the server.
        bool handled = false;
        QTimer::singleShot(10, &form, [&handled] { handled = true; });
        QTRY_VERIFY_WITH_TIMEOUT(handled, 2000);
        QCOMPARE(writing->text(), writingText);

        // The same box then says where the report went.
        QTRY_VERIFY_WITH_TIMEOUT(writing->text() != writingText, 30000);
        QCOMPARE(writing->icon(), QMessageBox::Information);
        QVERIFY2(writing->text().contains(QDir::toNativeSeparators(path)),
                 qPrintable(writing->text()));
        QFile report(path);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        QVERIFY2(text.startsWith("PELORA MMSI support report, "), text.constData());
        QVERIFY2(text.contains("problem: The record cannot be used: postgresql://bench@127.0.0.1:" +
                               QByteArray::number(silent.serverPort()) + "/pelora."),
                 text.constData());
        for (const QByteArray& secret : {inEnvironment, inFile}) {
            QVERIFY2(!text.contains(secret), secret.constData());
        }
    }

    // After a connect in the window, its report holds that connect's outcome and the lines
    // the radio and the window exchanged.
    void theWindowsReportHoldsItsOwnSession() {
        FormSession session;
        session.clickConnect();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.txt"));
        // Its box closed at once, as an operator may: a box of its own says where it went.
        saveReportAs(session.form, path)->close();
        QTRY_COMPARE(session.boxes.texts().size(), 1);
        QVERIFY2(session.boxes.texts().constFirst().contains(path),
                 qPrintable(session.boxes.texts().join('\n')));
        QFile report(path);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        QVERIFY2(text.contains(QStringLiteral(" connect %1: ").arg(session.radio.devicePath())),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(R"( -> #CMDSY\r\n)")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(R"( <- #CEPDT\t0400\t05\t)")), qPrintable(text));
    }

    // A report that cannot be written says why, and where it was to go.
    void aReportThatCannotBeWrittenSaysWhy() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("no-such-folder/report.txt"));
        TForm1 form({}, RecordLocation::off());
        form.show();
        const QPointer<QMessageBox> box = saveReportAs(form, path);
        const QString writingText = box->text();
        QTRY_VERIFY(box->text() != writingText);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QVERIFY2(box->text().contains(path), qPrintable(box->text()));
        QVERIFY(!QFile::exists(path));
    }

    // The window may close while its report is written: the report is still written whole,
    // and its end, which finds no window to tell, is handled without one.
    void theWindowClosesWhileItsReportIsWritten() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.txt"));
        {
            TForm1 form({}, RecordLocation::off());
            form.show();
            // Nothing of the report's end can be handled before the window is gone: it comes
            // as an event, and none is handled until then.
            saveReportAs(form, path);
        }
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QFile report(path);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QVERIFY(report.readAll().startsWith("PELORA MMSI support report, "));
    }
};

QTEST_MAIN(TestBenchHelp)
#include "tst_bench_help.moc"
