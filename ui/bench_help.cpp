#include "bench_help.h"

#include <QDir>
#include <QFileDialog>

#include "checkup.h"
#include "message_boxes.h"
#include "messages.h"
#include "session.h"
#include "support_report.h"

namespace pelora {

void BenchHelp::showCheckup(QWidget* parent, const RecordLocation& record) {
    const QList<Check> checks = problemsFirst(checkBench({{}, record}));
    QStringList lines;
    for (const Check& check : checks) {
        lines.append(checkLine(check));
    }
    showMessageBox(parent, anyProblem(checks) ? QMessageBox::Warning : QMessageBox::Information,
                   tr("Check of this bench"), lines.join(u'\n'));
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
                                   session.link().exchanges().exchanges()};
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
