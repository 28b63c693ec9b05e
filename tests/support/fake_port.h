#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <utility>

// A serial port stand-in: records what is written and hands out what a test injects, raising
// readyRead as a port would.
class FakePort : public QIODevice {
public:
    FakePort() { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }

    void inject(QByteArrayView bytes) {
        m_incoming.append(bytes);
        emit readyRead();
    }
    [[nodiscard]] QByteArray takeWritten() { return std::exchange(m_written, {}); }
    [[nodiscard]] qint64 bytesAvailable() const override {
        return m_incoming.size() + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min<qint64>(maxSize, m_incoming.size());
        std::copy_n(m_incoming.constData(), n, data);
        m_incoming.remove(0, n);
        return n;
    }
    qint64 writeData(const char* data, qint64 size) override {
        m_written.append(data, size);
        emit bytesWritten(size);
        return size;
    }

private:
    QByteArray m_incoming;
    QByteArray m_written;
};
