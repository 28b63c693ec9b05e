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

#include "protocol/frame.h"
#include "sim/pty_server.h"

// The requests of a Read, as the radio receives them: the MMSI field and the two counters,
// twice.
inline QList<QByteArray> aReadsRequests() {
    QList<QByteArray> lines;
    for (int pass = 0; pass < 2; ++pass) {
        for (auto [address, length] : {std::pair{"0400", "05"}, {"0405", "01"}, {"0420", "01"}}) {
            lines.append(pelora::eepromLine(pelora::eep::kReadRequest, address, length).chopped(2));
        }
    }
    return lines;
}

// The EEPROM writes among @p lines, in order.
inline QList<QByteArray> writesIn(const QList<QByteArray>& lines) {
    QList<QByteArray> writes;
    for (const QByteArray& line : lines) {
        if (line.startsWith(pelora::eep::kWriteRequest.toByteArray())) {
            writes.append(line);
        }
    }
    return writes;
}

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
        m_linesBeforeClose = -1;
    }
    // Waits, handling events, until the radio has received @p count lines.
    bool waitForLines(qsizetype count, int timeoutMs = 10000) const {
        QDeadlineTimer deadline(timeoutMs);
        while (received().size() < count && !deadline.hasExpired()) {
            QTest::qWait(5);
        }
        return received().size() >= count;
    }
    // What the radio received before @p marker, the lines that @p sendMarker makes the
    // program send (a Read's requests): once they have all arrived, nothing sent before them
    // is still on its way. The marker that lets a test say that nothing was sent.
    template <typename SendMarker>
    [[nodiscard]] QList<QByteArray> receivedBefore(SendMarker&& sendMarker,
                                                   const QList<QByteArray>& marker,
                                                   int timeoutMs = 10000) const {
        const qsizetype before = received().size();
        sendMarker();
        QList<QByteArray> texts;
        const auto markerArrived = [&] {
            texts = receivedTexts();
            return texts.size() >= before + marker.size() &&
                   texts.mid(texts.size() - marker.size()) == marker;
        };
        QDeadlineTimer deadline(timeoutMs);
        while (!markerArrived() && !deadline.hasExpired()) {
            QTest::qWait(5);
        }
        if (!markerArrived()) {
            return {"the marker did not arrive"};
        }
        return texts.mid(0, texts.size() - marker.size());
    }

    // Waits, handling events, until the program has closed the port after the last line the
    // radio received. The radio takes in all that was sent before a close, so received() is
    // then complete.
    bool waitForPortClosed(int timeoutMs = 10000) const {
        const auto closedLast = [this] {
            QMutexLocker lock(&m_mutex);
            return m_linesBeforeClose == m_received.size();
        };
        QDeadlineTimer deadline(timeoutMs);
        while (!closedLast() && !deadline.hasExpired()) {
            QTest::qWait(5);
        }
        return closedLast();
    }

private:
    void start(pelora::sim::SimOptions options) {
        options.trace = true;
        m_clock.start();
        m_server = std::make_unique<pelora::sim::PtyServer>(std::move(options));
        m_server->setLogHandler([this](const pelora::sim::LogEvent& event) {
            QMutexLocker lock(&m_mutex);
            if (event.kind == pelora::sim::LogEvent::Kind::Received) {
                m_received.append({m_clock.elapsed(), event.text});
            } else if (event.kind == pelora::sim::LogEvent::Kind::Event &&
                       event.text.startsWith("port closed by the program")) {
                m_linesBeforeClose = m_received.size();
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
    qsizetype m_linesBeforeClose = -1;  // at the latest close; -1 before the first
};

// The writes @p radio received before a Read that @p session runs now: the Read is the
// marker that lets a test say that nothing was written.
template <typename Session>
[[nodiscard]] QList<QByteArray> writesBeforeARead(Session& session, const TestRadio& radio) {
    return writesIn(radio.receivedBefore([&] { (void)session.read(); }, aReadsRequests()));
}
