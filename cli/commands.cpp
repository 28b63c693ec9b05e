/*
 * Carries out the program's commands, each as a run function that takes its arguments and returns
 * an exit status. A command first registers its options and calls parse, which ends it on --help
 * or a usage error, and then opens the record or the radio's port. Commands that drive a radio do
 * so through RadioRun, which holds the session, the record and the simulated radio together and
 * closes them in its destructor. An early end is thrown as a CommandExit with a status and a
 * message, and a RecordError or PortError caught here is turned into one. Results go out through
 * printData, printJson or DataStream, and words for the user through printHuman and printStatus.
 */
#include "commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>

#include "application.h"
#include "certificate.h"
#include "checkup.h"
#include "support_report.h"
#include "console.h"
#include "console_questions.h"
#include "end_request.h"
#include "errors.h"
#include "exit_codes.h"
#include "messages.h"
#include "mmsi_kind.h"
#include "order_import.h"
#include "order_run.h"
#include "print_messages.h"
#include "print_options.h"
#include "port_choice.h"
#include "record.h"
#include "record_export.h"
#include "serial_ports.h"
#include "program_options.h"
#include "session.h"
#include "simulated_radio.h"
#include "this_machine.h"
#include "trace.h"

namespace pelora::cli {

namespace {

// The translation context of the command line's own words.
struct Cli {
    // The macro gives the struct a static tr() that looks strings up under the context "Cli". The
    // context is part of each translation's key, so another name here would leave the existing
    // translations unfound.
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

// A function rather than a constant, so that tr() runs when a command builds its options and uses
// the translators installed by then. Each command gets an option object of its own to add and to
// query.
QCommandLineOption jsonOption() {
    return {QStringLiteral("json"), Cli::tr("Prints the result as one JSON object.")};
}

/// The options every command that talks to a radio has.
struct RadioOptions {
    SharedOptions shared;
    QCommandLineOption json = jsonOption();
    QCommandLineOption trace{QStringLiteral("trace"),
                             Cli::tr("As the program ends, whatever happened, writes every "
                                     "command's outcome and the line's last exchanges to FILE."),
                             QStringLiteral("FILE")};

    void addTo(QCommandLineParser& parser) const {
        // The two flags choose which shared options the parser takes. Commands here that read the
        // port or the simulated radio pass true first, and commands that ask for the record's
        // location pass true second; a command that reads an option must also have added it.
        shared.addTo(parser, true, true);
        parser.addOptions({json, trace});
    }
};

/// The record @p options name; one that cannot be used ends the command as a record that
/// cannot be read, whether it came from --record or PELORA_RECORD.
RecordLocation recordLocation(const SharedOptions& options, const QCommandLineParser& parser) {
    try {
        // This turns the option or the environment's address into a location. Opening the record
        // is a separate step, which the callers take with Record::open.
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
    // The help option has to be added before parser.parse runs, or --help would count as an
    // unknown option. For the same reason a command adds every option of its own before it calls
    // this function.
    const QCommandLineOption help = parser.addHelpOption();
    const QString program = QCoreApplication::applicationName();
    // QCommandLineParser::parse takes the first element for the program's name and does not read
    // it as an argument. The program and command are joined into that one element, so the
    // command's name does not turn up among the positional arguments.
    if (!parser.parse(QStringList{program + ' ' + command} + arguments)) {
        throw CommandExit{kUsage, program + QStringLiteral(": ") + parser.errorText()};
    }
    // Help is answered before the checks on positional arguments and language, so it still comes
    // when one of those is wrong. An option the parser does not know has already ended the command
    // above, even beside --help. The text travels in the exit's third field, with the message left
    // empty.
    if (parser.isSet(help)) {
        throw CommandExit{kDone, {}, parser.helpText()};
    }
    if (parser.positionalArguments().size() > positionals) {
        // The index of the first argument too many equals the number allowed. With positionals at
        // 1 and the arguments "a.csv b.csv", value(1) is "b.csv", and that is the one named in the
        // message.
        throw CommandExit{kUsage, messages::unexpectedArgument(
                                      parser.positionalArguments().value(positionals))};
    }
    // The language is judged last, once the parser holds valid options; an empty string means
    // there is no problem.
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
        // The values are matched to the fields of JobDetails by position, and all are strings, so
        // two swapped lines would still compile and put, say, a call sign in the licence's place.
        // Keep this order in step with the struct. An option not given yields an empty string.
        return {parser.value(vessel),
                parser.value(callSign),
                parser.value(licence),
                parser.value(radioModel),
                parser.value(radioSerial),
                parser.isSet(technician) ? parser.value(technician) : technicianName(),
                parser.value(note)};
    }

    // Keeps "not given" apart from "given but empty": without --mmsi-again the result is nullopt,
    // and with an empty value it is an empty string, which can then be compared and found
    // different.
    [[nodiscard]] std::optional<QString> again(const QCommandLineParser& parser) const {
        return parser.isSet(mmsiAgain) ? std::optional(parser.value(mmsiAgain)) : std::nullopt;
    }
};

// The keys are fixed words for scripts and are not translated. A detail that was not given is
// written as an empty string, not as null. The work order's object is built on top of this one, so
// a key added here appears there too.
QJsonObject jsonOf(const JobDetails& job) {
    return {{QStringLiteral("vessel"), job.vessel},
            {QStringLiteral("call_sign"), job.callSign},
            {QStringLiteral("licence"), job.licence},
            {QStringLiteral("radio_model"), job.radioModel},
            {QStringLiteral("radio_serial"), job.radioSerial},
            {QStringLiteral("technician"), job.technician},
            {QStringLiteral("note"), job.note}};
}

// Latin-1 maps each byte to one character, so bytes from the radio that are not valid text in
// another encoding still come through, and the conversion cannot fail.
QJsonValue textOrNull(const QByteArray& text) {
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromLatin1(text));
}

// The words are part of the JSON that scripts read, so a changed word breaks them. The switch has
// no default, which lets a compiler warn about a kind added without a word; NotAnMmsi leaves the
// switch for the return below it.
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
    // Empty digits mean a blank radio and give null, whereas digits that are present but form no
    // MMSI give the word "not-an-mmsi". A script can so tell a radio without a number from one
    // with a bad number.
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
    // There are five fields in every line, and an unknown one stays empty instead of being
    // dropped, so the columns keep their places. A port without an adapter's details ends in three
    // TABs with nothing after them.
    QStringList fields{entry.portName, entry.text, entry.adapter.chip, entry.adapter.serialNumber,
                       entry.adapter.location};
    // A USB descriptor holds whatever its maker wrote: it must not add a field or a line.
    for (QString& field : fields) {
        field = withControlsEscaped(field);
    }
    return fields.join(u'\t');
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
        // A present list is needed for two things: to match the name against, and to show as
        // candidates when nothing matches. A failure to list the ports ends the command, since no
        // choice can be made without them.
        present = GetSerialPort({});
    } catch (const PortError& error) {
        throw CommandExit{kPortFailed, messages::portError(error)};
    }
    const PortChoice choice = choosePort(argument, present);
    // One match is required because the device is about to be opened and perhaps written. With two
    // alike adapters plugged in, taking the first would pick a radio by chance, so several matches
    // end the command as none does.
    if (choice.matches.size() == 1) {
        return choice.matches.first().portName;
    }
    const bool none = choice.matches.isEmpty();
    QStringList lines{none ? messages::noAdapterMatches(argument)
                           : messages::severalAdaptersMatch(argument)};
    // When nothing matches, every port present is listed so that the user can see what there is;
    // when several match, the list is cut down to those. The lines have the format that the ports
    // command prints.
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
    // A failure counts as an interruption when the sequence ended and was stopped, as a Ctrl-C
    // does through the session's stop. The end reason is looked at after the kind, and any other
    // failure is reported as the port's.
    const bool interrupted = failure.kind == CommandFailure::Kind::Ended &&
                             failure.endReason == SequenceEnded::Reason::Stopped;
    return interrupted ? kInterrupted : kPortFailed;
}

