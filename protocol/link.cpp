#include "protocol/link.h"

#include <QEventLoop>
#include <QScopeGuard>

#include "protocol/errors.h"

Q_LOGGING_CATEGORY(lcSerial, "pelora.serial", QtWarningMsg)

namespace pelora {

namespace {

// Write timeout of the port: a constant and a share per byte.
constexpr quint32 kWriteTimeoutMs = 1000;
constexpr quint32 kWriteTimeoutPerByteMs = 100;
// The driver's queue raises no signal when it empties, so a drain looks at it this often.
constexpr int kDrainPollMs = 1;

}  // namespace

Link::Link(TickSource ticks, QObject* parent) : QObject(parent), m_ticks(std::move(ticks)) {
    Timer1.setSingleShot(true);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &Link::Timer1Timer);
}

void Link::attach(QIODevice* device, OutputQueueProbe driverQueue) {
    detach();
    m_device = device;
    m_driverQueue = std::move(driverQueue);
    m_deviceConnections = {
        connect(device, &QIODevice::readyRead, this, &Link::ComPort1RxChar),
        connect(device, &QIODevice::bytesWritten, this, &Link::wake),
    };
}

void Link::detach(SequenceEnded::Reason reason) {
    for (const auto& connection : std::as_const(m_deviceConnections)) {
        disconnect(connection);
    }
    m_deviceConnections.clear();
    const bool wasAttached = !m_device.isNull();
    m_device.clear();
    m_driverQueue = {};
    if (wasAttached) {
        endWaits(reason);
    }
}

void Link::endWaits(SequenceEnded::Reason reason) {
    m_endReason = reason;
    ++m_waitEpoch;
    emit wake();
}

// Transmit path -------------------------------------------------------------------------

void Link::SendString(QByteArrayView S) {
    setCmdOkFlag(false);
    if (!m_device || !m_device->isOpen()) {
        throw PortError(PortError::Kind::Lost);
    }
    m_sendData = S.toByteArray();
    if (S.isEmpty()) {
        return;
    }
    qCDebug(lcSerial).noquote() << "tx" << S.toByteArray().toPercentEncoding("#");
    m_exchanges.sent(S);
    if (m_device->write(S.data(), S.size()) != S.size()) {
        throw PortError(PortError::Kind::WriteFailed, 0, m_device->errorString());
    }
    const quint32 timeout =
        kWriteTimeoutMs + kWriteTimeoutPerByteMs * static_cast<quint32>(S.size());
    if (!pumpUntil(Timeout_Set(timeout), [this] { return outputDrained(); }, kDrainPollMs)) {
        throw PortError(PortError::Kind::Timeout);
    }
}

bool Link::outputDrained() const {
    if (!m_device) {
        throw PortError(PortError::Kind::Lost);
    }
    if (m_device->bytesToWrite() > 0) {
        return false;
    }
    return !m_driverQueue || m_driverQueue() <= 0;
}

quint32 Link::Timeout_Set(quint32 time) const { return m_ticks() + time; }

bool Link::Timeout_Chk(quint32 deadline) const {
    return static_cast<qint32>(deadline - m_ticks()) < 0;
}

void Link::WaitSlp(quint32 time) {
    pumpUntil(Timeout_Set(time), [] { return false; });
}

bool Link::pumpUntil(std::optional<quint32> deadline, const std::function<bool()>& done,
                     int pollMs) {
    const quint64 epoch = m_waitEpoch;
    for (;;) {
        if (epoch != m_waitEpoch) {
            throw SequenceEnded(m_endReason);
        }
        if (done()) {
            return true;
        }
        if (deadline && Timeout_Chk(*deadline)) {
            return false;
        }
        int sleepMs = pollMs > 0 ? pollMs : -1;
        if (deadline) {
            // The deadline passes once the tick count is strictly later than it.
            const int untilPassed = static_cast<qint32>(*deadline - m_ticks()) + 1;
            sleepMs = sleepMs < 0 ? untilPassed : std::min(sleepMs, untilPassed);
        }
        QEventLoop loop;
        QTimer alarm;
        alarm.setSingleShot(true);
        alarm.setTimerType(Qt::PreciseTimer);
        connect(&alarm, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &Link::wake, &loop, &QEventLoop::quit);
        if (sleepMs >= 0) {
            alarm.start(sleepMs);
        }
        loop.exec();
    }
}

// Special commands ----------------------------------------------------------------------

bool Link::GotoCpMode() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        setCmdOkFlag(false);
        SendString(specialCommandLine(cmd::kSync));
        WaitSlp(kSyncGapMs);
    }
    // Restarted at every entry, so each entry waits the full time.
    Timer1.start(static_cast<int>(kCpModeTimeoutMs));
    CpModeTimeOut = false;
    auto stopTimer = qScopeGuard([this] { Timer1.stop(); });
    pumpUntil(std::nullopt, [this] { return m_cmdOkFlag || CpModeTimeOut; });
    return !CpModeTimeOut;
}

bool Link::answersSync(quint32 waitMs) {
    setCmdOkFlag(false);
    SendString(specialCommandLine(cmd::kSync));
    return pumpUntil(Timeout_Set(waitMs), [this] { return m_cmdOkFlag; });
}

void Link::Timer1Timer() {
    CpModeTimeOut = true;
    emit wake();
}

void Link::setCmdOkFlag(bool value) {
    if (m_cmdOkFlag != value) {
        m_cmdOkFlag = value;
        emit wake();
    }
}

void Link::DecSpCommand(QByteArrayView T) {
    if (T.contains(cmd::kOk)) {
        setCmdOkFlag(true);
    } else if (T.contains(cmd::kUnknown)) {
        setCmdOkFlag(false);
    } else if (T.contains(cmd::kSync)) {
        setCmdOkFlag(false);
        SendString(specialCommandLine(cmd::kOk));
    }
}

// Receive path --------------------------------------------------------------------------

void Link::ComPort1RxChar() {
    // Never nested: bytes that arrive while a line's handling waits are read by the loop
    // below once it returns (Qt does not raise readyRead again inside a nested wait).
    if (m_readingDevice) {
        return;
    }
    m_readingDevice = true;
    auto done = qScopeGuard([this] { m_readingDevice = false; });
    try {
        while (m_device && m_device->bytesAvailable() > 0) {
            receive(m_device->readAll());
        }
    } catch (const PortError& error) {
        // The port's own error signal tells the operator; this event just ends.
        qCWarning(lcSerial) << "reply not sent:" << error.what();
    } catch (const SequenceEnded&) {
    }
}

void Link::receive(QByteArrayView bytes) {
    m_exchanges.received(bytes);
    m_assembler.pushAll(bytes, [this](const QByteArray& line) { DecodeRxData(line); });
}

void Link::DecodeRxData(const QByteArray& T) {
    if (!T.startsWith(Header)) {
        return;
    }
    qCDebug(lcSerial).noquote() << "rx" << T.toPercentEncoding("#");
    if (T.contains(cmd::kPrefix)) {
        DecSpCommand(T);
        return;
    }
    setCmdOkFlag(false);
    if (!checksumMatches(T)) {
        SendString(specialCommandLine(cmd::kSumMismatch));
        return;
    }
    DecCmdPrm(T, m_rxCmdPrm);
    if (m_rxCmdPrm[0] == eep::kAnswer && m_eepromAnswer) {
        m_eepromAnswer(m_rxCmdPrm);
    }
}

}  // namespace pelora
