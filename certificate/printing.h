#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "certificate/certificate.h"
#include "frontend/print_messages.h"

/// @file
/// Labels and certificates sent to the workshop's printer: the same pages as the saved PDF, on
/// the paper each needs. Needs a QGuiApplication, as writeCertificate() does; pelora-mmsi has
/// both through the certificate module.

namespace pelora {

/// A printer the system offers, as a list shows it.
struct SystemPrinter {
    QString name;         ///< what --print-label=NAME takes
    QString description;  ///< the system's own words for it, possibly empty
    bool isDefault = false;
    bool isStopped = false;  ///< paused: it would hold a job without printing it
};

/// The printers the system offers, its default among them.
[[nodiscard]] QList<SystemPrinter> systemPrinters();

/// What the workshop's pages need of this system, for the check-up of the bench.
struct PageSupport {
    PageFonts fonts;
    /// The printers the system offers; none when they were not looked for.
    std::optional<QList<SystemPrinter>> printers;
    /// Why neither could be looked at: pelora-mmsi without its certificate module.
    std::optional<QString> problem;
};

/// The fonts and printers the pages would use now. Needs a QGuiApplication.
[[nodiscard]] PageSupport pageSupport();

/// What became of a page sent to a printer.
struct PrintedPage {
    QString printer;                 ///< the printer it went to, the default one resolved
    int job = 0;                     ///< the printer's number for the job, once taken
    std::optional<QString> problem;  ///< why nothing was printed, for the operator
};

/// Prints @p page of the confirmed Set @p entry on @p printer, or on the system's default
/// printer when @p printer is empty. A printer that is missing or stopped, or that does not
/// take the job, is a problem: the page is printed only when the printer has taken its job.
[[nodiscard]] PrintedPage printCertificate(const RecordEntry& entry, CertificatePage page,
                                           const QString& printer);

/// What the operator is told of @p page sent to a printer as @p printed: the printer and its
/// job, or why nothing was printed. Inline, as pelora-mmsi prints through the module and says
/// it in its own process.
[[nodiscard]] inline QString printedPageMessage(CertificatePage page, const PrintedPage& printed) {
    if (printed.problem) {
        return *printed.problem;
    }
    return page == CertificatePage::Label ? messages::labelPrinted(printed.printer, printed.job)
                                          : messages::certificatePrinted(printed.printer, printed.job);
}

}  // namespace pelora
