// What screen readers and UI automation find in the window: each control by its role and a
// name that says what it is, names that follow the captions, and message boxes they can read.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "form_session.h"
#include "session/session_messages.h"
#include "ui/orders_window.h"

namespace {

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The name of the text label a control is tied to (its group box is another); empty when it
// has none.
QString labelOf(QAccessibleInterface* control) {
    for (const auto& [label, relation] : control->relations(QAccessible::Label)) {
        if (qobject_cast<QLabel*>(label->object())) {
            return label->text(QAccessible::Name);
        }
    }
    return {};
}

// What accessibility reports of each message box at the moment it shows, before anyone
// answers it.
class MessageBoxReader : public QObject {
public:
    struct Read {
        QAccessible::Role role;
        QString name;
        QString text;
        QStringList buttons;
    };

    MessageBoxReader() { qApp->installEventFilter(this); }
    [[nodiscard]] const QList<Read>& reads() const { return m_reads; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched)) {
            m_reads.append(read(accessible(watched)));
        }
        return false;
    }

private:
    static Read read(QAccessibleInterface* box) {
        Read result{box->role(), box->text(QAccessible::Name), box->text(QAccessible::Value), {}};
        collectButtons(box, result.buttons);
        return result;
    }
    static void collectButtons(QAccessibleInterface* node, QStringList& names) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (child->role() == QAccessible::Button) {
                names.append(child->text(QAccessible::Name));
            }
            collectButtons(child, names);
        }
    }

    QList<Read> m_reads;
};

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    // These tests check the product's own Japanese words.
    void initTestCase() { QVERIFY(pelora::useLanguage(pelora::Language::Japanese)); }

    void controlsHaveRoleAndName_data();
    void controlsHaveRoleAndName();
    void connectButtonReadsItsCurrentCaption();
    void messageBoxIsAnAlertThatReadsItsText();
    void lineUnderTheEntryIsReadAsItChanges();
    void ordersWindowControlsHaveRoleAndName_data();
    void ordersWindowControlsHaveRoleAndName();
    void keyboardReachesEveryControlOfTheOrdersWindow();
};

void TestAccessibility::controlsHaveRoleAndName_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    // Empty: not ours to set; Qt on Linux names a list by its item, and screen readers there
    // announce the list by its label.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");

    QTest::newRow("connect") << pelora::control::kConnectButton << QAccessible::Button << "Connect" << "";
    QTest::newRow("set") << pelora::control::kSetButton << QAccessible::Button << "Set" << "";
    QTest::newRow("read") << pelora::control::kReadButton << QAccessible::Button << "Read" << "";
    QTest::newRow("mmsi box") << pelora::control::kMmsiEdit << QAccessible::EditableText << "MMSI" << "MMSI";
    QTest::newRow("port list") << pelora::control::kPortCombo << QAccessible::ComboBox << "" << "Serial port";
    QTest::newRow("mmsi group") << pelora::control::kMmsiGroup << QAccessible::Grouping << "MMSI" << "";
    QTest::newRow("port group") << pelora::control::kPortGroup << QAccessible::Grouping << "Serial Port" << "";
}

void TestAccessibility::controlsHaveRoleAndName() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, label);

    pelora::TForm1 form;
    form.show();
    QObject* widget = form.findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* found = accessible(widget);
    QCOMPARE(found->role(), role);
    if (!name.isEmpty()) {
        QCOMPARE(found->text(QAccessible::Name), name);
    }
    QCOMPARE(labelOf(found), label);
}

void TestAccessibility::connectButtonReadsItsCurrentCaption() {
    FormSession session;
    QAccessibleInterface* connectButton = accessible(session.button(pelora::control::kConnectButton));
    QCOMPARE(connectButton->text(QAccessible::Name), QStringLiteral("Connect"));
    session.clickConnect();
    QCOMPARE(session.button(pelora::control::kConnectButton)->text(), QStringLiteral("Disconnect"));
    QCOMPARE(connectButton->text(QAccessible::Name), QStringLiteral("Disconnect"));
    session.clickConnect();
    QCOMPARE(connectButton->text(QAccessible::Name), QStringLiteral("Connect"));
}

void TestAccessibility::messageBoxIsAnAlertThatReadsItsText() {
    FormSession session;
    session.clickConnect();
    MessageBoxReader reader;
    QTest::keyClicks(session.edit(), "12345");
    session.clickSet();

    QCOMPARE(reader.reads().size(), 1);
    const auto& box = reader.reads().front();
    QCOMPARE(box.role, QAccessible::AlertMessage);
    QCOMPARE(box.name, QStringLiteral("Warning"));
    QCOMPARE(box.text, pelora::messages::wrongLength());
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
}

