// The record in the window: the menu bar above the banner, the title under --no-record, the
// record's own window, the About box and the warning about an MMSI recorded before.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>
#include <memory>

#include "form_session.h"
#include "postgres_cluster.h"
#include "record_window.h"

using namespace pelora;

namespace {

using Button = QMessageBox::StandardButton;
const QString kMmsi = QStringLiteral("431000001");

QList<QByteArray> writesIn(const QList<QByteArray>& lines) {
    QList<QByteArray> writes;
    for (const QByteArray& line : lines) {
        if (line.startsWith("#CEPWR")) {
            writes.append(line);
        }
    }
    return writes;
}

}  // namespace

class TestRecordMenu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0")); }

    void init() {
        m_recordPath = m_folder.filePath(QStringLiteral("record-%1.sqlite").arg(++m_files));
    }

    // Every control keeps its place relative to the others; the window grows by the bar.
    void theMenuBarSitsAboveTheBanner() {
        FormSession session({}, RecordLocation::file(m_recordPath));
        auto* bar = session.form.findChild<QMenuBar*>(QString::fromLatin1(control::kMenuBar));
        QVERIFY(bar);
        const int barHeight = bar->height();
        QVERIFY(barHeight > 0);
        QCOMPARE(bar->pos(), QPoint(0, 0));
        QStringList menus;
        for (QAction* menu : bar->actions()) {
            menus.append(menu->text());
        }
        QCOMPARE(menus, QStringList({"&Record", "&Help"}));
        const auto topOf = [&](const char* name) {
            auto* control = session.form.findChild<QWidget*>(QString::fromLatin1(name));
            return control->mapTo(&session.form, QPoint(0, 0));
        };
        QCOMPARE(topOf(control::kBanner), QPoint(0, 1 + barHeight));
        QCOMPARE(topOf(control::kMmsiGroup), QPoint(5, 55 + barHeight));
        QCOMPARE(topOf(control::kPortGroup), QPoint(5, 171 + barHeight));
        QCOMPARE(session.form.size(), QSize(398, 234 + barHeight));
    }

    void theTitleSaysWhenNothingIsRecorded_data() {
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<QString>("title");
        QTest::newRow("recorded") << true << QStringLiteral("PELORA MMSI Setup Tool  Ver 1.00");
        QTest::newRow("--no-record")
            << false << QStringLiteral("PELORA MMSI Setup Tool  Ver 1.00  (nothing is recorded)");
    }
    void theTitleSaysWhenNothingIsRecorded() {
        QFETCH(bool, recorded);
        QFETCH(QString, title);
        TForm1 form({}, recorded ? RecordLocation::file(m_recordPath) : RecordLocation::off());
        QCOMPARE(form.windowTitle(), title);
        QCOMPARE(action(form, control::kShowRecordAction)->isEnabled(), recorded);
    }

    // On a server, the box also says how the connection to it is protected.
    void theAboutBoxSaysWhereTheRecordIs_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QByteArray>("sslMode");
        QTest::addColumn<QString>("connection");  // the line on it, empty for none
        QTest::newRow("file") << false << QByteArray() << QString();
        QTest::newRow("server, TLS with the server checked")
            << true << QByteArray("verify-full")
            << QStringLiteral("Connection to it: encrypted, server verified");
        QTest::newRow("server in the clear")
            << true << QByteArray("disable") << QStringLiteral("Connection to it: not encrypted");
    }
    void theAboutBoxSaysWhereTheRecordIs() {
        QFETCH(bool, server);
        QFETCH(QByteArray, sslMode);
        QFETCH(QString, connection);
        QString where = m_recordPath;
        if (server) {
            where = startServer();
            QVERIFY(!where.isEmpty());
        }
        qputenv("PGSSLMODE", sslMode);
        const auto sslModeBack = qScopeGuard([] { qunsetenv("PGSSLMODE"); });
        FormSession session({}, RecordLocation::parse(where));
        session.boxes.expect({Button::Ok});
        action(session.form, control::kAboutAction)->trigger();
        QCOMPARE(session.boxes.seen().size(), 1);
        const QString text = session.boxes.seen().at(0).text;
        QVERIFY2(text.contains(QLatin1String("1.0.0")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Licence")), qPrintable(text));
        QVERIFY2(text.contains(where), qPrintable(text));
        QVERIFY2(connection.isEmpty() ? !text.contains(QLatin1String("Connection"))
                                      : text.contains(connection),
                 qPrintable(text));
    }

    // A connect and a Set in the window, then the record's window: newest first, filtered as
    // one types, exported for a spreadsheet.
    void theRecordWindowListsFiltersAndExports() {
        FormSession session({}, RecordLocation::file(m_recordPath));
        session.clickConnect();
        QTest::keyClicks(session.edit(), kMmsi);
        session.boxes.expect({Button::Yes, Button::Yes, Button::Yes});
        session.clickSet();
        QCOMPARE(session.boxes.seen().size(), 3);

        action(session.form, control::kShowRecordAction)->trigger();
        auto* window =
            session.form.findChild<RecordWindow*>(QString::fromLatin1(control::kRecordWindow));
        QVERIFY(window);
        QVERIFY(window->isVisible());
        auto* table = window->findChild<QTableWidget*>(QString::fromLatin1(control::kRecordTable));
        auto* filter = window->findChild<QLineEdit*>(QString::fromLatin1(control::kRecordFilter));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 2)->text(), session.radio.devicePath());
        QCOMPARE(table->item(0, 5)->text(), kMmsi);
        QCOMPARE(table->item(0, 6)->text(), QStringLiteral("confirmed"));
        QCOMPARE(table->item(1, 6)->text(), QStringLiteral("read"));

        QTest::keyClicks(filter, "4310");
        QCOMPARE(table->rowCount(), 1);
        QTest::keyClicks(filter, "9");
        QCOMPARE(table->rowCount(), 0);
        filter->clear();
        QCOMPARE(table->rowCount(), 2);

        const QString csvPath = m_folder.filePath(QStringLiteral("export.csv"));
        QVERIFY(window->exportTo(csvPath));
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        QVERIFY(lines.at(0).startsWith("\xEF\xBB\xBFtime,event,"));
        QCOMPARE(lines.size(), 4);  // header, two rows, and the end after the last CR LF
        QVERIFY(lines.at(1).contains(kMmsi.toUtf8()));
    }

    // The record's window reads the record and never makes one: before the first connect it
    // says that there is no record yet, and it shows the rows once there are.
    void theRecordWindowMakesNoRecord() {
        FormSession session({}, RecordLocation::file(m_recordPath));
        action(session.form, control::kShowRecordAction)->trigger();
        auto* window =
            session.form.findChild<RecordWindow*>(QString::fromLatin1(control::kRecordWindow));
        QVERIFY(window);
        auto* problem = window->findChild<QLabel*>(QString::fromLatin1(control::kRecordProblem));
        auto* table = window->findChild<QTableWidget*>(QString::fromLatin1(control::kRecordTable));
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->text(),
                 QStringLiteral("Record: %1\r\nProblem: there is no record there yet; check the "
                                "path.")
                     .arg(m_recordPath));
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(!QFile::exists(m_recordPath));

        session.clickConnect();
        action(session.form, control::kShowRecordAction)->trigger();
        QVERIFY(!problem->isVisible());
        QCOMPARE(table->rowCount(), 1);
    }

    // Yes/No, No by default and on Escape; No writes nothing. The other bench's names are
    // shown as they were recorded, markup and all, never as a link.
    void anMmsiRecordedBeforeIsWarnedAbout() {
        Workstation otherBench = Workstation::current();
        otherBench.host = QStringLiteral("<b>bench-2</b>");
        const QString otherPort = QStringLiteral("<a href=\"https://example.invalid/\">COM7</a>");
        const auto other = Record::open(RecordLocation::file(m_recordPath), otherBench);
        other->completeSet(
            other->beginSet({{otherPort, {}, {}, {}}, {}, kMmsi, QStringLiteral("01"), {}, {}}),
            SetOutcome::Confirmed);
        FormSession session({}, RecordLocation::file(m_recordPath));
        session.clickConnect();
        session.radio.forgetReceived();
        QTest::keyClicks(session.edit(), kMmsi);
        session.clickSet();  // no answer given: the box is closed as Escape does

        QCOMPARE(session.boxes.seen().size(), 1);
        const auto& warning = session.boxes.seen().at(0);
        QCOMPARE(warning.icon, QMessageBox::Warning);
        QCOMPARE(warning.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(warning.defaultButton, Button::No);
        QCOMPARE(warning.textFormat, Qt::PlainText);
        QVERIFY2(warning.text.contains(otherBench.host), qPrintable(warning.text));
        QVERIFY2(warning.text.contains(otherPort), qPrintable(warning.text));
        QVERIFY(writesIn(session.radio.receivedTexts()).isEmpty());
    }

private:
    static QAction* action(QWidget& form, const char* name) {
        return form.findChild<QAction*>(QString::fromLatin1(name));
    }

    // A throwaway server that takes TLS, started once; the address of a new database in it.
    QString startServer() {
        QString error;
        if (!m_server) {
            qputenv("PGPASSWORD", PostgresCluster::kPassword);
            m_server = std::make_unique<PostgresCluster>(PostgresCluster::Tls::On);
            if (!m_server->start(&error)) {
                qWarning("%s", qPrintable(error));
                return {};
            }
            qputenv("PGSSLROOTCERT", m_server->certificateFile().toLocal8Bit());
        }
        const QString database = m_server->createDatabase(&error);
        return database.isEmpty() ? QString() : m_server->url(database);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<PostgresCluster> m_server;
    QString m_recordPath;
    int m_files = 0;
};

QTEST_MAIN(TestRecordMenu)
#include "tst_record_menu.moc"
