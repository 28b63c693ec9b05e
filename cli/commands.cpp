#include "commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>
#include <optional>

#include "certificate.h"
#include "console.h"
#include "console_questions.h"
#include "end_request.h"
#include "errors.h"
#include "exit_codes.h"
#include "messages.h"
#include "mmsi_kind.h"
#include "port_choice.h"
#include "record.h"
#include "record_export.h"
#include "serial_ports.h"
#include "program_options.h"
#include "session.h"
#include "simulated_radio.h"
#include "this_machine.h"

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

/// The record @p options name; one that cannot be used ends the command as a record that
/// cannot be read, whether it came from --record or PELORA_RECORD.
RecordLocation recordLocation(const SharedOptions& options, const QCommandLineParser& parser) {
    try {
        return options.recordLocation(parser);
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
}

/// Parses @p arguments for @p command, which takes up to @p positionals arguments besides its
/// options. --help and usage errors end the command.
void parse(QCommandLineParser& parser, const SharedOptions& shared, const QString& command,
           const QString& description, const QStringList& arguments, qsizetype positionals = 0) {
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    const QString program = QCoreApplication::applicationName();
    if (!parser.parse(QStringList{program + ' ' + command} + arguments)) {
        throw CommandExit{kUsage, program + QStringLiteral(": ") + parser.errorText()};
    }
    if (parser.isSet(help)) {
        throw CommandExit{kDone, {}, parser.helpText()};
    }
    if (parser.positionalArguments().size() > positionals) {
        throw CommandExit{kUsage, messages::unexpectedArgument(
                                      parser.positionalArguments().value(positionals))};
    }
    if (const QString problem = shared.languageProblem(parser); !problem.isEmpty()) {
        throw CommandExit{kUsage, problem};
    }
}

/// The options that name a Set's job, one for each detail.
struct JobOptions {
    QCommandLineOption vessel{QStringLiteral("vessel"), Cli::tr("The vessel's name."),
                              QStringLiteral("NAME")};
    QCommandLineOption callSign{QStringLiteral("call-sign"), Cli::tr("The vessel's call sign."),
                                QStringLiteral("TEXT")};
    QCommandLineOption licence{QStringLiteral("licence"),
                               Cli::tr("The number of the licence or certificate the MMSI is on."),
                               QStringLiteral("NUMBER")};
    QCommandLineOption radioModel{QStringLiteral("radio-model"), Cli::tr("The radio's model."),
                                  QStringLiteral("TEXT")};
    QCommandLineOption radioSerial{QStringLiteral("radio-serial"),
                                   Cli::tr("The radio's serial number."), QStringLiteral("TEXT")};
    QCommandLineOption technician{QStringLiteral("technician"),
                                  Cli::tr("Who programs the radio; the user's name by default."),
                                  QStringLiteral("NAME")};
    QCommandLineOption note{QStringLiteral("note"), Cli::tr("A note for the record."),
                            QStringLiteral("TEXT")};
    QCommandLineOption mmsiAgain{
        QStringLiteral("mmsi-again"),
        Cli::tr("The MMSI a second time, from the licence; required when the record requires "
                "retype and --yes is given."),
        QStringLiteral("DIGITS")};

    void addTo(QCommandLineParser& parser) const {
        parser.addOptions(
            {vessel, callSign, licence, radioModel, radioSerial, technician, note, mmsiAgain});
    }

    [[nodiscard]] JobDetails details(const QCommandLineParser& parser) const {
        return {parser.value(vessel),
                parser.value(callSign),
                parser.value(licence),
                parser.value(radioModel),
                parser.value(radioSerial),
                parser.isSet(technician) ? parser.value(technician) : technicianName(),
                parser.value(note)};
    }

    [[nodiscard]] std::optional<QString> again(const QCommandLineParser& parser) const {
        return parser.isSet(mmsiAgain) ? std::optional(parser.value(mmsiAgain)) : std::nullopt;
    }
};

QJsonObject jsonOf(const JobDetails& job) {
    return {{QStringLiteral("vessel"), job.vessel},
            {QStringLiteral("call_sign"), job.callSign},
            {QStringLiteral("licence"), job.licence},
            {QStringLiteral("radio_model"), job.radioModel},
            {QStringLiteral("radio_serial"), job.radioSerial},
            {QStringLiteral("technician"), job.technician},
            {QStringLiteral("note"), job.note}};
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
        if (m_record) {
            m_session.recordEventsIn(m_record->location());
        }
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
        onEndRequest([this] { m_session.stop(); });
    }
    RadioRun(const RadioRun&) = delete;
    RadioRun& operator=(const RadioRun&) = delete;

    ~RadioRun() { m_session.disconnectFromRadio(); }

    [[nodiscard]] Session& session() { return m_session; }
    [[nodiscard]] const QString& portName() const { return m_portName; }
    /// The record the session writes to, for reading what it wrote; null under --no-record.
    [[nodiscard]] Record* record() { return m_record.get(); }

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
    /// For what the command reads back; the session writes through a record of its own.
    std::unique_ptr<Record> m_record;
    Session m_session;
};

