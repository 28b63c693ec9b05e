/*
 * Matches USB adapters against a list of present ports that the caller supplies, by exact,
 * case-sensitive comparison of serial number or location. An argument with a prefix yields every
 * matching port and leaves the choice to the caller, while a remembered adapter yields one
 * position, and only when the match is unambiguous. An empty value matches nothing on either path.
 */
#include "ports/port_choice.h"

namespace pelora {

namespace {

const QString kSerialPrefix = QStringLiteral("usb-serial:");
const QString kLocationPrefix = QStringLiteral("usb-location:");

}  // namespace

bool namesAnAdapter(const QString& argument) {
    return argument.startsWith(kSerialPrefix) || argument.startsWith(kLocationPrefix);
}

PortChoice choosePort(const QString& argument, const QList<PortEntry>& present) {
    if (!namesAnAdapter(argument)) {
        return {};
    }
    const bool bySerial = argument.startsWith(kSerialPrefix);
    const QString wanted = argument.mid((bySerial ? kSerialPrefix : kLocationPrefix).size());
    PortChoice choice{true, {}};
    if (wanted.isEmpty()) {
        return choice;  // an empty serial number must not match the adapters without one
    }
    for (const PortEntry& entry : present) {
        const QString& field = bySerial ? entry.adapter.serialNumber : entry.adapter.location;
        if (field == wanted) {
            choice.matches.append(entry);
        }
    }
    qCDebug(lcPorts).noquote() << argument << "matches" << choice.matches.size() << "port(s)";
    return choice;
}

qsizetype indexOfAdapter(const QList<PortEntry>& entries, const RememberedAdapter& remembered) {
    const auto onlyMatch = [&entries](const QString& wanted, QString UsbAdapter::*field) {
        qsizetype found = -1;
        if (wanted.isEmpty()) {
            return found;
        }
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i).adapter.*field == wanted) {
                // A second match makes the value useless for telling adapters apart, so it counts
                // as no match: two entries sharing the serial number "0001" give -1, and the
                // location is tried next.
                if (found >= 0) {
                    return qsizetype{-1};
                }
                found = i;
            }
        }
        return found;
    };
    const qsizetype bySerial = onlyMatch(remembered.serialNumber, &UsbAdapter::serialNumber);
    return bySerial >= 0 ? bySerial : onlyMatch(remembered.location, &UsbAdapter::location);
}

}  // namespace pelora
