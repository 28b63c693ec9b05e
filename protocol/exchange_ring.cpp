/*
 * Records the latest traffic on the link in a ring of kCapacity entries and turns entries into
 * printable text. A sent line is stored at once, while received bytes gather in m_partial until a
 * CR or the size limit completes an entry. m_oldest stays 0 until the ring is full and then marks
 * the entry to overwrite next; exchanges() uses it to restore the order. The escaping functions at
 * the end convert between raw bytes and printable ASCII.
 */
#include "protocol/exchange_ring.h"

#include "protocol/frame.h"
#include "protocol/hex.h"

#include <algorithm>
#include <utility>

namespace pelora {

void ExchangeRing::sent(QByteArrayView line) {
    add({QDateTime::currentDateTime(), Exchange::Direction::Sent, line.toByteArray()});
}

void ExchangeRing::received(QByteArrayView bytes) {
    if (bytes.isEmpty()) {
        return;
    }
    // Handles a CR LF cut in two by separate calls: after "AB\r", the input "\nCD\r" gives its LF
    // to the first entry and starts a new one with "CD\r". With unfinished bytes waiting, the LF
    // belongs to those instead.
    if (bytes.front() == LF && m_partial.bytes.isEmpty()) {
        // The line keeps the time of its CR: the reply sent since then stays after it.
        if (Exchange* line = lineAwaitingLf()) {
            line->bytes.append(LF);
            bytes = bytes.sliced(1);
        }
    }
    if (bytes.isEmpty()) {
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    while (!bytes.isEmpty()) {
        // m_partial is flushed as soon as it reaches the limit, so there is room here and each
        // pass consumes at least one byte. Only an LF directly after a CR can bring an entry one
        // byte over the limit.
        const qsizetype room = kMaxEntryBytes - m_partial.bytes.size();
        const qsizetype cr = bytes.first(std::min(room, bytes.size())).indexOf(CR);
        qsizetype take = cr < 0 ? std::min(room, bytes.size()) : cr + 1;
        // The LF of a CR LF stays with its line.
        if (cr >= 0 && take < bytes.size() && bytes[take] == LF) {
            ++take;
        }
        m_partial.bytes.append(bytes.first(take));
        // An entry gets the time of its latest bytes, not of its first.
        m_partial.time = now;
        bytes = bytes.sliced(take);
        if (cr >= 0 || m_partial.bytes.size() >= kMaxEntryBytes) {
            add(std::exchange(m_partial, Exchange{{}, Exchange::Direction::Received, {}}));
        }
    }
}

Exchange* ExchangeRing::lineAwaitingLf() {
    // The link may have sent a reply between the CR and its LF.
    for (qsizetype back = 1; back <= m_entries.size(); ++back) {
        // Walks from the newest entry to the oldest. With 5 entries and m_oldest at 2, back = 1
        // gives index 1, the one written last; adding the size first keeps the index from going
        // negative.
        Exchange& entry = m_entries[(m_oldest + m_entries.size() - back) % m_entries.size()];
        if (entry.direction == Exchange::Direction::Received) {
            // Only the newest received entry can be waiting. If it already ends in LF or was cut
            // at the size limit, the search stops there.
            return entry.bytes.endsWith(CR) ? &entry : nullptr;
        }
    }
    return nullptr;
}

void ExchangeRing::add(Exchange exchange) {
    if (m_entries.size() < kCapacity) {
        m_entries.append(std::move(exchange));
        return;
    }
    m_entries[m_oldest] = std::move(exchange);
    m_oldest = (m_oldest + 1) % kCapacity;
}

QList<Exchange> ExchangeRing::exchanges() const {
    // With 5 entries and m_oldest at 2 the order is 2, 3, 4, 0, 1. Before the ring is full, the
    // first slice is the whole list and the second is empty.
    QList<Exchange> inOrder = m_entries.sliced(m_oldest);
    inOrder.append(m_entries.first(m_oldest));
    if (!m_partial.bytes.isEmpty()) {
        // Unfinished input comes last, even if a line was sent after it arrived.
        inOrder.append(m_partial);
    }
    return inOrder;
}

QByteArray escapedBytes(QByteArrayView bytes) {
    QByteArray text;
    text.reserve(bytes.size() + 8);
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t') {
            text.append("\\t");
        } else if (c == '\r') {
            text.append("\\r");
        } else if (c == '\n') {
            text.append("\\n");
        } else if (c == '\\') {
            // Doubling the backslash keeps a literal "\t" in the data distinct from an escaped
            // tab.
            text.append("\\\\");
        } else if (u < 0x20 || u >= 0x7F) {
            text.append("\\x").append(hex::encode(QByteArrayView(&c, 1)));
        } else {
            text.append(c);
        }
    }
    return text;
}

// Gives no result rather than a partial one for a raw control or non-ASCII byte, an unknown escape
// or a backslash at the end.
std::optional<QByteArray> unescapedBytes(QByteArrayView text) {
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x7F) {
                return std::nullopt;
            }
            bytes.append(c);
            continue;
        }
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
            case 't':
                bytes.append('\t');
                break;
            case 'r':
                bytes.append('\r');
                break;
            case 'n':
                bytes.append('\n');
                break;
            case '\\':
                bytes.append('\\');
                break;
            case 'x': {
                // The count is limited to what is left, so "\x" at the end of the text passes an
                // empty view instead of reading beyond it.
                const auto value = hex::parse(text.sliced(i + 1).first(std::min<qsizetype>(
                                                  2, text.size() - i - 1)),
                                              2);
                if (!value) {
                    return std::nullopt;
                }
                bytes.append(static_cast<char>(*value));
                // Moves to the second digit; the loop's own increment then steps past it.
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return bytes;
}

QString exchangeLine(const Exchange& exchange) {
    const QString time = exchange.time.toString(Qt::ISODateWithMs);
    const QLatin1StringView arrow(exchange.direction == Exchange::Direction::Sent ? "->" : "<-");
    return time + u' ' + arrow + u' ' + QString::fromLatin1(escapedBytes(exchange.bytes));
}

}  // namespace pelora
