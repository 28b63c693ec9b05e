#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>
#include <QSize>

class QPainter;

#include "certificate/certificate.h"

/// @file
/// The pages themselves, inside the certificate module: what is saved and what is printed is
/// the same PDF.

namespace pelora {

/// The paper @p page is made for: the label's 62 × 29 mm, the certificate's A4 or Letter.
[[nodiscard]] QPageSize pageSizeOf(CertificatePage page);

/// The resolution the pages are laid out in.
inline constexpr int kPageDotsPerInch = 300;

/// The margins of the paper of @p page, in millimetres.
[[nodiscard]] QMarginsF pageMarginsOf(CertificatePage page);

/// Paints @p page of @p entry with @p painter, whose paintable part of the paper is @p paintable
/// dots of kPageDotsPerInch, from its top left corner.
void paintPage(QPainter& painter, const RecordEntry& entry, CertificatePage page,
               const QSize& paintable);

/// @p page of the confirmed Set @p entry as PDF. Needs a QGuiApplication.
[[nodiscard]] QByteArray certificatePdf(const RecordEntry& entry, CertificatePage page);

}  // namespace pelora