// A record that refuses a row does not stop the command at this point: the refusal is said and the
// radio's work goes on. How it affects the exit status is decided by the caller.
void reportNotRecorded(const std::optional<RecordError>& error) {
    if (error) {
        printHuman(messages::notRecorded(*error));
    }
}

/// A session on the radio the options name, with the record it writes to.
class RadioRun {
public:
    // Opens what the options name in a fixed order: the record, then the simulated radio or the
    // device. An unusable record address so ends the command before any port is touched. If this
    // constructor throws, the destructor does not run, so there is no disconnect and no trace.
    RadioRun(const QCommandLineParser& parser, const SharedOptions& options)
        : m_record(Record::open(recordLocation(options, parser))) {
        // Record::open gives null under --no-record, and then the session is not told of a record
        // at all. Otherwise it receives the location, not this Record object, and so uses a record
        // of its own.
        if (m_record) {
            m_session.recordEventsIn(m_record->location());
        }
        if (options.simulated(parser)) {
            m_simulator = SimulatedRadio::start(parser.value(options.simulateMmsi));
            if (!m_simulator) {
                // The message is empty because a simulated radio that does not start has said why
                // itself; a text here would say it twice.
                throw CommandExit{kUsage, {}};
            }
            m_portName = m_simulator->devicePath();
        } else {
            m_portName = parser.value(options.port);
            if (m_portName.isEmpty()) {
                throw CommandExit{kUsage,
                                  messages::noPortGiven(QCoreApplication::applicationName())};
            }
            // Until here m_portName may be a name such as "usb-serial:...", which no port can be
            // opened by. From here on it is a device name, and that is what portName() reports in
            // the JSON.
            m_portName = deviceNamed(m_portName);
        }
        // Registered as the last step, after everything above that may throw, so that a failed
        // constructor leaves no handler pointing at a dead object. The lambda looks
        // m_whenAskedToEnd up at the moment of the request, so a later whenAskedToEnd takes effect
        // without registering again.
        onEndRequest([this] { m_whenAskedToEnd(); });
    }
    // The end handler and the default in m_whenAskedToEnd both hold this object's address. A copy
    // would carry functions that still act on the original's session.
    RadioRun(const RadioRun&) = delete;
    RadioRun& operator=(const RadioRun&) = delete;

    // Runs on a normal return and also while a thrown CommandExit unwinds the command, so a failed
    // command gets its disconnect and its trace as well. Destructors are noexcept: an exception
    // that left this one would end the program, so problems are printed here instead of thrown.
    ~RadioRun() {
        m_session.disconnectFromRadio();
        // A Set's outcome that the record still does not take is named, never lost in silence.
        if (const QString kept = messages::outcomesKeptAtExit(m_session.keepUnenteredOutcomes());
            !kept.isEmpty()) {
            printHuman(kept);
        }
        // Comes last so that the trace is taken after the disconnect, with whatever outcomes and
        // exchanges the session holds by then. The session is still alive here, as members are
        // destroyed after the destructor's body.
        writeTraceIfAsked();
    }

    /// Has the run write its trace to @p path as it ends; none for an empty path.
    void traceTo(const QString& path) { m_tracePath = path; }

    [[nodiscard]] Session& session() { return m_session; }
    /// What Ctrl-C, SIGTERM and SIGHUP do instead of stopping the session's command.
    void whenAskedToEnd(std::function<void()> end) { m_whenAskedToEnd = std::move(end); }
    [[nodiscard]] const QString& portName() const { return m_portName; }
    /// The record the session writes to, for reading what it wrote; null under --no-record.
    [[nodiscard]] Record* record() { return m_record.get(); }
    /// False when the record refused the connect's row (there is none under --no-record).
    [[nodiscard]] bool connectRecorded() const { return m_connectRecorded; }

    /// Connects. Anything but a radio that answered is returned as the command's end.
    [[nodiscard]] std::optional<CommandExit> connect() {
        const ConnectResult result = m_session.connectTo(m_portName);
        reportNotRecorded(result.notRecorded);
        m_connectRecorded = !result.notRecorded;
        switch (result.outcome) {
            // A blank radio and one that holds an MMSI are both successful connects; whether the
            // number suits the command is for the caller to judge.
            case ConnectResult::Outcome::Blank:
            case ConnectResult::Outcome::HoldsMmsi:
                return std::nullopt;
            // Nothing went wrong with the port in these two cases, but no usable radio answered,
            // so they get a status of their own. A real failure goes on to exitCodeOf, which
            // separates an interruption from a port error.
            case ConnectResult::Outcome::NoCpMode:
            case ConnectResult::Outcome::NoAnswer:
                return CommandExit{kNoRadio, messages::connectProblem(result)};
            case ConnectResult::Outcome::Failed:
                break;
        }
        return CommandExit{exitCodeOf(result.failure), messages::connectProblem(result)};
    }

private:
    void writeTraceIfAsked() {
        if (m_tracePath.isEmpty()) {
            return;
        }
        // writeTrace returns its problem instead of throwing. The exit status is settled by the
        // time the destructor calls this, so a trace that could not be written is told to the user
        // and leaves the status as it is.
        if (const auto problem = writeTrace(m_tracePath, m_session.outcomes(),
                                            m_session.link().exchanges().exchanges())) {
            printHuman(messages::traceNotWritten(QDir::toNativeSeparators(m_tracePath), *problem));
        }
    }

    // Members are destroyed in reverse order of declaration. Standing first, the simulated radio
    // goes last, so its device is still there while the session that talks to it is being
    // destroyed.
    std::unique_ptr<SimulatedRadio> m_simulator;
    QString m_tracePath;
    QString m_portName;
    /// For what the command reads back; the session writes through a record of its own.
    std::unique_ptr<Record> m_record;
    Session m_session;
    bool m_connectRecorded = true;
    // By default a request to end stops the session's current command, which then fails as stopped
    // and gives kInterrupted through exitCodeOf. The orders run replaces this, because it has to
    // stop the whole run and not one Set.
    std::function<void()> m_whenAskedToEnd = [this] { m_session.stop(); };
};

// How a Set is told to scripts: the word printed as its result, and the exit status. They are kept
// apart because the record can change the status while the word goes on saying what the radio did.
struct SetReport {
    QString result;
    int exitCode;
};

/// Whether how the Set ended is in the record: true, false when the record did not take it,
/// null when there was nothing to enter (no record, or nothing begun).
QJsonValue recordedOf(const SetResult& result) {
    // An error of the record is looked at before the row, since a Set may have a row from its
    // beginning and still have failed to enter how it ended. Such a Set is false, not true.
    if (result.recordError) {
        return false;
    }
    return result.recordRow ? QJsonValue(true) : QJsonValue();
}

