/*
 * Two listings make up the output: first the ports that GetSerialPort() returns, then the adapters
 * that adaptersWithoutPort() returns. Each row goes out as soon as it is read, as a JSON object
 * with --json and as plain text otherwise. A PortError from the first listing ends the command
 * with kPortFailed, so the second is not reached. Finding nothing at all still ends with kDone.
 */
#include <QJsonObject>
#include <QJsonValue>

#include "cli/command_json.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/port_argument.h"
#include "ports/serial_ports.h"
#include "protocol/errors.h"
#include "session/session_messages.h"

namespace pelora::cli {

int runPorts(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("ports"),
        Cli::tr("Lists the serial ports present: device, label, chip, serial number "
                "and USB location, TAB-separated; then the USB serial adapters "
                "without a working port, with what to do."),
        CommandLine::Option::Json);
    commandLine.parse(arguments);
    const bool json = commandLine.parser.isSet(commandLine.json);
    try {
        for (const PortEntry& entry : GetSerialPort({})) {
            if (json) {
                printJson(withAdapter({{QStringLiteral("device"), entry.portName},
                                       {QStringLiteral("label"), entry.text}},
                                      entry.adapter));
            } else {
                printData(portLine(entry));
            }
        }
    } catch (const PortError& error) {
        throw CommandExit{kPortFailed, messages::portError(error)};
    }
    for (const AdapterWithoutPort& broken : adaptersWithoutPort()) {
        const QString advice = messages::deviceProblem(broken.problem);
        if (json) {
            // The null device and label keep the keys of a port's row, so a script can read both
            // kinds alike; the problem key marks an adapter without a port.
            printJson(withAdapter({{QStringLiteral("device"), QJsonValue()},
                                   {QStringLiteral("label"), QJsonValue()},
                                   {QStringLiteral("problem"), advice}},
                                  broken.adapter));
        } else {
            // Without --json the advice goes to standard error, so standard output holds nothing
            // but port rows.
            printHuman(advice);
        }
    }
    return kDone;
}

}  // namespace pelora::cli
