#include "ui/bench_help.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QThreadPool>

#include "checkup/checkup.h"
#include "ui/control_names.h"
#include "ui/message_boxes.h"
#include "session/messages.h"
#include "certificate/printing.h"
#include "record/record.h"
#include "session/session.h"
#include "checkup/support_report.h"

namespace pelora {

void BenchHelp::showCheckup(QWidget* parent, const RecordLocation& record) {
    auto* box = new QMessageBox(QMessageBox::Information, tr("Check of this bench"), QString(),
                                QMessageBox::Ok, parent);
    box->setObjectName(QString::fromLatin1(control::kCheckupBox));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setText(tr("Checking…"));
    box->open();

    // Fonts and printers are Qt Gui's, asked here; the driver of the record's database is
    // loaded here too, rather than on the thread that opens the record.
    const CheckupRequest request{{}, record, pageSupport()};
    if (const std::unique_ptr<Record> opened = Record::open(record)) {
        opened->loadDriver();
    }
    // The global pool, which the application waits for as it ends: a check that still waits
    // for a server when the window closes ends before the program does.
    QThreadPool::globalInstance()->start([request, box = QPointer<QMessageBox>(box)] {
        const QList<Check> checks = problemsFirst(checkBench(request));
        QMetaObject::invokeMethod(qApp, [checks, box] {
            if (!box) {
                return;  // closed while the checks ran
            }
            QStringList lines;
            for (const Check& check : checks) {
                lines.append(checkLine(check));
            }
            box->setIcon(anyProblem(checks) ? QMessageBox::Warning : QMessageBox::Information);
            box->setText(lines.join(u'\n'));
        });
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
    const SupportReportInput input{record, {}, session.outcomes(),
                                   session.link().exchanges().exchanges(), {}, pageSupport()};
    const QString shownPath = QDir::toNativeSeparators(path);
    if (const auto problem = writeSupportReport(path, input)) {
        showMessageBox(parent, QMessageBox::Critical, caption,
                       messages::supportReportNotWritten(shownPath, *problem));
        return;
    }
    showMessageBox(parent, QMessageBox::Information, caption,
                   messages::supportReportWritten(shownPath));
}

}  // namespace pelora
