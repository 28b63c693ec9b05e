#pragma once

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <memory>

// The program's side of a serial link in a test: a real QSerialPort that collects what it
// receives.
class SerialTestPort {
public:
    bool open(const QString& path, qint32 baud = QSerialPort::Baud57600) {
        received.clear();
        port = std::make_unique<QSerialPort>(path);
        port->setBaudRate(baud);
        QObject::connect(port.get(), &QSerialPort::readyRead,
                         [this] { received += port->readAll(); });
        return port->open(QIODevice::ReadWrite);
    }
    void close() { port.reset(); }
    void send(const QByteArray& bytes) {
        port->write(bytes);
        port->flush();
    }

    std::unique_ptr<QSerialPort> port;
    QByteArray received;
};
