#include "cli/row_pages.h"

#include <QDir>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "session/messages.h"

namespace pelora::cli {

RecordEntry entryOf(Record* record, std::optional<qint64> row) {
    if (!record || !row) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    std::optional<RecordEntry> entry;
    try {
        entry = record->entry(*row);
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    if (!entry) {
        throw CommandExit{kUsage, messages::noSuchRow(*row)};
    }
    return *entry;
}

void writeCertificateOf(Record* record, std::optional<qint64> row, CertificatePage page,
                        const QString& path) {
    const RecordEntry entry = entryOf(record, row);
    if (const auto problem = writeCertificate(entry, page, path)) {
        throw CommandExit{isCertifiable(entry) ? kCertificateFailed : kRefused, *problem};
    }
    const QString shownPath = QDir::toNativeSeparators(path);
    printHuman(page == CertificatePage::Label ? messages::labelWritten(shownPath)
                                              : messages::certificateWritten(shownPath));
}

}  // namespace pelora::cli
