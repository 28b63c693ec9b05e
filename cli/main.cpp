#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "language.h"
#include "messages.h"
#include "version.h"

#include <memory>

using namespace pelora;
using namespace pelora::cli;

namespace {

// Whether the command line asks for a certificate, which needs Qt Gui's fonts and painting.
bool makesCertificate(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "certificate" || argument.startsWith("--certificate") ||
            argument.startsWith("--labels-to")) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<QCoreApplication> application(int& argc, char* argv[]) {
    if (!makesCertificate(argc, argv)) {
        return std::make_unique<QCoreApplication>(argc, argv);
    }
#ifndef Q_OS_WIN
    // A console program draws without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    return std::make_unique<QGuiApplication>(argc, argv);
}

using Command = int (*)(const QStringList&);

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
    const auto app = application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelora-mmsi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORA_VERSION));

    QStringList arguments = QCoreApplication::arguments().mid(1);
    useLanguageFor(arguments);
    // --language may also come before the command.
    if (arguments.value(0).startsWith(QLatin1String("--language"))) {
        arguments.remove(0, arguments.value(0).contains('=') ? 1 : 2);
    }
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
