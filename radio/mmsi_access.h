#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

#include "radio/mmsi_fields.h"

/// @file
/// Reading the MMSI field and its counters from the radio, and the write sequence that sets
/// the MMSI. All of them send through a Link and may throw its PortError or SequenceEnded.

namespace pelora {

class Link;

/// Sends the read requests of the MMSI field, the WC counter and the EC counter, each
/// followed by a 100 ms pumping wait. The answers arrive through the EEPROM answer step.
void GetMmsiInfo(Link& link);

/// A counter advanced by one: FF and 00 become 01; upper-case, at least two digits.
/// Empty when @p counter is not a hexadecimal number.
[[nodiscard]] std::optional<QByteArray> advanceCounter(QByteArrayView counter);

/// Everything a Set writes, computed before the first byte goes out.
struct MmsiWritePlan {
    QByteArray mmsiField;                 ///< the nine digits and "0"
    QByteArray nextWC;                    ///< the advanced WC counter
    std::optional<QByteArray> nextEC;     ///< the advanced EC counter, when an MMSI is replaced
};

/// A counter that cannot be advanced: its text as the radio gave it (maybe empty).
struct UnusableCounter {
    QByteArray text;
};

/// Plans writing @p mmsiField into the radio described by @p radio. The EC counter is
/// advanced only when an MMSI read on this connection is being replaced by another one.
[[nodiscard]] std::variant<MmsiWritePlan, UnusableCounter> planMmsiWrite(
    const MmsiFields& radio, const QByteArray& mmsiField);

/// The write requests of @p plan as they go out, in order.
[[nodiscard]] QList<QByteArray> mmsiWriteLines(const MmsiWritePlan& plan);

/// Sends the write request of the MMSI field with @p Mmsi as its data.
void SetMmsiNoSub(Link& link, QByteArrayView Mmsi);
/// Stores the advanced WC counter @p next in @p radio and sends it.
void SetMmsiWC(Link& link, MmsiFields& radio, const QByteArray& next);
/// Sends the write request of the WC counter from @p radio.
void SetMmsiWCSub(Link& link, const MmsiFields& radio);
/// Stores the advanced EC counter @p next in @p radio and sends it.
void SetMmsiEC(Link& link, MmsiFields& radio, const QByteArray& next);
/// Sends the write request of the EC counter from @p radio.
void SetMmsiECSub(Link& link, const MmsiFields& radio);

}  // namespace pelora
