#include "mmsi_fields.h"

#include "eeprom_map.h"

namespace pelora {

namespace {
constexpr qsizetype kMmsiDigits = 9;
}

bool IsBlankMmsiField(QByteArrayView data) {
    return data == kBlankMmsiErased || data == kBlankMmsiZeroed;
}

std::optional<MmsiFieldAnswer> ApplyEepromAnswer(MmsiFields& record, const RxFields& fields) {
    const QByteArray& address = fields[1];
    const QByteArray& data = fields[3];
    if (address == EpAddr_Mmsi) {
        if (IsBlankMmsiField(data)) {
            return MmsiFieldAnswer{MmsiFieldAnswer::Kind::Blank, {}, data};
        }
        record.SMmsi_No = data;
        record.SMmsi_Old = data;
        return MmsiFieldAnswer{MmsiFieldAnswer::Kind::Stored, data.left(kMmsiDigits), data};
    }
    if (address == EpAddr_WC) {
        record.SMmsi_WC = data;
    } else if (address == EpAddr_EC) {
        record.SMmsi_EC = data;
    }
    return std::nullopt;
}

}  // namespace pelora
