#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "frontend/language.h"
#include "message_box_answerer.h"
#include "test_radio.h"
#include "ui/control_names.h"
#include "ui/form1.h"

// A simulated radio's options as a column of a data-driven test.
Q_DECLARE_METATYPE(pelora::sim::SimOptions)

// The real window on a simulated radio's pseudo-terminal, with its controls at hand.
class FormSession {
public:
    explicit FormSession(pelora::sim::SimOptions options = {},
                         const pelora::RecordLocation& record = pelora::RecordLocation::off())
        : radio(std::move(options)),
          form({{"Serial Port (" + radio.devicePath() + ")", radio.devicePath()}}, record) {
        form.show();
        choosePort(radio.devicePath());
    }

    // Opens the port list, as the operator does, and picks the entry for @p device.
    void choosePort(const QString& device) {
        combo()->showPopup();
        combo()->hidePopup();
        combo()->setCurrentIndex(combo()->findData(device));
    }

    // Each click returns once its whole sequence has run.
    void clickConnect() { button(pelora::control::kConnectButton)->click(); }
    void clickSet() { button(pelora::control::kSetButton)->click(); }
    void clickRead() { button(pelora::control::kReadButton)->click(); }

    // What the radio received before the Read that this clicks, which must be enabled.
    [[nodiscard]] QList<QByteArray> receivedBeforeARead() {
        return radio.receivedBefore([this] { clickRead(); }, aReadsRequests());
    }

    // The control-state row as one comparable text: caption|edit enabled|edit text|set|read.
    [[nodiscard]] QString row() {
        auto flag = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
        return QStringList{button(pelora::control::kConnectButton)->text(), flag(edit()->isEnabled()), edit()->text(),
                           flag(button(pelora::control::kSetButton)->isEnabled()),
                           flag(button(pelora::control::kReadButton)->isEnabled())}
            .join('|');
    }

    // The radio's port as the port layer names it: its device path without "/dev/".
    [[nodiscard]] QString portName() const { return radio.devicePath().mid(5); }

    [[nodiscard]] QPushButton* button(const char* name) {
        return form.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    [[nodiscard]] QLineEdit* edit() { return form.findChild<QLineEdit*>(QString::fromLatin1(pelora::control::kMmsiEdit)); }
    // The line under the entry box that says what the number is.
    [[nodiscard]] QLabel* note() {
        return form.findChild<QLabel*>(QString::fromLatin1(pelora::control::kMmsiNote));
    }
    [[nodiscard]] QComboBox* combo() {
        return form.findChild<QComboBox*>(QString::fromLatin1(pelora::control::kPortCombo));
    }

    TestRadio radio;
    pelora::TForm1 form;
    MessageBoxAnswerer boxes;
};

// Connects to a radio that never completes the handshake: the click returns after the full
// CP-mode wait, quietly, with the port closed and the window as before.
inline void connectTimesOutQuietly(FormSession& session) {
    QElapsedTimer clock;
    clock.start();
    session.clickConnect();
    QVERIFY(clock.elapsed() >= 5000);
    QCOMPARE(session.row(), QStringLiteral("Connect|off||off|off"));
    QVERIFY(session.boxes.seen().isEmpty());
    QVERIFY(!session.form.session().link().isAttached());
}

// Handles the events already queued. Once the port is closed no new report can come from
// it: a second report of one fault could only come from these.
inline void handleQueuedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Rows of the control-state table, in FormSession::row() form.
inline const QString kRowDisconnected = QStringLiteral("Connect|off||off|off");
inline const QString kRowBlank = QStringLiteral("Disconnect|on||on|on");
inline QString rowStored(const QString& shown, bool readEnabled = false) {
    return QStringLiteral("Disconnect|off|%1|off|%2").arg(shown, readEnabled ? "on" : "off");
}
