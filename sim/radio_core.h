#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <chrono>
#include <random>
#include <vector>

#include "sim/eeprom_image.h"
#include "sim/sim_options.h"

/// @file
/// The simulated radio without any I/O: lines in, lines out. It keeps no clock of its own;
/// each received line comes with the time it was complete, and each output names the earliest
/// time it may start on the wire.

namespace pelora::sim {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

/// The longest EEPROM transfer the radio accepts, in bytes.
inline constexpr int kMaxTransferLength = 0x40;

/// Something for the wire, in the order produced.
struct Output {
    enum class Kind {
        Line,   ///< a complete line with its CR LF
        Flood,  ///< bytes without CR or LF (--flood-bytes)
    };
    Kind kind = Kind::Line;
    TimePoint notBefore;
    QByteArray bytes;
    /// The radio goes away (--exit-after-reads) as soon as these bytes have been sent.
    bool exitAfterSent = false;
};

/// The image a radio starts with when no --eeprom file is loaded: all FF, the MMSI field
/// from --mmsi, WC and EC from --wc and --ec (00 unless given).
[[nodiscard]] EepromImage initialImage(const SimOptions& options);

/// The five bytes of the MMSI field for nine digits: the digits and a "0", two a byte
/// ("211234567" -> 21 12 34 56 70).
[[nodiscard]] QByteArray packMmsi(QByteArrayView nineDigits);

class RadioCore {
public:
    RadioCore(SimOptions options, EepromImage image, quint64 seed = 0);

    /// A program opened the port: a new connection begins.
    void clientConnected();
    /// The program closed the port: the radio leaves CP mode.
    void clientDisconnected();
    /// The radio comes on, as when plugged in: out of CP mode, and answering again after a
    /// stop (SimOptions::stopAfterWrites).
    void powerOn();

    /// Handles one received line (without its CR; LFs already dropped) complete at @p now.
    /// Returns a short note of what the radio made of it, for traces.
    QByteArrayView lineReceived(QByteArrayView line, TimePoint now);

    /// Everything produced since the last call, in order.
    [[nodiscard]] std::vector<Output> takeOutputs();

    [[nodiscard]] bool cpMode() const { return m_cpMode; }
    [[nodiscard]] const EepromImage& image() const { return m_image; }
    [[nodiscard]] const SimOptions& options() const { return m_options; }
    /// True once after a write was applied to the image (the --eeprom file is then due).
    [[nodiscard]] bool takeImageChanged();
    /// True once the --exit-after-writes count has been reached.
    [[nodiscard]] bool exitRequested() const { return m_exitRequested; }
    [[nodiscard]] int appliedWrites() const { return m_appliedWrites; }
    [[nodiscard]] int answeredReads() const { return m_answeredReads; }

private:
    QByteArrayView handleSync(TimePoint now);
    QByteArrayView handleRead(QByteArrayView line, TimePoint now);
    QByteArrayView handleWrite(QByteArrayView line);
    void emitLine(QByteArray bytes, TimePoint notBefore, bool exitAfterSent = false);

    SimOptions m_options;
    EepromImage m_image;
    std::mt19937_64 m_random;
    std::vector<Output> m_outputs;
    bool m_cpMode = false;
    bool m_imageChanged = false;
    bool m_exitRequested = false;
    bool m_stopped = false;  ///< the stopAfterWrites count was reached and no powerOn() since
    int m_syncsThisConnection = 0;
    int m_appliedWrites = 0;
    int m_answeredReads = 0;
};

}  // namespace pelora::sim
