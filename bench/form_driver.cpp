#include "form_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

#include "session/session_messages.h"
#include "ui/control_names.h"

namespace pelora::bench {

namespace {

/// Longer than any sequence of the program takes, even against a silent radio.
constexpr int kStuckAfterMs = 30000;

/// Ends the benchmark when a sequence has not returned long after it should have.
class Watchdog {
public:
    explicit Watchdog(const char* what) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [what] { qFatal("%s did not end", what); });
        m_timer.start(kStuckAfterMs);
    }

private:
    QTimer m_timer;
};

/// Answers Yes to every message box while it lives, and notes when the operator's last
/// confirmation was given and when the box that confirms the Set appeared.
class SetAnswerer : public QObject {
public:
    explicit SetAnswerer(QString lastQuestion) : m_lastQuestion(std::move(lastQuestion)) {
        qApp->installEventFilter(this);
    }
    ~SetAnswerer() override { qApp->removeEventFilter(this); }

    std::optional<Clock::time_point> lastYesAt;
    std::optional<Clock::time_point> completionShownAt;
    QStringList unexpected;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                onShown(box);
            }
        }
        return false;
    }

private:
    void onShown(QMessageBox* box) {
        const QString text = box->text();
        if (text == messages::mmsiSet()) {
            completionShownAt = Clock::now();
        } else if (text != messages::firstConfirmation() && text != m_lastQuestion) {
            unexpected.append(text);
        }
        // Answered from the box's own event loop, as a click would be.
        QMetaObject::invokeMethod(
            box,
            [this, box = QPointer<QMessageBox>(box), last = text == m_lastQuestion] {
                if (!box) {
                    return;
                }
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                if (last) {
                    lastYesAt = Clock::now();
                }
                if (yes) {
                    yes->click();
                } else {
                    box->reject();
                }
            },
            Qt::QueuedConnection);
    }

    QString m_lastQuestion;
};

template <typename Widget>
Widget* child(QWidget& form, const char* name) {
    auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget) {
        throw std::runtime_error(std::string("the window has no ") + name);
    }
    return widget;
}

}  // namespace

FormDriver::FormDriver(const QString& devicePath, const RecordLocation& record)
    : m_form({describedPort(QStringLiteral("Radio Simulator"), devicePath)}, record) {
    m_form.show();
    // The list is filled as it opens, as when the operator opens it.
    auto* ports = child<QComboBox>(m_form, pelora::control::kPortCombo);
    ports->showPopup();
    ports->hidePopup();
    ports->setCurrentIndex(ports->findData(devicePath));
    // The operator sees the window before clicking: its first painting is not part of a click.
    QCoreApplication::processEvents();
    m_form.repaint();
}

FormDriver::~FormDriver() { m_form.close(); }

FormDriver::ConnectTimes FormDriver::connect(const QString& expectedMmsi) {
    auto* entry = child<QLineEdit>(m_form, pelora::control::kMmsiEdit);
    ConnectTimes times{};
    Watchdog watchdog("the connect");
    const Clock::time_point clicked = Clock::now();
    const auto watch = QObject::connect(entry, &QLineEdit::textChanged, [&](const QString& text) {
        if (!times.untilMmsiShown && !expectedMmsi.isEmpty() && text == expectedMmsi) {
            times.untilMmsiShown = Clock::now() - clicked;
        }
    });
    child<QPushButton>(m_form, pelora::control::kConnectButton)->click();
    times.untilSequenceEnded = Clock::now() - clicked;
    QObject::disconnect(watch);
    return times;
}

void FormDriver::disconnect() {
    if (isConnected()) {
        child<QPushButton>(m_form, pelora::control::kConnectButton)->click();
    }
}

bool FormDriver::isConnected() const {
    return m_form.findChild<QPushButton*>(QString::fromLatin1(pelora::control::kConnectButton))->text() ==
           QStringLiteral("Disconnect");
}

Clock::duration FormDriver::set(const QString& digits) {
    child<QLineEdit>(m_form, pelora::control::kMmsiEdit)->setText(digits);
    SetAnswerer answerer(messages::secondConfirmation(digits));
    {
        Watchdog watchdog("the Set");
        child<QPushButton>(m_form, pelora::control::kSetButton)->click();
    }
    if (!answerer.unexpected.isEmpty()) {
        throw std::runtime_error("the Set said: " + answerer.unexpected.join(" / ").toStdString());
    }
    if (!answerer.lastYesAt || !answerer.completionShownAt) {
        throw std::runtime_error("the Set did not confirm the read-back");
    }
    return *answerer.completionShownAt - *answerer.lastYesAt;
}

}  // namespace pelora::bench
