#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Answers the modal message boxes a test provokes, in order, and remembers what each showed.
// A box with no answer left is closed with its escape button and recorded all the same, so a
// test never hangs on an unexpected box.
class MessageBoxAnswerer : public QObject {
public:
    struct Seen {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton answer;
        Qt::TextFormat textFormat;
    };

    explicit MessageBoxAnswerer(QList<QMessageBox::StandardButton> answers = {})
        : m_answers(std::move(answers)) {
        connect(&m_poll, &QTimer::timeout, this, &MessageBoxAnswerer::answerOpenBox);
        m_poll.start(10);
    }

    void expect(QList<QMessageBox::StandardButton> answers) { m_answers += answers; }
    // Leaves each box open, to be looked at again with the next poll, until @p mayAnswer says
    // it may be answered: a test acts while a box is open.
    void holdWhile(std::function<bool(const QMessageBox&)> mayAnswer) {
        m_mayAnswer = std::move(mayAnswer);
    }
    [[nodiscard]] const QList<Seen>& seen() const { return m_seen; }
    [[nodiscard]] QStringList texts() const {
        QStringList all;
        for (const Seen& box : m_seen) {
            all.append(box.text);
        }
        return all;
    }

private:
    void answerOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || (m_mayAnswer && !m_mayAnswer(*box))) {
            return;
        }
        const auto defaultButton =
            box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        const auto answer = m_answers.isEmpty() ? QMessageBox::NoButton : m_answers.takeFirst();
        m_seen.append({box->icon(), box->windowTitle(), box->text(), box->standardButtons(),
                       defaultButton, answer, box->textFormat()});
        if (QAbstractButton* button = box->button(answer)) {
            button->click();
        } else {
            box->reject();
        }
    }

    QList<QMessageBox::StandardButton> m_answers;
    std::function<bool(const QMessageBox&)> m_mayAnswer;
    QList<Seen> m_seen;
    QTimer m_poll;
};
