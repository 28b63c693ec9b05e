/*
 * Imports a file of work orders into the session's record and tells the operator how it went.
 * askForFileAndImport() gets a path and passes it to importFile(), which reads the file, hands its
 * bytes to the record and ends in one box: an error, the list of problems or the number of orders
 * imported. OrderImportProblems is that list, a modal dialog with only an OK button.
 */
#include "ui/order_import_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "frontend/messages.h"
#include "session/session_messages.h"
#include "ui/control_names.h"
#include "ui/message_boxes.h"

namespace pelora {

OrderImportProblems::OrderImportProblems(const QString& path,
                                         const QList<OrderFileProblem>& problems, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(control::kImportProblems));
    setWindowTitle(tr("Orders not imported"));
    auto* layout = new QVBoxLayout(this);
    QLabel* summary = plainLabel(QDir::toNativeSeparators(path) + QStringLiteral("\n") +
                                     messages::nothingImported(static_cast<int>(problems.size())),
                                 this);
    summary->setWordWrap(true);
    layout->addWidget(summary);
    auto* list = new QPlainTextEdit(this);
    list->setObjectName(QString::fromLatin1(control::kImportProblemList));
    list->setReadOnly(true);
    // Without wrapping, a long problem stays on one line and is scrolled to sideways.
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setAccessibleName(tr("Problems of the order file"));
    QStringList lines;
    for (const OrderFileProblem& problem : problems) {
        lines.append(problemText(problem));
    }
    list->setPlainText(lines.join(u'\n'));
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(640, 360);
}

namespace OrderImporting {

bool askForFileAndImport(QWidget* parent, SessionRecord& record) {
    const QString path =
        QFileDialog::getOpenFileName(parent, OrderImportProblems::tr("Import orders"), QString(),
                                     OrderImportProblems::tr("Work orders (*.csv);;All files (*)"));
    // A cancelled file dialog gives an empty path: the import ends as false, with no box.
    return !path.isEmpty() && importFile(parent, record, path);
}

bool importFile(QWidget* parent, SessionRecord& record, const QString& path) {
    const QString shownPath = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessageBox(parent, QMessageBox::Critical, QCoreApplication::applicationName(),
                       messages::orderFileUnreadable(shownPath, file.errorString()));
        return false;
    }
    // Declared outside the try block because the problems and the count are read after it.
    OrderFile orders;
    try {
        orders = record.importOrders(file.readAll());
    } catch (const RecordError& error) {
        showMessageBox(parent, QMessageBox::Critical, QCoreApplication::applicationName(),
                       messages::recordProblem(error));
        return false;
    }
    // Problems are a result, not an exception: importOrders() returned, but the file was turned
    // away, so this comes before the message of success.
    if (!orders.problems.isEmpty()) {
        OrderImportProblems(path, orders.problems, parent).exec();
        return false;
    }
    showMessageBox(parent, QMessageBox::Information, QStringLiteral("Information"),
                   messages::ordersImported(static_cast<int>(orders.orders.size())));
    return true;
}

}  // namespace OrderImporting

}  // namespace pelora
