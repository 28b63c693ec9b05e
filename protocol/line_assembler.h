#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <utility>

#include "protocol/frame.h"

/// @file
/// Cuts received bytes into lines: a line ends at CR, an LF anywhere is dropped.

namespace pelora {

class LineAssembler {
public:
    /// The longest unterminated line kept; a longer one is discarded up to its CR.
    static constexpr qsizetype kMaxLineLength = 4096;

    /// Takes one received byte. Returns true when it was a CR that ended a line; the line
    /// (without terminator, possibly empty) is then moved into @p line and the assembler
    /// starts the next line empty.
    [[nodiscard]] bool push(char byte, QByteArray& line);

    /// Takes received bytes as push() would one by one, and calls @p onLine with each line
    /// (a QByteArray) they end, in order. The text between terminators is taken in one piece,
    /// which keeps a flood of bytes cheap.
    template <typename OnLine>
    void pushAll(QByteArrayView bytes, OnLine&& onLine) {
        for (;;) {
            const qsizetype end = terminatorIn(bytes);
            takeText(bytes.first(end));
            if (end == bytes.size()) {
                return;
            }
            const bool endsLine = bytes[end] == CR;
            bytes = bytes.sliced(end + 1);
            if (endsLine) {
                if (std::optional<QByteArray> line = endLine()) {
                    onLine(std::move(*line));
                }
            }
        }
    }

    /// The characters of the line being received (the shared ReceiveData).
    [[nodiscard]] const QByteArray& ReceiveData() const { return m_receiveData; }

private:
    /// Index of the first CR or LF in @p bytes, or its size when there is none.
    [[nodiscard]] static qsizetype terminatorIn(QByteArrayView bytes);
    /// Adds text without terminators to the line, or starts discarding an overlong one.
    void takeText(QByteArrayView text);
    /// Ends the line at a CR: the line, or nothing for the tail of an overlong line.
    [[nodiscard]] std::optional<QByteArray> endLine();

    QByteArray m_receiveData;
    bool m_discardingOverlongLine = false;
};

}  // namespace pelora
