#include "certificate/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace pelora {

std::optional<QrCode> encodeQr(const QByteArray& text) {
    // Version 0: the smallest that holds the text; 8-bit data of a given length keeps UTF-8,
    // and any NUL inside it, as it is.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(text.size()),
                          reinterpret_cast<const unsigned char*>(text.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) {
        return std::nullopt;
    }
    QrCode qr;
    qr.size = code->width;
    qr.dark.reserve(qsizetype(code->width) * code->width);
    for (int i = 0; i < code->width * code->width; ++i) {
        // The lowest bit of each module says dark; the others are libqrencode's own.
        qr.dark.append((code->data[i] & 1) != 0);
    }
    return qr;
}

}  // namespace pelora
