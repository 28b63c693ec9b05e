/*
 * Turns one row of the record into a certificate or a label, as a PDF file, on a printer, or both.
 * The arguments are checked before the record is opened, so a usage error never touches it. The
 * file is written first and the printing follows, both from the same open record and with the same
 * page kind.
 */
#include "certificate/certificate.h"

#include <QCommandLineOption>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/print_options.h"
#include "cli/row_pages.h"
#include "frontend/messages.h"
#include "session/session_record.h"

namespace pelora::cli {

int runCertificate(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("certificate"),
        Cli::tr("Writes the certificate of a Set confirmed by the read-back, with its QR code."),
        CommandLine::Option::Recording);
    QCommandLineParser& parser = commandLine.parser;
    const QCommandLineOption rowOption(QStringLiteral("row"),
                                       Cli::tr("The record's row of a confirmed Set."),
                                       QStringLiteral("ID"));
    const QCommandLineOption outOption(QStringLiteral("out"), Cli::tr("The PDF file to write."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption labelOption(
        QStringLiteral("label"),
        Cli::tr("A 62 x 29 mm label for the radio instead of the certificate."));
    const QCommandLineOption printOption(
        QStringLiteral("print"),
        Cli::tr("Prints it on PRINTER, given as --print=PRINTER, or on the system's default "
                "printer: a page printed again."),
        QStringLiteral("PRINTER"));
    parser.addOptions({rowOption, outOption, labelOption, printOption});
    commandLine.parse(PrintOptions::withDefaultPrinters(arguments));
    // A missing --row gives an empty text, which fails the conversion like any other non-number,
    // so one test covers both. `--row 12 --out a.pdf` passes; `--row 12` alone names no
    // destination and ends with kUsage.
    bool isNumber = false;
    const qint64 row = parser.value(rowOption).toLongLong(&isNumber);
    if (!isNumber || !(parser.isSet(outOption) || parser.isSet(printOption))) {
        throw CommandExit{kUsage, messages::certificateUsage()};
    }
    const auto record = SessionRecord::open(commandLine.recordLocation());
    const CertificatePage page =
        parser.isSet(labelOption) ? CertificatePage::Label : CertificatePage::Certificate;
    if (parser.isSet(outOption)) {
        writeCertificateOf(record.get(), row, page, parser.value(outOption));
    }
    if (parser.isSet(printOption)) {
        // printPages takes the entry itself, not a row number, so the row is read and tested here
        // before anything goes to the printer.
        const RecordEntry entry = entryOf(record.get(), row);
        if (!isCertifiable(entry)) {
            throw CommandExit{kRefused, messages::notCertifiable(entry.id)};
        }
        // A failed print changes the exit status but leaves a file written by --out in place.
        return printPages(entry, {{page, parser.value(printOption)}}) ? kDone : kPrintFailed;
    }
    return kDone;
}

}  // namespace pelora::cli
