/*
 * Drives a radio on one serial port: connects to it, probes for it, reads its fields and sets an
 * MMSI into a blank one. These commands go through runCommand, which turns away a second one while
 * the first is under way and turns port errors and ended waits into a failure in the result. The
 * radio's answers come in apart from the commands, through onEepromAnswer, and leave their values
 * in m_fields and m_lastMmsiAnswer, which the commands then look at. Work on the record is handed
 * to the record's own thread, and a Set has its row there before its first write. Going to
 * Disconnected forgets all that was read.
 */
#include "session/session.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include "ports/usb_adapter.h"
#include "protocol/errors.h"
#include "radio/eeprom_map.h"
#include "radio/mmsi_access.h"
#include "radio/mmsi_entry.h"
#include "radio/mmsi_kind.h"
#include "session/session_messages.h"
#include "session/session_record_p.h"

// The steps of the connect, the Read and the Set and how each ended; off by default:
// QT_LOGGING_RULES="pelora.session.debug=true".
Q_LOGGING_CATEGORY(lcSession, "pelora.session", QtWarningMsg)

namespace pelora {

namespace {

// The port is opened and closed once at this rate before the link rate is used: see wakeAndOpen.
constexpr qint32 kWakeBaudRate = 1200;
constexpr qint32 kLinkBaudRate = 57600;
// Waited after each of the three openings in wakeAndOpen, so a connect or a probe spends at least
// 150 ms settling.
constexpr quint32 kSettleMs = 50;
// A field from the radio may be longer than the MMSI; digitsOf keeps this many leading characters.
constexpr qsizetype kMmsiDigits = 9;
// A radio that is there answers the handshake within a few milliseconds.
constexpr quint32 kProbeWaitMs = 150;

// Under Wine a connect has hung when the record opened while the port woke; on Windows the
// record is ready before the port is touched.
#ifdef Q_OS_WIN
constexpr bool kRecordOpensWhilePortWakes = false;
#else
// The connect then goes on while the record opens, and waits for the record only at its end, in
// recordConnect.
constexpr bool kRecordOpensWhilePortWakes = true;
#endif

// The subject is what the refusal is about, chosen by the caller: the MMSI already stored, the
// digits entered, or the codes of the missing details.
SetResult refused(Refusal why, QString subject = {}) {
    SetResult result;
    result.outcome = SetResult::Outcome::Refused;
    result.refusal = why;
    result.subject = std::move(subject);
    return result;
}

// Returned only before the first write, so a declined Set has sent nothing and has no row.
SetResult declined() {
    SetResult result;
    result.outcome = SetResult::Outcome::Declined;
    return result;
}

// For a record that fails before the writes: the Set ends there, since it may not write without
// its row. A failure after the writes goes into recordError of the real outcome instead.
SetResult notRecorded(const RecordError& error) {
    SetResult result = refused(Refusal::NotRecorded);
    result.recordError = error;
    return result;
}

// A field shorter than nine characters is taken whole, and an empty one gives an empty string.
QString digitsOf(const QByteArray& mmsiField) {
    return QString::fromLatin1(mmsiField.left(kMmsiDigits));
}

// Called from the job that prepareRecord posts, so the adapter is looked up on the record's thread
// and not on the one that wakes the port.
PortIdentity identityOf(const QString& portName) {
    const UsbAdapter adapter = usbAdapterOf(portName);
    return {portName,     adapter.vendorId, adapter.productId, adapter.serialNumber,
            adapter.chip, adapter.location};
}

}  // namespace

// Passed from the job that prepares the record to the job that enters the connect's row. The first
// fills it and the second reads it, which needs no lock because the record's thread runs them in
// that order. Each job shares ownership, so a new connect can replace the session's pointer while
// an old job still runs.
struct Session::RecordPreparation {
    PortIdentity port;
    /// Set when the record did not open: the connect's row says so without a second wait.
    std::optional<RecordError> openFailed;
};

Session::Session(QObject* parent) : QObject(parent) {
    // Both handlers work by changing the session's fields and state, which a command under way
    // then finds changed when its wait ends.
    m_link.setEepromAnswerHandler([this](const RxFields& fields) { onEepromAnswer(fields); });
    connect(&ComPort1, &ComPort::deviceLost, this, &Session::onDeviceLost);
}

Session::~Session() { closePort(SequenceEnded::Reason::Closed); }

void Session::recordEventsIn(const RecordLocation& location) {
    // The old record is let go before the new one is opened, so the session never holds two. When
    // none opens, connects and Sets go on without rows.
    m_eventRecord.reset();
    m_eventRecord = SessionRecord::open(location);
    if (m_eventRecord) {
        (void)m_eventRecord->post([](Record& opened) { enterEarlierOutcomes(opened); });
    }
}

// Goes through the outcomes kept in the file for this very record, and takes out of the file just
// those the record accepted. If the third of three throws, the first two are still removed and the
// third stays; one that is not accepted stays as well.
void Session::enterEarlierOutcomes(Record& record) {
    UnrecordedOutcomesFile file;
    QList<UnrecordedOutcome> entered;
    for (const UnrecordedOutcome& kept : file.of(record.location().description())) {
        try {
            if (record.enterEarlierOutcome(kept)) {
                entered.append(kept);
            }
        } catch (const RecordError&) {
            break;  // the record is still away: kept for the next start
        }
    }
    (void)file.remove(entered);
}

// Waits for the record's thread, behind whatever was posted to it before.
QList<qint64> Session::unrecordedCompletions() {
    if (!m_eventRecord) {
        return {};
    }
    return m_eventRecord->call([](Record& record) { return record.unrecordedRows(); });
}

// Gives the record one more try, then moves what is left from the record into the file. The caller
// gets the outcomes themselves too, along with the file's path and how the saving went.
KeptOutcomes Session::keepUnrecordedOutcomes() {
    if (!m_eventRecord) {
        return {};
    }
    KeptOutcomes kept;
    kept.outcomes = m_eventRecord->call([](Record& record) {
        (void)record.retryUnrecorded();
        return record.takeUnrecorded();
    });
    UnrecordedOutcomesFile file;
    kept.file = file.path();
    kept.kept = file.add(kept.outcomes);
    return kept;
}

// Empty both for a blank radio and for one that has not answered yet; code that must tell these
// apart looks at m_lastMmsiAnswer, as connectSequence does.
QString Session::storedMmsi() const {
    if (!m_lastMmsiAnswer || m_lastMmsiAnswer->kind != MmsiFieldAnswer::Kind::Stored) {
        return {};
    }
    return QString::fromLatin1(m_lastMmsiAnswer->shown);
}

// Running one command at a time -----------------------------------------------------------

bool Session::isConnected() const {
    // Busy counts, because a Read or Set checks this while it holds the session busy. Connecting
    // does not, so answers that arrive before CP mode is entered are dropped.
    return m_state == ConnectionState::Connected || m_state == ConnectionState::Busy;
}

template <typename Result, typename Command>
Result Session::runCommand(ConnectionState during, Command&& command) {
    // On a failure only the failure is filled in, and the outcome stays as a newly made Result has
    // it.
    Result result;
    // A command may be called while another one waits; it is turned away here without touching the
    // port or the state.
    if (m_state == ConnectionState::Connecting || m_state == ConnectionState::Busy) {
        result.failure = {CommandFailure::Kind::Busy, {}, {}, m_portName, {}};
        return result;
    }
    // What the record did not take at the end of an earlier Set goes in first, while the
    // command begins: the record's thread does its work in the order it was handed over.
    if (m_eventRecord) {
        (void)m_eventRecord->post([](Record& record) { return record.retryUnrecorded(); });
    }
    // A Read or Set on a connected radio holds the session busy until it ends; a connect
    // does so through its own state.
    const bool holdsBusy = during == ConnectionState::Busy && m_state == ConnectionState::Connected;
    // With no radio connected the state stays as it is and the command still runs; a Set then
    // refuses with NotConnected.
    if (holdsBusy) {
        setState(ConnectionState::Busy);
    }
    const auto idleAgain = qScopeGuard([this, holdsBusy] {
        // A stop or a lost port may have made the session Disconnected meanwhile, and that must
        // not be turned back into Connected.
        if (holdsBusy && m_state == ConnectionState::Busy) {
            setState(ConnectionState::Connected);
        }
    });
    try {
        return command();
    } catch (const PortError& error) {
        result.failure = failureOf(error);
    } catch (const SequenceEnded& ended) {
        result.failure = failureOf(ended);
    }
    qCDebug(lcSession).noquote() << "command ended:" << messages::commandFailure(result.failure);
    return result;
}

CommandFailure Session::failureOf(const PortError& error) const {
    return {CommandFailure::Kind::PortFailed, error, {}, m_portName, {}};
}

CommandFailure Session::failureOf(const SequenceEnded& ended) const {
    // Only a lost device has a reason text. It comes from onDeviceLost, which stores it before it
    // detaches the link.
    const bool lost = ended.reason() == SequenceEnded::Reason::DeviceLost;
    return {CommandFailure::Kind::Ended, {}, ended.reason(), m_portName,
            lost ? m_lostReason : QString()};
}

// Connect and disconnect -----------------------------------------------------------------

void Session::ComPortSetup(const QString& portName, qint32 baudRate) {
    // Opened just to be closed again: the opening that lasts is the third one, in wakeAndOpen.
    ComPort1.open(portName, baudRate);
    ComPort1.close();
}

ConnectResult Session::connectTo(const QString& portName) {
    ConnectResult ended = runCommand<ConnectResult>(ConnectionState::Connecting, [&] {
        ConnectResult result;
        result.outcome = connectSequence(portName);
        result.portName = portName;
        // A radio that entered CP mode but did not answer for its MMSI is still connected and gets
        // a row; a port where CP mode was not entered gets none.
        if (isConnected()) {
            result.notRecorded = recordConnect();
        }
        const QString problem = messages::connectProblem(result);
        qCDebug(lcSession).noquote()
            << "connect ended:"
            << (!problem.isEmpty()      ? problem
                : storedMmsi().isEmpty() ? QStringLiteral("the radio holds no MMSI")
                                         : QStringLiteral("the radio holds %1").arg(storedMmsi()));
        if (result.notRecorded) {
            qCDebug(lcSession).noquote()
                << "connect not recorded:" << messages::recordProblem(*result.notRecorded);
        }
        return result;
    });
    // Worked out again from the final result, because a connect ended by an exception never
    // reached the same lines inside the command.
    const QString problem = messages::connectProblem(ended);
    noteOutcome(QStringLiteral("connect ") + portName,
                !problem.isEmpty()       ? problem
                : storedMmsi().isEmpty() ? QStringLiteral("blank")
                                         : QStringLiteral("MMSI ") + storedMmsi());
    return ended;
}

ConnectResult::Outcome Session::connectSequence(const QString& portName) {
    // Stored before anything can throw, so that failureOf names the port this connect was for.
    m_portName = portName;
    if (portName.isEmpty()) {
        throw PortError(PortError::Kind::NoPortChosen);
    }
    setState(ConnectionState::Connecting);
    // Handed over before the port is touched, so the record can open during the settling times.
    prepareRecord(portName);
    // Whatever ends the connect early leaves the port closed and the session disconnected.
    auto notConnected = qScopeGuard([this] {
        closePort();
        setState(ConnectionState::Disconnected);
    });
    m_lostReason.clear();
    enterCpMode(portName);
    // enterCpMode reports success only through the state; anything but Connected means the
    // handshake failed, and the guard closes the port.
    if (m_state != ConnectionState::Connected) {
        return ConnectResult::Outcome::NoCpMode;
    }
    // From here on the connection is kept: a radio that leaves the MMSI unanswered gives NoAnswer,
    // but the port stays open.
    notConnected.dismiss();
    GetMmsiInfo(m_link);
    // Both reads read the same EEPROM: the row goes in while the second one runs.
    if (answeredEveryField()) {
        // Skipped when a field is still missing; recordConnect then posts the row after the second
        // read.
        postConnectRow();
    }
    GetMmsiInfo(m_link);
    if (!m_lastMmsiAnswer) {
        return ConnectResult::Outcome::NoAnswer;
    }
    return m_lastMmsiAnswer->kind == MmsiFieldAnswer::Kind::Blank
               ? ConnectResult::Outcome::Blank
               : ConnectResult::Outcome::HoldsMmsi;
}

void Session::wakeAndOpen(const QString& portName) {
    qCDebug(lcSession).noquote() << "waking the radio on" << portName;
    // The order matters: open and close at the wake rate, settle, open and close at the link rate,
    // settle, then open at the link rate to stay.
    ComPortSetup(portName, kWakeBaudRate);
    m_link.WaitSlp(kSettleMs);
    ComPortSetup(portName, kLinkBaudRate);
    m_link.WaitSlp(kSettleMs);
    ComPort1.open(portName, kLinkBaudRate);
    // Attached before DTR and RTS go up, so the link already has the device when the radio sees
    // the lines rise.
    m_link.attach(&ComPort1.device(), [this] { return ComPort1.driverOutputQueue(); });
    ComPort1.raiseDtrAndRts();
    m_link.WaitSlp(kSettleMs);
}

void Session::enterCpMode(const QString& portName) {
    wakeAndOpen(portName);
    if (!m_link.GotoCpMode()) {
        qCDebug(lcSession) << "CP mode not entered";
        return;
    }
    qCDebug(lcSession) << "CP mode entered";
    // Nothing read from an earlier radio is ever written into this one.
    m_fields.clear();
    // Cleared while the state is still Connecting. onEepromAnswer takes answers only once
    // connected, so nothing the new radio says can be wiped here.
    m_lastMmsiAnswer.reset();
    setState(ConnectionState::Connected);
}

// Finds out whether a radio answers and leaves the port closed again, so a connectTo that follows
// wakes the radio anew.
ProbeResult Session::probe(const QString& portName) {
    return runCommand<ProbeResult>(ConnectionState::Connecting, [&] {
        m_portName = portName;
        if (isConnected()) {
            // The port is in use by the session itself and is not touched; the state alone gives
            // the answer.
            return ProbeResult{ProbeResult::Outcome::Answers, {}};
        }
        setState(ConnectionState::Connecting);
        const auto closed = qScopeGuard([this] {
            closePort();
            setState(ConnectionState::Disconnected);
        });
        m_lostReason.clear();
        wakeAndOpen(portName);
        // Silence is an outcome of its own and not a failure. A port that cannot be opened throws
        // instead and comes back as Failed, which is how OrderRun tells a missing port from a
        // missing radio.
        const bool answers = m_link.answersSync(kProbeWaitMs);
        return ProbeResult{answers ? ProbeResult::Outcome::Answers : ProbeResult::Outcome::Silent,
                           {}};
    });
}

// Done says that both passes came to their end, not that the radio answered. A caller that needs
// to know listens for mmsiFieldAnswered during the read, as OrderRun::stillThere does.
ReadResult Session::read() {
    const ReadResult ended = runCommand<ReadResult>(ConnectionState::Busy, [this] {
        readTwice();
        ReadResult result;
        result.outcome = ReadResult::Outcome::Done;
        return result;
    });
    noteOutcome(QStringLiteral("read"), ended.outcome == ReadResult::Outcome::Done
                                            ? QStringLiteral("done")
                                            : messages::commandFailure(ended.failure));
    return ended;
}

void Session::readTwice() {
    GetMmsiInfo(m_link);
    GetMmsiInfo(m_link);
}

// Refuses while a command is under way, because that command still uses the port; stop() is the
// call that ends one.
bool Session::disconnectFromRadio() {
    if (m_state == ConnectionState::Connecting || m_state == ConnectionState::Busy) {
        return false;
    }
    closePort();
    setState(ConnectionState::Disconnected);
    return true;
}

void Session::closePort(SequenceEnded::Reason reason) {
    // The link works on the port's device, so it lets go before the port closes.
    m_link.detach(reason);
    ComPort1.close();
}

void Session::stop() {
    // Cutting the sequence between two writes would leave the MMSI and its counters out of step,
    // so the wish is only noted and writeAndConfirm acts on it after the last write.
    if (m_writesUnderWay) {
        m_stopAfterWrites = true;
        return;
    }
    // A command that is waiting ends with the reason Stopped, and runCommand gives it back as a
    // failure of kind Ended.
    m_link.endWaits(SequenceEnded::Reason::Stopped);
    closePort(SequenceEnded::Reason::Stopped);
    setState(ConnectionState::Disconnected);
}

void Session::setState(ConnectionState state) {
    // Cleared before stateChanged goes out, so a listener that asks for storedMmsi on Disconnected
    // gets an empty string and not the last radio's number.
    if (state == ConnectionState::Disconnected) {
        m_fields.clear();
        m_lastMmsiAnswer.reset();
    }
    if (m_state != state) {
        m_state = state;
        emit stateChanged(state);
    }
}

void Session::onDeviceLost(const QString& portName, const QString& reason) {
    qCDebug(lcSession).noquote() << "port lost:" << portName << reason;
    // Stored first, because the command that ends through the detach below reads it in failureOf.
    m_lostReason = reason;
    m_link.detach(SequenceEnded::Reason::DeviceLost);
    setState(ConnectionState::Disconnected);
    // Sent after the state has changed, so listeners find the session already disconnected.
    emit deviceLost(portName, reason);
}

// The EEPROM answer step -----------------------------------------------------------------

void Session::onEepromAnswer(const RxFields& fields) {
    // Until CP-mode entry has succeeded nothing is asked; a stray answer (noise that passed
    // the checksum, a late answer of an earlier connection) must not count.
    if (!isConnected()) {
        return;
    }
    // Set only while readBackAfter runs. The raw answer is noted apart from m_fields, which still
    // hold the values just sent.
    if (m_readBackAnswers) {
        noteReadBackAnswer(fields);
    }
    const auto answer = applyEepromAnswer(m_fields, fields);
    if (!answer) {
        return;
    }
    m_lastMmsiAnswer = answer;
    emit mmsiFieldAnswered(*answer);
}

// Set ------------------------------------------------------------------------------------

SetResult Session::set(const QString& digits, SetQuestions& questions, const SetRules& rules) {
    // However the Set ends, refused, declined or failed, it comes back through here and is noted
    // once.
    const SetResult result = runCommand<SetResult>(
        ConnectionState::Busy, [&] { return checkAndAsk(digits, questions, rules); });
    qCDebug(lcSession).noquote() << "Set of" << digits << "ended:" << messages::setOutcome(result);
    noteOutcome(QStringLiteral("set ") + digits, messages::setOutcome(result));
    return result;
}

void Session::noteOutcome(const QString& command, const QString& outcome) {
    // A window left open for weeks keeps the latest, as the link keeps its latest lines.
    if (m_outcomes.size() == kOutcomesKept) {
        m_outcomes.removeFirst();
    }
    m_outcomes.append({QDateTime::currentDateTime(), command, outcome});
}

// Runs the checks from the cheapest to the ones that need a person, and only then goes on to the
// writes. Every return before writeAndConfirm leaves the radio untouched and the record without a
// row.
SetResult Session::checkAndAsk(const QString& digits, SetQuestions& questions,
                               const SetRules& rules) {
    if (!isConnected()) {
        return refused(Refusal::NotConnected);
    }
    if (!storedMmsi().isEmpty()) {
        return refused(Refusal::AlreadySet, storedMmsi());
    }
    // The digits are taken once, here; answers that arrive later change nothing.
    switch (checkMmsiEntry(digits)) {
        case MmsiEntryCheck::WrongLength:
            return refused(Refusal::WrongLength, digits);
        case MmsiEntryCheck::NotANumber:
            return refused(Refusal::NotANumber, digits);
        case MmsiEntryCheck::OutOfRange:
            return refused(Refusal::OutOfRange, digits);
        case MmsiEntryCheck::Valid:
            break;
    }
    JobDetails job;
    // An empty result means go on, with the job filled in; a result means the Set ends with it.
    // ruleOnEarlierWrite works the same way.
    if (auto ended = takeJob(digits, questions, job)) {
        return *std::move(ended);
    }
    // Digits for which leadingMid finds none skip this check altogether.
    if (const auto mid = leadingMid(digits); mid && !findMid(*mid)) {
        switch (rules.unallocatedMid) {
            case UnallocatedMidPolicy::Refuse:
                return refused(Refusal::UnallocatedMid, digits);
            case UnallocatedMidPolicy::Ask:
                if (!questions.confirm({Question::Kind::UnallocatedMid,
                                        messages::unallocatedMidQuestion(*mid)})) {
                    return declined();
                }
                break;
            case UnallocatedMidPolicy::Allow:
                break;
        }
    }
    std::optional<PriorWrite> earlier;
    try {
        // Rows up to vouchedThrough have been weighed already and do not count. With 40, a write
        // of these digits in row 38 is passed over and one in row 41 is reported; with 0, every
        // row counts.
        earlier = earlierWriteOf(digits, rules.vouchedThrough.value_or(0));
    } catch (const RecordError& error) {
        return notRecorded(error);
    }
    if (earlier) {
        if (auto ended = ruleOnEarlierWrite(digits, *earlier, questions, rules)) {
            return *std::move(ended);
        }
    }
    // The second question is not put when the first is answered with no.
    if (!questions.confirm({Question::Kind::FirstConfirmation, messages::firstConfirmation()}) ||
        !questions.confirm(
            {Question::Kind::SecondConfirmation, messages::secondConfirmation(digits)})) {
        return declined();
    }
    // The radio may have gone while the questions were open; that was reported.
    if (!isConnected()) {
        return refused(Refusal::NotConnected);
    }
    const QByteArray mmsiField = mmsiFieldFor(digits);
    m_fields.SMmsi_No = mmsiField;
    // Whole fields are compared here, as they would be sent, and not just the nine digits.
    if (m_fields.SMmsi_Old == mmsiField) {
        return refused(Refusal::SameAsBefore, digits);
    }
    // The newest row already dealt with goes along, so that beginSetRow objects only to a write
    // that came after it.
    return writeAndConfirm(mmsiField, job, questions, rules,
                           earlier ? earlier->newestId : rules.vouchedThrough.value_or(0));
}

std::optional<SetResult> Session::ruleOnEarlierWrite(const QString& digits,
                                                     const PriorWrite& earlier,
                                                     SetQuestions& questions,
                                                     const SetRules& rules) {
    // The replaced radio's row, named by a person, is the only write that goes ahead unasked:
    // a newer one is a write nobody has seen.
    if (rules.replacingRow && *rules.replacingRow == earlier.newestId) {
        return std::nullopt;
    }
    // A replacing row that is not the newest is refused even where the policy is to ask. With
    // replacingRow 12, a newest row 12 goes ahead, but a newest row 15 ends the Set.
    if (rules.sameMmsi == SameMmsiPolicy::Refuse || rules.replacingRow) {
        SetResult result = refused(Refusal::SameMmsiRecorded, digits);
        // Callers need the row and not just the refusal: OrderRun::settle holds the order with
        // this id.
        result.earlierWrite = earlier;
        return result;
    }
    if (!questions.confirm(
            {Question::Kind::SameMmsiRecorded, messages::sameMmsiRecorded(digits, earlier)})) {
        return declined();
    }
    return std::nullopt;
}

std::optional<SetResult> Session::takeJob(const QString& digits, SetQuestions& questions,
                                          JobDetails& job) {
    JobRequest request;
    try {
        if (m_eventRecord) {
            // Without a record there are no requirements, and the request goes out with none.
            request.required = m_eventRecord->requiredDetails();
        }
    } catch (const RecordError& error) {
        return notRecorded(error);
    }
    const std::optional<JobAnswer> answer = questions.askJob(request);
    if (!answer) {
        return declined();
    }
    // A transposed pair of digits passes every other check; only a second entry catches it.
    if (answer->retypedMmsi && *answer->retypedMmsi != digits) {
        return refused(Refusal::RetypeDiffers);
    }
    // The checks below and the row later see the same trimmed text.
    job = trimmedJob(answer->details);
    QStringList missing;
    // missingDetails sees only the job, which does not hold the second entry, so a missing retype
    // is added by hand.
    if (request.isRequired(JobRequirement::Retype) && !answer->retypedMmsi) {
        missing.append(requirementCode(JobRequirement::Retype));
    }
    for (const JobRequirement requirement : missingDetails(job, request.required)) {
        missing.append(requirementCode(requirement));
    }
    if (!missing.isEmpty()) {
        return refused(Refusal::DetailsMissing, missing.join(QLatin1String(", ")));
    }
    if (const QList<JobRequirement> overlong = overlongDetails(job); !overlong.isEmpty()) {
        // Only the first detail that is too long is named, while missing ones are listed together.
        return refused(Refusal::DetailTooLong, requirementCode(overlong.first()));
    }
    return std::nullopt;
}

SetResult Session::writeAndConfirm(const QByteArray& mmsiField, const JobDetails& job,
                                   SetQuestions& questions, const SetRules& rules,
                                   qint64 seenRow) {
    // Nothing is sent unless every write of the sequence can be sent.
    const auto plan = planMmsiWrite(m_fields, mmsiField);
    if (const auto* unusable = std::get_if<UnusableCounter>(&plan)) {
        return refused(Refusal::UnusableCounter, QString::fromLatin1(unusable->text));
    }
    const auto& writes = std::get<MmsiWritePlan>(plan);
    // The plan is complete here but neither the row nor a byte exists yet, so a dry run shows the
    // real lines and leaves no trace.
    if (rules.dryRun) {
        SetResult result;
        result.outcome = SetResult::Outcome::DryRun;
        result.lines = mmsiWriteLines(writes);
        result.job = job;
        return result;
    }
    // Asked again right before the row: another bench may have begun the same MMSI while
    // the questions were open.
    std::optional<qint64> row;
    bool rowInPlainText = false;
    // Repeats until a row is begun with no unseen write. Say seenRow is 40 and another bench
    // enters row 43 for the same MMSI: the first try brings back 43, the person is asked, seenRow
    // becomes 43, and the next try objects only to something newer still.
    for (;;) {
        SetRowBegun begun;
        try {
            begun = beginSetRow(writes, job, seenRow, rules.order);
        } catch (const RecordError& error) {
            return notRecorded(error);
        }
        // The claim on the order went to another run: no row was begun and nothing is sent.
        if (begun.claimLost) {
            return refused(Refusal::ClaimLost, digitsOf(writes.mmsiField));
        }
        if (!begun.unseenWrite) {
            row = begun.row;
            rowInPlainText = begun.inPlainText;
            break;
        }
        if (auto ended = ruleOnEarlierWrite(digitsOf(writes.mmsiField), *begun.unseenWrite,
                                            questions, rules)) {
            return *std::move(ended);
        }
        // The question just answered may have stayed open long enough for the radio to go.
        if (!isConnected()) {
            return refused(Refusal::NotConnected);
        }
        seenRow = begun.unseenWrite->newestId;
    }
    qCDebug(lcSession) << "writes begin; record row" << row.value_or(-1) << "counters WC"
                       << writes.nextWC << "EC" << writes.nextEC.value_or(QByteArray("-"));
    // From the first write on, however the Set ends is written into its row.
    try {
        {
            // A stop asked for during the writes waits until the last one is out.
            const QScopedValueRollback writing(m_writesUnderWay, true);
            // A stop noted during an earlier Set must not end this one.
            m_stopAfterWrites = false;
            SetMmsiNoSub(m_link, writes.mmsiField);
            emit mmsiWriteStarted();
            SetMmsiWC(m_link, m_fields, writes.nextWC);
            // Without a next EC the counter is not written, and readBackAfter does not ask for it
            // either.
            if (writes.nextEC) {
                SetMmsiEC(m_link, m_fields, *writes.nextEC);
            }
        }
        // The block above has ended, so m_writesUnderWay is false again and stop() now closes the
        // port instead of noting the wish once more. The exception leads to the catch below, where
        // the row is completed as Failed.
        if (std::exchange(m_stopAfterWrites, false)) {
            stop();
            throw SequenceEnded(SequenceEnded::Reason::Stopped);
        }
        const ReadBack readBack = readBackAfter(writes);
        SetResult result;
        // Starts as the most cautious outcome; only an answer from the radio moves it to Confirmed
        // or NotWritten.
        SetOutcome recorded = SetOutcome::NotConfirmed;
        switch (readBack) {
            case ReadBack::Confirmed:
                result.outcome = SetResult::Outcome::Confirmed;
                recorded = SetOutcome::Confirmed;
                break;
            case ReadBack::LeftBlank:
                result.outcome = SetResult::Outcome::NotWritten;
                recorded = SetOutcome::NotWritten;
                break;
            case ReadBack::NotConfirmed:
                result.outcome = SetResult::Outcome::NotConfirmed;
                break;
        }
        qCDebug(lcSession).noquote() << "read-back:" << statusCode(completedStatus(recorded));
        // A record that does not take the completion leaves the outcome as the radio showed it;
        // the error travels beside it.
        result.recordError = completeSetRow(row, recorded);
        result.job = job;
        result.recordRow = row;
        result.recordInPlainText = rowInPlainText;
        return result;
    } catch (const PortError& error) {
        SetResult result;
        result.failure = failureOf(error);
        result.recordError =
            completeSetRow(row, SetOutcome::Failed, messages::portError(error));
        // The row in a failed result tells the caller that the writes had begun, and OrderRun then
        // treats the MMSI as possibly in the radio.
        result.recordRow = row;
        result.recordInPlainText = rowInPlainText;
        return result;
    } catch (const SequenceEnded& ended) {
        SetResult result;
        result.failure = failureOf(ended);
        result.recordError =
            completeSetRow(row, SetOutcome::Failed, messages::setEndedBeforeReadBack());
        result.recordRow = row;
        result.recordInPlainText = rowInPlainText;
        return result;
    }
}

// Keeps the latest answer for each of the three addresses; an answer for another address is passed
// over.
void Session::noteReadBackAnswer(const RxFields& fields) {
    const QByteArray& address = fields[1];
    const QByteArray& data = fields[3];
    if (address == EpAddr_Mmsi) {
        m_readBackAnswers->mmsiField = data;
    } else if (address == EpAddr_WC) {
        m_readBackAnswers->wc = data;
    } else if (address == EpAddr_EC) {
        m_readBackAnswers->ec = data;
    }
}

Session::ReadBack Session::readBackAfter(const MmsiWritePlan& writes) {
    // The fields still hold the values sent: only the radio's own answers may confirm them,
    // and a field it leaves unanswered is not confirmed.
    m_readBackAnswers.emplace();
    // Ends the noting even when the read throws, so later reads do not go on filling the answers.
    auto forget = qScopeGuard([this] { m_readBackAnswers.reset(); });
    GetMmsiInfo(m_link);
    const ReadBackAnswers& answered = *m_readBackAnswers;
    // Every value sent must come back. If the MMSI and WC match but a planned EC goes unanswered,
    // the Set is not confirmed; as the MMSI field is not blank, it ends as NotConfirmed below.
    if (answered.mmsiField == writes.mmsiField && answered.wc == writes.nextWC &&
        (!writes.nextEC || answered.ec == *writes.nextEC)) {
        return ReadBack::Confirmed;
    }
    // Only the radio's own answer that its field is blank says that no MMSI went in.
    if (answered.mmsiField && isBlankMmsiField(*answered.mmsiField)) {
        return ReadBack::LeftBlank;
    }
    return ReadBack::NotConfirmed;
}

// The record ------------------------------------------------------------------------------

void Session::prepareRecord(const QString& portName) {
    // Emptied for each connect, because postConnectRow takes a valid future to mean that the row
    // was already posted.
    m_connectRow = {};
    m_recordPreparation.reset();
    if (!m_eventRecord) {
        return;
    }
    m_recordPreparation = std::make_shared<RecordPreparation>();
    std::future<void> prepared =
        m_eventRecord->post([preparation = m_recordPreparation, portName](Record& record) {
            // Caught inside the job and kept for the connect's row, since the future of this job
            // is at most waited on and never asked for its result.
            try {
                record.prepare();
            } catch (const RecordError& error) {
                preparation->openFailed = error;
            }
            // Looked up even when the record did not open, so that recordConnect still has a port
            // identity to keep.
            preparation->port = identityOf(portName);
        });
    if (!kRecordOpensWhilePortWakes) {
        prepared.wait();
    }
}

bool Session::answeredEveryField() const {
    // enterCpMode emptied the fields, so a counter that is not empty here was answered by this
    // radio.
    return m_lastMmsiAnswer && !m_fields.SMmsi_WC.isEmpty() && !m_fields.SMmsi_EC.isEmpty();
}

void Session::postConnectRow() {
    // Called up to twice in a connect, after the first read and from recordConnect; the second
    // call does nothing if the first posted the row.
    if (!m_recordPreparation || m_connectRow.valid()) {
        return;
    }
    // The MMSI and counters are copied now, because the second read may change the fields before
    // the record's thread gets to this job.
    m_connectRow =
        m_eventRecord->post([preparation = m_recordPreparation, mmsiFound = storedMmsi(),
                             wc = QString::fromLatin1(m_fields.SMmsi_WC),
                             ec = QString::fromLatin1(m_fields.SMmsi_EC)](Record& record) {
            ConnectRow row{preparation->port, preparation->openFailed};
            // With a record that did not open, the earlier error is passed on and no row is tried.
            if (!row.notRecorded) {
                try {
                    record.addConnect({row.port, mmsiFound, wc, ec});
                } catch (const RecordError& error) {
                    row.notRecorded = error;
                }
            }
            return row;
        });
}

std::optional<RecordError> Session::recordConnect() {
    if (!m_recordPreparation) {
        return std::nullopt;
    }
    // A radio that left a field unanswered the first time is entered as the second found it.
    postConnectRow();
    // Waits until the row is entered or has failed, so the connect's result can say which.
    const ConnectRow row = m_connectRow.get();
    // Kept for later Sets, whose rows name the port by it.
    m_portIdentity = row.port;
    return row.notRecorded;
}

// Without a record no earlier write is known and the Set goes on. A record that fails throws, and
// checkAndAsk ends the Set rather than take that for no earlier write.
std::optional<PriorWrite> Session::earlierWriteOf(const QString& digits, qint64 newerThan) {
    if (!m_eventRecord) {
        return std::nullopt;
    }
    return m_eventRecord->call(
        [digits, newerThan](Record& record) { return record.earlierWriteOf(digits, newerThan); });
}

// Begins the Set's row unless a newer write of the MMSI or a lost claim stands against it. A
// missing next EC is entered as empty text, which OrderRun::confirmLater reads as nothing to
// compare.
Session::SetRowBegun Session::beginSetRow(const MmsiWritePlan& writes, const JobDetails& job,
                                          qint64 seenRow, std::optional<qint64> order) {
    if (!m_eventRecord) {
        // Without a record the Set goes on with no row, and completeSetRow has nothing to do at
        // the end.
        return {};
    }
    // Committed before this returns: the first write waits for it.
    const SetIntent intent{m_portIdentity,
                           digitsOf(m_fields.SMmsi_Old),
                           digitsOf(writes.mmsiField),
                           QString::fromLatin1(writes.nextWC),
                           QString::fromLatin1(writes.nextEC.value_or(QByteArray())),
                           job};
    // The look for a newer write and the new row are one call on the record, not two with a gap
    // between them.
    const Record::SetBegun begun = m_eventRecord->call([intent, seenRow, order](Record& record) {
        return record.beginSetUnlessWritten(intent, seenRow, order);
    });
    if (begun.unseenWrite || begun.claimLost) {
        return {std::nullopt, false, begun.unseenWrite, begun.claimLost};
    }
    return {begun.row, begun.inPlainText, std::nullopt, false};
}

// Returns the record's error instead of throwing it: the writes are out by now, and the caller
// must still learn what became of the radio.
std::optional<RecordError> Session::completeSetRow(std::optional<qint64> row,
                                                   SetOutcome outcome, const QString& error) {
    if (!row) {
        return std::nullopt;
    }
    try {
        // Waits for the record's thread, so that an error is known before the Set returns.
        m_eventRecord->call([setId = *row, outcome, error](Record& record) {
            record.completeSet(setId, outcome, error);
        });
    } catch (const RecordError& recordError) {
        return recordError;
    }
    return std::nullopt;
}

}  // namespace pelora
