#include "protocol/line_assembler.h"

#include <algorithm>
#include <utility>

namespace pelora {

bool LineAssembler::push(char byte, QByteArray& line) {
    bool ended = false;
    pushAll(QByteArrayView(&byte, 1), [&](QByteArray complete) {
        line = std::move(complete);
        ended = true;
    });
    return ended;
}

qsizetype LineAssembler::terminatorIn(QByteArrayView bytes) {
    const auto* end =
        std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == CR || c == LF; });
    return end - bytes.begin();
}

void LineAssembler::takeText(QByteArrayView text) {
    if (text.isEmpty() || m_discardingOverlongLine) {
        return;
    }
    if (m_receiveData.size() + text.size() > kMaxLineLength) {
        m_receiveData.clear();
        m_discardingOverlongLine = true;
        return;
    }
    m_receiveData.append(text);
}

std::optional<QByteArray> LineAssembler::endLine() {
    QByteArray line = std::exchange(m_receiveData, QByteArray());
    // The tail of an overlong line is not a line of its own.
    if (std::exchange(m_discardingOverlongLine, false)) {
        return std::nullopt;
    }
    return line;
}

}  // namespace pelora
