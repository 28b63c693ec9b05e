#include <QCoreApplication>
#include <QTextStream>

#include "commands.h"
#include "console.h"
#include "exit_codes.h"

using namespace pelora::cli;

namespace {

const char* const kUsageText = R"(Usage: pelora-mmsi COMMAND [OPTIONS]

Reads, and sets once, the MMSI of a marine radio on a serial port.

Commands:
  ports [--json]                       the serial ports present: device, TAB, label
  read --port DEVICE [--json]          the radio's MMSI, or "blank"
  set --port DEVICE --mmsi DIGITS [--yes] [--dry-run] [--allow-unallocated-mid] [--json]
                                       writes the MMSI into a radio that has none
  read and set also take --simulate [--simulate-mmsi DIGITS] instead of --port.
  pelora-mmsi COMMAND --help           the options of one command

Exit status:
  0  done (for set: the read-back shows the digits)
  1  usage error
  2  the port could not be opened, or was lost
  3  the radio did not enter CP mode, or did not answer
  4  refused, nothing written (entry checks, a MID no country holds, radio already set,
     unusable counter, same MMSI)
  5  written, but the read-back does not show the digits
  6  declined, nothing written (a question answered No, or no --yes and no terminal)
  130 interrupted by Ctrl-C: the port is closed, nothing more was sent

Data goes to standard output, messages to standard error.
)";

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelora-mmsi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORA_VERSION));

    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("ports")) {
        return runPorts(arguments);
    }
    if (command == QLatin1String("read")) {
        return runRead(arguments);
    }
    if (command == QLatin1String("set")) {
        return runSet(arguments);
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        QTextStream(stdout) << kUsageText;
        return kDone;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
        printData(QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion());
        return kDone;
    }
    printHuman(command.isEmpty() ? QStringLiteral("No command given.")
                                 : QStringLiteral("Unknown command: %1").arg(command));
    QTextStream(stderr) << kUsageText;
    return kUsage;
}
