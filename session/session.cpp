#include "session.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

#include "errors.h"
#include "messages.h"
#include "mmsi_access.h"
#include "mmsi_entry.h"
#include "mmsi_kind.h"
#include "usb_adapter.h"

namespace pelora {

namespace {

constexpr qint32 kWakeBaudRate = 1200;
constexpr qint32 kLinkBaudRate = 57600;
constexpr quint32 kSettleMs = 50;
constexpr qsizetype kMmsiDigits = 9;

SetResult refused(Refusal why, QString subject = {}) {
    return {SetResult::Outcome::Refused, why, std::move(subject), {}, {}};
}

SetResult declined() { return {SetResult::Outcome::Declined, Refusal::None, {}, {}, {}}; }

SetResult notRecorded(const RecordError& error) {
    return {SetResult::Outcome::Refused, Refusal::NotRecorded, {}, {}, error};
}

QString digitsOf(const QByteArray& mmsiField) {
    return QString::fromLatin1(mmsiField.left(kMmsiDigits));
}

}  // namespace

Session::Session(QObject* parent) : QObject(parent) {
    m_link.setEepromAnswerHandler([this](const RxFields& fields) { onEepromAnswer(fields); });
    connect(&ComPort1, &ComPort::deviceLost, this, &Session::onDeviceLost);
}

Session::~Session() { closePort(); }

QString Session::storedMmsi() const {
    if (!m_lastMmsiAnswer || m_lastMmsiAnswer->kind != MmsiFieldAnswer::Kind::Stored) {
        return {};
    }
    return QString::fromLatin1(m_lastMmsiAnswer->shown);
}

// Connect and disconnect -----------------------------------------------------------------

void Session::ComPortSetup(const QString& portName, qint32 baudRate) {
    ComPort1.open(portName, baudRate);
    ComPort1.close();
}

ConnectResult Session::connectTo(const QString& portName) {
    if (portName.isEmpty()) {
        throw PortError(PortError::Kind::NoPortChosen);
    }
    setState(ConnectionState::Connecting);
    // Whatever ends the connect early leaves the port closed and the session disconnected.
    auto notConnected = qScopeGuard([this] {
        closePort();
        setState(ConnectionState::Disconnected);
    });
    m_portName = portName;
    ComPortSetup(portName, kWakeBaudRate);
    m_link.WaitSlp(kSettleMs);
    ComPortSetup(portName, kLinkBaudRate);
    m_link.WaitSlp(kSettleMs);
    enterCpMode(portName);
    if (m_state != ConnectionState::Connected) {
        return ConnectResult::NoCpMode;
    }
    notConnected.dismiss();
    read();
    recordConnect();
    if (!m_lastMmsiAnswer) {
        return ConnectResult::NoAnswer;
    }
    return m_lastMmsiAnswer->kind == MmsiFieldAnswer::Kind::Blank ? ConnectResult::Blank
                                                                  : ConnectResult::HoldsMmsi;
}

void Session::enterCpMode(const QString& portName) {
    ComPort1.open(portName, kLinkBaudRate);
    m_link.attach(&ComPort1.device(), [this] { return ComPort1.driverOutputQueue(); });
    ComPort1.raiseDtrAndRts();
    m_link.WaitSlp(kSettleMs);
    if (!m_link.GotoCpMode()) {
        return;
    }
    // Nothing read from an earlier radio is ever written into this one.
    m_record.clear();
    m_lastMmsiAnswer.reset();
    setState(ConnectionState::Connected);
}

void Session::read() {
    GetMmsiInfo(m_link);
    GetMmsiInfo(m_link);
}

void Session::disconnect() {
    closePort();
    setState(ConnectionState::Disconnected);
}

void Session::closePort() {
    m_link.detach();
    ComPort1.close();
}

void Session::stop() {
    if (m_writing) {
        m_stopAfterWrites = true;
        return;
    }
    m_link.endWaits();
    disconnect();
}

void Session::setState(ConnectionState state) {
    if (state == ConnectionState::Disconnected) {
        m_record.clear();
        m_lastMmsiAnswer.reset();
    }
    if (m_state != state) {
        m_state = state;
        emit stateChanged(state);
    }
}

void Session::onDeviceLost(const QString& portName, const QString& reason) {
    m_link.detach();
    setState(ConnectionState::Disconnected);
    emit deviceLost(portName, reason);
}

// The EEPROM answer step -----------------------------------------------------------------

void Session::onEepromAnswer(const RxFields& fields) {
    // Until CP-mode entry has succeeded nothing is asked; a stray answer (noise that passed
    // the checksum, a late answer of an earlier connection) must not count.
    if (m_state != ConnectionState::Connected) {
        return;
    }
    const auto answer = ApplyEepromAnswer(m_record, fields);
    if (!answer) {
        return;
    }
    m_lastMmsiAnswer = answer;
    if (m_mmsiAnswerSeen) {
        m_mmsiAnswerSeen = answer->data;
    }
    emit mmsiFieldAnswered(*answer);
}

// Set ------------------------------------------------------------------------------------

SetResult Session::set(const QString& digits, SetQuestions& questions, bool dryRun) {
    if (m_state != ConnectionState::Connected) {
        return refused(Refusal::NotConnected);
    }
    if (!storedMmsi().isEmpty()) {
        return refused(Refusal::AlreadySet, storedMmsi());
    }
    // The digits are taken once, here; answers that arrive later change nothing.
    switch (CheckMmsiEntry(digits)) {
        case MmsiEntryCheck::WrongLength:
            return refused(Refusal::WrongLength, digits);
        case MmsiEntryCheck::NotANumber:
            return refused(Refusal::NotANumber, digits);
        case MmsiEntryCheck::OutOfRange:
            return refused(Refusal::OutOfRange, digits);
        case MmsiEntryCheck::Valid:
            break;
    }
    // A MID that no country holds is mostly a typing error, and the MMSI stays for good.
    if (const auto mid = LeadingMid(digits); mid && !FindMid(*mid)) {
        if (!questions.confirm(
                {Question::Kind::UnallocatedMid, messages::unallocatedMidQuestion(*mid)})) {
            return declined();
        }
    }
    std::optional<PriorWrite> earlier;
    try {
        earlier = earlierWriteOf(digits);
    } catch (const RecordError& error) {
        return notRecorded(error);
    }
    if (earlier && !questions.confirm({Question::Kind::SameMmsiRecorded,
                                       messages::sameMmsiRecorded(digits, *earlier)})) {
        return declined();
    }
    if (!questions.confirm({Question::Kind::FirstConfirmation, messages::firstConfirmation()}) ||
        !questions.confirm(
            {Question::Kind::SecondConfirmation, messages::secondConfirmation(digits)})) {
        return declined();
    }
    // The radio may have gone while the questions were open; that was reported.
    if (m_state != ConnectionState::Connected) {
        return refused(Refusal::NotConnected);
    }
    const QByteArray mmsiField = MmsiFieldFor(digits);
    m_record.SMmsi_No = mmsiField;
    if (m_record.SMmsi_Old == mmsiField) {
        return refused(Refusal::SameAsBefore, digits);
    }
    return writeAndConfirm(mmsiField, dryRun);
}

SetResult Session::writeAndConfirm(const QByteArray& mmsiField, bool dryRun) {
    // Nothing is sent unless every write of the sequence can be sent.
    const auto plan = PlanMmsiWrite(m_record, mmsiField);
    if (const auto* unusable = std::get_if<UnusableCounter>(&plan)) {
        return refused(Refusal::UnusableCounter, QString::fromLatin1(unusable->text));
    }
    const auto& writes = std::get<MmsiWritePlan>(plan);
    if (dryRun) {
        return {SetResult::Outcome::DryRun, Refusal::None, {}, MmsiWriteLines(writes), {}};
    }
    std::optional<qint64> row;
    try {
        row = beginSetRow(writes);
    } catch (const RecordError& error) {
        return notRecorded(error);
    }
    // From the first write on, however the Set ends is written into its row.
    try {
        {
            // A stop asked for during the writes waits until the last one is out.
            const QScopedValueRollback writing(m_writing, true);
            m_stopAfterWrites = false;
            SetMmsiNoSub(m_link, writes.mmsiField);
            emit mmsiWriteStarted();
            SetMmsiWC(m_link, m_record, writes.nextWC);
            if (writes.nextEC) {
                SetMmsiEC(m_link, m_record, *writes.nextEC);
            }
        }
        if (std::exchange(m_stopAfterWrites, false)) {
            stop();
            throw SequenceEnded();
        }
        const bool confirmed = readBackConfirms(writes.mmsiField);
        completeSetRow(row, confirmed ? SetOutcome::Confirmed : SetOutcome::NotConfirmed);
        return {confirmed ? SetResult::Outcome::Confirmed : SetResult::Outcome::NotConfirmed,
                Refusal::None, {}, {}, {}};
    } catch (const PortError& error) {
        completeSetRow(row, SetOutcome::Failed, messages::portError(error));
        throw;
    } catch (const SequenceEnded&) {
        completeSetRow(row, SetOutcome::Failed, messages::setEndedBeforeReadBack());
        throw;
    }
}

bool Session::readBackConfirms(const QByteArray& mmsiField) {
    m_mmsiAnswerSeen = QByteArray();
    auto forget = qScopeGuard([this] { m_mmsiAnswerSeen.reset(); });
    GetMmsiInfo(m_link);
    return m_mmsiAnswerSeen == mmsiField;
}

// The record ------------------------------------------------------------------------------

void Session::recordConnect() {
    if (!m_eventRecord || m_state != ConnectionState::Connected) {
        return;
    }
    // Asked once the radio has answered, so that the wake-up is not kept waiting; the Set's
    // row takes the same.
    const UsbAdapter adapter = usbAdapterOf(m_portName);
    m_portIdentity = {m_portName,           adapter.vendorId, adapter.productId,
                      adapter.serialNumber, adapter.chip,     adapter.location};
    try {
        m_eventRecord->addConnect({m_portIdentity, storedMmsi(),
                                   QString::fromLatin1(m_record.SMmsi_WC),
                                   QString::fromLatin1(m_record.SMmsi_EC)});
    } catch (const RecordError& error) {
        emit recordingFailed(error);
    }
}

std::optional<PriorWrite> Session::earlierWriteOf(const QString& digits) {
    return m_eventRecord ? m_eventRecord->lastConfirmedWrite(digits) : std::nullopt;
}

std::optional<qint64> Session::beginSetRow(const MmsiWritePlan& writes) {
    if (!m_eventRecord) {
        return std::nullopt;
    }
    return m_eventRecord->beginSet({m_portIdentity, digitsOf(m_record.SMmsi_Old),
                                    digitsOf(writes.mmsiField), QString::fromLatin1(writes.nextWC),
                                    QString::fromLatin1(writes.nextEC.value_or(QByteArray()))});
}

void Session::completeSetRow(std::optional<qint64> row, SetOutcome outcome,
                             const QString& error) {
    if (!row) {
        return;
    }
    try {
        m_eventRecord->completeSet(*row, outcome, error);
    } catch (const RecordError& recordError) {
        emit recordingFailed(recordError);
    }
}

}  // namespace pelora
