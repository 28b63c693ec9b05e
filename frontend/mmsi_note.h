#pragma once

#include <QString>

namespace pelora {

/// The window's line under the entry box: what the number in the box is.
struct MmsiNote {
    QString text;  ///< empty: nothing to say yet
    bool warning = false;
};

/// The line for @p entry, as typed or as read from the radio. From three digits of a ship
/// station's number the country of its MID; with nine digits the kind and the country. A MID
/// that no country holds, a number of another kind and text that is no MMSI are warnings.
[[nodiscard]] MmsiNote noteForEntry(const QString& entry);

}  // namespace pelora
