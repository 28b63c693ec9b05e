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
#include "errors.h"
#include "exit_codes.h"
#include "interrupt.h"
#include "language.h"
#include "messages.h"
#include "mmsi_kind.h"
#include "record.h"
#include "record_export.h"
#include "serial_ports.h"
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

/// Parses @p arguments for @p command, which takes up to @p positionals arguments besides
/// its options; answers --help and usage errors and exits.
void parse(QCommandLineParser& parser, const QString& command, const QString& description,
           const QStringList& arguments, qsizetype positionals = 0) {
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const QCommandLineOption language = languageOption();
    parser.addOption(language);
    parser.process(QStringList{QCoreApplication::applicationName() + ' ' + command} + arguments);
    if (parser.positionalArguments().size() > positionals) {
        printHuman(messages::unexpectedArgument(parser.positionalArguments().value(positionals)));
        std::exit(kUsage);
    }
    if (parser.isSet(language) && !languageFromCode(parser.value(language))) {
        printHuman(messages::unknownLanguage(parser.value(language)));
        std::exit(kUsage);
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

/// The option that gives what a requirement asks for: "--vessel", "--mmsi-again"...
QString optionFor(const QString& requirementCodeText) {
    return requirementCodeText == requirementCode(JobRequirement::Retype)
               ? QStringLiteral("--mmsi-again")
               : QStringLiteral("--") + requirementCodeText;
}

QJsonObject jsonOf(const JobDetails& job) {
    return {{QStringLiteral("vessel"), job.vessel},
            {QStringLiteral("call_sign"), job.callSign},
            {QStringLiteral("licence"), job.licence},
            {QStringLiteral("radio_model"), job.radioModel},
            {QStringLiteral("radio_serial"), job.radioSerial},
            {QStringLiteral("technician"), job.technician},
            {QStringLiteral("note"), job.note}};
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
        }
        QObject::connect(&m_session, &Session::deviceLost,
                         [this](const QString& port, const QString& reason) {
                             m_lostMessage = messages::deviceLost(port, reason);
                         });
        onInterrupt([this] { m_session.stop(); });
    }

    [[nodiscard]] Session& session() { return m_session; }
    /// The record the session writes to; null under --no-record.
    [[nodiscard]] Record* record() { return m_record.get(); }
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

/// Writes the certificate or label of the row @p row of @p record to @p path; says why not.
std::optional<Failure> certificateOfRow(Record* record, std::optional<qint64> row,
                                        CertificatePage page, const QString& path) {
    if (!record || !row) {
        return Failure{kUsage, messages::nothingRecorded()};
    }
    std::optional<RecordEntry> entry;
    try {
        entry = record->entry(*row);
    } catch (const RecordError& error) {
        return Failure{kRecordFailed, messages::recordProblem(error)};
    }
    if (!entry) {
        return Failure{kUsage, messages::noSuchRow(*row)};
    }
    if (const auto problem = writeCertificate(*entry, page, path)) {
        return Failure{entry->status == RecordEntry::Status::Confirmed ? kCertificateFailed
                                                                       : kRefused,
                       *problem};
    }
    printHuman(messages::certificateWritten(QDir::toNativeSeparators(path)));
    return std::nullopt;
}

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
        case Refusal::RetypeDiffers:
            return messages::retypeDiffers();
        case Refusal::DetailsMissing: {
            QStringList options;
            for (const QString& code : result.subject.split(QLatin1String(", "))) {
                options.append(optionFor(code));
            }
            return messages::detailsRequired(options);
        }
        case Refusal::DetailTooLong:
            return messages::detailTooLong(optionFor(result.subject));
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
    // An option the record requires, or one too long: the command line was wrong.
    if (result.refusal == Refusal::DetailsMissing || result.refusal == Refusal::DetailTooLong) {
        return {QStringLiteral("refused"), refusalText(result), kUsage};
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
                       entry.mmsiBefore.isEmpty() ? QStringLiteral("-") : entry.mmsiBefore,
                       entry.mmsiRequested.isEmpty() ? QStringLiteral("-") : entry.mmsiRequested,
                       statusCode(entry.status),
                       entry.job.vessel.isEmpty() ? QStringLiteral("-") : entry.job.vessel,
                       entry.job.radioSerial.isEmpty() ? QStringLiteral("-") : entry.job.radioSerial}
        .join(u'\t');
}

}  // namespace

