#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

#include "protocol/errors.h"
#include "protocol/exchange_ring.h"
#include "protocol/frame.h"
#include "protocol/line_assembler.h"
#include "protocol/ticks.h"

Q_DECLARE_LOGGING_CATEGORY(lcSerial)

/// @file
/// The serial link to the radio: the transmit path with its pumping waits, the receive path
/// with line dispatch, the special commands and CP-mode entry.
///
/// Everything runs on the thread that owns the link. A pumping wait runs the Qt event loop,
/// so received lines, timer ticks and the operator's input are handled while a sequence
/// waits; a handler that waits may itself be entered from inside another one's wait.

namespace pelora {

class Link : public QObject {
    Q_OBJECT

public:
    /// Bytes still in the driver's output queue of the attached device.
    using OutputQueueProbe = std::function<qint64()>;
    /// Called for every received EEPROM answer that passed the checksum test.
    using EepromAnswerHandler = std::function<void(const RxFields&)>;

    static constexpr quint32 kCpModeTimeoutMs = 5000;
    static constexpr quint32 kSyncGapMs = 100;

    explicit Link(TickSource ticks = systemTickSource(), QObject* parent = nullptr);

    /// Sends and receives through @p device, which is open. @p driverQueue reports what the
    /// driver has not sent yet; without it only Qt's own buffer is watched.
    void attach(QIODevice* device, OutputQueueProbe driverQueue = {});
    /// Stops using the device. Waits under way end with SequenceEnded for @p reason.
    void detach(SequenceEnded::Reason reason = SequenceEnded::Reason::Closed);
    [[nodiscard]] bool isAttached() const { return !m_device.isNull(); }

    /// Ends every wait under way with SequenceEnded for @p reason, for example when the window
    /// closes.
    void endWaits(SequenceEnded::Reason reason);

    void setEepromAnswerHandler(EepromAnswerHandler handler) { m_eepromAnswer = std::move(handler); }

    // Transmit path ---------------------------------------------------------------------

    /// Writes the whole line and returns once the output has drained; the line is kept as
    /// SendData.
    /// @throws PortError when the port is not open, refuses the write, or has not drained
    /// within the write timeout (1000 ms plus 100 ms a byte: "Write timeout").
    /// @throws SequenceEnded when the link is shut while it drains.
    void SendString(QByteArrayView S);

    /// The deadline @p time milliseconds from now, on the wrapping tick scale.
    [[nodiscard]] quint32 Timeout_Set(quint32 time) const;
    /// True once the tick count is strictly later than @p deadline (correct across the wrap).
    [[nodiscard]] bool Timeout_Chk(quint32 deadline) const;
    /// Pumping wait of @p time milliseconds. @throws SequenceEnded when the link is shut.
    void WaitSlp(quint32 time);

    // Special commands ------------------------------------------------------------------

    /// Brings the radio into CP mode: "#CMDSY" twice, then waits up to 5 s for "#CMDOK".
    /// @throws PortError, SequenceEnded as SendString.
    [[nodiscard]] bool GotoCpMode();
    /// Sends "#CMDSY" once and waits up to @p waitMs for "#CMDOK": whether a radio answers
    /// on the line at all, asked often and briefly where a bench waits for the next radio.
    /// @throws PortError, SequenceEnded as SendString.
    [[nodiscard]] bool answersSync(quint32 waitMs);

    // Receive path ----------------------------------------------------------------------

    /// Handles the bytes waiting on the device; connected to its readyRead.
    void ComPort1RxChar();
    /// Takes received bytes as if they had come from the device.
    void receive(QByteArrayView bytes);

    // Shared state ----------------------------------------------------------------------

    /// The line most recently sent.
    [[nodiscard]] const QByteArray& SendData() const { return m_sendData; }
    [[nodiscard]] const QByteArray& ReceiveData() const { return m_assembler.ReceiveData(); }
    [[nodiscard]] const RxFields& RxCmdPrm() const { return m_rxCmdPrm; }
    [[nodiscard]] bool CmdOkFlag() const { return m_cmdOkFlag; }

    /// The last lines sent and received on this link, kept in memory only.
    [[nodiscard]] const ExchangeRing& exchanges() const { return m_exchanges; }

signals:
    /// Something a wait may be waiting for has changed.
    void wake();

private:
    void DecodeRxData(const QByteArray& T);
    void DecSpCommand(QByteArrayView T);
    void Timer1Timer();
    void setCmdOkFlag(bool value);

    /// Runs the event loop until @p done holds (true) or @p deadline has passed (false).
    /// Without a deadline it waits for done alone. @p pollMs > 0 re-tests done that often,
    /// for conditions that raise no signal.
    bool pumpUntil(std::optional<quint32> deadline, const std::function<bool()>& done,
                   int pollMs = 0);
    [[nodiscard]] bool outputDrained() const;

    TickSource m_ticks;
    QPointer<QIODevice> m_device;
    OutputQueueProbe m_driverQueue;
    EepromAnswerHandler m_eepromAnswer;
    QList<QMetaObject::Connection> m_deviceConnections;

    LineAssembler m_assembler;
    RxFields m_rxCmdPrm;
    QByteArray m_sendData;
    ExchangeRing m_exchanges;
    /// True while ComPort1RxChar reads the device: a line's handling that waits must not
    /// start a second reader, which would take the bytes out of order.
    bool m_readingDevice = false;

    bool m_cmdOkFlag = false;
    /// Set by Timer1 when CP-mode entry has waited its full time.
    bool CpModeTimeOut = false;
    QTimer Timer1;

    /// Changes whenever waits must end; a wait remembers the value it began with.
    quint64 m_waitEpoch = 0;
    /// Why waits were last ended.
    SequenceEnded::Reason m_endReason = SequenceEnded::Reason::Closed;
};

}  // namespace pelora
