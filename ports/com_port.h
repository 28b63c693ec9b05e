#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>

/// @file
/// The serial port the radio is on, opened the way the radio expects it.

namespace pelora {

class ComPort : public QObject {
    Q_OBJECT

public:
    explicit ComPort(QObject* parent = nullptr);

    /// Opens @p portName at @p baudRate, 8 data bits, no parity, one stop bit, no flow
    /// control, with stale input cleared and DTR and RTS low.
    /// @throws PortError of the kind the system's refusal means, with its code and text.
    void open(const QString& portName, qint32 baudRate);
    /// Closes the port if it is open. Callers close only once their output has drained.
    void close();
    /// Raises DTR, then RTS. A port without modem-control lines (a pseudo-terminal) has none
    /// to raise. @throws PortError of kind ModemLines.
    void raiseDtrAndRts();

    [[nodiscard]] bool isOpen() const { return m_port.isOpen(); }
    [[nodiscard]] QSerialPort& device() { return m_port; }
    /// Bytes the driver still holds for sending.
    [[nodiscard]] qint64 driverOutputQueue() const;

signals:
    /// The open port's device went away (cable pulled). The port is closed already.
    void deviceLost(const QString& portName, const QString& reason);

private:
    void onError(QSerialPort::SerialPortError error);
    void setModemLine(bool (QSerialPort::*setter)(bool), bool level, bool mustWork);

    QSerialPort m_port;
    int m_lastSystemError = 0;
};

}  // namespace pelora
