// The Help menu in the window: the check-up of the bench answers at once and goes on handling
// the operator's events while a record's server keeps it waiting; the support report holds
// what the window's own session did on the line.

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/bench_help.h"
#include "ui/control_names.h"
#include "ui/form1.h"
#include "form_session.h"

using namespace pelora;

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

    // After a connect in the window, its report holds that connect's outcome and the lines
    // the radio and the window exchanged.
    void theWindowsReportHoldsItsOwnSession() {
        FormSession session;
        session.clickConnect();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.txt"));
        // The file dialog is answered as an operator does: the name typed, then Save.
        QTimer answerFiles;
        connect(&answerFiles, &QTimer::timeout, this, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (files && files->isVisible()) {
                answerFiles.stop();
                files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            }
        });
        answerFiles.start(10);
        session.boxes.expect({QMessageBox::Ok});
        session.form.findChild<QAction*>(QString::fromLatin1(control::kSupportReportAction))
            ->trigger();
        QFile report(path);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        QVERIFY2(text.contains(QStringLiteral(" connect %1: ").arg(session.radio.devicePath())),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(R"( -> #CMDSY\r\n)")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(R"( <- #CEPDT\t0400\t05\t)")), qPrintable(text));
        QCOMPARE(session.boxes.texts().size(), 1);
        QVERIFY2(session.boxes.texts().constFirst().contains(path),
                 qPrintable(session.boxes.texts().join('\n')));
    }
};

QTEST_MAIN(TestBenchHelp)
#include "tst_bench_help.moc"
