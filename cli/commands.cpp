#include "commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>
#include <optional>

#include "console.h"
#include "console_questions.h"
#include "errors.h"
#include "exit_codes.h"
#include "interrupt.h"
#include "messages.h"
#include "mmsi_kind.h"
#include "port_choice.h"
#include "record.h"
#include "record_export.h"
#include "serial_ports.h"
#include "program_options.h"
#include "session.h"
#include "simulated_radio.h"

namespace pelora::cli {

namespace {

// The translation context of the command line's own words.
struct Cli {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

QCommandLineOption jsonOption() {
    return {QStringLiteral("json"), Cli::tr("Prints the result as one JSON object.")};
}

/// The options every command that talks to a radio has.
struct RadioOptions {
    SharedOptions shared;
    QCommandLineOption json = jsonOption();

    void addTo(QCommandLineParser& parser) const {
        shared.addTo(parser, true, true);
        parser.addOption(json);
    }
};

/// The record @p options name; an address that cannot be used is a usage error.
RecordLocation recordLocation(const SharedOptions& options, const QCommandLineParser& parser) {
    try {
        return options.recordLocation(parser);
    } catch (const RecordError& error) {
        throw CommandExit{kUsage, messages::recordProblem(error)};
    }
}

/// Parses @p arguments for @p command. --help and usage errors end the command.
void parse(QCommandLineParser& parser, const SharedOptions& shared, const QString& command,
           const QString& description, const QStringList& arguments) {
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    const QString program = QCoreApplication::applicationName();
    if (!parser.parse(QStringList{program + ' ' + command} + arguments)) {
        throw CommandExit{kUsage, program + QStringLiteral(": ") + parser.errorText()};
    }
    if (parser.isSet(help)) {
        throw CommandExit{kDone, {}, parser.helpText()};
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw CommandExit{kUsage, messages::unexpectedArgument(parser.positionalArguments().first())};
    }
    if (const QString problem = shared.languageProblem(parser); !problem.isEmpty()) {
        throw CommandExit{kUsage, problem};
    }
}

QJsonValue textOrNull(const QByteArray& text) {
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromLatin1(text));
}

QString kindKey(MmsiKind kind) {
    switch (kind) {
        case MmsiKind::ShipStation:
            return QStringLiteral("ship-station");
        case MmsiKind::GroupOfShips:
            return QStringLiteral("group");
        case MmsiKind::CoastStation:
            return QStringLiteral("coast-station");
        case MmsiKind::SarAircraft:
            return QStringLiteral("sar-aircraft");
        case MmsiKind::Handheld:
            return QStringLiteral("handheld");
        case MmsiKind::ParentShipCraft:
            return QStringLiteral("parent-ship-craft");
        case MmsiKind::AidToNavigation:
            return QStringLiteral("aid-to-navigation");
        case MmsiKind::AisSart:
            return QStringLiteral("ais-sart");
        case MmsiKind::ManOverboard:
            return QStringLiteral("mob-device");
        case MmsiKind::EpirbAis:
            return QStringLiteral("epirb-ais");
        case MmsiKind::AutonomousDevice:
            return QStringLiteral("autonomous-device");
        case MmsiKind::NotAnMmsi:
            break;
    }
    return QStringLiteral("not-an-mmsi");
}

/// @p object with what @p digits are: "kind", "mid" and "country" (ISO 3166 code), each null
/// where there is none (all three for a blank radio).
QJsonObject withKindOf(QJsonObject object, const QString& digits) {
    const MmsiClass number = ClassifyMmsi(digits);
    object.insert(QStringLiteral("kind"),
                  digits.isEmpty() ? QJsonValue() : QJsonValue(kindKey(number.kind)));
    object.insert(QStringLiteral("mid"), number.mid ? QJsonValue(*number.mid) : QJsonValue());
    object.insert(QStringLiteral("country"),
                  number.country ? QJsonValue(number.country->alpha2.toString()) : QJsonValue());
    return object;
}

/// One port as `ports` prints it: device, label, chip, serial number and USB location,
/// TAB-separated (empty where the system does not say).
QString portLine(const PortEntry& entry) {
    return QStringList{entry.portName, entry.text, entry.adapter.chip, entry.adapter.serialNumber,
                       entry.adapter.location}
        .join(u'\t');
}

/// The device --port names: the argument itself, or the one present port whose adapter it
/// names ("usb-serial:...", "usb-location:..."). Anything but one such port ends the command
/// with the candidates listed.
QString deviceNamed(const QString& argument) {
    QList<PortEntry> present;
    try {
        present = GetSerialPort({});
    } catch (const PortError& error) {
        throw CommandExit{kPortFailed, messages::portError(error)};
    }
    const PortChoice choice = choosePort(argument, present);
    if (!choice.byAdapter) {
        return argument;
    }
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

QJsonValue textOrNull(const QString& text) {
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

/// @p object with the adapter's "vid", "pid", "serial", "manufacturer", "product", "chip" and
/// "location", each null where the system does not say.
QJsonObject withAdapter(QJsonObject object, const UsbAdapter& adapter) {
    object.insert(QStringLiteral("vid"), textOrNull(adapter.vendorId));
    object.insert(QStringLiteral("pid"), textOrNull(adapter.productId));
    object.insert(QStringLiteral("serial"), textOrNull(adapter.serialNumber));
    object.insert(QStringLiteral("manufacturer"), textOrNull(adapter.manufacturer));
    object.insert(QStringLiteral("product"), textOrNull(adapter.product));
    object.insert(QStringLiteral("chip"), textOrNull(adapter.chip));
    object.insert(QStringLiteral("location"), textOrNull(adapter.location));
    return object;
}

int exitCodeOf(const CommandFailure& failure) {
    const bool interrupted = failure.kind == CommandFailure::Kind::Ended &&
                             failure.endReason == SequenceEnded::Reason::Stopped;
    return interrupted ? kInterrupted : kPortFailed;
}

void reportNotRecorded(const std::optional<RecordError>& error) {
    if (error) {
        printHuman(messages::notRecorded(*error));
    }
}

/// A session on the radio the options name, with the record it writes to.
class RadioRun {
public:
    RadioRun(const QCommandLineParser& parser, const SharedOptions& options)
        : m_record(Record::open(recordLocation(options, parser))) {
        m_session.recordEventsIn(m_record.get());
        if (options.simulated(parser)) {
            m_simulator = SimulatedRadio::start(parser.value(options.simulateMmsi));
            if (!m_simulator) {
                throw CommandExit{kUsage, {}};
            }
            m_portName = m_simulator->devicePath();
        } else {
            m_portName = parser.value(options.port);
            if (m_portName.isEmpty()) {
                throw CommandExit{kUsage,
                                  messages::noPortGiven(QCoreApplication::applicationName())};
            }
            m_portName = deviceNamed(m_portName);
        }
        onInterrupt([this] { m_session.stop(); });
    }
    RadioRun(const RadioRun&) = delete;
    RadioRun& operator=(const RadioRun&) = delete;

    ~RadioRun() { m_session.disconnectFromRadio(); }

    [[nodiscard]] Session& session() { return m_session; }
    [[nodiscard]] const QString& portName() const { return m_portName; }

    /// Connects. Anything but a radio that answered is returned as the command's end.
    [[nodiscard]] std::optional<CommandExit> connect() {
        const ConnectResult result = m_session.connectTo(m_portName);
        reportNotRecorded(result.notRecorded);
        switch (result.outcome) {
            case ConnectResult::Outcome::Blank:
            case ConnectResult::Outcome::HoldsMmsi:
                return std::nullopt;
            case ConnectResult::Outcome::NoCpMode:
            case ConnectResult::Outcome::NoAnswer:
                return CommandExit{kNoRadio, messages::connectProblem(result)};
            case ConnectResult::Outcome::Failed:
                break;
        }
        return CommandExit{exitCodeOf(result.failure), messages::connectProblem(result)};
    }

private:
    std::unique_ptr<SimulatedRadio> m_simulator;
    QString m_portName;
    std::unique_ptr<Record> m_record;  // outlives the session that writes to it
    Session m_session;
};

struct SetReport {
    QString result;
    int exitCode;
};

SetReport reportOf(const SetResult& result) {
    using Outcome = SetResult::Outcome;
    switch (result.outcome) {
        case Outcome::Confirmed:
            return {QStringLiteral("confirmed"), kDone};
        case Outcome::NotConfirmed:
            return {QStringLiteral("not-confirmed"), kNotConfirmed};
        case Outcome::Declined:
            return {QStringLiteral("declined"), kDeclined};
        case Outcome::DryRun:
            return {QStringLiteral("dry-run"), kDone};
        case Outcome::Failed:
            return {QStringLiteral("failed"), exitCodeOf(result.failure)};
        case Outcome::Refused:
            break;
    }
    switch (result.refusal) {
        case Refusal::NotConnected:
            return {QStringLiteral("failed"), kPortFailed};
        case Refusal::NotRecorded:
            return {QStringLiteral("not-recorded"), kRecordFailed};
        default:
            return {QStringLiteral("refused"), kRefused};
    }
}

/// The start of the day @p text names (YYYY-MM-DD, local time), or the moment it names
/// (ISO 8601); invalid for neither.
QDateTime sinceWhen(const QString& text) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    return day.isValid() ? day.startOfDay() : QDateTime::fromString(text, Qt::ISODate);
}

QJsonObject jsonOf(const RecordEntry& entry) {
    const QStringList columns = exportColumns();
    const QStringList fields = exportFields(entry);
    QJsonObject object;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        object.insert(QString(columns.at(i)).replace(u' ', u'_'), fields.at(i));
    }
    return object;
}

QString lineOf(const RecordEntry& entry) {
    const QString time = entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QStringList{time,
                       eventCode(entry.event),
                       entry.host,
                       entry.port.portName,
                       entry.port.usbSerialNumber.isEmpty() ? QStringLiteral("-")
                                                            : entry.port.usbSerialNumber,
                       entry.mmsiBefore.isEmpty() ? QStringLiteral("-") : entry.mmsiBefore,
                       entry.mmsiRequested.isEmpty() ? QStringLiteral("-") : entry.mmsiRequested,
                       statusCode(entry.status)}
        .join(u'\t');
}

}  // namespace

int runPorts(const QStringList& arguments) {
    QCommandLineParser parser;
    const SharedOptions shared;
    shared.addTo(parser, false, false);
    const QCommandLineOption json = jsonOption();
    parser.addOption(json);
    parse(parser, shared, QStringLiteral("ports"),
          Cli::tr("Lists the serial ports present: device, label, chip, serial number and USB "
                  "location, TAB-separated; then the USB serial adapters without a working "
                  "port, with what to do."),
          arguments);
    try {
        for (const PortEntry& entry : GetSerialPort({})) {
            if (parser.isSet(json)) {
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
        if (parser.isSet(json)) {
            printJson(withAdapter({{QStringLiteral("device"), QJsonValue()},
                                   {QStringLiteral("label"), QJsonValue()},
                                   {QStringLiteral("problem"), advice}},
                                  broken.adapter));
        } else {
            printHuman(advice);
        }
    }
    return kDone;
}

int runRead(const QStringList& arguments) {
    QCommandLineParser parser;
    const RadioOptions options;
    options.addTo(parser);
    parse(parser, options.shared, QStringLiteral("read"),
          Cli::tr("Connects to the radio and prints its MMSI, or \"blank\"."), arguments);
    RadioRun run(parser, options.shared);
    if (auto failed = run.connect()) {
        throw *failed;
    }
    const QString mmsi = run.session().storedMmsi();
    const MmsiFields& fields = run.session().radioFields();
    if (parser.isSet(options.json)) {
        printJson(
            withKindOf({{QStringLiteral("port"), run.portName()},
                        {QStringLiteral("mmsi"), mmsi.isEmpty() ? QJsonValue() : QJsonValue(mmsi)},
                        {QStringLiteral("wc"), textOrNull(fields.SMmsi_WC)},
                        {QStringLiteral("ec"), textOrNull(fields.SMmsi_EC)}},
                       mmsi));
    } else {
        printData(mmsi.isEmpty() ? QStringLiteral("blank") : mmsi);
    }
    return kDone;
}

int runSet(const QStringList& arguments) {
    QCommandLineParser parser;
    const RadioOptions options;
    options.addTo(parser);
    const QCommandLineOption mmsiOption(QStringLiteral("mmsi"), Cli::tr("The nine digits to write."),
                                        QStringLiteral("DIGITS"));
    const QCommandLineOption yesOption(QStringLiteral("yes"), Cli::tr("Answers Yes to every question."));
    const QCommandLineOption dryRunOption(
        QStringLiteral("dry-run"),
        Cli::tr("Goes up to the first write, prints the lines it would send, sends nothing."));
    const QCommandLineOption allowUnallocatedMidOption(
        QStringLiteral("allow-unallocated-mid"),
        Cli::tr("Writes a number whose MID no country holds, once asked; without it such a "
                "number is refused."));
    parser.addOptions({mmsiOption, yesOption, dryRunOption, allowUnallocatedMidOption});
    parse(parser, options.shared, QStringLiteral("set"),
          Cli::tr("Connects to a radio without an MMSI, writes the MMSI once asked twice, and "
                  "reads it back."),
          arguments);
    if (!parser.isSet(mmsiOption)) {
        throw CommandExit{kUsage, messages::noMmsiGiven()};
    }
    const QString digits = parser.value(mmsiOption);
    RadioRun run(parser, options.shared);
    ConsoleQuestions questions(parser.isSet(yesOption));
    const auto printResult = [&](const QString& result, const QString& message) {
        printHuman(message);
        if (parser.isSet(options.json)) {
            printJson(withKindOf({{QStringLiteral("port"), run.portName()},
                                  {QStringLiteral("mmsi"), digits},
                                  {QStringLiteral("result"), result},
                                  {QStringLiteral("message"), message},
                                  {QStringLiteral("warnings"),
                                   QJsonArray::fromStringList(questions.answeredWarnings())}},
                                 digits));
        }
    };

    if (const auto failed = run.connect()) {
        printResult(QStringLiteral("failed"), failed->message);
        return failed->exitCode;
    }
    const auto policy = parser.isSet(allowUnallocatedMidOption) ? UnallocatedMidPolicy::Ask
                                                                : UnallocatedMidPolicy::Refuse;
    const SetResult result =
        run.session().set(digits, questions, policy, parser.isSet(dryRunOption));
    const SetReport report = reportOf(result);
    if (result.outcome == SetResult::Outcome::Failed) {
        printResult(report.result, messages::setOutcome(result));
        reportNotRecorded(result.recordError);
        return report.exitCode;
    }
    const bool nobodyAsked =
        result.outcome == SetResult::Outcome::Declined && questions.hadNobodyToAsk();
    const QString message = nobodyAsked ? messages::noTerminalToAsk() : messages::setOutcome(result);
    printHuman(message);
    if (result.outcome != SetResult::Outcome::Refused) {
        reportNotRecorded(result.recordError);
    }
    if (parser.isSet(options.json)) {
        QJsonObject object{{QStringLiteral("port"), run.portName()},
                           {QStringLiteral("mmsi"), digits},
                           {QStringLiteral("result"), report.result},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("warnings"), QJsonArray::fromStringList(questions.answeredWarnings())}};
        if (!result.lines.isEmpty()) {
            QJsonArray lines;
            for (const QByteArray& line : result.lines) {
                lines.append(QString::fromLatin1(line.trimmed()));
            }
            object.insert(QStringLiteral("lines"), lines);
        }
        printJson(withKindOf(object, digits));
    } else {
        for (const QByteArray& line : result.lines) {
            printData(QString::fromLatin1(line.trimmed()));
        }
        printData(report.result);
    }
    return report.exitCode;
}

int runHistory(const QStringList& arguments) {
    QCommandLineParser parser;
    const SharedOptions shared;
    shared.addTo(parser, false, true);
    const QCommandLineOption json = jsonOption();
    const QCommandLineOption csvOption(QStringLiteral("csv"),
                                       Cli::tr("Prints CSV (RFC 4180) with a header row."));
    const QCommandLineOption sinceOption(
        QStringLiteral("since"), Cli::tr("Only rows from DATE (YYYY-MM-DD, local time) on."),
        QStringLiteral("DATE"));
    const QCommandLineOption mmsiOption(
        QStringLiteral("mmsi"), Cli::tr("Only rows whose MMSI before or asked for begins with DIGITS."),
        QStringLiteral("DIGITS"));
    parser.addOptions({json, csvOption, sinceOption, mmsiOption});
    parse(parser, shared, QStringLiteral("history"),
          Cli::tr("Prints the record, newest first: time, event, host, port, adapter's serial "
                  "number, MMSI before, MMSI asked for, outcome; a Set whose program died is "
                  "\"interrupted\"."),
          arguments);

    RecordFilter filter;
    if (parser.isSet(sinceOption)) {
        filter.since = sinceWhen(parser.value(sinceOption));
        if (!filter.since.isValid()) {
            throw CommandExit{kUsage, messages::notADate()};
        }
    }
    filter.mmsi = parser.value(mmsiOption);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (parser.isSet(mmsiOption) && !digits.match(filter.mmsi).hasMatch()) {
        throw CommandExit{kUsage, messages::notAnMmsiFilter()};
    }
    if (parser.isSet(csvOption) && parser.isSet(json)) {
        throw CommandExit{kUsage, messages::csvOrJson()};
    }
    const auto record = Record::open(recordLocation(shared, parser));
    if (!record) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }

    QList<RecordEntry> entries;
    try {
        entries = record->history(filter);
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    if (parser.isSet(csvOption)) {
        printBytes(recordCsv(entries));
        return kDone;
    }
    for (const RecordEntry& entry : entries) {
        if (parser.isSet(json)) {
            printJson(jsonOf(entry));
        } else {
            printData(lineOf(entry));
        }
    }
    return kDone;
}

}  // namespace pelora::cli
