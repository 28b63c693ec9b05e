/*
 * Picks the member of MmsiFields to update by the answer's address; only an answer for the MMSI
 * field returns something for the controls.
 */
#include "radio/mmsi_fields.h"

#include "radio/eeprom_map.h"

namespace pelora {

namespace {
constexpr qsizetype kMmsiDigits = 9;
}

bool isBlankMmsiField(QByteArrayView data) {
    return data == kBlankMmsiErased || data == kBlankMmsiZeroed;
}

std::optional<MmsiFieldAnswer> applyEepromAnswer(MmsiFields& radio, const RxFields& answer) {
    const QByteArray& address = answer[1];
    const QByteArray& data = answer[3];
    if (address == EpAddr_Mmsi) {
        // A blank field returns before anything is stored, so SMmsi_No and SMmsi_Old keep their
        // earlier values.
        if (isBlankMmsiField(data)) {
            return MmsiFieldAnswer{MmsiFieldAnswer::Kind::Blank, {}, data};
        }
        radio.SMmsi_No = data;
        radio.SMmsi_Old = data;
        return MmsiFieldAnswer{MmsiFieldAnswer::Kind::Stored, data.left(kMmsiDigits), data};
    }
    if (address == EpAddr_WC) {
        radio.SMmsi_WC = data;
    } else if (address == EpAddr_EC) {
        radio.SMmsi_EC = data;
    }
    return std::nullopt;
}

}  // namespace pelora
