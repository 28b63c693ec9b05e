/*
 * Reads a Set's row back from the record and writes its page from that. entryOf throws instead of
 * returning an empty entry, so writeCertificateOf goes on only with a row that was found.
 */
#include "cli/row_pages.h"

#include <QDir>
#include <utility>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "frontend/messages.h"

namespace pelora::cli {

RecordEntry entryOf(SessionRecord* record, std::optional<qint64> row) {
    // A null record, as under --no-record, and a missing row number end alike.
    if (!record || !row) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    CertificateRow found = record->certificateRow(*row);
    switch (found.outcome) {
        case CertificateRow::Outcome::Found:
            return *std::move(found.entry);
        case CertificateRow::Outcome::NoSuchRow:
            // A row that does not exist is a wrong command line; a record that cannot be read is
            // kRecordFailed.
            throw CommandExit{kUsage, found.problem};
        case CertificateRow::Outcome::RecordFailed:
            break;
    }
    throw CommandExit{kRecordFailed, found.problem};
}

void writeCertificateOf(SessionRecord* record, std::optional<qint64> row, CertificatePage page,
                        const QString& path) {
    const RecordEntry entry = entryOf(record, row);
    if (const auto problem = writeCertificate(entry, page, path)) {
        // The problem alone does not tell the two cases apart: a row that may not be certified is
        // refused, otherwise the file failed.
        throw CommandExit{isCertifiable(entry) ? kCertificateFailed : kRefused, *problem};
    }
    const QString shownPath = QDir::toNativeSeparators(path);
    printHuman(page == CertificatePage::Label ? messages::labelWritten(shownPath)
                                              : messages::certificateWritten(shownPath));
}

}  // namespace pelora::cli
