/*
 * Shows message boxes and makes labels whose text is taken as plain text; askSetQuestion() is
 * showMessageBox() with a fixed icon, caption and answers.
 */
#include "ui/message_boxes.h"

namespace pelora {

QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& caption, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, caption, QString(), buttons, parent);
    // The format is set while the text is still empty, so the text does not go through Qt's
    // automatic detection of rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
        // Closing the box by its title bar gives the same answer as Escape.
        box.setEscapeButton(defaultButton);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool askSetQuestion(QWidget* parent, const QString& text) {
    return showMessageBox(parent, QMessageBox::Warning, QStringLiteral("Warning"), text,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

}  // namespace pelora
