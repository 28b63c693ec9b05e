// The record in the window: the menu bar above the banner, the title under --no-record, the
// record's own window, the About box and the warning about an MMSI recorded before.

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "form_session.h"
#include "messages.h"
#include "record_window.h"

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

    void theAboutBoxSaysWhereTheRecordIs() {
        FormSession session({}, RecordLocation::file(m_recordPath));
        session.boxes.expect({Button::Ok});
        action(session.form, control::kAboutAction)->trigger();
        QCOMPARE(session.boxes.seen().size(), 1);
        const QString text = session.boxes.seen().at(0).text;
        QVERIFY2(text.contains(QLatin1String("1.0.0")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Licence")), qPrintable(text));
        QVERIFY2(text.contains(m_recordPath), qPrintable(text));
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

    // Yes/No, No by default and on Escape; No writes nothing.
    void anMmsiRecordedBeforeIsWarnedAbout() {
        const auto other = Record::open(RecordLocation::file(m_recordPath));
        other->completeSet(
            other->beginSet(
                {{QStringLiteral("COM7"), {}, {}, {}}, {}, kMmsi, QStringLiteral("01"), {}, {}}),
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
        QVERIFY(warning.text.contains(QLatin1String("COM7")));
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
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "rule");
            database.setDatabaseName(m_recordPath);
            QVERIFY(database.open());
            QSqlQuery query(database);
            QVERIFY2(query.exec("CREATE TRIGGER refuse BEFORE UPDATE ON events BEGIN "
                                "SELECT RAISE(ABORT, 'this bench takes no more outcomes'); END"),
                     qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase("rule");
        QTest::keyClicks(session.edit(), kMmsi);
        session.boxes.expect({Button::Yes, Button::Yes, Button::Yes, Button::Ok});
        session.clickSet();

        const QStringList texts = session.boxes.texts();
        QCOMPARE(texts.size(), 4);
        QCOMPARE(texts.at(2), messages::mmsiSet());
        QVERIFY2(texts.at(3).startsWith("This could not be entered in the record.\r\n\r\nRecord: " +
                                        m_recordPath),
                 qPrintable(texts.at(3)));
        QVERIFY2(texts.at(3).contains("this bench takes no more outcomes"), qPrintable(texts.at(3)));
        QCOMPARE(session.boxes.seen().at(3).icon, QMessageBox::Warning);
    }

private:
    static QAction* action(QWidget& form, const char* name) {
        return form.findChild<QAction*>(QString::fromLatin1(name));
    }

    QTemporaryDir m_folder;
    QString m_recordPath;
    int m_files = 0;
};

QTEST_MAIN(TestRecordMenu)
#include "tst_record_menu.moc"
