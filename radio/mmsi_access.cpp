/*
 * Builds and sends the EEPROM requests that read or write the MMSI field and its WC and EC
 * counters. Reading only sends: the answers are not returned here, and applyEepromAnswer puts them
 * into MmsiFields. A write starts with planMmsiWrite, which works from those fields, and
 * mmsiWriteLines turns the plan into request lines without sending them. The Set functions build
 * their requests with the same writeLine, so equal data gives equal lines.
 */
#include "radio/mmsi_access.h"

#include "protocol/hex.h"
#include "protocol/link.h"
#include "radio/eeprom_map.h"

namespace pelora {

namespace {

constexpr quint32 kAfterReadRequestMs = 100;
constexpr int kCounterWrapsAt = 0xFF;

struct Field {
    QByteArrayView address;
    QByteArrayView length;
};
constexpr Field kMmsiField{EpAddr_Mmsi, EpLen_Mmsi};
constexpr Field kWcField{EpAddr_WC, EpLen_WC};
constexpr Field kEcField{EpAddr_EC, EpLen_EC};

void sendRead(Link& link, Field field) {
    link.SendString(eepromLine(eep::kReadRequest, field.address, field.length));
    link.WaitSlp(kAfterReadRequestMs);
}

QByteArray writeLine(Field field, QByteArrayView data) {
    return eepromLine(eep::kWriteRequest, field.address, field.length, data);
}

void sendWrite(Link& link, Field field, QByteArrayView data) {
    link.SendString(writeLine(field, data));
}

}  // namespace

void GetMmsiInfo(Link& link) {
    for (Field field : {kMmsiField, kWcField, kEcField}) {
        sendRead(link, field);
    }
}

std::optional<QByteArray> advanceCounter(QByteArrayView counter) {
    // A text too long to parse is refused too; no counter of one or two bytes is that long.
    const std::optional<int> value = hex::parse(counter);
    if (!value) {
        return std::nullopt;
    }
    // FF skips 00 and goes to 01; 09 gives 0A and 0F gives 10.
    const int next = *value == kCounterWrapsAt ? 1 : *value + 1;
    return hex::format(next, 2);
}

std::variant<MmsiWritePlan, UnusableCounter> planMmsiWrite(const MmsiFields& radio,
                                                           const QByteArray& mmsiField) {
    MmsiWritePlan plan{mmsiField, {}, std::nullopt};
    const auto nextWC = advanceCounter(radio.SMmsi_WC);
    if (!nextWC) {
        return UnusableCounter{radio.SMmsi_WC};
    }
    plan.nextWC = *nextWC;
    // An empty SMmsi_Old means no stored MMSI was read since the connect, so nothing is being
    // replaced. Writing the same field again advances WC alone, and an unusable EC then does not
    // stop the plan.
    if (!radio.SMmsi_Old.isEmpty() && radio.SMmsi_Old != mmsiField) {
        const auto nextEC = advanceCounter(radio.SMmsi_EC);
        if (!nextEC) {
            return UnusableCounter{radio.SMmsi_EC};
        }
        plan.nextEC = *nextEC;
    }
    return plan;
}

QList<QByteArray> mmsiWriteLines(const MmsiWritePlan& plan) {
    QList<QByteArray> lines{writeLine(kMmsiField, plan.mmsiField), writeLine(kWcField, plan.nextWC)};
    if (plan.nextEC) {
        lines.append(writeLine(kEcField, *plan.nextEC));
    }
    return lines;
}

void SetMmsiNoSub(Link& link, QByteArrayView Mmsi) { sendWrite(link, kMmsiField, Mmsi); }

void SetMmsiWC(Link& link, MmsiFields& radio, const QByteArray& next) {
    // SetMmsiWCSub takes the counter from radio, so it must be stored before the send.
    radio.SMmsi_WC = next;
    SetMmsiWCSub(link, radio);
}

void SetMmsiWCSub(Link& link, const MmsiFields& radio) {
    sendWrite(link, kWcField, radio.SMmsi_WC);
}

void SetMmsiEC(Link& link, MmsiFields& radio, const QByteArray& next) {
    radio.SMmsi_EC = next;
    SetMmsiECSub(link, radio);
}

void SetMmsiECSub(Link& link, const MmsiFields& radio) {
    sendWrite(link, kEcField, radio.SMmsi_EC);
}

}  // namespace pelora
