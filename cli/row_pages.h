#pragma once

#include <QString>
#include <optional>

#include "certificate/certificate.h"
#include "session/session_record.h"

/// @file
/// A Set's row read back from the record, and its certificate or label written from it.

namespace pelora::cli {

/// The row @p row of @p record, or the command ends saying why there is none.
[[nodiscard]] RecordEntry entryOf(SessionRecord* record, std::optional<qint64> row);

/// Writes the certificate or label of the row @p row of @p record to @p path, or says why not.
void writeCertificateOf(SessionRecord* record, std::optional<qint64> row, CertificatePage page,
                        const QString& path);

}  // namespace pelora::cli
