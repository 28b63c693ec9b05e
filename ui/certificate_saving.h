#pragma once

#include <QCoreApplication>

#include "certificate/certificate.h"
#include "record/record_entry.h"

class QWidget;

namespace pelora {

/// The window's way to a certificate or label: asks the operator where to save it and writes
/// it, or prints it, or says why the row gets none. Shared by the menu and the record view.
class CertificateSaving {
    Q_DECLARE_TR_FUNCTIONS(CertificateSaving)

public:
    /// Offers to save @p page of @p entry, with its boxes on @p parent. A row that is no
    /// confirmed Set gets the reason and no file dialog.
    static void askWhereAndSave(QWidget* parent, const RecordEntry& entry, CertificatePage page);
    /// Prints @p page of @p entry on the printer chosen for it and says in a box where it went
    /// or why nothing was printed; the record stays as it is.
    static void printAndSay(QWidget* parent, const RecordEntry& entry, CertificatePage page);

private:
    [[nodiscard]] static QString captionOf(const RecordEntry& entry, CertificatePage page);
};

}  // namespace pelora