// Maps the outcome to its word and status without regard to the record, which reportOf adds
// afterwards. A dry run counts as success, and a failed Set takes its status from the failure, so
// an interrupted one ends with kInterrupted.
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
    // Reached for a refused Set alone, as the other outcomes have returned above; the refusal says
    // nothing for them. Two refusals are told as what they really are, a lost connection and a
    // record that would not take the Set, each with the status of that failure.
    switch (result.refusal) {
        case Refusal::NotConnected:
            return {QStringLiteral("failed"), kPortFailed};
        case Refusal::NotRecorded:
            return {QStringLiteral("not-recorded"), kRecordFailed};
        case Refusal::DetailsMissing:
        case Refusal::DetailTooLong:
            // An option the record requires, or one too long: the command line was wrong.
            return {QStringLiteral("refused"), kUsage};
        // The remaining refusals share one word and status, and so does a refusal added later
        // unless it gets a case of its own. The message printed beside it names the particular
        // reason.
        default:
            return {QStringLiteral("refused"), kRefused};
    }
}

/// The radio's result; the exit status is kRecordFailed whenever the record did not take
/// the Set, whatever the radio did.
SetReport reportOf(const SetResult& result) {
    SetReport report = radioReportOf(result);
    // For example, a Set that the radio confirmed but whose outcome the record did not take gives
    // the word "confirmed" with kRecordFailed. A script that checks the status alone so learns
    // that the record is incomplete.
    if (result.recordError) {
        report.exitCode = kRecordFailed;
    }
    return report;
}

/// The row @p row of @p record, or the command ends saying why there is none.
RecordEntry entryOf(Record* record, std::optional<qint64> row) {
    // Covers two ways to have no row: no record under --no-record, and a Set that left no row
    // number. Callers may therefore pass a null record or an empty row without checking first.
    if (!record || !row) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    std::optional<RecordEntry> entry;
    try {
        entry = record->entry(*row);
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    // A row number that was given but is not in the record is the user's mistake, so it is a usage
    // error, unlike a record that cannot be read.
    if (!entry) {
        throw CommandExit{kUsage, messages::noSuchRow(*row)};
    }
    return *entry;
}

/// Writes the certificate or label of the row @p row of @p record to @p path, or says why not.
void writeCertificateOf(Record* record, std::optional<qint64> row, CertificatePage page,
                        const QString& path) {
    const RecordEntry entry = entryOf(record, row);
    if (const auto problem = writeCertificate(entry, page, path)) {
        // The same failed write has two causes. If the row is not one that can have a certificate,
        // the request is refused; if it is, the file could not be made and the status says so.
        throw CommandExit{isCertifiable(entry) ? kCertificateFailed : kRefused, *problem};
    }
    const QString shownPath = QDir::toNativeSeparators(path);
    printHuman(page == CertificatePage::Label ? messages::labelWritten(shownPath)
                                              : messages::certificateWritten(shownPath));
}

/// The start of the day @p text names (YYYY-MM-DD, local time), or the moment it names
/// (ISO 8601); invalid for neither.
QDateTime sinceWhen(const QString& text) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    return day.isValid() ? day.startOfDay() : QDateTime::fromString(text, Qt::ISODate);
}

// Built from the export's own columns and fields, so the JSON keys follow the CSV's head. Every
// value is a string here, the row's number included, because the export's fields are text.
QJsonObject jsonOf(const RecordEntry& entry) {
    const QStringList columns = exportColumns();
    const QStringList fields = exportFields(entry);
    QJsonObject object;
    // Columns and fields are matched by position, so both lists must have the same length and
    // order. Spaces in a column's name become underscores in the key: a column "a b" would give
    // "a_b".
    for (qsizetype i = 0; i < columns.size(); ++i) {
        object.insert(QString(columns.at(i)).replace(u' ', u'_'), fields.at(i));
    }
    return object;
}

