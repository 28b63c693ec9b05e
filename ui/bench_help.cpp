#include "ui/bench_help.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QThreadPool>
#include <utility>

#include "certificate/printing.h"
#include "checkup/checkup.h"
#include "checkup/support_report.h"
#include "frontend/messages.h"
#include "record/record.h"
#include "session/session.h"
#include "ui/control_names.h"

namespace pelora {

namespace {

// Runs @p work on Qt's global thread pool and hands what it returns to @p done on the
// window's thread, unless @p receiver is gone by then. The application waits for the global
// pool as it ends: work that still waits for a server when the window closes ends before the
// program does, and its result then finds no receiver (nor, once the application object is
// going, an application to queue it to).
template <typename Work, typename Done>
void runOffTheWindowThread(QObject* receiver, Work work, Done done) {
    QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done),
                                          receiver = QPointer<QObject>(receiver)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(qApp,
                                  [result = std::move(result), done = std::move(done), receiver] {
                                      if (receiver) {
                                          done(result);
                                      }
                                  });
    });
}

// What the checks need of the window's thread: the fonts and printers, which are Qt Gui's,
// and the driver of the record's database, loaded here rather than on the thread that opens
// the record.
PageSupport prepareChecks(const RecordLocation& record) {
    Record::loadDriver(record);
    return pageSupport();
}

// A box of @p parent that says @p text, opened without waiting for it to close: whatever
// the window is doing goes on meanwhile, a command's waits on the line included.
QMessageBox* openBox(QWidget* parent, const char* name, const QString& caption,
                     const QString& text) {
    auto* box =
        new QMessageBox(QMessageBox::Information, caption, QString(), QMessageBox::Ok, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->open();
    return box;
}

}  // namespace

void BenchHelp::showCheckup(QWidget* parent, const RecordLocation& record) {
    QMessageBox* box =
        openBox(parent, control::kCheckupBox, tr("Check of this bench"), tr("Checking…"));
    const CheckupRequest request{{}, record, prepareChecks(record)};
    runOffTheWindowThread(
        box, [request] { return problemsFirst(checkBench(request)); },
        [box](const QList<Check>& checks) {
            QStringList lines;
            for (const Check& check : checks) {
                lines.append(checkLine(check));
            }
            box->setIcon(anyProblem(checks) ? QMessageBox::Warning : QMessageBox::Information);
            box->setText(lines.join(u'\n'));
        });
}

void BenchHelp::askWhereAndSaveReport(QWidget* parent, const RecordLocation& record,
                                      Session& session) {
    const QString caption = tr("Support report");
    const QString path = QFileDialog::getSaveFileName(
        parent, caption, QStringLiteral("pelora-support-report.txt"), tr("Text files (*.txt)"));
    if (path.isEmpty()) {
        return;  // the operator cancelled
    }
    const QString shownPath = QDir::toNativeSeparators(path);
    // Copies of the session's outcomes and exchanges, taken here on the window's thread that
    // adds to them: the report's thread reads only these.
    const SupportReportInput input{record,
                                   {},
                                   session.outcomes(),
                                   session.link().exchanges().exchanges(),
                                   {},
                                   prepareChecks(record)};
    const QPointer<QMessageBox> writing =
        openBox(parent, control::kSupportReportBox, caption,
                tr("Writing the support report to %1…").arg(shownPath));
    // Told in the same box, or in a new one when the operator closed it meanwhile, as long as
    // the window is there.
    runOffTheWindowThread(
        parent, [path, input] { return writeSupportReport(path, input); },
        [parent, writing, caption, shownPath](const std::optional<QString>& problem) {
            QMessageBox* box =
                writing && writing->isVisible()
                    ? writing.data()
                    : openBox(parent, control::kSupportReportBox, caption, QString());
            box->setIcon(problem ? QMessageBox::Critical : QMessageBox::Information);
            box->setText(problem ? messages::supportReportNotWritten(shownPath, *problem)
                                 : messages::supportReportWritten(shownPath));
        });
}

}  // namespace pelora
