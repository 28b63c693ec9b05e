// The window on Windows: built for Windows and run under Wine from a folder unpacked from the
// zip, so that it lives on exactly the Qt libraries, plugins and runtime that the zip ships.
// No radio can answer under Wine (it delivers nothing that a serial port receives), so this
// checks what needs none: the start state, and the Set command's length check.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "form1.h"
#include "message_box_answerer.h"

using namespace pelora;

namespace {

template <typename Control>
Control* control(TForm1& form, const char* name) {
    auto* found = form.findChild<Control*>(QString::fromLatin1(name));
    if (!found) {
        qFatal("the window has no control %s", name);
    }
    return found;
}

}  // namespace

class TestWindowsWindow : public QObject {
    Q_OBJECT

private slots:
    void startsInItsStartState() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(form.windowTitle(), QString("PELORA MMSI Setup Tool  Ver 1.00"));
        QCOMPARE(control<QPushButton>(form, "Button1")->text(), QString("Connect"));
        QVERIFY(control<QPushButton>(form, "Button1")->isEnabled());
        QVERIFY(!control<QLineEdit>(form, "Edit111")->isEnabled());
        QVERIFY(control<QLineEdit>(form, "Edit111")->text().isEmpty());
        QVERIFY(!control<QPushButton>(form, "Button111")->isEnabled());
        QVERIFY(!control<QPushButton>(form, "Button113")->isEnabled());
        QCOMPARE(control<QComboBox>(form, "ComboBox1")->count(), 0);
        // The look of the rest of Windows, from the zip's style plugin.
        QCOMPARE(QApplication::style()->name(), QString("windowsvista"));
    }

    void setWithAWrongLengthSaysSo_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("eight digits") << "12345678";
        QTest::newRow("ten digits") << "2112345670";
        QTest::newRow("nothing typed") << "";
    }
    void setWithAWrongLengthSaysSo() {
        QFETCH(QString, typed);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* edit = control<QLineEdit>(form, "Edit111");
        auto* set = control<QPushButton>(form, "Button111");
        // As a blank radio's answer would leave them.
        edit->setEnabled(true);
        set->setEnabled(true);
        QTest::keyClicks(edit, typed + "a-");
        QCOMPARE(edit->text(), typed);

        MessageBoxAnswerer boxes({QMessageBox::Ok});
        set->click();

        QCOMPARE(boxes.seen().size(), 1);
        const auto& box = boxes.seen().first();
        QCOMPARE(box.text, QString("MMSIの桁数が間違っています。\r\nMMSIの桁数は９桁です。"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.caption, QString("Warning"));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(edit->text(), typed);
        QVERIFY(edit->isEnabled());
    }
};

QTEST_MAIN(TestWindowsWindow)
#include "tst_windows_window.moc"
