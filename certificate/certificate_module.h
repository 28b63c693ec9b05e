#pragma once

#include <QString>
#include <optional>

#include "certificate/certificate.h"
#include "certificate/printing.h"

class QCoreApplication;

/// @file
/// The certificate module: certificates and labels for pelora-mmsi, which loads it only when it
/// makes or prints one, so that its other commands start without Qt Gui and its libraries. Its
/// entry points are found by these names.

namespace pelora::certificate_module {

/// Makes the program's QGuiApplication, on the offscreen platform outside Windows: a console
/// program paints its pages without a display.
using MakeApplication = QCoreApplication* (*)(int& argc, char** argv);
inline constexpr char kMakeApplication[] = "pelora_certificate_make_application";

/// writeCertificate() of the module, whose answer it leaves in @p problem.
using WritePage = void (*)(const RecordEntry& entry, CertificatePage page, const QString& path,
                           std::optional<QString>& problem);
inline constexpr char kWritePage[] = "pelora_certificate_write";

/// printCertificate() of the module, whose answer it leaves in @p printed.
using PrintPage = void (*)(const RecordEntry& entry, CertificatePage page, const QString& printer,
                           PrintedPage& printed);
inline constexpr char kPrintPage[] = "pelora_certificate_print";

/// systemPrinters() of the module, left in @p printers.
using ListPrinters = void (*)(QList<SystemPrinter>& printers);
inline constexpr char kListPrinters[] = "pelora_certificate_list_printers";

/// pageSupport() of the module, left in @p support.
using FindPageSupport = void (*)(PageSupport& support);
inline constexpr char kFindPageSupport[] = "pelora_certificate_page_support";

}  // namespace pelora::certificate_module
