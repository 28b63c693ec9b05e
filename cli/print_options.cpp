/*
 * Turns the print options into page requests, checks that their printers exist and prints the
 * pages. Arguments must go through withDefaultPrinters before the parser sees them; from then on
 * an empty printer name stands for the default printer. A missing printer throws, as nothing is
 * written yet, while a page that fails to print is only reported through the return value, because
 * the Set already stands.
 */
#include "cli/print_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <QJsonObject>

#include "certificate/printing.h"
#include "cli/application.h"
#include "cli/cli_words.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "frontend/print_messages.h"

namespace pelora::cli {

namespace {

// Names without their dashes, shared by the option definitions and withDefaultPrinters, so that a
// renamed option is still recognised when it is given bare.
const QString kLabelOption = QStringLiteral("print-label");
const QString kCertificateOption = QStringLiteral("print-certificate");
const QString kPrintOption = QStringLiteral("print");  // certificate's, for a page printed again

// The page's name in the JSON, left untranslated so that scripts read the same word in every
// language.
QString pageKey(CertificatePage page) {
    return page == CertificatePage::Label ? QStringLiteral("label")
                                          : QStringLiteral("certificate");
}

}  // namespace

PrintOptions::PrintOptions()
    : label(kLabelOption,
            Cli::tr("Once the read-back confirms the MMSI, prints its label (62 x 29 mm) on "
                    "PRINTER, given as --print-label=PRINTER, or on the system's default "
                    "printer."),
            QStringLiteral("PRINTER")),
      certificate(kCertificateOption,
                  Cli::tr("Once the read-back confirms the MMSI, prints its certificate on "
                          "PRINTER, given as --print-certificate=PRINTER, or on the system's "
                          "default printer."),
                  QStringLiteral("PRINTER")) {}

void PrintOptions::addTo(QCommandLineParser& parser) const {
    parser.addOptions({label, certificate});
}

QStringList PrintOptions::withDefaultPrinters(QStringList arguments) {
    for (QString& argument : arguments) {
        for (const QString& option : {kLabelOption, kCertificateOption, kPrintOption}) {
            // Only a bare option is changed: "--print-label" becomes "--print-label=",
            // "--print-label=Desk" stays. Otherwise the parser would take the next argument as the
            // printer, so "--print-label --yes" would look for a printer called "--yes". It also
            // means that in "--print-label Desk", Desk is not read as the printer.
            if (argument == QLatin1String("--") + option) {
                argument += u'=';
            }
        }
    }
    return arguments;
}

QList<PrintRequest> PrintOptions::requests(const QCommandLineParser& parser) const {
    QList<PrintRequest> requests;
    // isSet decides, not the value: an empty value is a request for the default printer, not a
    // missing option.
    if (parser.isSet(label)) {
        requests.append({CertificatePage::Label, parser.value(label)});
    }
    if (parser.isSet(certificate)) {
        requests.append({CertificatePage::Certificate, parser.value(certificate)});
    }
    return requests;
}

void requirePrinters(const QList<PrintRequest>& requests) {
    // Without pages to print the system is not asked for its printers, so a printing problem there
    // cannot end the command.
    if (requests.isEmpty()) {
        return;
    }
    QList<SystemPrinter> printers;
    if (const auto problem = listPrinters(printers)) {
        throw CommandExit{kPrintFailed, *problem};
    }
    for (const PrintRequest& request : requests) {
        // A named printer must match exactly; an empty name needs a printer marked as default.
        // With no printers at all, both fail.
        const bool found = std::any_of(printers.cbegin(), printers.cend(), [&](const auto& printer) {
            return request.printer.isEmpty() ? printer.isDefault : printer.name == request.printer;
        });
        if (!found) {
            throw CommandExit{kPrintFailed, request.printer.isEmpty()
                                                ? messages::noDefaultPrinter()
                                                : messages::noSuchPrinter(request.printer)};
        }
    }
}

bool printPages(const RecordEntry& entry, const QList<PrintRequest>& requests, QJsonArray* json) {
    bool allPrinted = true;
    for (const PrintRequest& request : requests) {
        const PrintedPage printed = printCertificate(entry, request.page, request.printer);
        // Each page is printed before this line, so one failure does not keep the next page from
        // being tried.
        allPrinted = allPrinted && !printed.problem;
        const QString message = printedPageMessage(request.page, printed);
        printHuman(message);
        if (json) {
            // A failed page keeps the same keys, with "job" as null.
            json->append(QJsonObject{
                {QStringLiteral("page"), pageKey(request.page)},
                {QStringLiteral("printer"), printed.printer},
                {QStringLiteral("job"), printed.problem ? QJsonValue() : QJsonValue(printed.job)},
                {QStringLiteral("message"), message}});
        }
    }
    return allPrinted;
}

}  // namespace pelora::cli
