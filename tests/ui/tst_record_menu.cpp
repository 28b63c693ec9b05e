// The record in the window: the menu bar above the banner, the title under --no-record, the
// record's own window, the About box and the warning about an MMSI recorded before.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <QScopeGuard>
#include <memory>

#include "form_session.h"
#include "postgres_cluster.h"
#include "record/record_p.h"
#include "record_database.h"
#include "session/session_messages.h"
#include "ui/record_table_model.h"
#include "ui/record_window.h"

using namespace pelora;

namespace {

using Button = QMessageBox::StandardButton;
const QString kMmsi = QStringLiteral("431000001");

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
        QCOMPARE(menus, QStringList({"&Record", "&Orders", "&Help"}));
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

    // The window reads what it shows through the session's own connection to the record:
    // after a connect, the record's window, the About box and the work orders, the server
    // counts one connection of this bench.
    void theWindowHoldsOneConnectionToTheRecord() {
        const QString where = startServer();
        QVERIFY(!where.isEmpty());
        FormSession session({}, RecordLocation::parse(where));
        session.clickConnect();
        action(session.form, control::kShowRecordAction)->trigger();
        auto* window =
            session.form.findChild<RecordWindow*>(QString::fromLatin1(control::kRecordWindow));
        QCOMPARE(window->findChild<QTableView*>(QString::fromLatin1(control::kRecordTable))
                     ->model()
                     ->rowCount(),
                 1);
        session.boxes.expect({Button::Ok});
        action(session.form, control::kAboutAction)->trigger();
        QVERIFY2(session.boxes.texts().value(0).contains(QLatin1String("Connection")),
                 qPrintable(session.boxes.texts().value(0)));
        action(session.form, control::kWorkOrdersAction)->trigger();
        QCOMPARE(benchConnections(where), 1);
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
        auto* table = window->findChild<QTableView*>(QString::fromLatin1(control::kRecordTable));
        auto* filter = window->findChild<QLineEdit*>(QString::fromLatin1(control::kRecordFilter));
        QCOMPARE(table->model()->rowCount(), 2);
        QCOMPARE(table->model()->index(0, 3).data().toString(), session.radio.devicePath());
        QCOMPARE(table->model()->index(0, 6).data().toString(), kMmsi);
        QCOMPARE(table->model()->index(0, 7).data().toString(), QStringLiteral("confirmed"));
        QCOMPARE(table->model()->index(1, 7).data().toString(), QStringLiteral("read"));

        QTest::keyClicks(filter, "4310");
        QCOMPARE(table->model()->rowCount(), 1);
        QTest::keyClicks(filter, "9");
        QCOMPARE(table->model()->rowCount(), 0);
        filter->clear();
        QCOMPARE(table->model()->rowCount(), 2);

        const QString csvPath = m_folder.filePath(QStringLiteral("export.csv"));
        QVERIFY(window->exportTo(csvPath));
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        QVERIFY(lines.at(0).startsWith("\xEF\xBB\xBFtime,event,"));
        QCOMPARE(lines.size(), 4);  // header, two rows, and the end after the last CR LF
        QVERIFY(lines.at(1).contains(kMmsi.toUtf8()));
    }

    // On a Japanese desktop the view shows the outcome in Japanese; the CSV keeps the value
    // the record stores, which spreadsheets and scripts read whatever the desktop's language.
    void theRecordWindowTranslatesTheViewNotTheData() {
        const auto record = Record::open(RecordLocation::file(m_recordPath));
        record->completeSet(
            RecordPrivate::get(*record).beginSet({{QStringLiteral("/dev/ttyUSB0"), {}, {}, {}},
                                                  {},
                                                  kMmsi,
                                                  QStringLiteral("01"),
                                                  {},
                                                  {}}),
            SetOutcome::Confirmed);
        QVERIFY(useLanguage(Language::Japanese));
        const auto english = qScopeGuard([] { useLanguage(Language::English); });
        const auto shown = SessionRecord::open(RecordLocation::file(m_recordPath));
        RecordWindow window(*shown);
        auto* table = window.findChild<QTableView*>(QString::fromLatin1(control::kRecordTable));
        const int outcomeColumn = 7;  // after the row's id, time, bench, port, adapter and MMSIs
        QCOMPARE(table->model()->headerData(outcomeColumn, Qt::Horizontal).toString(),
                 QStringLiteral("結果"));
        QCOMPARE(table->model()->index(0, outcomeColumn).data().toString(),
                 QStringLiteral("確認済み"));

        const QString csvPath = m_folder.filePath(QStringLiteral("japanese-desktop.csv"));
        QVERIFY(window.exportTo(csvPath));
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray text = csv.readAll();
        QVERIFY2(text.contains(",confirmed,") && !text.contains("確認済み"), text.constData());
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
        auto* table = window->findChild<QTableView*>(QString::fromLatin1(control::kRecordTable));
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->text(),
                 QStringLiteral("Record: %1\r\nProblem: there is no record there yet; check the "
                                "path.")
                     .arg(m_recordPath));
        QCOMPARE(table->model()->rowCount(), 0);
        QVERIFY(!QFile::exists(m_recordPath));

