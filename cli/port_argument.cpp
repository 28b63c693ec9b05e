#include "cli/port_argument.h"

#include <QList>
#include <QStringList>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "frontend/messages.h"
#include "ports/port_choice.h"
#include "protocol/errors.h"
#include "record/record_export.h"
#include "session/session_messages.h"

namespace pelora::cli {

QString portLine(const PortEntry& entry) {
    QStringList fields{entry.portName, entry.text, entry.adapter.chip, entry.adapter.serialNumber,
                       entry.adapter.location};
    // A USB descriptor holds whatever its maker wrote: it must not add a field or a line.
    for (QString& field : fields) {
        field = withControlsEscaped(field);
    }
    return fields.join(u'\t');
}

QString deviceNamed(const QString& argument) {
    // Listing the ports takes a tenth of a second; a plain device name needs none of it.
    if (!namesAnAdapter(argument)) {
        return argument;
    }
    QList<PortEntry> present;
    try {
        present = GetSerialPort({});
    } catch (const PortError& error) {
        throw CommandExit{kPortFailed, messages::portError(error)};
    }
    const PortChoice choice = choosePort(argument, present);
    if (choice.matches.size() == 1) {
        return choice.matches.first().portName;
    }
    const bool none = choice.matches.isEmpty();
    QStringList lines{none ? messages::noAdapterMatches(argument)
                           : messages::severalAdaptersMatch(argument)};
    for (const PortEntry& entry : none ? present : choice.matches) {
        lines.append(portLine(entry));
    }
    throw CommandExit{kPortFailed, lines.join(u'\n')};
}

}  // namespace pelora::cli
