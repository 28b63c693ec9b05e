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
#include "language.h"
#include "messages.h"
#include "mmsi_kind.h"
#include "port_choice.h"
#include "record.h"
#include "record_export.h"
#include "serial_ports.h"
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

QCommandLineOption languageOption() {
    return {QStringLiteral("language"), Cli::tr("The language of messages: ja or en."),
            QStringLiteral("LANGUAGE")};
}

/// Where the record is: --record or --no-record, else PELORA_RECORD, else the default file.
struct RecordOptions {
    QCommandLineOption where{QStringLiteral("record"), messages::recordOptionHelp(),
                             QStringLiteral("WHERE")};
    QCommandLineOption off{QStringLiteral("no-record"), messages::noRecordOptionHelp()};

    void addTo(QCommandLineParser& parser) const { parser.addOptions({where, off}); }

    /// The record the options name; an address that cannot be used is a usage error.
    [[nodiscard]] RecordLocation location(const QCommandLineParser& parser) const {
        try {
            return RecordLocation::choose(parser.isSet(off), parser.value(where));
        } catch (const RecordError& error) {
            printHuman(messages::recordProblem(error));
            std::exit(kUsage);
        }
    }
};

/// The options every command that talks to a radio has.
struct RadioOptions {
    QCommandLineOption port{QStringLiteral("port"), Cli::tr("The serial port the radio is on."),
                            QStringLiteral("DEVICE")};
    QCommandLineOption simulate{QStringLiteral("simulate"),
                                Cli::tr("Uses a simulated radio instead of a port.")};
    QCommandLineOption simulateMmsi{
        QStringLiteral("simulate-mmsi"),
        Cli::tr("The simulated radio already holds this nine-digit MMSI."),
        QStringLiteral("DIGITS")};
    QCommandLineOption json = jsonOption();
    RecordOptions recording;

    void addTo(QCommandLineParser& parser) const {
        parser.addOptions({port, simulate, simulateMmsi, json});
        recording.addTo(parser);
    }
};

/// Parses @p arguments for @p command; answers --help and usage errors and exits.
void parse(QCommandLineParser& parser, const QString& command, const QString& description,
           const QStringList& arguments) {
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const QCommandLineOption language = languageOption();
    parser.addOption(language);
    parser.process(QStringList{QCoreApplication::applicationName() + ' ' + command} + arguments);
    if (!parser.positionalArguments().isEmpty()) {
        printHuman(messages::unexpectedArgument(parser.positionalArguments().first()));
        std::exit(kUsage);
    }
    if (parser.isSet(language) && !languageFromCode(parser.value(language))) {
        printHuman(messages::unknownLanguage(parser.value(language)));
        std::exit(kUsage);
    }
}

