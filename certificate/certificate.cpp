/*
 * Turns one record entry into a printable page, either a full certificate or a small label, each
 * carrying a QR code of the entry's main values. All layout is in dots at one fixed resolution, so
 * fonts, millimetre lengths and QR modules share one scale. paintPage picks the layout and draws
 * with whatever painter it is given; certificatePdf runs it on a PDF held in memory, and
 * writeCertificate saves those bytes once the entry passes isCertifiable. Text flows downwards:
 * drawLine returns the area left over, which the next line is drawn into.
 */
#include "certificate/certificate.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "certificate/certificate_pages.h"
#include "certificate/qr_code.h"
#include "frontend/messages.h"
#include "frontend/mmsi_note.h"

namespace pelora {

namespace {

constexpr int kDotsPerInch = kPageDotsPerInch;
constexpr int kQuietZoneModules = 4;  // the white margin a QR code reader needs

// At 300 dots per inch, for example, 12 points become 12 * 300 / 72 = 50 dots.
QFont pageFont(qreal points, bool bold = false) {
    // Latin text in a TrueType font, whose digits PDF readers can copy and search (those of
    // Noto Sans CJK come out without text in Qt's PDF); Japanese words fall back to a Japanese
    // font, embedded with them.
    QStringList families;
    for (const char* family : kLatinPageFonts) {
        families.append(QLatin1String(family));
    }
    for (const char* family : kJapanesePageFonts) {
        families.append(QLatin1String(family));
    }
    QFont font;
    font.setFamilies(families);
    // In the pages' own dots rather than points: a printer of another resolution draws the
    // page scaled from them, and a size in points would be scaled twice.
    font.setPixelSize(qRound(points * kDotsPerInch / 72));
    font.setBold(bold);
    return font;
}

QString escaped(QString value) {
    // The backslash has to come first: done later, it would double the backslashes just put before
    // ";" and ":". "A;B\C" becomes "A\;B\\C".
    for (const QChar special : {u'\\', u';', u':'}) {
        value.replace(special, QStringLiteral("\\") + special);
    }
    return value;
}

// Paints the QR code of @p text into @p area, as large as a whole number of dots per module
// allows, with its quiet zone inside the area.
void paintQr(QPainter& painter, const QString& text, const QRect& area) {
    const std::optional<QrCode> qr = encodeQr(text.toUtf8());
    if (!qr) {
        return;
    }
    // The quiet zone counts on both sides: a code of 21 modules needs 21 + 2 * 4 = 29.
    const int modules = qr->size + 2 * kQuietZoneModules;
    // Integer division rounds down, so every module has the same whole number of dots and no seams
    // appear between them. With 29 modules in 540 dots a module is 18 dots, and the 18 dots left
    // over stay unpainted at the right and bottom.
    const int module = std::min(area.width(), area.height()) / modules;
    const QPoint origin = area.topLeft() + QPoint(kQuietZoneModules, kQuietZoneModules) * module;
    painter.fillRect(QRect(area.topLeft(), QSize(modules, modules) * module), Qt::white);
    for (int y = 0; y < qr->size; ++y) {
        for (int x = 0; x < qr->size; ++x) {
            if (qr->isDark(x, y)) {
                painter.fillRect(QRect(origin + QPoint(x, y) * module, QSize(module, module)),
                                 Qt::black);
            }
        }
    }
}

int dots(qreal millimetres) {
    return qRound(millimetres * kDotsPerInch / 25.4);
}

// The local time is that of the computer making the page; the UTC time beside it keeps the moment
// unambiguous elsewhere.
QString timeText(const QDateTime& time) {
    return QStringLiteral("%1 (%2 UTC)")
        .arg(time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Draws @p text at the top of @p area and returns the area below it.
QRect drawLine(QPainter& painter, QRect area, const QFont& font, const QString& text) {
    painter.setFont(font);
    // Measured with the same flags and font as the drawing, so text that wraps onto several lines
    // pushes what follows down by its full height. The font must already be set on the painter,
    // which measures with its current one.
    const QRect used =
        painter.boundingRect(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    // Only the top edge moves, leaving a third of a line as a gap; the bottom of the area stays
    // where the page ends.
    area.setTop(used.bottom() + painter.fontMetrics().lineSpacing() / 3);
    return area;
}

void paintCertificate(QPainter& painter, const RecordEntry& entry, const QRect& page) {
    const QString digits = entry.mmsiRequested;
    QRect area = page;
    area = drawLine(painter, area, pageFont(18, true), messages::certificateTitle());
    area = drawLine(painter, area, pageFont(44, true), QStringLiteral("MMSI %1").arg(digits));
    area = drawLine(painter, area, pageFont(13), noteForEntry(digits).text);
    area.setTop(area.top() + dots(6));
    // Without a technician in the job, the operating system's user stands in.
    const QString technician = entry.job.technician.isEmpty() ? entry.osUser : entry.job.technician;
    const QList<std::pair<messages::CertificateLine, QString>> lines = {
        {messages::CertificateLine::Vessel, entry.job.vessel},
        {messages::CertificateLine::CallSign, entry.job.callSign},
        {messages::CertificateLine::Licence, entry.job.licence},
        {messages::CertificateLine::RadioModel, entry.job.radioModel},
        {messages::CertificateLine::RadioSerial, entry.job.radioSerial},
        {messages::CertificateLine::Time, timeText(entry.completedAt)},
        {messages::CertificateLine::Bench, entry.host},
        {messages::CertificateLine::ServerLogin, writerSeenByServer(entry)},
        {messages::CertificateLine::Port, entry.port.portName},
        {messages::CertificateLine::Technician, technician},
        {messages::CertificateLine::Row, QString::number(entry.id)},
    };
    // The lines print in list order, and an empty value shows as "-" rather than dropping its
    // line. Both texts go into one arg call, so a vessel name containing "%2" is printed as it is.
    for (const auto& [line, value] : lines) {
        area = drawLine(painter, area, pageFont(12),
                        QStringLiteral("%1: %2").arg(messages::certificateLine(line),
                                                     value.isEmpty() ? QStringLiteral("-") : value));
    }
    area.setTop(area.top() + dots(4));
    area = drawLine(painter, area, pageFont(12, true), messages::confirmedByReadBack());
    // The code is anchored to the bottom right corner of the page, so its place does not depend on
    // how many lines the text above took.
    const int qrSide = dots(45);
    paintQr(painter, certificateQrText(entry),
            QRect(page.right() - qrSide, page.bottom() - qrSide, qrSide, qrSide));
}

// The QR code takes the full height at the right and the text gets the rest. With a 62 x 29 mm
// label and 2 mm margins, 58 x 25 mm can be painted: 25 mm for the code, 1 mm of gap and 32 mm for
// the text.
void paintLabel(QPainter& painter, const RecordEntry& entry, const QRect& page) {
    const int qrSide = page.height();
    QRect text = page.adjusted(0, 0, -qrSide - dots(1), 0);
    text = drawLine(painter, text, pageFont(11, true), QStringLiteral("MMSI"));
    text = drawLine(painter, text, pageFont(13, true), entry.mmsiRequested);
    drawLine(painter, text, pageFont(7), entry.job.vessel);
    paintQr(painter, certificateQrText(entry),
            QRect(page.right() - qrSide, page.top(), qrSide, qrSide));
}

}  // namespace

// Looks through the same family lists, in the same order, that pageFont gives to Qt. A name stays
// empty when no font is found for it.
PageFonts installedPageFonts() {
    PageFonts found;
    const auto firstInstalled = [](const auto& families) {
        for (const char* family : families) {
            if (QFontDatabase::hasFamily(QLatin1String(family))) {
                return QString::fromLatin1(family);
            }
        }
        return QString();
    };
    found.latin = firstInstalled(kLatinPageFonts);
    found.japanese = firstInstalled(kJapanesePageFonts);
    if (found.japanese.isEmpty()) {
        // Japanese words fall back to whichever font the system has for them.
        found.japanese = QFontDatabase::families(QFontDatabase::Japanese).value(0);
    }
    return found;
}

QPageSize pageSizeOf(CertificatePage page) {
    if (page == CertificatePage::Label) {
        return QPageSize(QSizeF(62, 29), QPageSize::Millimeter);
    }
    // Only the US measurement system selects Letter; every other locale, including one with UK
    // imperial units, gets A4.
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
               ? QPageSize(QPageSize::Letter)
               : QPageSize(QPageSize::A4);
}

QMarginsF pageMarginsOf(CertificatePage page) {
    return page == CertificatePage::Label ? QMarginsF(2, 2, 2, 2) : QMarginsF(20, 20, 20, 20);
}

void paintPage(QPainter& painter, const RecordEntry& entry, CertificatePage page,
               const QSize& paintable) {
    // Only the size is passed, as the painter's origin is expected at the corner inside the
    // margins. The painter must also count in the page's dots, since every length here is computed
    // in them.
    const QRect area(QPoint(0, 0), paintable);
    if (page == CertificatePage::Label) {
        paintLabel(painter, entry, area);
    } else {
        paintCertificate(painter, entry, area);
    }
}

QByteArray certificatePdf(const RecordEntry& entry, CertificatePage page) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(kDotsPerInch);
    writer.setCreator(QStringLiteral("PELORA MMSI"));
    writer.setTitle(QStringLiteral("MMSI %1").arg(entry.mmsiRequested));
    // Page size and margins are set before the painter begins, because the first page takes its
    // layout at that moment.
    writer.setPageSize(pageSizeOf(page));
    writer.setPageMargins(pageMarginsOf(page), QPageLayout::Millimeter);
    QPainter painter(&writer);
    paintPage(painter, entry, page, writer.pageLayout().paintRectPixels(kDotsPerInch).size());
    // Ending the painter writes the closing part of the PDF; bytes taken from the buffer before
    // that would be an incomplete document.
    painter.end();
    return pdf.data();
}

// An entry might give "MMSI:211234567;VESSEL:SEA\;STAR;CALLSIGN:;ROW:7": an empty value keeps its
// key, and the row number needs no escaping because it has no special characters.
QString certificateQrText(const RecordEntry& entry) {
    // Joined piece by piece: a value is never searched for place markers such as "%1".
    return QLatin1String("MMSI:") + escaped(entry.mmsiRequested) + QLatin1String(";VESSEL:") +
           escaped(entry.job.vessel) + QLatin1String(";CALLSIGN:") + escaped(entry.job.callSign) +
           QLatin1String(";ROW:") + QString::number(entry.id);
}

// Returns nothing on success and otherwise the message to show. An entry that cannot be certified
// is refused before the path is touched.
std::optional<QString> writeCertificate(const RecordEntry& entry, CertificatePage page,
                                        const QString& path) {
    if (!isCertifiable(entry)) {
        return messages::notCertifiable(entry.id);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
    // any of these steps leaves an earlier file at that path as it was. The PDF is made only once
    // the file has opened.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(certificatePdf(entry, page)) < 0 || !file.commit()) {
        return messages::certificateNotWritten(QDir::toNativeSeparators(path), file.errorString());
    }
    return std::nullopt;
}

}  // namespace pelora
