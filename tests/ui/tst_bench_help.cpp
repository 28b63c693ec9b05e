// The Help menu's check-up of the bench in the window: it answers at once and goes on handling
// the operator's events while a record's server keeps it waiting.

#include <QAction>
#include <QMessageBox>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "bench_help.h"
#include "control_names.h"
#include "form1.h"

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
};

QTEST_MAIN(TestBenchHelp)
#include "tst_bench_help.moc"
