#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "certificate/printing.h"
#include "protocol/exchange_ring.h"
#include "record/record_location.h"
#include "session/trace.h"

/// @file
/// The support report: one plain UTF-8 text file that holds what the developers need to
/// understand a failure on a bench, and nothing secret. The record's address appears without
/// its password (an address that holds one is refused before it gets here, and its error
/// text drops it); no environment, password file or key is ever read into it.

namespace pelora {

/// What the report tells besides what it finds on the bench.
struct SupportReportInput {
    /// The record the programs would use; unset when its address could not be used.
    std::optional<RecordLocation> record;
    /// Why the record's address could not be used, as the operator was told.
    QString recordAddressProblem;
    /// This run's commands, and the line's last exchanges.
    QList<CommandOutcome> outcomes;
    QList<Exchange> exchanges;
    /// A radio's port for the check-up to connect to; that connect's outcome and exchanges
    /// follow this run's. Empty: no radio is reached.
    QString radioPort;
    /// The fonts and printers of the pages, for the check-up; none checks neither.
    std::optional<PageSupport> pages;
};

/// The rows of the record made on this machine that the report shows, newest first.
inline constexpr int kReportRows = 20;

[[nodiscard]] QString supportReport(const SupportReportInput& input);

/// Writes supportReport() to @p path, whole or not at all. Returns why it could not.
[[nodiscard]] std::optional<QString> writeSupportReport(const QString& path,
                                                        const SupportReportInput& input);

}  // namespace pelora
