#pragma once

#include <QString>

/// @file
/// What the operator is told about printing labels and certificates, in both languages.

namespace pelora::messages {

/// The system offers no printer of the name @p printer.
[[nodiscard]] QString noSuchPrinter(const QString& printer);
/// No printer was named and the system has no default printer.
[[nodiscard]] QString noDefaultPrinter();
/// The printer @p printer is stopped (paused): a job sent to it would wait unseen.
[[nodiscard]] QString printerStopped(const QString& printer);
/// The printer @p printer did not take the job, for @p reason (its own words).
[[nodiscard]] QString printerRefusedJob(const QString& printer, const QString& reason);
/// The system's spooler did not take the job for @p printer, and said no more.
[[nodiscard]] QString spoolerRefusedJob(const QString& printer);
/// The label or certificate went to @p printer as its job @p job; 0 where the system's spooler
/// gives no number.
[[nodiscard]] QString labelPrinted(const QString& printer, int job);
[[nodiscard]] QString certificatePrinted(const QString& printer, int job);
/// The system offers no printer at all.
[[nodiscard]] QString noPrinters();

}  // namespace pelora::messages
