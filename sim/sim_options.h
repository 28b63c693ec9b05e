#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>

/// @file
/// What the simulated radio holds and how it misbehaves: the options of `radio-sim`, also
/// filled in directly by a program that runs the simulator in-process.

namespace pelora::sim {

struct SimOptions {
    /// Nine decimal digits; unset leaves the MMSI field blank (all FF).
    std::optional<QByteArray> mmsi;
    /// Initial WC and EC counters; unset means 00.
    std::optional<quint8> wc;
    std::optional<quint8> ec;
    /// Keeps the EEPROM image across runs: loaded when present, written after each applied write.
    QString eepromFile;

    bool silent = false;              ///< answers nothing at all
    int cmdOkDelayMs = 0;             ///< delay before each answer to "#CMDSY"
    int answerDelayMs = 0;            ///< delay before each "#CEPDT"
    std::set<quint16> omitAddresses;  ///< reads of these start addresses are never answered
    bool dropWrites = false;          ///< write requests are ignored
    std::set<quint16> dropWriteAddresses;        ///< write requests to these addresses are ignored
    std::set<quint16> corruptChecksumAddresses;  ///< answers for these carry a wrong checksum
    bool noise = false;                  ///< random bytes between lines while connected and idle
    bool trace = false;                  ///< log each line received and sent
    std::optional<int> syncAnswerLimit;  ///< answer only the first N "#CMDSY" of a connection
    bool replyCmdUn = false;      ///< answer "#CMDSY" with "#CMDUN" (and stay out of CP mode)
    int floodBytes = 0;           ///< bytes without CR or LF sent right after each "#CMDOK"
    int exitAfterWrites = 0;      ///< stop right after applying the Nth write (0 = never)
    int stopAfterWrites = 0;      ///< answer nothing once the Nth write is applied (0 = never)
    int exitAfterReads = 0;       ///< stop right after answering the Nth read (0 = never)
    std::optional<quint64> seed;  ///< seed of noise and flood bytes; unset = random
    /// Radios come and go by commands (see fleet.h); none is plugged at the start. Each new
    /// radio starts as initialImage() says, with the MMSI of its own command.
    bool fleet = false;
};

/// Outcome of parsing a command line.
struct ParseResult {
    enum class Status { Run, Help, Error };
    Status status = Status::Error;
    SimOptions options;
    /// The help text for Help, the error message (without program name) for Error.
    QString message;
};

/// Parses the arguments of `radio-sim`; arguments.first() is the program name.
[[nodiscard]] ParseResult parseSimOptions(const QStringList& arguments);

/// The text printed by `radio-sim --help`.
[[nodiscard]] QString simUsage();

/// The largest count radio-sim takes, e.g. for --exit-after-writes.
inline constexpr int kMaxCount = 1'000'000;

/// Exactly four hex digits (an EEPROM address), either case, as --omit-address takes it.
[[nodiscard]] std::optional<quint16> parseAddress(const QString& text);

/// A whole number from 0 to @p maximum in decimal digits, without a sign.
[[nodiscard]] std::optional<int> parseCount(const QString& text, int maximum);

/// True for exactly nine decimal digits, the form `--mmsi` and SimOptions::mmsi take.
[[nodiscard]] bool isValidMmsi(QByteArrayView digits);

}  // namespace pelora::sim
