#include "sim/fleet.h"

#include <QList>

#include "protocol/hex.h"
#include "radio/eeprom_map.h"
#include "sim/sim_options.h"

namespace pelora::sim {

namespace {

/// The field at @p address, @p length long, as upper-case hex digits.
QByteArray fieldText(const EepromImage& image, QByteArrayView address, QByteArrayView length) {
    return hex::encode(image.read(hex::parse(address, 4).value_or(0),
                                  hex::parse(length, 2).value_or(0)));
}

/// The nine digits of an MMSI field that holds one (they and a "0"), else the field as stored.
QByteArray mmsiText(const QByteArray& field) {
    if (field == kBlankMmsiErased) {
        return "blank";
    }
    const QByteArray digits = field.first(field.size() - 1);
    if (field.endsWith('0') && isValidMmsi(digits)) {
        return digits;
    }
    return field;
}

}  // namespace

std::optional<FleetCommand> parseFleetCommand(QByteArrayView line, QString* error) {
    const QList<QByteArray> words = line.toByteArray().simplified().split(' ');
    const auto fail = [error](const QString& message) -> std::optional<FleetCommand> {
        if (error) {
            *error = message;
        }
        return std::nullopt;
    };
    if (words == QList<QByteArray>{"unplug"}) {
        return FleetCommand{FleetCommand::Kind::Unplug, std::nullopt};
    }
    if (words.first() == "plug" && words.size() <= 2) {
        if (words.size() == 1) {
            return FleetCommand{FleetCommand::Kind::Plug, std::nullopt};
        }
        if (!isValidMmsi(words[1])) {
            return fail(QStringLiteral("plug: '%1' is not nine decimal digits")
                            .arg(QString::fromLatin1(words[1])));
        }
        return FleetCommand{FleetCommand::Kind::Plug, words[1]};
    }
    return fail(QStringLiteral("'%1' is not a fleet command: plug, plug DIGITS or unplug")
                    .arg(QString::fromLocal8Bit(line.toByteArray().trimmed())));
}

QByteArray describeRadio(const EepromImage& image) {
    return "mmsi=" + mmsiText(fieldText(image, EpAddr_Mmsi, EpLen_Mmsi)) +
           " wc=" + fieldText(image, EpAddr_WC, EpLen_WC) +
           " ec=" + fieldText(image, EpAddr_EC, EpLen_EC);
}

}  // namespace pelora::sim
