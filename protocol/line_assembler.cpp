#include "line_assembler.h"

#include "frame.h"

#include <utility>

namespace pelora {

bool LineAssembler::push(char byte, QByteArray& line) {
    if (byte == LF) {
        return false;
    }
    if (byte == CR) {
        const bool wasDiscarding = std::exchange(m_discardingOverlongLine, false);
        line = std::exchange(m_receiveData, QByteArray());
        // The tail of an overlong line is not a line of its own.
        return !wasDiscarding;
    }
    if (m_discardingOverlongLine) {
        return false;
    }
    if (m_receiveData.size() == kMaxLineLength) {
        m_receiveData.clear();
        m_discardingOverlongLine = true;
        return false;
    }
    m_receiveData.append(byte);
    return false;
}

}  // namespace pelora