// The line is a static text named by what it says, hidden while it says nothing; Qt announces
// a label's name changes. A screen reader user types in the entry box, whose description
// carries the line as well.
void TestAccessibility::lineUnderTheEntryIsReadAsItChanges() {
    FormSession session;
    session.clickConnect();
    QAccessibleInterface* line = accessible(session.note());
    QAccessibleInterface* entry = accessible(session.edit());
    QCOMPARE(line->role(), QAccessible::StaticText);
    QVERIFY(line->state().invisible);  // nothing to say
    const QString entryDescription = entry->text(QAccessible::Description);

    const pelora::MidCountry& japan = *pelora::findMid(431);
    QTest::keyClicks(session.edit(), "431");
    QVERIFY(!line->state().invisible);
    QCOMPARE(line->text(QAccessible::Name), pelora::messages::midCountry(japan));
    QVERIFY(entry->text(QAccessible::Description).startsWith(entryDescription));
    QVERIFY(entry->text(QAccessible::Description).endsWith(pelora::messages::midCountry(japan)));

    QTest::keyClicks(session.edit(), "234560");
    QCOMPARE(line->text(QAccessible::Name), pelora::messages::shipStation(japan));

    session.edit()->clear();
    QVERIFY(line->state().invisible);
    QCOMPARE(entry->text(QAccessible::Description), entryDescription);
}

// The "Work orders" window, opened from the main window's menu on a record of its own.
struct OrdersWindowOpen {
    OrdersWindowOpen() : form({{QStringLiteral("Bench"), QStringLiteral("/dev/null")}}, record()) {
        form.show();
        form.findChild<QAction*>(QString::fromLatin1(pelora::control::kWorkOrdersAction))->trigger();
        window = form.findChild<pelora::OrdersWindow*>();
    }
    pelora::RecordLocation record() {
        return pelora::RecordLocation::file(folder.filePath(QStringLiteral("record.sqlite")));
    }
    QTemporaryDir folder;
    pelora::TForm1 form;
    pelora::OrdersWindow* window = nullptr;
};

void TestAccessibility::ordersWindowControlsHaveRoleAndName_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    using pelora::OrdersWindow;
    namespace control = pelora::control;
    QTest::newRow("orders") << control::kOrderTable << QAccessible::Table << OrdersWindow::tr("Work orders");
    QTest::newRow("progress") << control::kOrderProgress << QAccessible::ProgressBar << OrdersWindow::tr("Orders done");
    QTest::newRow("status") << control::kOrderStatus << QAccessible::StaticText << OrdersWindow::tr("Order status");
    QTest::newRow("mmsi") << control::kOrderMmsi << QAccessible::StaticText << OrdersWindow::tr("MMSI of the order");
    QTest::newRow("vessel") << control::kOrderVessel << QAccessible::StaticText << OrdersWindow::tr("Vessel of the order");
    QTest::newRow("call sign") << control::kOrderCallSign << QAccessible::StaticText << OrdersWindow::tr("Call sign of the order");
    QTest::newRow("outcome") << control::kOrderOutcome << QAccessible::StaticText << OrdersWindow::tr("Order outcome");
    QTest::newRow("port") << control::kOrderPort << QAccessible::StaticText << OrdersWindow::tr("Port of the run");
    QTest::newRow("print each label") << control::kPrintEachLabel << QAccessible::CheckBox << OrdersWindow::tr("Print each label");
    QTest::newRow("print each certificate") << control::kPrintEachCertificate << QAccessible::CheckBox << OrdersWindow::tr("Print each certificate");
    QTest::newRow("reopen") << control::kReopenOrderButton << QAccessible::Button
                            << OrdersWindow::tr("Reopen");
    QTest::newRow("cancel order") << control::kCancelOrderButton << QAccessible::Button
                                  << OrdersWindow::tr("Cancel order");
    QTest::newRow("start") << control::kStartButton << QAccessible::Button << OrdersWindow::tr("Start");
    QTest::newRow("stop") << control::kStopButton << QAccessible::Button << OrdersWindow::tr("Stop");
}

void TestAccessibility::ordersWindowControlsHaveRoleAndName() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);

    OrdersWindowOpen open;
    QVERIFY(open.window);
    QWidget* widget = open.window->findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* found = accessible(widget);
    QCOMPARE(found->role(), role);
    QVERIFY(!name.isEmpty());
    QCOMPARE(found->text(QAccessible::Name), name);
}

// Tab goes from the list of orders through the two print check boxes to Start (Stop, enabled only while a run goes, takes the
// focus the same way) and back, and leaves the list rather than walk its cells.
void TestAccessibility::keyboardReachesEveryControlOfTheOrdersWindow() {
    OrdersWindowOpen open;
    open.window->setPortName(QStringLiteral("/dev/null"));
    open.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(open.window));
    open.window->findChild<QWidget*>(QString::fromLatin1(pelora::control::kOrderTable))->setFocus();
    QStringList reached{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(reached, QStringList({pelora::control::kOrderTable, pelora::control::kPrintEachLabel,
                                   pelora::control::kPrintEachCertificate,
                                   pelora::control::kStartButton, pelora::control::kOrderTable}));
    QVERIFY(open.window->findChild<QWidget*>(QString::fromLatin1(pelora::control::kStopButton))
                ->focusPolicy() & Qt::TabFocus);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
