#pragma once

#include <QList>
#include <QString>

#include "ports/serial_ports.h"

/// @file
/// A port named by its adapter instead of its number: "usb-serial:A12BC3D4" or
/// "usb-location:1-1.2", which stay right when the system numbers its ports anew.

namespace pelora {

struct PortChoice {
    /// False for a plain device name, which names itself ("COM9", "/dev/ttyUSB0").
    bool byAdapter = false;
    /// The present ports whose adapter matches; exactly one is a usable choice.
    QList<PortEntry> matches;
};

/// Whether @p argument names a port by its adapter; a plain device name names itself.
[[nodiscard]] bool namesAnAdapter(const QString& argument);

/// The present ports among @p present that @p argument names by their adapter.
[[nodiscard]] PortChoice choosePort(const QString& argument, const QList<PortEntry>& present);

/// The adapter last used, as the window remembers it between runs.
struct RememberedAdapter {
    QString serialNumber;
    QString location;
};

/// The position in @p entries of the remembered adapter's port: the one with its serial
/// number, else the one in its location. -1 when neither is present, or the serial number
/// is shared by several adapters and the location matches none of them.
[[nodiscard]] qsizetype indexOfAdapter(const QList<PortEntry>& entries,
                                       const RememberedAdapter& remembered);

}  // namespace pelora
