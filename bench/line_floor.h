#pragma once

#include <QtGlobal>

#include "protocol/frame.h"
#include "radio/eeprom_map.h"

/// @file
/// The least time the measured stretches can take: the waits the radio needs, and the time
/// the bytes the program waits for spend on a 57600 baud line (10 bits a byte: start, eight
/// data bits, stop).
///
/// The waits are written down here again on purpose: a floor taken from the program's own
/// constants would rise with them and hide a wait grown too long.
///
/// On the simulator's pseudo-terminal the program's output is taken at once, so a request
/// costs the program no time of its own; its bytes still take their wire time to reach the
/// radio, which answers only then. So a request counts only where the program waits for its
/// answer; answers that arrive while a wait runs anyway cost nothing. (On a real port the
/// program also waits for its own bytes to leave, which adds the same to measured and floor.)

namespace pelora::bench::line_floor {

inline constexpr double kByteMs = 10 * 1000.0 / 57600;
inline constexpr double kSettleMs = 50;      // after each open and before CP-mode entry
inline constexpr double kSyncGapMs = 100;    // after each "#CMDSY"
inline constexpr double kAfterReadMs = 100;  // after each read request
inline constexpr int kSettles = 3;
inline constexpr int kSyncs = 2;
inline constexpr int kReadsPerReadBack = 3;
inline constexpr int kReadBacksAtConnect = 2;

[[nodiscard]] inline double wireMs(qsizetype bytes) { return static_cast<double>(bytes) * kByteMs; }

/// Bytes of the read request of the MMSI field and of its answer when it holds an MMSI.
[[nodiscard]] inline qsizetype mmsiRequestBytes() {
    return eepromLine(eep::kReadRequest, EpAddr_Mmsi, EpLen_Mmsi).size();
}
[[nodiscard]] inline qsizetype mmsiAnswerBytes() {
    return eepromLine(eep::kAnswer, EpAddr_Mmsi, EpLen_Mmsi, "2112345670").size();
}

[[nodiscard]] inline double untilCpMode() { return kSettles * kSettleMs + kSyncs * kSyncGapMs; }

/// (a) Connect click to the MMSI shown: CP-mode entry, then the first read request and its
/// answer on the wire one after the other.
[[nodiscard]] inline double connectToMmsiShown() {
    return untilCpMode() + wireMs(mmsiRequestBytes() + mmsiAnswerBytes());
}

/// (b) Connect click to the end of the connect sequence: CP-mode entry and two read-backs,
/// whose answers all arrive within the waits after their requests.
[[nodiscard]] inline double connectSequence() {
    return untilCpMode() + kReadBacksAtConnect * kReadsPerReadBack * kAfterReadMs;
}

/// (c) The last Yes of a Set to the confirmed read-back: the writes wait for nothing, the
/// read-back's answers arrive within its waits.
[[nodiscard]] inline double setToConfirmation() { return kReadsPerReadBack * kAfterReadMs; }

}  // namespace pelora::bench::line_floor