        session.clickConnect();
        action(session.form, control::kShowRecordAction)->trigger();
        QVERIFY(!problem->isVisible());
        QCOMPARE(table->model()->rowCount(), 1);
    }

    // The view reads the rows a page at a time as it scrolls to them, not the whole record at
    // once, and the record applies the filter.
    void theRecordViewReadsRowsAsTheyAreScrolledTo() {
        const auto record = Record::open(RecordLocation::file(m_recordPath));
        for (int i = 0; i < 7; ++i) {
            record->addConnect({{QStringLiteral("/dev/ttyUSB0"), {}, {}, {}},
                                QStringLiteral("43100000%1").arg(i % 2 == 0 ? 1 : 2),
                                QStringLiteral("00"),
                                QStringLiteral("00")});
        }
        const auto shown = SessionRecord::open(RecordLocation::file(m_recordPath));
        RecordTableModel rows(*shown, 3);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        rows.setFilter({});
        QCOMPARE(rows.rowCount(), 3);
        QVERIFY(rows.canFetchMore({}));
        rows.fetchMore({});
        QCOMPARE(rows.rowCount(), 6);
        rows.fetchMore({});
        QCOMPARE(rows.rowCount(), 7);
        QVERIFY(!rows.canFetchMore({}));
        QCOMPARE(inserted.size(), 3);
        QList<qint64> ids;
        for (int row = 0; row < rows.rowCount(); ++row) {
            ids.append(rows.entryAt(row).id);
        }
        QVERIFY(std::is_sorted(ids.rbegin(), ids.rend()));  // newest first, each once
        QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), 7);

        rows.setFilter({{}, {}, {}, QStringLiteral("431000001")});
        QCOMPARE(rows.rowCount(), 3);
        rows.fetchMore({});
        QCOMPARE(rows.rowCount(), 4);
        QVERIFY(!rows.canFetchMore({}));
        for (int row = 0; row < rows.rowCount(); ++row) {
            QCOMPARE(rows.index(row, 5).data().toString(), QStringLiteral("431000001"));
        }
        QVERIFY(rows.problem().isEmpty());
    }

    // Yes/No, No by default and on Escape; No writes nothing. The other bench's names are
    // shown as they were recorded, markup and all, never as a link.
    void anMmsiRecordedBeforeIsWarnedAbout() {
        Workstation otherBench = Workstation::current();
        otherBench.host = QStringLiteral("<b>bench-2</b>");
        const QString otherPort = QStringLiteral("<a href=\"https://example.invalid/\">COM7</a>");
        const auto other = Record::open(RecordLocation::file(m_recordPath), otherBench);
        other->completeSet(RecordPrivate::get(*other).beginSet(
                               {{otherPort, {}, {}, {}}, {}, kMmsi, QStringLiteral("01"), {}, {}}),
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
        QVERIFY(writesIn(session.receivedBeforeARead()).isEmpty());
    }

    // The record cannot take the Set's row: the box says that nothing was written, and where
    // the record is; the radio gets nothing.
    void aSetThatCannotBeRecordedSaysSoInABox() {
        // A plain file where the record's folder should be: as root too, nothing can be made.
        QFile blocker(m_folder.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString record = blocker.fileName() + QStringLiteral("/record.sqlite");
        FormSession session({}, RecordLocation::file(record));
        session.clickConnect();
        QVERIFY(session.radio.waitForLines(8));
        session.radio.forgetReceived();
        QTest::keyClicks(session.edit(), kMmsi);
        session.boxes.expect({Button::Yes, Button::Yes, Button::Ok});
        session.clickSet();

        const auto& box = session.boxes.seen().last();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(box.text.startsWith("Nothing was written to the radio: the Set could not be "
                                     "entered in the record first.\r\n\r\nRecord: " +
                                     record + "\r\nProblem: it cannot be written"),
                 qPrintable(box.text));
        QCOMPARE(session.receivedBeforeARead(), QList<QByteArray>());
    }

    // The row cannot take the Set's outcome once the writes have gone out: the operator is
    // told how the Set ended, then that it is not in the record.
    void aRecordingFailureAfterTheWritesIsWarnedAbout() {
        FormSession session({}, RecordLocation::file(m_recordPath));
        session.clickConnect();  // the first row makes the record
        QString error;
        QVERIFY2(refuseOutcomesIn(m_recordPath, QStringLiteral("this bench takes no more outcomes"),
                                  &error),
                 qPrintable(error));
        QTest::keyClicks(session.edit(), kMmsi);
        session.boxes.expect({Button::Yes, Button::Yes, Button::Yes, Button::Ok});
        session.clickSet();

        const QStringList texts = session.boxes.texts();
        QCOMPARE(texts.size(), 4);
        QCOMPARE(texts.at(2), messages::mmsiSet());
        QVERIFY2(texts.at(3).startsWith("How the Set ended, \"confirmed\", could not be entered "
                                        "in its row "),
                 qPrintable(texts.at(3)));
        QVERIFY2(texts.at(3).contains("Record: " + m_recordPath), qPrintable(texts.at(3)));
        QVERIFY2(texts.at(3).contains("this bench takes no more outcomes"), qPrintable(texts.at(3)));
        QCOMPARE(session.boxes.seen().at(3).icon, QMessageBox::Warning);
    }

    // The record is held by another program from the first write on, longer than a Set waits
    // for it: after the radio's own message, a warning names the outcome and the row.
    void anOutcomeTheRecordDidNotTakeIsNamed() {
        FormSession session({}, RecordLocation::file(m_recordPath));
        session.clickConnect();
        QSqlDatabase holder =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("another program"));
        holder.setDatabaseName(m_recordPath);
        QObject::connect(&session.form.session(), &Session::mmsiWriteStarted, &session.form, [&] {
            QVERIFY(holder.open() && QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE")));
        });
        session.boxes.expect({Button::Yes, Button::Yes, Button::Yes, Button::Ok});
        QTest::keyClicks(session.edit(), kMmsi);
        session.clickSet();
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("ROLLBACK")));
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("another program"));

        QCOMPARE(session.boxes.seen().size(), 4);
        const auto& warning = session.boxes.seen().at(3);
        QCOMPARE(warning.icon, QMessageBox::Warning);
        const qint64 row = Record::open(RecordLocation::file(m_recordPath))->history().value(0).id;
        QVERIFY2(warning.text.contains(QLatin1String("\"confirmed\"")) &&
                     warning.text.contains(QStringLiteral("row %1").arg(row)),
                 qPrintable(warning.text));
    }

