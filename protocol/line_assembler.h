#pragma once

#include <QByteArray>
#include <QByteArrayView>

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

    /// The characters of the line being received (the shared ReceiveData).
    [[nodiscard]] const QByteArray& ReceiveData() const { return m_receiveData; }

private:
    QByteArray m_receiveData;
    bool m_discardingOverlongLine = false;
};

}  // namespace pelora