struct SetReport {
    QString result;
    int exitCode;
};

/// Whether how the Set ended is in the record: true, false when the record did not take it,
/// null when there was nothing to enter (no record, or nothing begun).
QJsonValue recordedOf(const SetResult& result) {
    if (result.recordError) {
        return false;
    }
    return result.recordRow ? QJsonValue(true) : QJsonValue();
}

SetReport radioReportOf(const SetResult& result) {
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
        case Refusal::DetailsMissing:
        case Refusal::DetailTooLong:
            // An option the record requires, or one too long: the command line was wrong.
            return {QStringLiteral("refused"), kUsage};
        default:
            return {QStringLiteral("refused"), kRefused};
    }
}

/// The radio's result; the exit status is kRecordFailed whenever the record did not take
/// the Set, whatever the radio did.
SetReport reportOf(const SetResult& result) {
    SetReport report = radioReportOf(result);
    if (result.recordError) {
        report.exitCode = kRecordFailed;
    }
    return report;
}

/// Writes the certificate or label of the row @p row of @p record to @p path, or says why not.
void writeCertificateOf(Record* record, std::optional<qint64> row, CertificatePage page,
                        const QString& path) {
    if (!record || !row) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    std::optional<RecordEntry> entry;
    try {
        entry = record->entry(*row);
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    if (!entry) {
        throw CommandExit{kUsage, messages::noSuchRow(*row)};
    }
    if (const auto problem = writeCertificate(*entry, page, path)) {
        throw CommandExit{isCertifiable(*entry) ? kCertificateFailed : kRefused, *problem};
    }
    printHuman(messages::certificateWritten(QDir::toNativeSeparators(path)));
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
    const auto orDash = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("-") : text;
    };
    QStringList fields{time,
                       eventCode(entry.event),
                       entry.host,
                       entry.port.portName,
                       orDash(entry.port.usbSerialNumber),
                       orDash(entry.mmsiBefore),
                       orDash(entry.mmsiRequested),
                       statusCode(entry.status),
                       orDash(entry.job.vessel),
                       orDash(entry.job.radioSerial),
                       orDash(writerSeenByServer(entry))};
    // A name from the record may hold anything: it must not add a field or a line, or steer
    // the terminal.
    for (QString& field : fields) {
        field = withControlsEscaped(field);
    }
    return fields.join(u'\t');
}

