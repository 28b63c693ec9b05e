#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <chrono>
#include <deque>
#include <optional>
#include <random>
#include <vector>

#include "protocol/line_assembler.h"
#include "sim/radio_core.h"

/// @file
/// The pace of the serial line in both directions, on a virtual clock: at 57600 baud with ten
/// bits a byte (start, 8 data, stop), a byte takes about 173.6 µs on the wire. Pure: the
/// server tells these classes the time.

namespace pelora::sim {

inline constexpr int kBaudRate = 57600;
inline constexpr int kBitsPerByte = 10;
inline constexpr std::chrono::nanoseconds kByteTime{1'000'000'000LL * kBitsPerByte / kBaudRate};

/// Received bytes become lines only when their last byte's wire time has passed.
class WireReceiver {
public:
    struct Line {
        TimePoint completedAt;
        QByteArray text;  ///< without CR; LFs dropped
    };

    explicit WireReceiver(std::chrono::nanoseconds byteTime = kByteTime);

    /// Bytes read at @p arrival. The first of them starts arriving then (or when the byte
    /// before it has finished), each following byte one byte time later.
    void push(QByteArrayView bytes, TimePoint arrival);

    /// When the next line will be complete.
    [[nodiscard]] std::optional<TimePoint> nextLineTime() const;
    /// The next line if it is complete at @p now.
    [[nodiscard]] std::optional<Line> takeLine(TimePoint now);
    /// All lines whose CR has been received, complete or not on the virtual clock.
    [[nodiscard]] std::vector<Line> takeAllLines();
    /// Forgets the partial line and all lines not taken.
    void reset();

private:
    std::chrono::nanoseconds m_byteTime;
    LineAssembler m_assembler;
    TimePoint m_lastByteEnd{};
    std::deque<Line> m_lines;
};

/// Outputs leave one byte after the other: a byte is handed out only when its wire time has
/// come (it has been fully "sent"). Outputs keep their order; an output never starts before
/// its notBefore. With noise on, random bytes fill the line whenever no output is due, and a
/// CR ends them before the next output starts.
class WireTransmitter {
public:
    struct Sent {
        QByteArray bytes;               ///< to write to the port now
        std::vector<QByteArray> lines;  ///< lines whose last byte is among them
        bool exitReached = false;       ///< an exitAfterSent output has been sent completely
    };

    /// How far an idle noisy line may fall behind the real clock before it skips ahead.
    static constexpr std::chrono::milliseconds kMaxNoiseCatchUp{20};

    explicit WireTransmitter(std::chrono::nanoseconds byteTime = kByteTime, quint64 seed = 0);

    void setNoise(bool on) { m_noise = on; }
    void enqueue(Output output);
    /// The bytes whose wire time has come by @p now. Stops after an exitAfterSent output.
    [[nodiscard]] Sent takeDue(TimePoint now);
    /// When the next byte will have been sent, if there is one to send.
    [[nodiscard]] std::optional<TimePoint> nextDue(TimePoint now) const;
    [[nodiscard]] bool hasQueued() const { return !m_queue.empty(); }
    /// Discards everything queued; the line is free from @p now. Returns true when an
    /// exitAfterSent output was among the discarded.
    bool reset(TimePoint now);

private:
    struct Slot {
        TimePoint start;
        bool fromQueue;
    };
    [[nodiscard]] std::optional<Slot> nextSlot(TimePoint now) const;

    std::chrono::nanoseconds m_byteTime;
    std::mt19937_64 m_random;
    bool m_noise = false;
    bool m_afterNoise = false;  ///< the last byte sent was noise
    std::deque<Output> m_queue;
    qsizetype m_sentOfHead = 0;
    TimePoint m_wireFreeAt{};
};

}  // namespace pelora::sim
