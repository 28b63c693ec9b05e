#pragma once

#include <QString>
#include <optional>

#include "certificate.h"

class QCoreApplication;

/// @file
/// The certificate module: certificates and labels for pelora-mmsi, which loads it only when it
/// makes one, so that its other commands start without Qt Gui and its libraries. Its two entry
/// points are found by these names.

namespace pelora::certificate_module {

/// Makes the program's QGuiApplication, on the offscreen platform outside Windows: a console
/// program paints its pages without a display.
using MakeApplication = QCoreApplication* (*)(int& argc, char** argv);
inline constexpr char kMakeApplication[] = "pelora_certificate_make_application";

/// writeCertificate() of the module, whose answer it leaves in @p problem.
using WritePage = void (*)(const RecordEntry& entry, CertificatePage page, const QString& path,
                           std::optional<QString>& problem);
inline constexpr char kWritePage[] = "pelora_certificate_write";

}  // namespace pelora::certificate_module