/// On a server's record, a line on standard error that says how it is reached, so that
/// whoever reads the rows knows whether they came encrypted from the server named.
void tellConnection(Record& record) {
    if (record.location().kind() == RecordLocation::Kind::Server) {
        printHuman(messages::recordConnection(record.location(), record.connectionSecurity()));
    }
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
    const QCommandLineOption expectOption(
        QStringLiteral("expect"),
        Cli::tr("Ends with exit status 8 unless the radio holds exactly this MMSI."),
        QStringLiteral("DIGITS"));
    parser.addOption(expectOption);
    parse(parser, options.shared, QStringLiteral("read"),
          Cli::tr("Connects to the radio and prints its MMSI, or \"blank\"."), arguments);
    RadioRun run(parser, options.shared);
    if (auto failed = run.connect()) {
        throw *failed;
    }
    const QString mmsi = run.session().storedMmsi();
    const MmsiFields& fields = run.session().radioFields();
    const bool expects = parser.isSet(expectOption);
    const QString expected = parser.value(expectOption);
    const bool matches = !expects || mmsi == expected;
    if (parser.isSet(options.json)) {
        QJsonObject object{
            {QStringLiteral("port"), run.portName()},
            {QStringLiteral("mmsi"), mmsi.isEmpty() ? QJsonValue() : QJsonValue(mmsi)},
            {QStringLiteral("wc"), textOrNull(fields.SMmsi_WC)},
            {QStringLiteral("ec"), textOrNull(fields.SMmsi_EC)}};
        if (expects) {
            object.insert(QStringLiteral("expected"), expected);
            object.insert(QStringLiteral("matches"), matches);
        }
        printJson(withKindOf(object, mmsi));
    } else {
        printData(mmsi.isEmpty() ? QStringLiteral("blank") : mmsi);
    }
    if (!matches) {
        throw CommandExit{kNotExpected, messages::notTheExpectedMmsi(expected, mmsi)};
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
    const JobOptions jobOptions;
    jobOptions.addTo(parser);
    const QCommandLineOption certificateOption(
        QStringLiteral("certificate"),
        Cli::tr("Once the read-back confirms the MMSI, writes its certificate to FILE (PDF)."),
        QStringLiteral("FILE"));
    parser.addOption(certificateOption);
    parse(parser, options.shared, QStringLiteral("set"),
          Cli::tr("Connects to a radio without an MMSI, writes the MMSI once asked twice, and "
                  "reads it back."),
          arguments);
    if (!parser.isSet(mmsiOption)) {
        throw CommandExit{kUsage, messages::noMmsiGiven()};
    }
    const QString digits = parser.value(mmsiOption);
    RadioRun run(parser, options.shared);
    const JobDetails job = jobOptions.details(parser);
    const QJsonObject jobJson = jsonOf(trimmedJob(job));
    ConsoleQuestions questions(parser.isSet(yesOption), job, jobOptions.again(parser));
    const auto printResult = [&](const QString& result, const QString& message,
                                 const QJsonValue& recorded) {
        printHuman(message);
        if (parser.isSet(options.json)) {
            printJson(withKindOf({{QStringLiteral("port"), run.portName()},
                                  {QStringLiteral("mmsi"), digits},
                                  {QStringLiteral("result"), result},
                                  {QStringLiteral("recorded"), recorded},
                                  {QStringLiteral("message"), message},
                                  {QStringLiteral("warnings"),
                                   QJsonArray::fromStringList(questions.answeredWarnings())},
                                  {QStringLiteral("job"), jobJson}},
                                 digits));
        }
    };

    if (const auto failed = run.connect()) {
        printResult(QStringLiteral("failed"), failed->message, QJsonValue());
        return failed->exitCode;
    }
    const auto policy = parser.isSet(allowUnallocatedMidOption) ? UnallocatedMidPolicy::Ask
                                                                : UnallocatedMidPolicy::Refuse;
    const SetResult result =
        run.session().set(digits, questions, policy, parser.isSet(dryRunOption));
    const SetReport report = reportOf(result);
    const bool nobodyAsked =
        result.outcome == SetResult::Outcome::Declined && questions.hadNobodyToAsk();
    QString message = nobodyAsked ? messages::noTerminalToAsk() : messages::setOutcome(result);
    if (const auto notRecorded = messages::setOutcomeNotRecorded(result)) {
        message += QStringLiteral("\r\n\r\n") + *notRecorded;
    }
    if (result.outcome == SetResult::Outcome::Failed) {
        printResult(report.result, message, recordedOf(result));
        return report.exitCode;
    }
    printHuman(message);
    if (parser.isSet(options.json)) {
        QJsonObject object{
            {QStringLiteral("port"), run.portName()},
            {QStringLiteral("mmsi"), digits},
            {QStringLiteral("result"), report.result},
            {QStringLiteral("recorded"), recordedOf(result)},
            {QStringLiteral("message"), message},
            {QStringLiteral("warnings"), QJsonArray::fromStringList(questions.answeredWarnings())},
            {QStringLiteral("job"), jobJson}};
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
    if (parser.isSet(certificateOption) && result.outcome == SetResult::Outcome::Confirmed) {
        writeCertificateOf(run.record(), result.recordRow, CertificatePage::Certificate,
                           parser.value(certificateOption));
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
    const QCommandLineOption vesselOption(
        QStringLiteral("vessel"), Cli::tr("Only Sets whose vessel name or call sign contains TEXT."),
        QStringLiteral("TEXT"));
    parser.addOptions({json, csvOption, sinceOption, mmsiOption, vesselOption});
    parse(parser, shared, QStringLiteral("history"),
          Cli::tr("Prints the record, newest first: time, event, host, port, adapter's serial "
                  "number, MMSI before, MMSI asked for, outcome, vessel, radio serial number; a "
                  "Set whose program died is "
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
    filter.vessel = parser.value(vesselOption);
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

    const bool csv = parser.isSet(csvOption);
    const bool asJson = parser.isSet(json);
    DataStream out;
    // The CSV's head goes out with the first row, or at the end: a record that cannot be read
    // prints nothing.
    bool headWritten = !csv;
    QByteArray line;
    const auto writeHead = [&] {
        if (!headWritten) {
            out.write(csvHead());
            headWritten = true;
        }
    };
    try {
        tellConnection(*record);
        record->forEachEntry(filter, [&](const RecordEntry& entry) {
            if (csv) {
                writeHead();
                line.resize(0);  // one line's memory for all of them
                appendCsvLine(line, entry);
                out.write(line);
            } else if (asJson) {
                out.writeJson(jsonOf(entry));
            } else {
                out.writeLine(lineOf(entry));
            }
        });
    } catch (const RecordError& error) {
        out.flush();
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    writeHead();
    return kDone;
}

// pelora-mmsi record benches [ROLE]: the group role whose members are the benches of a
// server's record, set by its owner or printed.
int runBenchRole(const QStringList& arguments) {
    QCommandLineParser parser;
    const SharedOptions shared;
    shared.addTo(parser, false, true);
    parse(parser, shared, QStringLiteral("record benches"),
          Cli::tr("Makes the members of the server's group role ROLE the benches that share the "
                  "record, and no other role. Without a role, prints it."),
          arguments.mid(1), 1);
    const QString role = parser.positionalArguments().value(0);
    const auto record = Record::open(recordLocation(shared, parser));
    if (!record) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    std::optional<QString> current;
    try {
        if (!role.isEmpty()) {
            record->setBenchRole(role);
        }
        current = record->benchRole();
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    if (current) {
        printData(*current);
    }
    printHuman(messages::benchRole(current));
    return kDone;
}

int runRecord(const QStringList& arguments) {
    if (arguments.value(0) == QLatin1String("benches")) {
        return runBenchRole(arguments);
    }
    if (arguments.value(0) != QLatin1String("require")) {
        throw CommandExit{kUsage, messages::unknownCommand(QStringLiteral("record ") +
                                                           arguments.value(0))};
    }
    QCommandLineParser parser;
    const SharedOptions shared;
    shared.addTo(parser, false, true);
    const QCommandLineOption noneOption(QStringLiteral("none"),
                                        Cli::tr("Requires nothing of a Set any more."));
    parser.addOption(noneOption);
    parse(parser, shared, QStringLiteral("record require"),
          Cli::tr("Sets what every bench sharing the record requires of a Set: a comma-separated "
                  "list of %1. Without a list, prints it.")
              .arg(requirementCodes().join(QLatin1String(", "))),
          arguments.mid(1), 1);
    const QStringList given = parser.positionalArguments();
    if (!given.isEmpty() && parser.isSet(noneOption)) {
        throw CommandExit{kUsage, messages::unexpectedArgument(given.first())};
    }
    QList<JobRequirement> required;
    for (const QString& code : given.value(0).split(u',', Qt::SkipEmptyParts)) {
        const auto requirement = requirementFromCode(code.trimmed());
        if (!requirement) {
            throw CommandExit{kUsage, messages::unknownRequirement(code.trimmed())};
        }
        if (!required.contains(*requirement)) {
            required.append(*requirement);
        }
    }
    const auto record = Record::open(recordLocation(shared, parser));
    if (!record) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    QStringList codes;
    try {
        if (!given.isEmpty() || parser.isSet(noneOption)) {
            record->requireDetails(required);
        }
        for (const JobRequirement requirement : record->requiredDetails()) {
            codes.append(requirementCode(requirement));
        }
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    if (!codes.isEmpty()) {
        printData(codes.join(u','));
    }
    printHuman(messages::requirementsSet(codes));
    return kDone;
}

int runCertificate(const QStringList& arguments) {
    QCommandLineParser parser;
    const SharedOptions shared;
    shared.addTo(parser, false, true);
    const QCommandLineOption rowOption(QStringLiteral("row"),
                                       Cli::tr("The record's row of a confirmed Set."),
                                       QStringLiteral("ID"));
    const QCommandLineOption outOption(QStringLiteral("out"), Cli::tr("The PDF file to write."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption labelOption(
        QStringLiteral("label"),
        Cli::tr("A 62 x 29 mm label for the radio instead of the certificate."));
    parser.addOptions({rowOption, outOption, labelOption});
    parse(parser, shared, QStringLiteral("certificate"),
          Cli::tr("Writes the certificate of a Set confirmed by the read-back, with its QR code."),
          arguments);
    bool isNumber = false;
    const qint64 row = parser.value(rowOption).toLongLong(&isNumber);
    if (!isNumber || !parser.isSet(outOption)) {
        throw CommandExit{kUsage, messages::certificateUsage()};
    }
    const auto record = Record::open(recordLocation(shared, parser));
    writeCertificateOf(record.get(), row,
                       parser.isSet(labelOption) ? CertificatePage::Label
                                                 : CertificatePage::Certificate,
                       parser.value(outOption));
    return kDone;
}

}  // namespace pelora::cli
