#pragma once

#include <QCommandLineOption>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "certificate/certificate.h"

class QCommandLineParser;

/// @file
/// --print-label[=PRINTER] and --print-certificate[=PRINTER] of set and orders run: the pages
/// of a confirmed Set sent to a printer, the system's default one when none is named.

namespace pelora::cli {

/// One page to print and where: an empty printer is the system's default.
struct PrintRequest {
    CertificatePage page;
    QString printer;
};

struct PrintOptions {
    PrintOptions();
    void addTo(QCommandLineParser& parser) const;

    /// @p arguments with a bare --print-label, --print-certificate or certificate's --print
    /// given an empty value, which stands for the default printer: QCommandLineParser has no
    /// option whose value may be left out.
    [[nodiscard]] static QStringList withDefaultPrinters(QStringList arguments);
    /// The pages asked for, the label first.
    [[nodiscard]] QList<PrintRequest> requests(const QCommandLineParser& parser) const;

    QCommandLineOption label;
    QCommandLineOption certificate;
};

/// Ends the command before anything is written when a printer of @p requests is not there:
/// a fleet's labels are wanted as each radio is done, not found missing afterwards.
void requirePrinters(const QList<PrintRequest>& requests);

/// Prints the pages @p requests of the confirmed Set @p entry and says how each went. With
/// @p json, each page's outcome is added to it as {page, printer, job, message}.
/// @return whether every page was printed.
bool printPages(const RecordEntry& entry, const QList<PrintRequest>& requests,
                QJsonArray* json = nullptr);

}  // namespace pelora::cli
