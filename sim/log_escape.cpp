/*
 * Escapes byte by byte, so a multi-byte character becomes several \xNN groups; doubling the
 * backslash keeps a literal \n in the input distinct from an escaped LF.
 */
#include "log_escape.h"

#include "hex.h"

namespace pelora::sim {

QByteArray escapeForLog(QByteArrayView bytes) {
    QByteArray text;
    text.reserve(bytes.size() + 8);
    for (char c : bytes) {
        // Bytes from 0x80 up must not compare as negative where char is signed.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t') {
            text.append("\\t");
        } else if (c == '\r') {
            text.append("\\r");
        } else if (c == '\n') {
            text.append("\\n");
        } else if (c == '\\') {
            text.append("\\\\");
        } else if (u < 0x20 || u >= 0x7F) {
            text.append("\\x").append(hex::encode(QByteArrayView(&c, 1)));
        } else {
            text.append(c);
        }
    }
    return text;
}

}  // namespace pelora::sim
