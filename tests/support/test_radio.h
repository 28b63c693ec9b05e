#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QString>
#include <QTest>

#include <memory>
#include <thread>

#include "pty_server.h"

// A simulated radio for a test: the simulator library serving a pseudo-terminal on a thread,
// remembering every line it received with the time it arrived.
class TestRadio {
public:
    struct Line {
        qint64 atMs;
        QByteArray text;  // without CR
    };

    explicit TestRadio(pelora::sim::SimOptions options = {}) { start(std::move(options)); }
    ~TestRadio() { pullCable(); }

    [[nodiscard]] QString devicePath() const { return m_path; }

    // Ends the radio as a pulled cable does: the pseudo-terminal goes away.
    void pullCable() {
        if (!m_server) {
            return;
        }
        m_server->stop();
        m_thread.join();
        m_server.reset();
    }

    [[nodiscard]] QList<Line> received() const {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }
    [[nodiscard]] QList<QByteArray> receivedTexts() const {
        QList<QByteArray> texts;
        for (const Line& line : received()) {
            texts.append(line.text);
        }
        return texts;
    }
    void forgetReceived() {
        QMutexLocker lock(&m_mutex);
        m_received.clear();
    }
    // Waits, handling events, until the radio has received @p count lines.
    bool waitForLines(qsizetype count, int timeoutMs = 10000) const {
        QDeadlineTimer deadline(timeoutMs);
        while (received().size() < count && !deadline.hasExpired()) {
            QTest::qWait(5);
        }
        return received().size() >= count;
    }

private:
    void start(pelora::sim::SimOptions options) {
        options.trace = true;
        m_clock.start();
        m_server = std::make_unique<pelora::sim::PtyServer>(std::move(options));
        m_server->setLogHandler([this](const pelora::sim::LogEvent& event) {
            if (event.kind == pelora::sim::LogEvent::Kind::Received) {
                QMutexLocker lock(&m_mutex);
                m_received.append({m_clock.elapsed(), event.text});
            }
        });
        QString error;
        if (m_server->open(&error) != pelora::sim::PtyServer::OpenStatus::Ok) {
            qFatal("simulated radio did not start: %s", qPrintable(error));
        }
        m_path = m_server->devicePath();
        m_thread = std::thread([this] { m_server->serve(); });
    }

    std::unique_ptr<pelora::sim::PtyServer> m_server;
    std::thread m_thread;
    QString m_path;
    QElapsedTimer m_clock;
    mutable QMutex m_mutex;
    QList<Line> m_received;
};
