/*
 * Runs one command of the command-line program: the first argument picks a run function, which
 * gets the remaining arguments and whose return value becomes the exit status. A command may also
 * end by throwing CommandExit, whose message, data and status are turned into output and an exit
 * status here. The message filter is installed before the application object is made, so what Qt
 * logs while that is built passes through it too.
 */
#include <QCoreApplication>
#include <QLatin1String>
#include <QTextStream>

#include "cli/application.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "frontend/language.h"
#include "frontend/messages.h"
#include "frontend/process_start.h"
#include "version.h"

using namespace pelora;
using namespace pelora::cli;

namespace {

// The handler that was in place before onlyOurMessages, kept so that messages let through are
// still written the usual way.
QtMessageHandler qtsHandler = nullptr;

// The console carries the program's own messages and the pelora.* logging asked for; Qt's own
// warnings ("QStandardPaths: XDG_RUNTIME_DIR not set" where there is no login session) would
// only confuse the operator and the scripts that read standard error.
void onlyOurMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // A fatal message passes whatever its category, since the program ends on it. The dot counts:
    // "pelora.link" passes, "pelora" alone does not.
    if (type == QtFatalMsg || QLatin1String(context.category).startsWith(QLatin1String("pelora."))) {
        qtsHandler(type, context, text);
    }
}

using Command = int (*)(const QStringList&);

// Matches the whole name, case included. Null covers an empty name and options such as --help too,
// which main looks at only after this.
Command commandNamed(const QString& name) {
    if (name == QLatin1String("ports")) {
        return runPorts;
    }
    if (name == QLatin1String("read")) {
        return runRead;
    }
    if (name == QLatin1String("set")) {
        return runSet;
    }
    if (name == QLatin1String("history")) {
        return runHistory;
    }
    if (name == QLatin1String("record")) {
        return runRecord;
    }
    if (name == QLatin1String("orders")) {
        return runOrders;
    }
    if (name == QLatin1String("certificate")) {
        return runCertificate;
    }
    if (name == QLatin1String("printers")) {
        return runPrinters;
    }
    if (name == QLatin1String("doctor")) {
        return runDoctor;
    }
    if (name == QLatin1String("support-report")) {
        return runSupportReport;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    prepareProcess();
    qtsHandler = qInstallMessageHandler(onlyOurMessages);
    const auto app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelora-mmsi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORA_VERSION));

    QStringList arguments = QCoreApplication::arguments().mid(1);
    // Comes before the command runs, because PrintOptions translates its help texts as it is
    // constructed.
    useLanguageFor(arguments);
    // --language may also come before the command.
    if (arguments.value(0).startsWith(QLatin1String("--language"))) {
        // "--language=de read" loses one argument, "--language de read" loses two; either way
        // "read" is then first.
        arguments.remove(0, arguments.value(0).contains('=') ? 1 : 2);
    }
    // takeFirst needs a non-empty list. Without arguments the command stays empty, matches nothing
    // below and ends with kUsage.
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    const auto run = commandNamed(command);
    if (run) {
        try {
            return run(arguments);
        } catch (const CommandExit& exit) {
            if (!exit.message.isEmpty()) {
                printHuman(exit.message);
            }
            if (!exit.data.isEmpty()) {
                QTextStream(stdout) << exit.data;
            }
            return exit.exitCode;
        }
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        QTextStream(stdout) << messages::cliUsage();
        return kDone;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
        printData(QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion());
        return kDone;
    }
    printHuman(messages::unknownCommand(command));
    printHuman(messages::cliUsage(), false);
    return kUsage;
}
