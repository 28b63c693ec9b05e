#include "protocol/hex.h"

#include "protocol/frame.h"

namespace pelora::hex {

namespace {

std::optional<int> digitValue(char c) {
    const char upper = (c >= 'a' && c <= 'f') ? char(c - 'a' + 'A') : c;
    const qsizetype value = HexTable.indexOf(upper);
    if (value < 0) {
        return std::nullopt;
    }
    return int(value);
}

}  // namespace

std::optional<int> parse(QByteArrayView text) {
    if (text.isEmpty() || text.size() > kMaxDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        const auto digit = digitValue(c);
        if (!digit) {
            return std::nullopt;
        }
        value = value * 16 + *digit;
    }
    return value;
}

std::optional<int> parse(QByteArrayView text, qsizetype digits) {
    if (text.size() != digits) {
        return std::nullopt;
    }
    return parse(text);
}

QByteArray format(int value, int minDigits) {
    Q_ASSERT(value >= 0);
    int digits = 1;
    for (int rest = value >> 4; rest != 0; rest >>= 4) {
        ++digits;
    }
    QByteArray text(std::max(digits, minDigits), '0');
    for (qsizetype i = text.size() - 1; value != 0; --i, value >>= 4) {
        text[i] = HexTable[value & 0xF];
    }
    return text;
}

QByteArray encode(QByteArrayView bytes) {
    QByteArray text;
    text.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text.append(HexTable[value >> 4]).append(HexTable[value & 0xF]);
    }
    return text;
}

std::optional<QByteArray> decode(QByteArrayView text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const auto value = parse(text.sliced(i, 2));
        if (!value) {
            return std::nullopt;
        }
        bytes.append(char(*value));
    }
    return bytes;
}

}  // namespace pelora::hex
