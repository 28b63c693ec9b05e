/*
 * Paces bytes in both directions on a clock the caller supplies. WireReceiver stamps each line
 * with the moment its last byte ends, and takeLine() holds it back until then. WireTransmitter
 * gives each byte a slot on the wire: nextSlot() picks queued output or noise without changing
 * anything, nextDue() reports when that slot ends, and takeDue() uses up the slots that have
 * ended, moving m_wireFreeAt along.
 */
#include "sim/wire.h"

#include <algorithm>
#include <utility>

namespace pelora::sim {

WireReceiver::WireReceiver(std::chrono::nanoseconds byteTime) : m_byteTime(byteTime) {}

void WireReceiver::push(QByteArrayView bytes, TimePoint arrival) {
    for (char byte : bytes) {
        // With 100 ns a byte, two bytes that arrive together at 1000 end at 1100 and 1200.
        m_lastByteEnd = std::max(m_lastByteEnd, arrival) + m_byteTime;
        QByteArray line;
        if (m_assembler.push(byte, line)) {
            m_lines.push_back(Line{m_lastByteEnd, std::move(line)});
        }
    }
}

std::optional<TimePoint> WireReceiver::nextLineTime() const {
    if (m_lines.empty()) {
        return std::nullopt;
    }
    return m_lines.front().completedAt;
}

std::optional<WireReceiver::Line> WireReceiver::takeLine(TimePoint now) {
    if (m_lines.empty() || m_lines.front().completedAt > now) {
        return std::nullopt;
    }
    Line line = std::move(m_lines.front());
    m_lines.pop_front();
    return line;
}

std::vector<WireReceiver::Line> WireReceiver::takeAllLines() {
    std::vector<Line> lines(std::make_move_iterator(m_lines.begin()),
                            std::make_move_iterator(m_lines.end()));
    m_lines.clear();
    return lines;
}

void WireReceiver::reset() {
    // m_lastByteEnd is kept, so bytes pushed after a reset still wait for the wire time of those
    // before it.
    m_assembler = LineAssembler();
    m_lines.clear();
}

WireTransmitter::WireTransmitter(std::chrono::nanoseconds byteTime, quint64 seed)
    : m_byteTime(byteTime), m_random(seed) {}

void WireTransmitter::enqueue(Output output) {
    if (!output.bytes.isEmpty() || output.exitAfterSent) {
        m_queue.push_back(std::move(output));
    }
}

std::optional<WireTransmitter::Slot> WireTransmitter::nextSlot(TimePoint now) const {
    if (!m_queue.empty()) {
        const Output& head = m_queue.front();
        // An output already begun goes on without a gap, whatever its notBefore says.
        if (m_sentOfHead > 0 || head.notBefore <= m_wireFreeAt) {
            return Slot{m_wireFreeAt, true};
        }
        if (!m_noise) {
            return Slot{head.notBefore, true};
        }
        // Noise fills the line until the output may start.
    } else if (!m_noise) {
        return std::nullopt;
    }
    // After a long pause noise resumes at most 20 ms back, about 115 bytes at 57600 baud, instead
    // of filling the whole gap.
    return Slot{std::max(m_wireFreeAt, now - kMaxNoiseCatchUp), false};
}

std::optional<TimePoint> WireTransmitter::nextDue(TimePoint now) const {
    const auto slot = nextSlot(now);
    if (!slot) {
        return std::nullopt;
    }
    return slot->start + m_byteTime;
}

WireTransmitter::Sent WireTransmitter::takeDue(TimePoint now) {
    Sent sent;
    while (const auto slot = nextSlot(now)) {
        const TimePoint end = slot->start + m_byteTime;
        if (end > now) {
            break;
        }
        m_wireFreeAt = end;
        if (!slot->fromQueue) {
            sent.bytes.append(char(m_random() & 0xFF));
            m_afterNoise = true;
            continue;
        }
        // A burst of noise ends at a CR, so that the line after it can be received at all.
        if (m_afterNoise && m_sentOfHead == 0) {
            // The CR uses a slot of its own. Clearing m_afterNoise lets the next round send the
            // output's first byte.
            sent.bytes.append(CR);
            m_afterNoise = false;
            continue;
        }
        Output& head = m_queue.front();
        // An empty output that only asks for an exit takes one byte time but sends nothing.
        if (!head.bytes.isEmpty()) {
            sent.bytes.append(head.bytes[m_sentOfHead++]);
        }
        if (m_sentOfHead < head.bytes.size()) {
            continue;
        }
        if (head.kind == Output::Kind::Line) {
            sent.lines.push_back(std::move(head.bytes));
        }
        // Copied out because pop_front() destroys head.
        const bool exit = head.exitAfterSent;
        m_queue.pop_front();
        m_sentOfHead = 0;
        if (exit) {
            sent.exitReached = true;
            break;
        }
    }
    return sent;
}

bool WireTransmitter::reset(TimePoint now) {
    // Looked up before clearing, as takeDue() can no longer report a discarded exit.
    const bool exitDiscarded = std::any_of(m_queue.begin(), m_queue.end(),
                                           [](const Output& o) { return o.exitAfterSent; });
    m_queue.clear();
    m_sentOfHead = 0;
    m_afterNoise = false;
    m_wireFreeAt = now;
    return exitDiscarded;
}

}  // namespace pelora::sim
