#pragma once

#include <QString>
#include <array>
#include <optional>

#include "record/record_entry.h"

namespace pelora {

/// The two pages a confirmed Set gets: a certificate for the owner, one A4 page (Letter where
/// the system's locale measures in inches), and a 62 × 29 mm label for the radio itself.
enum class CertificatePage { Certificate, Label };

/// The fonts the pages are written in, the most wanted first (Linux's, then Windows'): Latin
/// text in one of the first, Japanese words in one of the second, each embedded in the PDF.
inline constexpr std::array kLatinPageFonts{"DejaVu Sans", "Segoe UI"};
inline constexpr std::array kJapanesePageFonts{"Noto Sans CJK JP", "Yu Gothic", "MS Gothic"};

/// The families this system has for the pages' text; empty where it has none. A system
/// without one of kJapanesePageFonts gets the first font it has for Japanese.
struct PageFonts {
    QString latin;
    QString japanese;
};
/// Needs a QGuiApplication, as writeCertificate() does.
[[nodiscard]] PageFonts installedPageFonts();

/// Whether @p entry gets a certificate and a label: only a Set that the read-back confirmed.
[[nodiscard]] inline bool isCertifiable(const RecordEntry& entry) {
    return entry.event == RecordEntry::Event::Set && entry.status == RecordEntry::Status::Confirmed;
}

/// The file name offered for @p page of @p entry, from its MMSI: "MMSI-….pdf", "MMSI-…-label.pdf".
[[nodiscard]] inline QString certificateFileName(const RecordEntry& entry, CertificatePage page) {
    const QString suffix = page == CertificatePage::Label ? QStringLiteral("-label") : QString();
    return QStringLiteral("MMSI-%1%2.pdf").arg(entry.mmsiRequested, suffix);
}

/// What the QR code of @p entry holds: "MMSI:…;VESSEL:…;CALLSIGN:…;ROW:…", with a backslash
/// before any backslash, ";" or ":" inside a value.
[[nodiscard]] QString certificateQrText(const RecordEntry& entry);

/// Writes @p page of the Set @p entry to @p path as PDF, in the operator's language, with its
/// fonts embedded. Only a certifiable entry gets one; another is refused with the reason. Needs a
/// QGuiApplication. pelora-mmsi has its own, in cli/application.cpp: the same, through the
/// certificate module that it loads only when it makes a page.
/// @return what went wrong, for the operator; none once the file is written.
[[nodiscard]] std::optional<QString> writeCertificate(const RecordEntry& entry,
                                                      CertificatePage page, const QString& path);

}  // namespace pelora
