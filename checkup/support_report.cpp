/*
 * Gathers the check-up, the system, the ports, the record and the run's trace into one text,
 * section by section, and saves it to a file. supportReport() runs the check-up first, through a
 * session of its own, because the trace further down appends that session's outcomes and exchanges
 * to those the caller passed in. Errors caught while listing ports or paging through the record
 * become lines of the text, so the sections after them are still written.
 */
#include "checkup/support_report.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSaveFile>
#include <QSysInfo>

#include <memory>

#include "checkup/checkup.h"
#include "ports/serial_ports.h"
#include "record/record.h"
#include "record/record_error.h"
#include "record/record_export.h"
#include "record/workstation.h"
#include "session/session.h"
#include "session/session_messages.h"

namespace pelora {

namespace {

// Rows read while looking for this machine's, so that a large shared record is not read whole.
constexpr int kRowsLookedAt = 2000;
// Ten such pages make up kRowsLookedAt. The loop counts whole pages, so a size that does not
// divide the limit would read a little past it.
constexpr int kRowsPerPage = 200;

QString section(const QString& title) { return u'\n' + title + QStringLiteral(":\n"); }

// One line per port, its fields parted by tabs; an empty field keeps its tab, so the columns stay
// in place.
QString portsText() {
    QString text;
    try {
        for (const PortEntry& port : GetSerialPort({})) {
            const UsbAdapter& a = port.adapter;
            text += QStringList{port.portName, port.text, a.vendorId + u':' + a.productId,
                                a.serialNumber, a.location, a.chip, a.manufacturer, a.product}
                        .join(u'\t') +
                    u'\n';
        }
    } catch (const PortError& error) {
        text += messages::portError(error) + u'\n';
    }
    // Stands outside the try, so these adapters are listed even when the ports could not be.
    for (const AdapterWithoutPort& broken : adaptersWithoutPort()) {
        text += QStringLiteral("(no port)\t") + adapterName(broken.adapter) + u'\t' +
                broken.adapter.serialNumber + u'\n';
    }
    return text;
}

QString rowsOfThisMachine(const RecordLocation& location) {
    const std::unique_ptr<Record> record = Record::open(location);
    if (!record) {
        return {};
    }
    const QString host = Workstation::current().host;
    QString text = exportColumns().join(u'\t') + u'\n';
    // The text is begun before the try, so rows found before an error stay and the error's line
    // follows them.
    try {
        int found = 0;
        std::optional<qint64> after;
        // Ends at whichever limit comes first. If the first page holds 20 rows of this host, one
        // page is read; if no row matches, ten full pages are read and older rows are not looked
        // for.
        for (int looked = 0; looked < kRowsLookedAt && found < kReportRows; looked += kRowsPerPage) {
            const QList<RecordEntry> page = record->historyPage({}, after, kRowsPerPage);
            for (const RecordEntry& entry : page) {
                // The count is tested again here because a single page of 200 can hold more than
                // the 20 rows wanted.
                if (entry.host == host && found < kReportRows) {
                    text += exportFields(entry).join(u'\t') + u'\n';
                    ++found;
                }
            }
            // A short page is the record's last. Leaving here also keeps page.last() below from
            // being called on an empty list.
            if (page.size() < kRowsPerPage) {
                break;
            }
            after = page.last().id;
        }
    } catch (const RecordError& error) {
        text += messages::recordProblem(error) + u'\n';
    }
    return text;
}

}  // namespace

QString supportReport(const SupportReportInput& input) {
    QString text = QStringLiteral("PELORA MMSI support report, %1\n")
                       .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    text += section(QStringLiteral("Check-up"));
    // The check-up's own connect to the radio belongs to what this run did on the line.
    Session checkupSession;
    if (input.record) {
        const CheckupRequest request{input.radioPort, *input.record, input.pages};
        for (const Check& check : problemsFirst(checkBench(request, checkupSession))) {
            text += checkLine(check) + u'\n';
        }
    }
    text += section(QStringLiteral("Program and system"));
    // qVersion() is the Qt library loaded at run time, QT_VERSION_STR the one whose headers the
    // program was compiled with; the two can differ.
    text += QStringLiteral("%1 %2, Qt %3 (built with %4)\n")
                .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                     QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR));
    text += QStringLiteral("%1, %2 %3, %4\n")
                .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(),
                     QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture());
    text += QStringLiteral("Language: %1 (desktop: %2)\n")
                .arg(QLocale().name(), QLocale::system().uiLanguages().join(u','));
    text += section(QStringLiteral("Ports"));
    text += portsText();
    text += section(QStringLiteral("Record"));
    if (input.record) {
        text += input.record->isOff() ? QStringLiteral("off\n")
                                      : input.record->description() + u'\n';
    } else {
        text += input.recordAddressProblem + u'\n';
    }
    text += section(QStringLiteral("This run"));
    text += traceText(input.outcomes + checkupSession.outcomes(),
                      input.exchanges + checkupSession.link().exchanges().exchanges());
    if (input.record && !input.record->isOff()) {
        text += section(QStringLiteral("The last %1 rows made on this machine").arg(kReportRows));
        text += rowsOfThisMachine(*input.record);
    }
    return text;
}

std::optional<QString> writeSupportReport(const QString& path, const SupportReportInput& input) {
    QSaveFile file(path);
    // Opened before the report is built, so a path that cannot be written is reported without
    // running the check-up, which may connect to a radio.
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // The result of write() needs no test: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves a file already at the path as it was.
    file.write(supportReport(input).toUtf8());
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace pelora