int runPorts(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption json = jsonOption();
    parser.addOption(json);
    parse(parser, QStringLiteral("ports"), Cli::tr("Lists the serial ports present: device, TAB, label."),
          arguments);
    try {
        for (const PortEntry& entry : GetSerialPort({})) {
            if (parser.isSet(json)) {
                printJson({{QStringLiteral("device"), entry.portName},
                           {QStringLiteral("label"), entry.text}});
            } else {
                printData(entry.portName + '\t' + entry.text);
            }
        }
    } catch (const PortError& error) {
        printHuman(messages::portError(error));
        return kPortFailed;
    }
    return kDone;
}

int runRead(const QStringList& arguments) {
    QCommandLineParser parser;
    const RadioOptions options;
    options.addTo(parser);
    const QCommandLineOption& json = options.json;
    const QCommandLineOption expectOption(
        QStringLiteral("expect"),
        Cli::tr("Ends with exit status 8 unless the radio holds exactly this MMSI."),
        QStringLiteral("DIGITS"));
    parser.addOption(expectOption);
    parse(parser, QStringLiteral("read"),
          Cli::tr("Connects to the radio and prints its MMSI, or \"blank\"."), arguments);
    RadioRun run(parser, options);
    if (const auto failed = run.connect()) {
        printHuman(failed->message);
        return failed->exitCode;
    }
    const QString mmsi = run.session().storedMmsi();
    const MmsiRecord& record = run.session().record();
    const bool expects = parser.isSet(expectOption);
    const QString expected = parser.value(expectOption);
    const bool matches = !expects || mmsi == expected;
    if (parser.isSet(json)) {
        QJsonObject object{
            {QStringLiteral("port"), run.portName()},
            {QStringLiteral("mmsi"), mmsi.isEmpty() ? QJsonValue() : QJsonValue(mmsi)},
            {QStringLiteral("wc"), textOrNull(record.SMmsi_WC)},
            {QStringLiteral("ec"), textOrNull(record.SMmsi_EC)}};
        if (expects) {
            object.insert(QStringLiteral("expected"), expected);
            object.insert(QStringLiteral("matches"), matches);
        }
        printJson(withKindOf(object, mmsi));
    } else {
        printData(mmsi.isEmpty() ? QStringLiteral("blank") : mmsi);
    }
    if (!matches) {
        printHuman(messages::notTheExpectedMmsi(expected, mmsi));
        return kNotExpected;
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
    const JobOptions jobOptions;
    jobOptions.addTo(parser);
    const QCommandLineOption certificateOption(
        QStringLiteral("certificate"),
        Cli::tr("Once the read-back confirms the MMSI, writes its certificate to FILE (PDF)."),
        QStringLiteral("FILE"));
    parser.addOption(certificateOption);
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
    const JobDetails job = jobOptions.details(parser);
    ConsoleQuestions questions(parser.isSet(yesOption), parser.isSet(allowUnallocatedMidOption),
                               job, jobOptions.again(parser));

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
                                   QJsonArray::fromStringList(questions.answeredWarnings())},
                                  {QStringLiteral("job"), jsonOf(trimmedJob(job))}},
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
                           {QStringLiteral("warnings"), QJsonArray::fromStringList(questions.answeredWarnings())},
                           {QStringLiteral("job"), jsonOf(trimmedJob(job))}};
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
    if (parser.isSet(certificateOption) && result->outcome == SetResult::Outcome::Confirmed) {
        if (const auto notWritten = certificateOfRow(run.record(), result->recordRow,
                                                     CertificatePage::Certificate,
                                                     parser.value(certificateOption))) {
            printHuman(notWritten->message);
            return notWritten->exitCode;
        }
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
    const QCommandLineOption vesselOption(
        QStringLiteral("vessel"), Cli::tr("Only Sets whose vessel name or call sign contains TEXT."),
        QStringLiteral("TEXT"));
    parser.addOptions({json, csvOption, sinceOption, mmsiOption, vesselOption});
    parse(parser, QStringLiteral("history"),
          Cli::tr("Prints the record, newest first: time, event, host, port, MMSI before, MMSI "
                  "asked for, outcome, vessel, radio serial number; a Set whose program died is "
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
    filter.vessel = parser.value(vesselOption);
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

int runRecord(const QStringList& arguments) {
    if (arguments.value(0) != QLatin1String("require")) {
        printHuman(messages::unknownCommand(QStringLiteral("record ") + arguments.value(0)));
        return kUsage;
    }
    QCommandLineParser parser;
    const RecordOptions recording;
    recording.addTo(parser);
    const QCommandLineOption noneOption(QStringLiteral("none"),
                                        Cli::tr("Requires nothing of a Set any more."));
    parser.addOption(noneOption);
    parse(parser, QStringLiteral("record require"),
          Cli::tr("Sets what every bench sharing the record requires of a Set: a comma-separated "
                  "list of %1. Without a list, prints it.")
              .arg(requirementCodes().join(QLatin1String(", "))),
          arguments.mid(1), 1);
    const QStringList given = parser.positionalArguments();
    if (!given.isEmpty() && parser.isSet(noneOption)) {
        printHuman(messages::unexpectedArgument(given.first()));
        return kUsage;
    }
    QList<JobRequirement> required;
    for (const QString& code : given.value(0).split(u',', Qt::SkipEmptyParts)) {
        const auto requirement = requirementFromCode(code.trimmed());
        if (!requirement) {
            printHuman(messages::unknownRequirement(code.trimmed()));
            return kUsage;
        }
        if (!required.contains(*requirement)) {
            required.append(*requirement);
        }
    }
    const auto record = Record::open(recording.location(parser));
    if (!record) {
        printHuman(messages::nothingRecorded());
        return kUsage;
    }
    try {
        if (!given.isEmpty() || parser.isSet(noneOption)) {
            record->requireDetails(required);
        }
        QStringList codes;
        for (const JobRequirement requirement : record->requiredDetails()) {
            codes.append(requirementCode(requirement));
        }
        if (!codes.isEmpty()) {
            printData(codes.join(u','));
        }
        printHuman(messages::requirementsSet(codes));
    } catch (const RecordError& error) {
        printHuman(messages::recordProblem(error));
        return kRecordFailed;
    }
    return kDone;
}

int runCertificate(const QStringList& arguments) {
    QCommandLineParser parser;
    const RecordOptions recording;
    recording.addTo(parser);
    const QCommandLineOption rowOption(QStringLiteral("row"),
                                       Cli::tr("The record's row of a confirmed Set."),
                                       QStringLiteral("ID"));
    const QCommandLineOption outOption(QStringLiteral("out"), Cli::tr("The PDF file to write."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption labelOption(
        QStringLiteral("label"), Cli::tr("A 62 x 29 mm label for the radio instead of the certificate."));
    parser.addOptions({rowOption, outOption, labelOption});
    parse(parser, QStringLiteral("certificate"),
          Cli::tr("Writes the certificate of a Set confirmed by the read-back, with its QR code."),
          arguments);
    bool isNumber = false;
    const qint64 row = parser.value(rowOption).toLongLong(&isNumber);
    if (!isNumber || !parser.isSet(outOption)) {
        printHuman(messages::certificateUsage());
        return kUsage;
    }
    const auto record = Record::open(recording.location(parser));
    if (const auto failed =
            certificateOfRow(record.get(), row,
                             parser.isSet(labelOption) ? CertificatePage::Label
                                                       : CertificatePage::Certificate,
                             parser.value(outOption))) {
        printHuman(failed->message);
        return failed->exitCode;
    }
    return kDone;
}

}  // namespace pelora::cli
