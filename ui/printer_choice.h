#pragma once

#include <QCoreApplication>
#include <QString>

#include "certificate/certificate.h"
#include "certificate/printing.h"

class QWidget;

namespace pelora {

/// The printer each page goes to from the window, chosen once in Qt's print dialog and
/// remembered in the settings; none chosen is the system's default printer.
class PrinterChoice {
    Q_DECLARE_TR_FUNCTIONS(PrinterChoice)

public:
    /// The printer chosen for @p page; empty for the system's default.
    [[nodiscard]] static QString chosenFor(CertificatePage page);
    static void choose(CertificatePage page, const QString& printer);
    /// Opens the print dialog on the printer chosen for @p page and remembers the one the
    /// operator takes. False when cancelled.
    static bool askFor(QWidget* parent, CertificatePage page);
    /// Prints @p page of @p entry on the printer chosen for it.
    [[nodiscard]] static PrintedPage print(const RecordEntry& entry, CertificatePage page);
};

}  // namespace pelora