// Twelve TAB-separated fields in the order that the history command's help lists; scripts find
// them by position, so a new one belongs at the end and in the help. The time is shown in local
// time, to the second.
QString lineOf(const RecordEntry& entry) {
    const QString time = entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A dash stands for a field that may well be empty, such as the vessel of a connect row, so
    // that a reader or a tool that splits on blanks does not lose a column.
    const auto orDash = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("-") : text;
    };
    QStringList fields{QString::number(entry.id),
                       time,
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


// Work orders ------------------------------------------------------------------------------

/// The record that the orders commands use; there must be one.
std::unique_ptr<Record> orderRecord(const SharedOptions& shared, const QCommandLineParser& parser) {
    // recordLocation throws for an address that cannot be used, while a null record means that the
    // options ask for none. The second is a usage error here, because the orders live in the
    // record and there is nothing to work on without it.
    auto record = Record::open(recordLocation(shared, parser));
    if (!record) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    return record;
}

/// The state as `orders --json` writes it: "open", "in-progress", "done", "cancelled".
QString stateKey(OrderState state) {
    return orderStateCode(state).replace(u' ', u'-');
}

QJsonValue rowOrNull(std::optional<qint64> row) {
    return row ? QJsonValue(*row) : QJsonValue();
}

QJsonObject jsonOf(const WorkOrder& order) {
    QJsonObject object = jsonOf(order.job);
    // An order says what to program and for whom, not who does it: the technician is no column of
    // the import file either. Leaving the key in would show it empty on each order.
    object.remove(QStringLiteral("technician"));
    object.insert(QStringLiteral("id"), order.id);
    object.insert(QStringLiteral("state"), stateKey(order.state));
    // The MMSI is a string in the JSON, as a number would lose its leading zeros, and "002320001"
    // would come out as 2320001.
    object.insert(QStringLiteral("mmsi"), order.mmsi);
    object.insert(QStringLiteral("row"), rowOrNull(order.setRow));
    return object;
}

// The names head the CSV list and are not translated. They must stay in step with the ten values
// of fieldsOf, since csvHeadOf and csvLineOf are given the two lists separately and nothing here
// compares them.
const QStringList kOrderColumns = {
    QStringLiteral("id"),          QStringLiteral("state"),        QStringLiteral("mmsi"),
    QStringLiteral("vessel"),      QStringLiteral("call_sign"),    QStringLiteral("licence"),
    QStringLiteral("radio_model"), QStringLiteral("radio_serial"), QStringLiteral("note"),
    QStringLiteral("row"),
};

/// An order's fields in the order of kOrderColumns.
QStringList fieldsOf(const WorkOrder& order) {
    return {QString::number(order.id), stateKey(order.state), order.mmsi, order.job.vessel,
            order.job.callSign,         order.job.licence,     order.job.radioModel,
            order.job.radioSerial,      order.job.note,
            order.setRow ? QString::number(*order.setRow) : QString()};
}

int importOrders(const QStringList& arguments) {
    QCommandLineParser parser;
    const SharedOptions shared;
    shared.addTo(parser, false, true);
    parse(parser, shared, QStringLiteral("orders import"),
          Cli::tr("Adds the work orders of a CSV file (UTF-8 or Shift_JIS) with a header row "
                  "naming its columns: mmsi, vessel, call_sign, licence, radio_model, "
                  "radio_serial, note. Nothing is added unless every line is good."),
          arguments, 1);
    const QString path = parser.positionalArguments().value(0);
    if (path.isEmpty()) {
        throw CommandExit{kUsage, messages::orderImportUsage()};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw CommandExit{kUsage, messages::orderFileUnreadable(path, file.errorString())};
    }
    // The file is read whole before the record is opened, so a wrong path ends the command without
    // a connection to a record that may be on a server.
    const QByteArray bytes = file.readAll();
    const auto record = orderRecord(shared, parser);
    OrderFile orders;
    try {
        orders = importOrderFile(bytes, *record);
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    // A file with any problem has added nothing, so all its problems are listed at once and can be
    // mended in one go. Each line begins with the path and a colon, the way compilers name a place
    // in a file.
    if (!orders.problems.isEmpty()) {
        for (const OrderFileProblem& problem : orders.problems) {
            printHuman(path + u':' + problemText(problem));
        }
        throw CommandExit{kImportRefused,
                          messages::nothingImported(static_cast<int>(orders.problems.size()))};
    }
    printHuman(messages::ordersImported(static_cast<int>(orders.orders.size())));
    return kDone;
}

int cancelOrder(const QStringList& arguments) {
    QCommandLineParser parser;
    const SharedOptions shared;
    shared.addTo(parser, false, true);
    parse(parser, shared, QStringLiteral("orders cancel"),
          Cli::tr("Cancels the open work order ID."), arguments, 1);
    const QString text = parser.positionalArguments().value(0);
    bool isNumber = false;
    // toLongLong also fails on an empty text, so a missing ID is caught by the same check as one
    // that is not a number.
    const qint64 id = text.toLongLong(&isNumber);
    if (!isNumber) {
        throw CommandExit{kUsage, messages::notAnOrderId(text)};
    }
    const auto record = orderRecord(shared, parser);
    try {
        // The record decides and changes in one call, so there is no separate look at the state
        // beforehand that could be out of date by the time of the cancel. An unknown ID is a usage
        // error, while an order that is no longer open is refused.
        switch (record->cancelOrder(id)) {
            case OrderCancel::Cancelled:
                printHuman(messages::orderCancelled(id));
                return kDone;
            case OrderCancel::NoSuchOrder:
                throw CommandExit{kUsage, messages::noSuchOrder(id)};
            case OrderCancel::NotOpen:
                break;
        }
        throw CommandExit{kRefused, messages::orderNotOpen(id, record->order(id)->state)};
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
}

int listOrders(const QStringList& arguments) {
    QCommandLineParser parser;
    const SharedOptions shared;
    shared.addTo(parser, false, true);
    const QCommandLineOption openOption(QStringLiteral("open"), Cli::tr("Only the open orders."));
    const QCommandLineOption doneOption(QStringLiteral("done"), Cli::tr("Only the orders done."));
    const QCommandLineOption allOption(QStringLiteral("all"),
                                       Cli::tr("Every order, cancelled ones too (the default)."));
    const QCommandLineOption csvOption(QStringLiteral("csv"),
                                       Cli::tr("Prints CSV (RFC 4180) with a header row."));
    const QCommandLineOption json = jsonOption();
    parser.addOptions({openOption, doneOption, allOption, csvOption, json});
    parse(parser, shared, QStringLiteral("orders"),
          Cli::tr("Lists the work orders, open ones first, in the order they were imported: "
                  "id, state, MMSI, vessel, call sign, licence, radio model, radio serial "
                  "number, note, the Set's row. Also: orders import FILE.csv, orders cancel ID, "
                  "orders run --port PORT."),
          arguments);
    if (parser.isSet(csvOption) && parser.isSet(json)) {
        throw CommandExit{kUsage, messages::csvOrJson()};
    }
    // Each filter counts as 1, so --open with --all gives 2 and is turned down, although --all
    // alone changes nothing. The check comes before the record is opened.
    const int filters = int(parser.isSet(openOption)) + int(parser.isSet(doneOption)) +
                        int(parser.isSet(allOption));
    if (filters > 1) {
        throw CommandExit{kUsage, messages::oneOrderFilter()};
    }
    // Left empty, it lets every order through. That is the case both for --all and for no filter
    // at all.
    std::optional<OrderState> only;
    if (parser.isSet(openOption)) {
        only = OrderState::Open;
    } else if (parser.isSet(doneOption)) {
        only = OrderState::Done;
    }
    const auto record = orderRecord(shared, parser);
    QList<WorkOrder> orders;
    OrderCounts counts;
    try {
        // Orders and counts are both fetched before the first byte is written, so a record that
        // fails here leaves standard output empty. The counts are not filtered: the summary speaks
        // of all orders even when --open shows a part of them.
        orders = record->orders();
        counts = record->orderCounts();
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    DataStream out;
    if (parser.isSet(csvOption)) {
        // The head is written even when no order passes the filter, so a reader of the CSV still
        // gets its column names.
        out.write(csvHeadOf(kOrderColumns));
    }
    for (const WorkOrder& order : orders) {
        if (only && order.state != *only) {
            continue;
        }
        if (parser.isSet(csvOption)) {
            out.write(csvLineOf(fieldsOf(order)));
        } else if (parser.isSet(json)) {
            out.writeJson(jsonOf(order));
        } else {
            QStringList fields = fieldsOf(order);
            for (QString& field : fields) {
                // Only the plain list changes the fields: an empty one becomes a dash, and control
                // characters are escaped so that a vessel's name with a TAB cannot shift the
                // columns. CSV and JSON have their own quoting and get the fields as they are.
                field = field.isEmpty() ? QStringLiteral("-") : withControlsEscaped(field);
            }
            out.writeLine(fields.join(u'\t'));
        }
    }
    // The rows are pushed out before the summary is printed through another channel; otherwise the
    // summary could appear on a terminal ahead of rows still in the buffer.
    out.flush();
    printHuman(messages::orderSummary(counts));
    return kDone;
}

/// What `orders run` shows of its run: words on standard error, with --json one object a
/// line on standard output; and the label and certificate of each order done.
class OrderRunShow {
public:
    OrderRunShow(bool json, QString labelsTo, QString certificatesTo, QList<PrintRequest> prints,
                 Record& record)
        : m_json(json),
          m_labelsTo(std::move(labelsTo)),
          m_certificatesTo(std::move(certificatesTo)),
          m_prints(std::move(prints)),
          m_record(record) {}

    // Called by the run for each event. It says the event in words and gathers the same facts in
    // one object, printed at the end under --json. Which members of the event may be used depends
    // on its kind: the order must be set for the claimed, done, open-again and already-done kinds,
    // and the Set's result for an outcome.
    void operator()(const OrderRunEvent& event) {
        using Kind = OrderRunEvent::Kind;
        QJsonObject object{{QStringLiteral("event"), eventKey(event.kind)}};
        switch (event.kind) {
            case Kind::Waiting:
                printStatus(messages::waitingForRadio(event.portName));
                object.insert(QStringLiteral("port"), event.portName);
                break;
            case Kind::PortMissing:
                printStatus(messages::waitingForPort(event.portName, event.reason));
                object.insert(QStringLiteral("port"), event.portName);
                object.insert(QStringLiteral("message"), event.reason);
                break;
            case Kind::RadioFound:
                printHuman(messages::radioFound(event.mmsi));
                object.insert(QStringLiteral("mmsi"), textOrNull(event.mmsi));
                object.insert(QStringLiteral("radio_ms"), event.radioMs);
                break;
            case Kind::OrderClaimed:
                printHuman(messages::orderClaimed(*event.order, event.position, event.total));
                // Adds the kind, MID and country of the number about to be written. The number
                // itself is inside "order", so there is no "mmsi" key of its own in this event.
                object = withKindOf(object, event.mmsi);
                object.insert(QStringLiteral("order"), jsonOf(*event.order));
                object.insert(QStringLiteral("position"), event.position);
                object.insert(QStringLiteral("total"), event.total);
                object.insert(QStringLiteral("radio_ms"), event.radioMs);
                break;
            case Kind::OrderDone:
            case Kind::OrderOpenAgain:
                // Besides filling the object, this writes and prints the order's pages. The JSON
                // line of an order done therefore comes out after its papers, and can say how each
                // print went.
                object = outcome(event, object);
                break;
            case Kind::AlreadyDone:
                printHuman(messages::alreadyDoneFor(event.order->job.vessel));
                object.insert(QStringLiteral("mmsi"), event.mmsi);
                object.insert(QStringLiteral("order"), jsonOf(*event.order));
                break;
            case Kind::OtherMmsi:
                printHuman(messages::holdsAnotherMmsi(event.mmsi));
                object.insert(QStringLiteral("mmsi"), event.mmsi);
                break;
            case Kind::DisconnectRadio:
                printStatus(messages::disconnectThisRadio());
                break;
            case Kind::RadioGone:
                printHuman(messages::radioGone());
                break;
        }
        // One object for each event, printed once the event has been dealt with. The words above
        // are printed with or without --json.
        if (m_json) {
            printJson(object);
        }
    }

private:
    static QString eventKey(OrderRunEvent::Kind kind) {
        using Kind = OrderRunEvent::Kind;
        switch (kind) {
            case Kind::Waiting:
                return QStringLiteral("waiting");
            case Kind::PortMissing:
                return QStringLiteral("port-missing");
            case Kind::RadioFound:
                return QStringLiteral("radio-found");
            case Kind::OrderClaimed:
                return QStringLiteral("order-claimed");
            case Kind::OrderDone:
            // Both ends of an order share the word "outcome"; a script tells them apart by
            // "state", which is "done" or "open".
            case Kind::OrderOpenAgain:
                return QStringLiteral("outcome");
            case Kind::AlreadyDone:
                return QStringLiteral("already-done");
            case Kind::OtherMmsi:
                return QStringLiteral("other-mmsi");
            case Kind::DisconnectRadio:
                return QStringLiteral("disconnect-radio");
            case Kind::RadioGone:
                break;
        }
        return QStringLiteral("radio-gone");
    }

    // Turns the end of one order into words and JSON. An order done must carry the row of its Set,
    // because the message and the papers are both made from it; an order that is open again may
    // have none, and its "row" is then null.
    QJsonObject outcome(const OrderRunEvent& event, QJsonObject object) {
        const SetResult& set = *event.set;
        QString message = messages::setOutcome(set);
        if (const auto notRecorded = messages::setOutcomeNotRecorded(set)) {
            // A blank line separates what the radio did from what the record did not take, so the
            // two read as separate paragraphs in one message.
            message += QStringLiteral("\r\n\r\n") + *notRecorded;
        }
        const bool done = event.kind == OrderRunEvent::Kind::OrderDone;
        printHuman(done ? messages::orderDone(*event.order, *set.recordRow)
                        : messages::orderOpenAgain(*event.order, message));
        // The run counts milliseconds and the message wants seconds, so 4500 becomes 4.5. The JSON
        // keeps the milliseconds under "radio_ms".
        const double seconds = static_cast<double>(event.radioMs) / 1000.0;
        printHuman(messages::orderProgress(event.counts, seconds));
        object.insert(QStringLiteral("id"), event.order->id);
        object.insert(QStringLiteral("mmsi"), event.mmsi);
        // Takes the word alone from the report. Its exit status belongs to a single Set and has no
        // use here, as the run goes on to the next radio and ends with a status of its own.
        object.insert(QStringLiteral("result"), reportOf(set).result);
        // The state follows from the event's kind, not from the order's own state member, which
        // may have been read before the Set ended.
        object.insert(QStringLiteral("state"),
                      stateKey(done ? OrderState::Done : OrderState::Open));
        object.insert(QStringLiteral("row"), rowOrNull(set.recordRow));
        object.insert(QStringLiteral("recorded"), recordedOf(set));
        object.insert(QStringLiteral("message"), message);
        object.insert(QStringLiteral("done"), event.counts.done);
        object.insert(QStringLiteral("total"), event.counts.total);
        object.insert(QStringLiteral("radio_ms"), event.radioMs);
        if (done) {
            // The key is left out when nothing was printed, so its absence means that no print was
            // asked for or that the row could not be found.
            if (const QJsonArray printed = writePapers(*set.recordRow); !printed.isEmpty()) {
                object.insert(QStringLiteral("printed"), printed);
            }
        }
        return object;
    }

    // Writes the order's pages into the folders given and prints those asked for; a page that
    // fails is said and the loop goes on, the order done. Returns how each print went.
    QJsonArray writePapers(qint64 row) {
        // The row is read back from the record, so the pages show what was recorded and not what
        // the program remembers. Without such a row there is nothing to make them from.
        const std::optional<RecordEntry> entry = m_record.entry(row);
        QJsonArray printed;
        if (!entry) {
            return printed;
        }
        for (const auto& [folder, page] : {std::pair{m_labelsTo, CertificatePage::Label},
                                           std::pair{m_certificatesTo,
                                                     CertificatePage::Certificate}}) {
            // An empty folder means that the option was not given, and that page is skipped. The
            // label and the certificate are independent: either folder can be given alone, and a
            // label that fails does not keep the certificate from being written.
            if (folder.isEmpty()) {
                continue;
            }
            const QString path = QDir(folder).filePath(certificateFileName(*entry, page));
            if (const auto problem = writeCertificate(*entry, page, path)) {
                printHuman(*problem);
            } else {
                printHuman(messages::certificateWritten(QDir::toNativeSeparators(path)));
            }
        }
        // The overall result is not used here, as an order whose MMSI is in the radio stays done
        // even if the printer fails. How each print went is put into the array instead.
        printPages(*entry, m_prints, &printed);
        return printed;
    }

    bool m_json;
    QString m_labelsTo;
    QString m_certificatesTo;
    QList<PrintRequest> m_prints;
    // Held by reference, so the record has to outlive this object. In runOrderRun it belongs to
    // the RadioRun, which is declared earlier and so destroyed later.
    Record& m_record;
};

int runOrderRun(const QStringList& arguments) {
    QCommandLineParser parser;
    const RadioOptions options;
    options.addTo(parser);
    const QCommandLineOption yesOption(
        QStringLiteral("yes"),
        Cli::tr("Answers Yes to every question; an MMSI the workshop requires typed again is "
                "still typed for each radio."));
    const QCommandLineOption labelsOption(QStringLiteral("labels-to"),
                                          Cli::tr("Writes the label of each order done into "
                                                  "FOLDER (PDF)."),
                                          QStringLiteral("FOLDER"));
    const QCommandLineOption certificatesOption(
        QStringLiteral("certificates-to"),
        Cli::tr("Writes the certificate of each order done into FOLDER (PDF)."),
        QStringLiteral("FOLDER"));
    parser.addOptions({yesOption, labelsOption, certificatesOption});
    const PrintOptions printOptions;
    printOptions.addTo(parser);
    parse(parser, options.shared, QStringLiteral("orders run"),
          Cli::tr("Programs the open work orders radio after radio: waits for a radio on the "
                  "port, sets the next order into a blank one as set does, and waits for it "
                  "to be disconnected; until no open order is left."),
          PrintOptions::withDefaultPrinters(arguments));
    const QList<PrintRequest> prints = printOptions.requests(parser);
    // Checked before the port is opened, so a printer that cannot be used is found before the
    // first radio is programmed and not after it.
    requirePrinters(prints);
    RadioRun radio(parser, options.shared);
    if (!radio.record()) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    OrderRunShow show(parser.isSet(options.json), parser.value(labelsOption),
                      parser.value(certificatesOption), prints, *radio.record());
    ConsoleQuestions questions(parser.isSet(yesOption));
    // The event lambda has to stop the run, but it is handed to the run's own constructor, before
    // the run exists. The pointer closes that circle: it is set straight after construction, and
    // no event may arrive before then.
    OrderRun* running = nullptr;
    OrderRun run(radio.session(), *radio.record(), radio.portName(),
                 [&](const OrderRunEvent& event) {
                     show(event);
                     // Nobody to answer the questions: every radio would end alike.
                     if (event.kind == OrderRunEvent::Kind::OrderOpenAgain &&
                         questions.hadNobodyToAsk()) {
                         running->stop();
                     }
                 });
    running = &run;
    // From here Ctrl-C ends the run as a whole. With the default handler the current Set would be
    // stopped and nothing would tell the run to finish.
    radio.whenAskedToEnd([&run] { run.stop(); });
    const OrderRunEnd end = run.run(questions);
    switch (end.kind) {
        case OrderRunEnd::Kind::NoOrderLeft:
            printHuman(messages::noOpenOrderLeft());
            return kDone;
        case OrderRunEnd::Kind::Stopped:
            // A stopped run has two causes, the lambda above and a request to end, and the run
            // itself reports both alike. The questions know which it was, and the status follows:
            // declined or interrupted.
            if (questions.hadNobodyToAsk()) {
                printHuman(messages::noTerminalToAsk());
                return kDeclined;
            }
            printHuman(messages::interrupted());
            return kInterrupted;
        case OrderRunEnd::Kind::RecordFailed:
            break;
    }
    // Left for the kind RecordFailed, which must come with its error, as the optional is read
    // without a check.
    throw CommandExit{kRecordFailed, messages::recordProblem(*end.recordError)};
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
        // The ports are listed in one call before any line is printed, so a PortError from it
        // leaves the output empty.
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
    // Adapters the system sees without a usable port. In plain mode they go to the user as advice,
    // so the data lines hold ports that can be opened; with --json they are objects with a null
    // device and a "problem". Finding some does not change the exit status.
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

// Connects, prints the radio's number and then judges it. The answer is printed before the
// comparison with --expect, so a script has the actual number even when the command ends with the
// status for a mismatch.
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
    // Set before the connect, since a connect that fails is when the trace is wanted most: the
    // throw below unwinds the run, and its destructor writes the file.
    run.traceTo(parser.value(options.trace));
    if (auto failed = run.connect()) {
        throw *failed;
    }
    const QString mmsi = run.session().storedMmsi();
    const MmsiFields& fields = run.session().radioFields();
    const bool expects = parser.isSet(expectOption);
    const QString expected = parser.value(expectOption);
    // Without --expect every answer matches. A blank radio has an empty number, so it fails
    // against any digits expected and matches an empty value.
    const bool matches = !expects || mmsi == expected;
    if (parser.isSet(options.json)) {
        QJsonObject object{
            {QStringLiteral("port"), run.portName()},
            {QStringLiteral("mmsi"), mmsi.isEmpty() ? QJsonValue() : QJsonValue(mmsi)},
            {QStringLiteral("wc"), textOrNull(fields.SMmsi_WC)},
            {QStringLiteral("ec"), textOrNull(fields.SMmsi_EC)},
            {QStringLiteral("recorded"),
             run.record() ? QJsonValue(run.connectRecorded()) : QJsonValue()}};
        if (expects) {
            object.insert(QStringLiteral("expected"), expected);
            object.insert(QStringLiteral("matches"), matches);
        }
        printJson(withKindOf(object, mmsi));
    } else {
        printData(mmsi.isEmpty() ? QStringLiteral("blank") : withControlsEscaped(mmsi));
    }
    // The radio's answer stands, but a read the record did not take is the record's failure.
    const int exitCode = !run.connectRecorded() ? kRecordFailed : matches ? kDone : kNotExpected;
    if (!matches) {
        throw CommandExit{exitCode, messages::notTheExpectedMmsi(expected, mmsi)};
    }
    return exitCode;
}

// Checks everything that can be checked without the radio, connects, lets the session ask and
// write, then reports, and makes the papers last. The result is printed before the papers, so a
// certificate or print that fails cannot hide that the radio has been written.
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
    const PrintOptions printOptions;
    printOptions.addTo(parser);
    parse(parser, options.shared, QStringLiteral("set"),
          Cli::tr("Connects to a radio without an MMSI, writes the MMSI once asked twice, and "
                  "reads it back."),
          PrintOptions::withDefaultPrinters(arguments));
    // Whether the option is there is all that is checked here. The digits themselves go to the
    // session's set as typed, and a number it will not write comes back as a refusal.
    if (!parser.isSet(mmsiOption)) {
        throw CommandExit{kUsage, messages::noMmsiGiven()};
    }
    const QList<PrintRequest> prints = printOptions.requests(parser);
    // Comes before the radio is opened. An MMSI is written once into a blank radio, so a missing
    // printer should be known while nothing has been done yet.
    requirePrinters(prints);
    const QString digits = parser.value(mmsiOption);
    RadioRun run(parser, options.shared);
    // The pages are made from the Set's row: without a record there is none, and the radio
    // must not be written for pages that cannot come.
    if (!prints.isEmpty() && !run.record()) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    run.traceTo(parser.value(options.trace));
    const JobDetails job = jobOptions.details(parser);
    // The JSON shows the details trimmed. It is built ahead of the connect because a failed
    // connect prints the job too.
    const QJsonObject jobJson = jsonOf(trimmedJob(job));
    // Carries the answers given on the command line: Yes to all, the job's details and the second
    // copy of the MMSI. That copy is an optional, so a missing one can be told from a wrong one.
    ConsoleQuestions questions(parser.isSet(yesOption), job, jobOptions.again(parser));
    // Used for the two ways to fail, the connect and the Set itself. It captures the questions by
    // reference, so "warnings" holds those answered up to the moment of printing; after a failed
    // connect no question has been asked.
    const auto printResult = [&](const QString& result, const QString& message,
                                 const QJsonValue& recorded, const QJsonValue& row) {
        printHuman(message);
        if (parser.isSet(options.json)) {
            printJson(withKindOf({{QStringLiteral("port"), run.portName()},
                                  {QStringLiteral("mmsi"), digits},
                                  {QStringLiteral("result"), result},
                                  {QStringLiteral("recorded"), recorded},
                                  {QStringLiteral("row"), row},
                                  {QStringLiteral("message"), message},
                                  {QStringLiteral("warnings"),
                                   QJsonArray::fromStringList(questions.answeredWarnings())},
                                  {QStringLiteral("job"), jobJson}},
                                 digits));
        }
    };

    // The end is returned as a status, not thrown, because printResult has already printed its
    // message. With --json a failed connect so still gives an object, whose "recorded" and "row"
    // are null because no Set was begun.
    if (const auto failed = run.connect()) {
        printResult(QStringLiteral("failed"), failed->message, QJsonValue(), QJsonValue());
        return failed->exitCode;
    }
    // The option does not allow the number outright: it changes a refusal into a question, which
    // the user, or --yes, must still answer.
    const auto policy = parser.isSet(allowUnallocatedMidOption) ? UnallocatedMidPolicy::Ask
                                                                : UnallocatedMidPolicy::Refuse;
    const SetResult result =
        run.session().set(digits, questions, policy, parser.isSet(dryRunOption));
    const SetReport report = reportOf(result);
    // A Set counts as declined also when there was no terminal to ask on. The user then did not
    // say No, so the message tells of the missing terminal; the word "declined" and its status
    // stay the same.
    const bool nobodyAsked =
        result.outcome == SetResult::Outcome::Declined && questions.hadNobodyToAsk();
    QString message = nobodyAsked ? messages::noTerminalToAsk() : messages::setOutcome(result);
    if (const auto notRecorded = messages::setOutcomeNotRecorded(result)) {
        message += QStringLiteral("\r\n\r\n") + *notRecorded;
    }
    // A failed Set returns early, and without --json it prints words for the user but no result
    // word as data. The other outcomes print theirs further down, after the lines.
    if (result.outcome == SetResult::Outcome::Failed) {
        printResult(report.result, message, recordedOf(result), rowOrNull(result.recordRow));
        return report.exitCode;
    }
    printHuman(message);
    if (parser.isSet(options.json)) {
        QJsonObject object{
            {QStringLiteral("port"), run.portName()},
            {QStringLiteral("mmsi"), digits},
            {QStringLiteral("result"), report.result},
            {QStringLiteral("recorded"), recordedOf(result)},
            {QStringLiteral("row"), rowOrNull(result.recordRow)},
            {QStringLiteral("message"), message},
            {QStringLiteral("warnings"), QJsonArray::fromStringList(questions.answeredWarnings())},
            {QStringLiteral("job"), jobJson}};
        // The key is present when the Set returned lines, as a dry run does with those it would
        // send. They are trimmed, so the line endings meant for the radio do not show up in the
        // text.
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
        // The result word comes after the lines, so a script that reads plain output finds it in
        // the last line of data.
        printData(report.result);
    }
    // Asked of the outcome, not of the exit status: a dry run also ends with kDone but has no
    // number read back to certify. If the file cannot be written, the exit thrown from here
    // replaces the Set's own status.
    if (parser.isSet(certificateOption) && result.outcome == SetResult::Outcome::Confirmed) {
        writeCertificateOf(run.record(), result.recordRow, CertificatePage::Certificate,
                           parser.value(certificateOption));
    }
    // Reads the row from the record anew and prints after the certificate file is written. A
    // failed print returns its own status, so it is seen even though the radio was programmed.
    if (!prints.isEmpty() && result.outcome == SetResult::Outcome::Confirmed &&
        !printPages(entryOf(run.record(), result.recordRow), prints)) {
        return kPrintFailed;
    }
    return report.exitCode;
}

// All checks on the options come before the record is opened. The rows are then written as the
// record hands them over, not collected first, so a long record needs little memory and its first
// rows appear early.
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
          Cli::tr("Prints the record, newest first: row, time, event, host, port, adapter's serial "
                  "number, MMSI before, MMSI asked for, outcome, vessel, radio serial number, "
                  "the server's login that wrote it (login@address); a Set whose program died "
                  "is \"interrupted\"."),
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
    // One to nine digits, as the filter is the beginning of a number: "235" passes, while ten
    // digits, a letter or an empty value do not. The expression is static, so it is compiled once.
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
        // The record can fail after rows have gone into the stream. They are pushed out first, so
        // that the rows that were read are kept and stand before the error's message.
        out.flush();
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    // Matters when no row passed the filter: the CSV then consists of its head alone. After a row
    // it has no effect.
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
        // Without a role nothing is changed. In both cases the role is then read from the record,
        // so what is printed is what the record now holds and not an echo of the argument.
        if (!role.isEmpty()) {
            record->setBenchRole(role);
        }
        current = record->benchRole();
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    // With no role set, nothing goes out as data and the sentence below says so. A script can take
    // empty output to mean none.
    if (current) {
        printData(*current);
    }
    printHuman(messages::benchRole(current));
    return kDone;
}

int runRecord(const QStringList& arguments) {
    // value(0) is an empty string when there are no arguments, so a bare "record" fails both
    // comparisons and ends as an unknown command.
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
    // Spaces around a code, empty parts and repeats are dropped: "a, b,,a" would give a and b. All
    // codes are looked up before the record is opened, so one misspelt code leaves the
    // requirements as they were.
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
        // Tells clearing from asking. With --none the list is empty and is stored, which removes
        // the requirements; with neither a list nor --none nothing is stored. The record is read
        // back afterwards either way.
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

// Sends a subcommand on without its own name. The list has no subcommand word, so anything that is
// empty or starts with "-" belongs to it, and it gets the arguments whole: "orders --open" lists,
// while "orders opne" is an unknown command.
int runOrders(const QStringList& arguments) {
    const QString subcommand = arguments.value(0);
    if (subcommand == QLatin1String("import")) {
        return importOrders(arguments.mid(1));
    }
    if (subcommand == QLatin1String("cancel")) {
        return cancelOrder(arguments.mid(1));
    }
    if (subcommand == QLatin1String("run")) {
        return runOrderRun(arguments.mid(1));
    }
    if (!subcommand.isEmpty() && !subcommand.startsWith(u'-')) {
        throw CommandExit{kUsage, messages::unknownCommand(QStringLiteral("orders ") + subcommand)};
    }
    return listOrders(arguments);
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
    const QCommandLineOption printOption(
        QStringLiteral("print"),
        Cli::tr("Prints it on PRINTER, given as --print=PRINTER, or on the system's default "
                "printer: a page printed again."),
        QStringLiteral("PRINTER"));
    parser.addOptions({rowOption, outOption, labelOption, printOption});
    parse(parser, shared, QStringLiteral("certificate"),
          Cli::tr("Writes the certificate of a Set confirmed by the read-back, with its QR code."),
          PrintOptions::withDefaultPrinters(arguments));
    bool isNumber = false;
    const qint64 row = parser.value(rowOption).toLongLong(&isNumber);
    // A missing --row leaves an empty text, which is not a number and fails here too. At least one
    // of --out and --print is needed, and both may be given.
    if (!isNumber || !(parser.isSet(outOption) || parser.isSet(printOption))) {
        throw CommandExit{kUsage, messages::certificateUsage()};
    }
    const auto record = Record::open(recordLocation(shared, parser));
    const CertificatePage page =
        parser.isSet(labelOption) ? CertificatePage::Label : CertificatePage::Certificate;
    if (parser.isSet(outOption)) {
        // The file is made first, and a failure throws, so nothing is printed when both were asked
        // for and the file could not be written. A null record is passed on as it is, since
        // entryOf answers for it.
        writeCertificateOf(record.get(), row, page, parser.value(outOption));
    }
    if (parser.isSet(printOption)) {
        const RecordEntry entry = entryOf(record.get(), row);
        // The file's path through writeCertificateOf reports a row without a confirmed Set by
        // itself. Printing has no such step, so the check is made here before a page is sent.
        if (!isCertifiable(entry)) {
            throw CommandExit{kRefused, messages::notCertifiable(entry.id)};
        }
        return printPages(entry, {{page, parser.value(printOption)}}) ? kDone : kPrintFailed;
    }
    return kDone;
}

int runPrinters(const QStringList& arguments) {
    QCommandLineParser parser;
    const SharedOptions shared;
    shared.addTo(parser, false, false);
    const QCommandLineOption json = jsonOption();
    parser.addOption(json);
    parse(parser, shared, QStringLiteral("printers"),
          Cli::tr("Lists the printers this system offers, for --print-label and "
                  "--print-certificate: name and description, TAB-separated, then whether it "
                  "is the default printer and whether it is stopped."),
          arguments);
    QList<SystemPrinter> printers;
    // The list is filled through the parameter, and the return value is the problem if there is
    // one. A system without printers is no problem: it gives an empty list, a sentence for the
    // user and kDone.
    if (const auto problem = listPrinters(printers)) {
        throw CommandExit{kPrintFailed, *problem};
    }
    for (const SystemPrinter& printer : printers) {
        if (parser.isSet(json)) {
            printJson({{QStringLiteral("name"), printer.name},
                       {QStringLiteral("description"), textOrNull(printer.description)},
                       {QStringLiteral("default"), printer.isDefault},
                       {QStringLiteral("stopped"), printer.isStopped}});
            continue;
        }
        // The marks are words for scripts, the same in every language.
        QStringList fields{withControlsEscaped(printer.name),
                           withControlsEscaped(printer.description)};
        if (printer.isDefault) {
            fields.append(QStringLiteral("default"));
        }
        if (printer.isStopped) {
            fields.append(QStringLiteral("stopped"));
        }
        printData(fields.join(u'\t'));
    }
    if (printers.isEmpty()) {
        printHuman(messages::noPrinters());
    }
    return kDone;
}

/// The radio's port that doctor and support-report check: --port, or the simulated radio,
/// which @p simulator then holds; empty when neither is given.
static QString portToCheck(const SharedOptions& shared, const QCommandLineParser& parser,
                           std::unique_ptr<SimulatedRadio>& simulator) {
    // Resembles the choice in RadioRun, but here it is fine to name no radio, as the other checks
    // can do without one. The caller must keep the simulator alive as long as the port's name is
    // in use, since destroying it takes the device away.
    if (shared.simulated(parser)) {
        simulator = SimulatedRadio::start(parser.value(shared.simulateMmsi));
        if (!simulator) {
            throw CommandExit{kUsage, {}};
        }
        return simulator->devicePath();
    }
    return parser.isSet(shared.port) ? deviceNamed(parser.value(shared.port)) : QString();
}

int runDoctor(const QStringList& arguments) {
    QCommandLineParser parser;
    const SharedOptions shared;
    shared.addTo(parser, true, true);
    const QCommandLineOption json = jsonOption();
    parser.addOption(json);
    parse(parser, shared, QStringLiteral("doctor"),
          Cli::tr("Checks this bench: the program, the ports and their adapters, with --port the "
                  "radio, and the record. One line per check, \"ok\", \"warning\" or "
                  "\"problem\", with what to do; exit status 11 when a check finds a problem."),
          arguments);
    // Declared outside the request so that the simulated radio lives until the command returns,
    // and with it the device that checkBench opens.
    std::unique_ptr<SimulatedRadio> simulator;
    // The braces evaluate from left to right, so the port is settled before the record's location.
    // Either can throw, and then no check is run: an address that cannot be used ends this command
    // instead of becoming one of its findings.
    const CheckupRequest request{portToCheck(shared, parser, simulator),
                                 recordLocation(shared, parser), pageSupport()};
    const QList<Check> checks = checkBench(request);
    for (const Check& check : checks) {
        if (parser.isSet(json)) {
            // Indexed by the number of the verdict, so the words must stand in the order of its
            // enumerators. A verdict added there needs a word here, or the index runs past the
            // end.
            static constexpr const char* kVerdicts[] = {"ok", "warning", "problem"};
            printJson({{QStringLiteral("verdict"),
                        QLatin1String(kVerdicts[static_cast<int>(check.verdict)])},
                       {QStringLiteral("finding"), check.finding},
                       {QStringLiteral("fix"), textOrNull(check.fix)}});
        } else {
            printData(checkLine(check));
        }
    }
    // Warnings leave the status at kDone; a problem in any check changes it. The status is
    // computed after all the lines are printed, so every finding is shown first.
    return anyProblem(checks) ? kBenchProblem : kDone;
}

int runSupportReport(const QStringList& arguments) {
    QCommandLineParser parser;
    const SharedOptions shared;
    shared.addTo(parser, true, true);
    const QCommandLineOption out(QStringLiteral("out"),
                                 Cli::tr("The file to write the report to."),
                                 QStringLiteral("FILE"));
    parser.addOption(out);
    parse(parser, shared, QStringLiteral("support-report"),
          Cli::tr("Writes a plain text file for the developers: the check-up of this bench, "
                  "the versions, the system, the ports, the record's address without its "
                  "password and the last rows made on this machine; with --port, the radio's "
                  "connect and the line's exchanges. Nothing secret."),
          arguments);
    if (!parser.isSet(out)) {
        throw CommandExit{kUsage, messages::noReportFileGiven()};
    }
    SupportReportInput input;
    // Calls the shared options directly and not the helper above, which would end the command. A
    // report is wanted most when something is broken, so an unusable address becomes a line of the
    // report, and the record stays unset.
    try {
        input.record = shared.recordLocation(parser);
    } catch (const RecordError& error) {
        input.recordAddressProblem = messages::recordProblem(error);
    }
    std::unique_ptr<SimulatedRadio> simulator;
    // A port that cannot be found does end the command, unlike the record's address, since
    // deviceNamed throws for it. Without --port the name is empty and the report is made without a
    // radio.
    input.radioPort = portToCheck(shared, parser, simulator);
    input.pages = pageSupport();
    // The native form is for the two messages. The file is written to the path as it was typed.
    const QString path = QDir::toNativeSeparators(parser.value(out));
    if (const auto problem = writeSupportReport(parser.value(out), input)) {
        throw CommandExit{kReportFailed, messages::supportReportNotWritten(path, *problem)};
    }
    printHuman(messages::supportReportWritten(path));
    return kDone;
}

}  // namespace pelora::cli
