/*
 * A 10 ms timer looks for a visible modal job dialog and passes it to the caller's steps, so a
 * test can answer a dialog that blocks it.
 */
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "ui/job_dialog.h"

// Does what the operator does in the job dialog once it opens, and counts the openings.
class JobDialogOperator : public QObject {
public:
    explicit JobDialogOperator(std::function<void(pelora::JobDialog&)> steps)
        : m_steps(std::move(steps)) {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<pelora::JobDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible() && dialog != m_handled) {
                // Marked before the steps run: if they process events, the next poll skips this
                // dialog.
                m_handled = dialog;
                ++m_openings;
                m_steps(*dialog);
            }
        });
        m_poll.start(10);
    }
    [[nodiscard]] int openings() const { return m_openings; }

private:
    std::function<void(pelora::JobDialog&)> m_steps;
    // Becomes null when the dialog is destroyed, so a later one at the same address still counts
    // as new.
    QPointer<pelora::JobDialog> m_handled;
    int m_openings = 0;
    QTimer m_poll;
};
