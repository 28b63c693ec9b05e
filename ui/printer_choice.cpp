/*
 * Keeps one printer name per page kind in QSettings and prints through it. The key picked by
 * settingOf() is shared by reading, writing and printing, so a choice made in the dialog takes
 * effect at the next print().
 */
#include "ui/printer_choice.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>

namespace pelora {

namespace {

QString settingOf(CertificatePage page) {
    return page == CertificatePage::Label ? QStringLiteral("printers/label")
                                          : QStringLiteral("printers/certificate");
}

}  // namespace

QString PrinterChoice::chosenFor(CertificatePage page) {
    return QSettings().value(settingOf(page)).toString();
}

void PrinterChoice::choose(CertificatePage page, const QString& printer) {
    QSettings().setValue(settingOf(page), printer);
}

bool PrinterChoice::askFor(QWidget* parent, CertificatePage page) {
    const QString chosen = chosenFor(page);
    const QPrinterInfo current =
        chosen.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(chosen);
    // The dialog opens on this printer and writes the operator's pick back into it.
    QPrinter printer(current);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(page == CertificatePage::Label ? tr("Printer for labels")
                                                         : tr("Printer for certificates"));
    // Only the printer is chosen here: the page's paper and its copies are the program's.
    dialog.setOptions({});
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Accepting stores a name even where the dialog opened on the system default, so the page no
    // longer follows later changes of that default.
    choose(page, printer.printerName());
    return true;
}

PrintedPage PrinterChoice::print(const RecordEntry& entry, CertificatePage page) {
    return printCertificate(entry, page, chosenFor(page));
}

}  // namespace pelora
