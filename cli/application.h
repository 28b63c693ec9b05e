#pragma once

#include <QCoreApplication>
#include <memory>
#include <optional>

#include "certificate/printing.h"

namespace pelora::cli {

/// The program's application object: a QGuiApplication made by the certificate module when the
/// command line asks for a certificate or a label, a QCoreApplication otherwise, so that the
/// other commands start without loading Qt Gui. writeCertificate() (certificate.h) and
/// printCertificate() (printing.h) then make their pages through the module; they say why not
/// when the module could not be loaded.
[[nodiscard]] std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[]);

/// The printers the system offers, through the certificate module (systemPrinters() of
/// printing.h); why not, when the module could not be loaded.
[[nodiscard]] std::optional<QString> listPrinters(QList<SystemPrinter>& printers);

/// The fonts and printers the pages would use, through the certificate module (pageSupport()
/// of printing.h); with why not, when the module could not be loaded.
[[nodiscard]] PageSupport pageSupport();

}  // namespace pelora::cli
