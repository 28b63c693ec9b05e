#include "protocol/frame.h"

#include <algorithm>
#include <initializer_list>

#include "protocol/hex.h"

namespace pelora {

QByteArray CalcCheckSum(QByteArrayView Str) {
    unsigned accumulator = 0;
    for (char c : Str) {
        accumulator ^= static_cast<unsigned char>(c);
    }
    // Modulo 255, not a mask: an XOR of 255 gives 00, so FF is never written.
    accumulator %= 255;
    return hex::format(int(accumulator), 2);
}

QByteArray specialCommandLine(QByteArrayView command) {
    QByteArray line;
    line.reserve(command.size() + CRLF.size());
    line.append(command).append(CRLF);
    return line;
}

namespace {

QByteArray buildEepromLine(std::initializer_list<QByteArrayView> fields) {
    QByteArray line;
    line.reserve(64);
    for (QByteArrayView field : fields) {
        line.append(field).append(TAB);
    }
    line.append(CalcCheckSum(line)).append(CRLF);
    return line;
}

}  // namespace

QByteArray eepromLine(QByteArrayView command, QByteArrayView address, QByteArrayView length) {
    return buildEepromLine({command, address, length});
}

QByteArray eepromLine(QByteArrayView command, QByteArrayView address, QByteArrayView length,
                      QByteArrayView data) {
    return buildEepromLine({command, address, length, data});
}

bool checksumMatches(QByteArrayView line) {
    const qsizetype coveredLength = line.size() >= 2 ? line.size() - 2 : 0;
    const QByteArrayView received = line.size() >= 2 ? line.last(2) : line;
    return CalcCheckSum(line.first(coveredLength)) == received;
}

namespace {

/// Sets @p field to @p text in the field's own buffer, so that splitting line after line
/// allocates nothing while no receiver keeps a copy of the fields.
void assignField(QByteArray& field, QByteArrayView text) {
    field.resize(text.size());
    std::copy(text.begin(), text.end(), field.data());
}

}  // namespace

void DecCmdPrm(QByteArrayView T, RxFields& fields) {
    QByteArrayView rest = T;
    for (auto& field : fields) {
        const qsizetype tab = rest.indexOf(TAB);
        if (tab < 0) {
            assignField(field, rest);
            return;
        }
        assignField(field, rest.first(tab));
        rest = rest.sliced(tab + 1);
    }
}

}  // namespace pelora
