#include "ports/com_port.h"

#include "ports/os_calls.h"
#include "protocol/errors.h"

namespace pelora {

ComPort::ComPort(QObject* parent) : QObject(parent) {
    connect(&m_port, &QSerialPort::errorOccurred, this, &ComPort::onError);
}

void ComPort::open(const QString& portName, qint32 baudRate) {
    close();
    m_port.setPortName(portName);
    m_port.setBaudRate(baudRate);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_lastSystemError = 0;
    if (!m_port.open(QIODevice::ReadWrite)) {
        const PortError error = os::openFailure(portName, m_lastSystemError, m_port.errorString());
        m_port.clearError();
        throw error;
    }
    // Input left over from before the open is no answer to anything we send.
    m_port.clear(QSerialPort::Input);
    // The kernel raises both lines on open; the radio must see them low until the connect.
    setModemLine(&QSerialPort::setDataTerminalReady, false, false);
    setModemLine(&QSerialPort::setRequestToSend, false, false);
}

void ComPort::close() {
    if (m_port.isOpen()) {
        m_port.close();
    }
    m_port.clearError();
}

void ComPort::raiseDtrAndRts() {
    setModemLine(&QSerialPort::setDataTerminalReady, true, true);
    setModemLine(&QSerialPort::setRequestToSend, true, true);
}

void ComPort::setModemLine(bool (QSerialPort::*setter)(bool), bool level, bool mustWork) {
    if ((m_port.*setter)(level)) {
        return;
    }
    const bool noModemLines = m_port.error() == QSerialPort::UnsupportedOperationError ||
                              os::meansNoModemLines(m_lastSystemError);
    const QString reason = m_port.errorString();
    m_port.clearError();
    if (mustWork && !noModemLines) {
        throw PortError(PortError::Kind::ModemLines, m_lastSystemError, reason);
    }
}

qint64 ComPort::driverOutputQueue() const {
    return m_port.isOpen() ? os::outputQueue(m_port) : 0;
}

void ComPort::onError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError) {
        return;
    }
    // Qt reports the failure right after the system call, so its code is still current.
    m_lastSystemError = os::lastError();
    // A port that cannot be read or written any more is gone: a pulled USB cable shows as a
    // resource error, a hung-up terminal as a read error, again and again until closed.
    const bool deviceFailed = error == QSerialPort::ResourceError ||
                              error == QSerialPort::ReadError || error == QSerialPort::WriteError;
    if (deviceFailed && m_port.isOpen()) {
        const QString name = m_port.portName();
        // After a hang-up Qt's text is that of an unrelated earlier call; say nothing then.
        const QString reason = error == QSerialPort::ResourceError ? m_port.errorString() : QString();
        close();
        emit deviceLost(name, reason);
    }
}

}  // namespace pelora
