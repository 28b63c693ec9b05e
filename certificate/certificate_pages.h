#pragma once

#include <QByteArray>
#include <QPageSize>

#include "certificate.h"

/// @file
/// The pages themselves, inside the certificate module: what is saved and what is printed is
/// the same PDF.

namespace pelora {

/// The paper @p page is made for: the label's 62 × 29 mm, the certificate's A4 or Letter.
[[nodiscard]] QPageSize pageSizeOf(CertificatePage page);

/// @p page of the confirmed Set @p entry as PDF. Needs a QGuiApplication.
[[nodiscard]] QByteArray certificatePdf(const RecordEntry& entry, CertificatePage page);

}  // namespace pelora
