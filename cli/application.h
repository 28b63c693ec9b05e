#pragma once

#include <QCoreApplication>
#include <memory>

namespace pelora::cli {

/// The program's application object: a QGuiApplication made by the certificate module when the
/// command line asks for a certificate or a label, a QCoreApplication otherwise, so that the
/// other commands start without loading Qt Gui. writeCertificate() (certificate.h) then writes
/// its pages through the module; it says why not when the module could not be loaded.
[[nodiscard]] std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[]);

}  // namespace pelora::cli
