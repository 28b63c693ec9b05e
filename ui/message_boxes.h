#pragma once

#include <QLabel>
#include <QMessageBox>

namespace pelora {

/// Shows a modal message box and returns the button pressed. Its text is shown as plain text,
/// whatever it holds: texts often carry what the record or the system said (a host or port
/// name, a database's error), and markup in them must show as written, never as a link.
/// @p defaultButton, when given, also answers Escape.
QMessageBox::StandardButton showMessageBox(
    QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

/// A question that a Set asks before it writes, with the window's Yes and No: No is the
/// default and Escape's answer. True for Yes.
[[nodiscard]] bool askSetQuestion(QWidget* parent, const QString& text);

/// A label of the window, its text shown as plain text for the same reason.
[[nodiscard]] QLabel* plainLabel(const QString& text, QWidget* parent);

}  // namespace pelora
