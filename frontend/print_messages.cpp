/*
 * Builds the operator's printing texts, each translated through Qt at the moment of the call. The
 * printer's name, the reason or the job number goes in after the lookup, so one translated pattern
 * serves all values.
 */
#include "frontend/print_messages.h"

#include <QCoreApplication>

namespace pelora::messages {

namespace {

// The translation context of the printing's texts.
struct Printing {
    // Gives the struct a static tr() without deriving from QObject. The argument is the context
    // that translation files are keyed by, so changing it would detach their entries from these
    // texts.
    Q_DECLARE_TR_FUNCTIONS(Printing)
};

}  // namespace

QString noSuchPrinter(const QString& printer) {
    return Printing::tr("Nothing was printed: this system has no printer named \"%1\". "
                        "pelora-mmsi printers lists the printers there are.")
        .arg(printer);
}

QString noDefaultPrinter() {
    return Printing::tr("Nothing was printed: no printer was named and this system has no "
                        "default printer. Name one; pelora-mmsi printers lists them.");
}

QString printerStopped(const QString& printer) {
    return Printing::tr("Nothing was printed: the printer \"%1\" is stopped. Start it again "
                        "and print the page from the record.")
        .arg(printer);
}

// Both values go in with one arg() call: in a second pass, a "%2" inside the printer's name would
// be replaced by the reason too.
QString printerRefusedJob(const QString& printer, const QString& reason) {
    return Printing::tr("Nothing was printed: the printer \"%1\" refused the job: %2")
        .arg(printer, reason);
}

QString spoolerRefusedJob(const QString& printer) {
    return Printing::tr("Nothing was printed: the system's spooler did not take the job for the "
                        "printer \"%1\".")
        .arg(printer);
}

// A job of 0 or less drops the number: job 12 ends in "(job 12).", job 0 names only the printer.
QString labelPrinted(const QString& printer, int job) {
    return job > 0 ? Printing::tr("Label sent to the printer \"%1\" (job %2).").arg(printer).arg(job)
                   : Printing::tr("Label sent to the printer \"%1\".").arg(printer);
}

QString certificatePrinted(const QString& printer, int job) {
    return job > 0 ? Printing::tr("Certificate sent to the printer \"%1\" (job %2).")
                         .arg(printer)
                         .arg(job)
                   : Printing::tr("Certificate sent to the printer \"%1\".").arg(printer);
}

QString noPrinters() { return Printing::tr("This system offers no printer."); }

}  // namespace pelora::messages
