#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "record/record_location.h"

/// @file
/// The command-line options the window and pelora-mmsi share, defined once so that both
/// programs read them alike and their help is translated once.

namespace pelora {

struct SharedOptions {
    QCommandLineOption port;
    QCommandLineOption simulate;
    QCommandLineOption simulateMmsi;
    QCommandLineOption record;
    QCommandLineOption noRecord;
    QCommandLineOption language;

    SharedOptions();

    /// Adds --language, and with @p radio also --port, --simulate and --simulate-mmsi, and
    /// with @p recording --record and --no-record.
    void addTo(QCommandLineParser& parser, bool radio, bool recording) const;

    /// True when the options ask for the simulated radio.
    [[nodiscard]] bool simulated(const QCommandLineParser& parser) const;
    /// The record the options name: --record or --no-record, else PELORA_RECORD, else the
    /// default file. @throws RecordError for an address that cannot be used.
    [[nodiscard]] RecordLocation recordLocation(const QCommandLineParser& parser) const;
    /// The usage error of --language, empty when it is absent or names a language.
    [[nodiscard]] QString languageProblem(const QCommandLineParser& parser) const;
};

}  // namespace pelora
