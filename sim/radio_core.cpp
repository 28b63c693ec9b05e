/*
 * Turns each line a program sends into queued answers and changes to an EEPROM image, bending both
 * as the fault options ask. lineReceived() filters a line and passes it to the sync, read or write
 * handler; an accepted sync switches on CP mode, without which reads and writes are ignored.
 * Answers wait in m_outputs, each with its earliest send time, until the caller collects them with
 * takeOutputs(). An applied write queues no answer and shows only in the image, its flags and its
 * count. The sync count restarts with each connection, while the read and write counts last as
 * long as the object.
 */
#include "sim/radio_core.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "protocol/frame.h"
#include "protocol/hex.h"
#include "radio/eeprom_map.h"

namespace pelora::sim {

namespace {

// Reads an address constant that is kept as hex text. One that does not parse stops a debug build
// at the assert; without asserts it counts as address 0.
int requireAddress(QByteArrayView text) {
    const auto address = hex::parse(text, 4);
    Q_ASSERT(address);
    return address.value_or(0);
}

struct Transfer {
    int address;
    int length;
};

/// The address and length fields of an EEPROM command, when they name a sane range.
std::optional<Transfer> parseTransfer(QByteArrayView addressField, QByteArrayView lengthField) {
    const auto address = hex::parse(addressField, 4);
    const auto length = hex::parse(lengthField, 2);
    // A length of "40" (64 bytes) passes and "41" does not. The sum may equal kSize, because a
    // transfer that ends on the last byte of the image still lies inside it.
    if (!address || !length || *length < 1 || *length > kMaxTransferLength ||
        *address + *length > EepromImage::kSize) {
        return std::nullopt;
    }
    return Transfer{*address, *length};
}

/// Replaces the checksum of a complete line (checksum, CR, LF at the end) by a wrong one.
void corruptChecksum(QByteArray& line) {
    // The two checksum digits stand directly before the CR LF, so the line must already be
    // complete.
    const qsizetype at = line.size() - CRLF.size() - 2;
    const int right = hex::parse(QByteArrayView(line).sliced(at, 2), 2).value_or(0);
    // No byte maps to itself: 4F becomes 50, FE becomes 00 and FF becomes 01.
    const QByteArray wrong = hex::format((right + 1) % 255, 2);
    line.replace(at, 2, wrong);
}

qsizetype tabCount(QByteArrayView line) {
    return std::count(line.begin(), line.end(), TAB);
}

/// The fields of a request line laid out as @p command, address, length, @p dataFields data
/// fields and the checksum; nothing when the line has another shape.
std::optional<RxFields> requestFields(QByteArrayView line, QByteArrayView command,
                                      int dataFields) {
    // Command, address and length take fields 0 to 2, so the checksum is field 3 of a read and
    // field 4 of a write. Its index is also the number of tabs in a well-formed line, which is how
    // missing and surplus fields are both caught.
    const int checksumField = 3 + dataFields;
    RxFields fields{};
    DecCmdPrm(line, fields);
    if (fields[0] != command || tabCount(line) != checksumField ||
        fields[checksumField].size() != 2) {
        return std::nullopt;
    }
    return fields;
}

}  // namespace

QByteArray packMmsi(QByteArrayView nineDigits) {
    Q_ASSERT(isValidMmsi(nineDigits));
    // Nine digits would leave half a byte over, so the "0" makes ten. The result is dereferenced
    // unchecked: callers must pass digits that isValidMmsi() accepts.
    return *hex::decode(nineDigits.toByteArray() + '0');
}

EepromImage initialImage(const SimOptions& options) {
    EepromImage image;
    const QByteArray mmsi =
        options.mmsi ? packMmsi(*options.mmsi) : *hex::decode(kBlankMmsiErased);
    Q_ASSERT(mmsi.size() == hex::parse(EpLen_Mmsi, 2));
    image.write(requireAddress(EpAddr_Mmsi), mmsi);
    image.write(requireAddress(EpAddr_WC), QByteArray(1, char(options.wc.value_or(0))));
    image.write(requireAddress(EpAddr_EC), QByteArray(1, char(options.ec.value_or(0))));
    return image;
}

RadioCore::RadioCore(SimOptions options, EepromImage image, quint64 seed)
    : m_options(std::move(options)), m_image(std::move(image)), m_random(seed) {}

void RadioCore::clientConnected() {
    m_cpMode = false;
    m_syncsThisConnection = 0;
}

// Answers still queued for the program that left are dropped here, so that the next one to open
// the port does not receive them.
void RadioCore::clientDisconnected() {
    m_cpMode = false;
    m_syncsThisConnection = 0;
    m_outputs.clear();
}

void RadioCore::powerOn() {
    clientConnected();  // whatever the program did meanwhile, the radio starts afresh
    m_stopped = false;
}

std::vector<Output> RadioCore::takeOutputs() {
    return std::exchange(m_outputs, {});
}

bool RadioCore::takeImageChanged() {
    return std::exchange(m_imageChanged, false);
}

void RadioCore::emitLine(QByteArray bytes, TimePoint notBefore, bool exitAfterSent) {
    m_outputs.push_back(Output{Output::Kind::Line, notBefore, std::move(bytes), exitAfterSent});
}

QByteArrayView RadioCore::lineReceived(QByteArrayView line, TimePoint now) {
    // Being stopped or silent is tested before anything else, so such a radio does not even count
    // syncs.
    if (m_stopped) {
        return "ignored: stopped after its last write (stop-after-writes)";
    }
    if (m_options.silent) {
        return "ignored (--silent)";
    }
    if (line.startsWith(cmd::kPrefix)) {
        if (line == cmd::kSync) {
            return handleSync(now);
        }
        return "ignored: other special command";
    }
    if (!line.startsWith(Header)) {
        return "ignored: not a command line";
    }
    if (!m_cpMode) {
        return "ignored: not in CP mode";
    }
    // Only a radio in CP mode gets this far, so a bad checksum outside CP mode stays unanswered.
    if (!checksumMatches(line)) {
        emitLine(specialCommandLine(cmd::kSumMismatch), now);
        return "checksum mismatch: answered sum mismatch";
    }
    if (line.startsWith(eep::kReadRequest)) {
        return handleRead(line, now);
    }
    if (line.startsWith(eep::kWriteRequest)) {
        return handleWrite(line);
    }
    return "ignored: unknown command";
}

QByteArrayView RadioCore::handleSync(TimePoint now) {
    // Counted before the limit is tested: with a limit of 2 the third sync is ignored, and with 0
    // even the first. An ignored sync leaves CP mode as it was.
    ++m_syncsThisConnection;
    if (m_options.syncAnswerLimit && m_syncsThisConnection > *m_options.syncAnswerLimit) {
        return "ignored (--sync-answer-limit)";
    }
    const TimePoint notBefore = now + std::chrono::milliseconds(m_options.cmdOkDelayMs);
    if (m_options.replyCmdUn) {
        emitLine(specialCommandLine(cmd::kUnknown), notBefore);
        return "answered unknown command (--reply-cmdun)";
    }
    // CP mode begins on receipt, not when the delayed OK goes out, so a request that arrives in
    // between is already handled.
    m_cpMode = true;
    emitLine(specialCommandLine(cmd::kOk), notBefore);
    if (m_options.floodBytes > 0) {
        // Any byte but CR and LF, so that no line ends inside the flood.
        std::uniform_int_distribution<int> byteValue(0, 253);
        QByteArray flood(m_options.floodBytes, Qt::Uninitialized);
        for (char& b : flood) {
            // The 254 drawn values are spread over the 256 bytes by stepping over LF (10) and then
            // CR (13): 9 stays, 10 becomes 11, 12 becomes 13 and then 14, 253 becomes 255. The
            // order matters, since testing CR first would let 12 end up as 13.
            int value = byteValue(m_random);
            if (value >= LF) {
                ++value;
            }
            if (value >= CR) {
                ++value;
            }
            b = char(value);
        }
        m_outputs.push_back(Output{Output::Kind::Flood, notBefore, std::move(flood), false});
    }
    return "answered OK: CP mode";
}

QByteArrayView RadioCore::handleRead(QByteArrayView line, TimePoint now) {
    const auto fields = requestFields(line, eep::kReadRequest, 0);
    if (!fields) {
        return "ignored: malformed read request";
    }
    const auto transfer = parseTransfer((*fields)[1], (*fields)[2]);
    if (!transfer) {
        return "ignored: bad address or length";
    }
    if (m_options.omitAddresses.contains(quint16(transfer->address))) {
        return "not answered (--omit-address)";
    }
    QByteArray answer = eepromLine(eep::kAnswer, hex::format(transfer->address, 4),
                                   hex::format(transfer->length, 2),
                                   hex::encode(m_image.read(transfer->address, transfer->length)));
    if (m_options.corruptChecksumAddresses.contains(quint16(transfer->address))) {
        corruptChecksum(answer);
    }
    ++m_answeredReads;
    // The exit travels with the answer instead of setting m_exitRequested, because the answer
    // still has to be sent. Reads left out by --omit-address do not count.
    const bool last = m_options.exitAfterReads > 0 && m_answeredReads == m_options.exitAfterReads;
    emitLine(std::move(answer), now + std::chrono::milliseconds(m_options.answerDelayMs), last);
    return last ? "answered (last read: --exit-after-reads)" : "answered";
}

QByteArrayView RadioCore::handleWrite(QByteArrayView line) {
    const auto fields = requestFields(line, eep::kWriteRequest, 1);
    if (!fields) {
        return "ignored: malformed write request";
    }
    const auto transfer = parseTransfer((*fields)[1], (*fields)[2]);
    if (!transfer) {
        return "ignored: bad address or length";
    }
    // All refusals come before the image is touched, so a refused write changes neither the image
    // nor the count. A length of "02" needs exactly two bytes of data.
    const auto data = hex::decode((*fields)[3]);
    if (!data || data->size() != transfer->length) {
        return "ignored: data does not match the length";
    }
    if (m_options.dropWrites) {
        return "ignored (--drop-writes)";
    }
    if (m_options.dropWriteAddresses.contains(quint16(transfer->address))) {
        return "ignored (--drop-write-address)";
    }
    m_image.write(transfer->address, *data);
    m_imageChanged = true;
    ++m_appliedWrites;
    // When both limits fall on the same write, the exit wins and m_stopped stays false.
    if (m_options.exitAfterWrites > 0 && m_appliedWrites == m_options.exitAfterWrites) {
        m_exitRequested = true;
        return "applied (last write: --exit-after-writes)";
    }
    // The count was just raised to at least 1, so a limit of 0 never matches. It is not reset by
    // powerOn(): with a limit of 2 the radio stops after its second write, and once powered on
    // again it goes past 2 and does not stop a second time.
    if (m_appliedWrites == m_options.stopAfterWrites) {
        m_stopped = true;
        return "applied (last write: stop-after-writes)";
    }
    return "applied";
}

}  // namespace pelora::sim
