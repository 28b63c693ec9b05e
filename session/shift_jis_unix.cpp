#include <QStringDecoder>

#include "session/shift_jis.h"

namespace pelora {

std::optional<QString> fromShiftJis(QByteArrayView bytes) {
    // Qt decodes through ICU here. Its "windows-31j" is Microsoft's code page 932, as Windows
    // saves it (ICU's ibm-943_P15A-2003, where "Shift_JIS" leads today too; the name says which
    // one is meant). Stateless: a lead byte at the very end is an error, not a character kept
    // for bytes still to come.
    QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) {
        return std::nullopt;  // a Qt built without ICU knows no Shift_JIS
    }
    QString text = decoder(bytes);
    return decoder.hasError() ? std::nullopt : std::optional(std::move(text));
}

}  // namespace pelora
