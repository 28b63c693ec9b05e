#include "certificate/printing.h"

#include <QPrinterInfo>
#include <QTemporaryFile>

#include "certificate/certificate_pages.h"
#include "frontend/messages.h"
#include "frontend/print_messages.h"

#ifdef PELORA_PRINTS_THROUGH_CUPS
#include <cups/cups.h>
#else
#include <QPainter>
#include <QPrinter>
#endif

namespace pelora {

namespace {

#ifdef PELORA_PRINTS_THROUGH_CUPS
// Sends @p pdf to the CUPS queue @p printer. Qt's own CUPS print engine makes the same PDF but
// drops CUPS's answer, so a queue that refuses the job would pass for printed: the job is sent
// here, and its number or CUPS's reason kept.
void sendToCups(const QByteArray& pdf, const QString& title, const QPageSize& paper,
                PrintedPage& printed) {
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) {
        printed.problem = messages::printerRefusedJob(printed.printer, file.errorString());
        return;
    }
    cups_option_t* options = nullptr;
    int optionCount = 0;
    // The paper the page is made for, by its PPD name ("A4", "Letter", "Custom.62x29mm"), so
    // that a driver picks the label roll rather than scaling to its default paper.
    optionCount = cupsAddOption("media", paper.key().toUtf8().constData(), optionCount, &options);
    printed.job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printed.printer.toUtf8().constData(),
                                 QFile::encodeName(file.fileName()).constData(),
                                 title.toUtf8().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (printed.job == 0) {
        printed.problem =
            messages::printerRefusedJob(printed.printer, QString::fromUtf8(cupsLastErrorString()));
    }
}
#else
// Paints @p page on the system's spooler through Qt's printer: the spooler gives the job no
// number that Qt passes on, so a page it took is job 0.
void sendToSpooler(const QPrinterInfo& info, const RecordEntry& entry, CertificatePage page,
                   PrintedPage& printed) {
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("MMSI %1").arg(entry.mmsiRequested));
    printer.setPageSize(pageSizeOf(page));
    printer.setPageMargins(pageMarginsOf(page), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer)) {
        printed.problem = messages::spoolerRefusedJob(printed.printer);
        return;
    }
    // Laid out in the pages' own dots, drawn in the printer's.
    const qreal scale = printer.resolution() / qreal(kPageDotsPerInch);
    painter.scale(scale, scale);
    paintPage(painter, entry, page, printer.pageLayout().paintRectPixels(kPageDotsPerInch).size());
    if (!painter.end()) {
        printed.problem = messages::spoolerRefusedJob(printed.printer);
    }
}
#endif

}  // namespace

QList<SystemPrinter> systemPrinters() {
    QList<SystemPrinter> printers;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        printers.append({info.printerName(), info.description(),
                         info.printerName() == defaultName, info.state() == QPrinter::Error});
    }
    return printers;
}

PageSupport pageSupport() {
    PageSupport support;
    support.fonts = installedPageFonts();
    support.printers = systemPrinters();
    return support;
}

PrintedPage printCertificate(const RecordEntry& entry, CertificatePage page,
                             const QString& printer) {
    PrintedPage printed{printer, 0, std::nullopt};
    if (!isCertifiable(entry)) {
        printed.problem = messages::notCertifiable(entry.id);
        return printed;
    }
    const QPrinterInfo info =
        printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printer);
    if (info.isNull()) {
        printed.problem =
            printer.isEmpty() ? messages::noDefaultPrinter() : messages::noSuchPrinter(printer);
        return printed;
    }
    printed.printer = info.printerName();
    // A stopped queue takes jobs and holds them: the label would not come out as the radio is
    // confirmed, and nobody would be told.
    if (info.state() == QPrinter::Error) {
        printed.problem = messages::printerStopped(printed.printer);
        return printed;
    }
#ifdef PELORA_PRINTS_THROUGH_CUPS
    sendToCups(certificatePdf(entry, page), QStringLiteral("MMSI %1").arg(entry.mmsiRequested),
               pageSizeOf(page), printed);
#else
    sendToSpooler(info, entry, page, printed);
#endif
    return printed;
}

}  // namespace pelora
