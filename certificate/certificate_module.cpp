/*
 * Exports the page functions under plain C names, by which a program finds them once it has loaded
 * this module. Each passes its arguments on and leaves the answer in an object of the caller's.
 * The application is made first, since the pages and fonts need it.
 */
#include "certificate/certificate_module.h"

#include <QGuiApplication>

#include <type_traits>

using namespace pelora;

extern "C" Q_DECL_EXPORT QCoreApplication* pelora_certificate_make_application(int& argc,
                                                                               char** argv) {
#ifndef Q_OS_WIN
    // Qt picks its platform inside the constructor below, so a value set after it would do
    // nothing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // The caller owns the application, and must keep argc and argv alive as long as it.
    return new QGuiApplication(argc, argv);
}

extern "C" Q_DECL_EXPORT void pelora_certificate_write(const RecordEntry& entry,
                                                      CertificatePage page, const QString& path,
                                                      std::optional<QString>& problem) {
    problem = writeCertificate(entry, page, path);
}

extern "C" Q_DECL_EXPORT void pelora_certificate_print(const RecordEntry& entry,
                                                      CertificatePage page, const QString& printer,
                                                      PrintedPage& printed) {
    printed = printCertificate(entry, page, printer);
}

extern "C" Q_DECL_EXPORT void pelora_certificate_list_printers(QList<SystemPrinter>& printers) {
    printers = systemPrinters();
}

extern "C" Q_DECL_EXPORT void pelora_certificate_page_support(PageSupport& support) {
    support = pageSupport();
}

// The program calls them through these types.
static_assert(std::is_same_v<decltype(&pelora_certificate_make_application),
                             certificate_module::MakeApplication>);
// A function looked up by name carries no types: a signature changed on one side only stops here,
// at compile time.
static_assert(std::is_same_v<decltype(&pelora_certificate_write), certificate_module::WritePage>);
static_assert(std::is_same_v<decltype(&pelora_certificate_print), certificate_module::PrintPage>);
static_assert(std::is_same_v<decltype(&pelora_certificate_list_printers),
                             certificate_module::ListPrinters>);
static_assert(std::is_same_v<decltype(&pelora_certificate_page_support),
                             certificate_module::FindPageSupport>);