/// Why a command ended before its work was done.
struct Failure {
    int exitCode;
    QString message;
};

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
/// names ("usb-serial:...", "usb-location:..."). Anything but one such port ends the program
/// with the candidates listed.
QString deviceNamed(const QString& argument) {
    QList<PortEntry> present;
    try {
        present = GetSerialPort({});
    } catch (const PortError& error) {
        printHuman(messages::portError(error));
        std::exit(kPortFailed);
    }
    const PortChoice choice = choosePort(argument, present);
    if (!choice.byAdapter) {
        return argument;
    }
    if (choice.matches.size() == 1) {
        return choice.matches.first().portName;
    }
    const bool none = choice.matches.isEmpty();
    printHuman(none ? messages::noAdapterMatches(argument) : messages::severalAdaptersMatch(argument));
    for (const PortEntry& entry : none ? present : choice.matches) {
        printHuman(portLine(entry));
    }
    std::exit(kPortFailed);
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

/// A session on the radio the options name, with what ends it early turned into exit codes.
class RadioRun {
public:
    RadioRun(const QCommandLineParser& parser, const RadioOptions& options)
        : m_record(Record::open(options.recording.location(parser))) {
        m_session.recordEventsIn(m_record.get());
        QObject::connect(&m_session, &Session::recordingFailed, [](const RecordError& error) {
            printHuman(messages::notRecorded(error));
        });
        if (parser.isSet(options.simulate) || parser.isSet(options.simulateMmsi)) {
            m_simulator = SimulatedRadio::start(parser.value(options.simulateMmsi));
            if (!m_simulator) {
                std::exit(kUsage);
            }
            m_portName = m_simulator->devicePath();
        } else {
            m_portName = parser.value(options.port);
            if (m_portName.isEmpty()) {
                printHuman(messages::noPortGiven(QCoreApplication::applicationName()));
                std::exit(kUsage);
            }
            m_portName = deviceNamed(m_portName);
        }
        QObject::connect(&m_session, &Session::deviceLost,
                         [this](const QString& port, const QString& reason) {
                             m_lostMessage = messages::deviceLost(port, reason);
                         });
        onInterrupt([this] { m_session.stop(); });
    }

    [[nodiscard]] Session& session() { return m_session; }
    [[nodiscard]] const QString& portName() const { return m_portName; }

    /// Connects; on anything but a radio that answered, says why.
    std::optional<Failure> connect() {
        return guarded([this]() -> std::optional<Failure> {
            switch (m_session.connectTo(m_portName)) {
                case ConnectResult::Blank:
                case ConnectResult::HoldsMmsi:
                    return std::nullopt;
                case ConnectResult::NoCpMode:
                    return Failure{kNoRadio, messages::noCpMode(m_portName)};
                case ConnectResult::NoAnswer:
                    return Failure{kNoRadio, messages::noAnswer(m_portName)};
            }
            return Failure{kNoRadio, messages::noAnswer(m_portName)};
        });
    }

    /// Runs @p step, turning a port error, a lost radio or Ctrl-C into a failure.
    template <typename Step>
    std::optional<Failure> guarded(Step&& step) {
        try {
            return step();
        } catch (const PortError& error) {
            return Failure{kPortFailed, messages::portError(error)};
        } catch (const SequenceEnded&) {
            if (wasInterrupted()) {
                return Failure{kInterrupted, messages::interrupted()};
            }
            return Failure{kPortFailed, m_lostMessage.isEmpty()
                                            ? messages::portError(PortError(PortError::Kind::Lost))
                                            : m_lostMessage};
        }
    }

    ~RadioRun() { m_session.disconnect(); }

private:
    std::unique_ptr<SimulatedRadio> m_simulator;
    QString m_portName;
    std::unique_ptr<Record> m_record;  // outlives the session that writes to it
    Session m_session;
    QString m_lostMessage;
};

QString refusalText(const SetResult& result) {
    switch (result.refusal) {
        case Refusal::WrongLength:
            return messages::wrongLength();
        case Refusal::OutOfRange:
            return messages::outOfRange();
        case Refusal::NotANumber:
            return messages::notAnInteger(result.subject);
        case Refusal::SameAsBefore:
            return messages::sameAsBefore();
        case Refusal::UnusableCounter:
            return messages::notAnInteger(QStringLiteral("$") + result.subject);
        case Refusal::AlreadySet:
            return messages::alreadySet(result.subject);
        case Refusal::NotRecorded:
            return messages::setNotRecorded(*result.recordError);
        case Refusal::NotConnected:
        case Refusal::None:
            break;
    }
    return messages::notConnected();
}

struct SetReport {
    QString result;
    QString message;
    int exitCode;
};

SetReport reportOf(const SetResult& result, const ConsoleQuestions& questions,
                   const QString& digits) {
    using Outcome = SetResult::Outcome;
    switch (result.outcome) {
        case Outcome::Confirmed:
            return {QStringLiteral("confirmed"), messages::mmsiSet(), kDone};
        case Outcome::NotConfirmed:
            return {QStringLiteral("not-confirmed"), messages::mmsiNotConfirmed(), kNotConfirmed};
        case Outcome::Declined:
            if (questions.refusedUnallocatedMid()) {
                // Only a number with a MID is asked about its MID.
                return {QStringLiteral("refused"),
                        messages::unallocatedMidRefused(LeadingMid(digits).value()), kRefused};
            }
            return {QStringLiteral("declined"),
                    questions.hadNobodyToAsk() ? messages::noTerminalToAsk() : messages::declined(),
                    kDeclined};
        case Outcome::DryRun:
            return {QStringLiteral("dry-run"), messages::dryRun(), kDone};
        case Outcome::Refused:
            break;
    }
    if (result.refusal == Refusal::NotConnected) {
        return {QStringLiteral("failed"), refusalText(result), kPortFailed};
    }
    if (result.refusal == Refusal::NotRecorded) {
        return {QStringLiteral("not-recorded"), refusalText(result), kRecordFailed};
    }
    return {QStringLiteral("refused"), refusalText(result), kRefused};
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
    const QCommandLineOption json = jsonOption();
    parser.addOption(json);
    parse(parser, QStringLiteral("ports"),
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
        printHuman(messages::portError(error));
        return kPortFailed;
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
    const QCommandLineOption& json = options.json;
    parse(parser, QStringLiteral("read"),
          Cli::tr("Connects to the radio and prints its MMSI, or \"blank\"."), arguments);
    RadioRun run(parser, options);
    if (const auto failed = run.connect()) {
        printHuman(failed->message);
        return failed->exitCode;
    }
    const QString mmsi = run.session().storedMmsi();
    const MmsiRecord& record = run.session().record();
    if (parser.isSet(json)) {
        printJson(
            withKindOf({{QStringLiteral("port"), run.portName()},
                        {QStringLiteral("mmsi"), mmsi.isEmpty() ? QJsonValue() : QJsonValue(mmsi)},
                        {QStringLiteral("wc"), textOrNull(record.SMmsi_WC)},
                        {QStringLiteral("ec"), textOrNull(record.SMmsi_EC)}},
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
    const QCommandLineOption& json = options.json;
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
    parse(parser, QStringLiteral("set"),
          Cli::tr("Connects to a radio without an MMSI, writes the MMSI once asked twice, and "
                  "reads it back."),
          arguments);
    if (!parser.isSet(mmsiOption)) {
        printHuman(messages::noMmsiGiven());
        return kUsage;
    }
    const QString digits = parser.value(mmsiOption);
    RadioRun run(parser, options);
    ConsoleQuestions questions(parser.isSet(yesOption), parser.isSet(allowUnallocatedMidOption));

    std::optional<SetResult> result;
    std::optional<Failure> failed = run.connect();
    if (!failed) {
        failed = run.guarded([&]() -> std::optional<Failure> {
            result = run.session().set(digits, questions, parser.isSet(dryRunOption));
            return std::nullopt;
        });
    }
    if (failed) {
        printHuman(failed->message);
        if (parser.isSet(json)) {
            printJson(withKindOf({{QStringLiteral("port"), run.portName()},
                                  {QStringLiteral("mmsi"), digits},
                                  {QStringLiteral("result"), QStringLiteral("failed")},
                                  {QStringLiteral("message"), failed->message},
                                  {QStringLiteral("warnings"),
                                   QJsonArray::fromStringList(questions.answeredWarnings())}},
                                 digits));
        }
        return failed->exitCode;
    }
    const SetReport report = reportOf(*result, questions, digits);
    printHuman(report.message);
    if (parser.isSet(json)) {
        QJsonObject object{{QStringLiteral("port"), run.portName()},
                           {QStringLiteral("mmsi"), digits},
                           {QStringLiteral("result"), report.result},
                           {QStringLiteral("message"), report.message},
                           {QStringLiteral("warnings"), QJsonArray::fromStringList(questions.answeredWarnings())}};
        if (!result->lines.isEmpty()) {
            QJsonArray lines;
            for (const QByteArray& line : result->lines) {
                lines.append(QString::fromLatin1(line.trimmed()));
            }
            object.insert(QStringLiteral("lines"), lines);
        }
        printJson(withKindOf(object, digits));
    } else {
        for (const QByteArray& line : result->lines) {
            printData(QString::fromLatin1(line.trimmed()));
        }
        printData(report.result);
    }
    return report.exitCode;
}

int runHistory(const QStringList& arguments) {
    QCommandLineParser parser;
    const RecordOptions recording;
    recording.addTo(parser);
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
    parse(parser, QStringLiteral("history"),
          Cli::tr("Prints the record, newest first: time, event, host, port, adapter's serial "
                  "number, MMSI before, MMSI asked for, outcome; a Set whose program died is "
                  "\"interrupted\"."),
          arguments);

    RecordFilter filter;
    if (parser.isSet(sinceOption)) {
        filter.since = sinceWhen(parser.value(sinceOption));
        if (!filter.since.isValid()) {
            printHuman(messages::notADate());
            return kUsage;
        }
    }
    filter.mmsi = parser.value(mmsiOption);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (parser.isSet(mmsiOption) && !digits.match(filter.mmsi).hasMatch()) {
        printHuman(messages::notAnMmsiFilter());
        return kUsage;
    }
    if (parser.isSet(csvOption) && parser.isSet(json)) {
        printHuman(messages::csvOrJson());
        return kUsage;
    }
    const auto record = Record::open(recording.location(parser));
    if (!record) {
        printHuman(messages::nothingRecorded());
        return kUsage;
    }

    QList<RecordEntry> entries;
    try {
        entries = record->history(filter);
    } catch (const RecordError& error) {
        printHuman(messages::recordProblem(error));
        return kRecordFailed;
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
