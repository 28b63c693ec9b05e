// What screen readers and UI automation find in the window: each control by its role and a
// name that says what it is, names that follow the captions, and message boxes they can read.
#include <QAccessible>
#include <QLabel>
#include <QTest>

#include "form_session.h"
#include "messages.h"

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

    const pelora::MidCountry& japan = *pelora::FindMid(431);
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

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
