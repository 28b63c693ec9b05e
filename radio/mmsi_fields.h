#pragma once

#include <QByteArray>

#include "protocol/frame.h"

/// @file
/// What the program knows of the radio's MMSI field and counters, and the EEPROM answer step
/// that keeps it up to date.

namespace pelora {

/// The radio's MMSI field and counters as last read (or, during a Set, as being written).
struct MmsiFields {
    QByteArray SMmsi_No;   ///< MMSI field last read as stored, or the field being written.
    QByteArray SMmsi_Old;  ///< MMSI field last read as stored since the connect; may be empty.
    QByteArray SMmsi_WC;   ///< WC counter as last answered or advanced.
    QByteArray SMmsi_EC;   ///< EC counter as last answered or advanced.

    /// Forgets everything, so nothing read from one radio is ever written into another.
    void clear() { *this = MmsiFields(); }
};

/// What an EEPROM answer means for the MMSI controls.
struct MmsiFieldAnswer {
    enum class Kind {
        Blank,   ///< no MMSI stored: entry, Set and Read are enabled, the entry box emptied
        Stored,  ///< an MMSI is stored: shown in the entry box, entry and Set disabled
    };
    Kind kind;
    QByteArray shown;  ///< the first nine characters of the field, for Stored
    QByteArray data;   ///< the answer's data field as received
};

/// True for the two data texts of an MMSI field that hold no MMSI (case-sensitive).
[[nodiscard]] bool isBlankMmsiField(QByteArrayView data);

/// The EEPROM answer step: stores what an answer ("#CEPDT" fields) carries for the MMSI
/// field or a counter in @p radio. Returns the meaning for the MMSI controls when the
/// answer was for the MMSI field.
[[nodiscard]] std::optional<MmsiFieldAnswer> applyEepromAnswer(MmsiFields& radio,
                                                               const RxFields& answer);

}  // namespace pelora
