#include "cli/application.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <iterator>

#include "certificate/certificate_module.h"
#include "certificate/printing.h"
#include "frontend/messages.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace pelora {

namespace {

// Whether the command line asks for a certificate or a label (certificate, set --certificate,
// the work orders' --certificates-to and --labels-to, --print-label, --print-certificate), for
// the printers, or for the check-up of the bench, which looks at the pages' fonts and printers.
// The command may follow --language, so any argument may name it.
bool makesCertificate(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "certificate" || argument.startsWith("--certificate") ||
            argument.startsWith("--labels-to") || argument.startsWith("--print-") ||
            argument == "printers" || argument == "doctor" || argument == "support-report") {
            return true;
        }
    }
    return false;
}

// The folder of the running program, found before the application object that would say it.
QString programFolder() {
#ifdef Q_OS_WIN
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
#else
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
#endif
}

// The module beside the program (the build tree, Windows), or where the package installs it.
QString modulePath() {
    const QDir program(programFolder());
    const QString besideProgram = program.filePath(QStringLiteral(PELORA_CERTIFICATE_MODULE));
    if (QFileInfo::exists(besideProgram)) {
        return besideProgram;
    }
    return QDir::cleanPath(program.filePath(QStringLiteral(PELORA_CERTIFICATE_MODULE_INSTALLED)));
}

// The certificate module, loaded at the program's start when it makes a certificate; it stays
// loaded until the program ends, as the application object it made does.
struct CertificateModule {
    certificate_module::WritePage writePage = nullptr;
    certificate_module::PrintPage printPage = nullptr;
    certificate_module::ListPrinters listPrinters = nullptr;
    certificate_module::FindPageSupport findPageSupport = nullptr;
    bool asked = false;
    QString fileName;  // and why it could not be loaded, when it could not
    QString error;
};

CertificateModule& certificateModule() {
    static CertificateModule module;
    return module;
}

std::unique_ptr<QCoreApplication> applicationFromModule(int& argc, char* argv[]) {
    CertificateModule& module = certificateModule();
    module.asked = true;
    QLibrary library(modulePath());
    const auto makeApplication = reinterpret_cast<certificate_module::MakeApplication>(
        library.resolve(certificate_module::kMakeApplication));
    CertificateModule found = module;
    found.writePage = reinterpret_cast<certificate_module::WritePage>(
        library.resolve(certificate_module::kWritePage));
    found.printPage = reinterpret_cast<certificate_module::PrintPage>(
        library.resolve(certificate_module::kPrintPage));
    found.listPrinters = reinterpret_cast<certificate_module::ListPrinters>(
        library.resolve(certificate_module::kListPrinters));
    found.findPageSupport = reinterpret_cast<certificate_module::FindPageSupport>(
        library.resolve(certificate_module::kFindPageSupport));
    // Either every entry point or none.
    if (!makeApplication || !found.writePage || !found.printPage || !found.listPrinters ||
        !found.findPageSupport) {
        module.fileName = QDir::toNativeSeparators(library.fileName());
        module.error = library.errorString();
        return nullptr;
    }
    module = found;
    return std::unique_ptr<QCoreApplication>(makeApplication(argc, argv));
}

}  // namespace

std::unique_ptr<QCoreApplication> cli::makeApplication(int& argc, char* argv[]) {
    if (makesCertificate(argc, argv)) {
        if (auto application = applicationFromModule(argc, argv)) {
            return application;
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

namespace {

// Why the certificate module's entry points are missing.
QString moduleNotLoaded() {
    const CertificateModule& module = certificateModule();
    return module.asked ? messages::certificateModuleNotLoaded(module.fileName, module.error)
                        : messages::certificateModuleNotLoaded();
}

}  // namespace

// The command line's writeCertificate: the module's, which paints with Qt Gui.
std::optional<QString> writeCertificate(const RecordEntry& entry, CertificatePage page,
                                        const QString& path) {
    const CertificateModule& module = certificateModule();
    if (!module.writePage) {
        return moduleNotLoaded();
    }
    std::optional<QString> problem;
    module.writePage(entry, page, path, problem);
    return problem;
}

// The command line's printCertificate and its list of printers: the module's, with Qt Print
// Support.
PrintedPage printCertificate(const RecordEntry& entry, CertificatePage page,
                             const QString& printer) {
    const CertificateModule& module = certificateModule();
    PrintedPage printed{printer, 0, std::nullopt};
    if (!module.printPage) {
        printed.problem = moduleNotLoaded();
        return printed;
    }
    module.printPage(entry, page, printer, printed);
    return printed;
}

std::optional<QString> cli::listPrinters(QList<SystemPrinter>& printers) {
    const CertificateModule& module = certificateModule();
    if (!module.listPrinters) {
        return moduleNotLoaded();
    }
    module.listPrinters(printers);
    return std::nullopt;
}

PageSupport cli::pageSupport() {
    const CertificateModule& module = certificateModule();
    PageSupport support;
    if (!module.findPageSupport) {
        support.problem = moduleNotLoaded();
        return support;
    }
    module.findPageSupport(support);
    return support;
}

}  // namespace pelora