private:
    static QAction* action(QWidget& form, const char* name) {
        return form.findChild<QAction*>(QString::fromLatin1(name));
    }

    // The connections that benches hold to the record at @p where, as its server counts them.
    static int benchConnections(const QString& where) {
        const QUrl address(where);
        const QString connection = QStringLiteral("counting connections");
        int count = -1;
        {
            QSqlDatabase owner = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            owner.setHostName(address.host());
            owner.setPort(address.port());
            owner.setDatabaseName(address.path().mid(1));
            owner.setUserName(QLatin1String(PostgresCluster::kOwner));
            owner.setPassword(QLatin1String(PostgresCluster::kPassword));
            QSqlQuery query(owner);
            if (owner.open() &&
                query.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                          "current_database() AND usename = '%1'")
                               .arg(QLatin1String(PostgresCluster::kBench))) &&
                query.next()) {
                count = query.value(0).toInt();
            } else {
                qWarning("%s", qPrintable(owner.isOpen() ? query.lastError().text()
                                                          : owner.lastError().text()));
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return count;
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
        const QString database = createRecordDatabase(*m_server, &error);
        if (database.isEmpty()) {
            qWarning("%s", qPrintable(error));
        }
        return database.isEmpty() ? QString() : m_server->url(database);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<PostgresCluster> m_server;
    QString m_recordPath;
    int m_files = 0;
};

QTEST_MAIN(TestRecordMenu)
#include "tst_record_menu.moc"
