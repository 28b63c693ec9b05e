/*
 * Turns one record row into a PDF or a printed page and reports the outcome in a message box.
 * Saving goes through check, path and write in that order, and stops at the first that fails;
 * printing hands the page to PrinterChoice and words its result. Nothing is kept between calls.
 */
#include "ui/certificate_saving.h"

#include <QDir>
#include <QFileDialog>

#include "frontend/messages.h"
#include "ui/message_boxes.h"
#include "ui/printer_choice.h"

namespace pelora {

// Every page but Label gets the certificate wording, so a new kind of page needs a case here and
// in the closing message of askWhereAndSave.
QString CertificateSaving::captionOf(const RecordEntry& entry, CertificatePage page) {
    return page == CertificatePage::Label ? tr("Label of MMSI %1").arg(entry.mmsiRequested)
                                          : tr("Certificate of MMSI %1").arg(entry.mmsiRequested);
}

void CertificateSaving::askWhereAndSave(QWidget* parent, const RecordEntry& entry,
                                        CertificatePage page) {
    const QString caption = captionOf(entry, page);
    if (!isCertifiable(entry)) {
        showMessageBox(parent, QMessageBox::Information, caption,
                       messages::notCertifiable(entry.id));
        return;
    }
    const QString path = QFileDialog::getSaveFileName(
        parent, caption, certificateFileName(entry, page), tr("PDF files (*.pdf)"));
    if (path.isEmpty()) {
        return;  // the operator cancelled
    }
    // A value here is the text of a failure; an empty result means the file was written.
    if (const auto problem = writeCertificate(entry, page, path)) {
        showMessageBox(parent, QMessageBox::Critical, caption, *problem);
        return;
    }
    // Said as the command line says it: the operator sees where the file went.
    const QString shownPath = QDir::toNativeSeparators(path);
    showMessageBox(parent, QMessageBox::Information, caption,
                   page == CertificatePage::Label ? messages::labelWritten(shownPath)
                                                  : messages::certificateWritten(shownPath));
}

void CertificateSaving::printAndSay(QWidget* parent, const RecordEntry& entry,
                                    CertificatePage page) {
    const PrintedPage printed = PrinterChoice::print(entry, page);
    // The problem picks only the icon; printedPageMessage words both outcomes.
    showMessageBox(parent, printed.problem ? QMessageBox::Warning : QMessageBox::Information,
                   captionOf(entry, page), printedPageMessage(page, printed));
}

}  // namespace pelora
