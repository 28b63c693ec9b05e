#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>

#include <optional>

/// @file
/// The line's last exchanges: what crossed the serial line, kept in memory so that a failure
/// far from the developers can be understood afterwards. Nothing of it reaches a disk unless
/// the operator saves it.

namespace pelora {

/// One line as it crossed the serial line.
struct Exchange {
    enum class Direction { Sent, Received };
    /// When the line went out, or when its last byte came in.
    QDateTime time;
    Direction direction = Direction::Sent;
    /// The bytes exactly as they crossed, the line's terminator included.
    QByteArray bytes;
};

/// The last kCapacity lines sent and received, oldest dropped first.
class ExchangeRing {
public:
    static constexpr qsizetype kCapacity = 500;
    /// The most bytes one entry holds: the longest line the link takes with its CR and LF. A
    /// longer run of bytes without a CR is kept in entries of this size.
    static constexpr qsizetype kMaxEntryBytes = 4096 + 2;

    /// A line handed to the port.
    void sent(QByteArrayView line);
    /// Bytes as one read delivered them. Lines end at a CR; an LF right after a CR belongs
    /// to the line the CR ended, even when it comes in the next read.
    void received(QByteArrayView bytes);

    /// Oldest first, with a received line whose CR has not come yet last.
    [[nodiscard]] QList<Exchange> exchanges() const;

private:
    void add(Exchange exchange);
    /// The newest received line, when it ended at a CR with no LF after it yet.
    [[nodiscard]] Exchange* lineAwaitingLf();

    QList<Exchange> m_entries;
    /// Where the oldest entry is once the ring is full.
    qsizetype m_oldest = 0;
    /// The received line still waiting for its CR.
    Exchange m_partial{{}, Exchange::Direction::Received, {}};
};

/// @p bytes as printable ASCII: TAB, CR and LF as \t \r \n, a backslash doubled, other
/// control and non-ASCII bytes as \xNN.
[[nodiscard]] QByteArray escapedBytes(QByteArrayView bytes);
/// The bytes escapedBytes() made @p text from; nothing for text it cannot have made.
[[nodiscard]] std::optional<QByteArray> unescapedBytes(QByteArrayView text);

/// One exchange as a line of text: its local time to the millisecond with its offset from UTC, "->" for sent or
/// "<-" for received, and its escaped bytes.
[[nodiscard]] QString exchangeLine(const Exchange& exchange);

}  // namespace pelora
