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

/// A count of one or more, in decimal digits.
std::optional<int> parsePositiveCount(QByteArrayView text) {
    const std::optional<int> count = parseCount(QString::fromLatin1(text), kMaxCount);
    if (count == 0) {
        return std::nullopt;
    }
    return count;
}

/// Adds the fault @p word names to @p faults; false, with @p why set, when it names none.
bool addFault(const QByteArray& word, RadioFaults& faults, QString& why) {
    static constexpr QByteArrayView kDropWriteAddress = "drop-write-address=";
    static constexpr QByteArrayView kStopAfterWrites = "stop-after-writes=";
    if (word == "drop-writes") {
        faults.dropWrites = true;
    } else if (word.startsWith(kDropWriteAddress)) {
        const QString value = QString::fromLocal8Bit(word.sliced(kDropWriteAddress.size()));
        const std::optional<quint16> address = parseAddress(value);
        if (!address) {
            why = QStringLiteral("'%1' is not an address of four hex digits").arg(value);
            return false;
        }
        faults.dropWriteAddresses.insert(*address);
    } else if (word.startsWith(kStopAfterWrites)) {
        const QByteArray value = word.sliced(kStopAfterWrites.size());
        const std::optional<int> count = parsePositiveCount(value);
        if (!count) {
            why = QStringLiteral("'%1' is not a whole number from 1 to %2")
                      .arg(QString::fromLocal8Bit(value))
                      .arg(kMaxCount);
            return false;
        }
        faults.stopAfterWrites = *count;
    } else {
        why = QStringLiteral("'%1' is not a fault").arg(QString::fromLocal8Bit(word));
        return false;
    }
    return true;
}

/// "plug" and its @p words: an MMSI first if the first word is one, then faults. A first
/// word that starts with a digit is taken for an MMSI.
std::optional<FleetCommand> parsePlug(const QList<QByteArray>& words, QString& why) {
    FleetCommand plug{.kind = FleetCommand::Kind::Plug};
    QList<QByteArray> faultWords = words;
    if (!words.isEmpty() && words.first().front() >= '0' && words.first().front() <= '9') {
        if (!isValidMmsi(words.first())) {
            why = QStringLiteral("plug: '%1' is not nine decimal digits")
                      .arg(QString::fromLocal8Bit(words.first()));
            return std::nullopt;
        }
        plug.mmsi = faultWords.takeFirst();
    }
    for (const QByteArray& word : faultWords) {
        if (!addFault(word, plug.faults, why)) {
            why = QStringLiteral("plug: ") + why;
            return std::nullopt;
        }
    }
    return plug;
}

/// "plug back" and its @p words: the radio's number alone, since the radio keeps its faults.
std::optional<FleetCommand> parsePlugBack(const QList<QByteArray>& words, QString& why) {
    const std::optional<int> radio =
        words.size() == 1 ? parsePositiveCount(words.first()) : std::nullopt;
    if (!radio) {
        why = QStringLiteral("plug back takes a radio's number (1, 2, ...) and nothing more, "
                             "not '%1'")
                  .arg(QString::fromLocal8Bit(words.join(' ')));
        return std::nullopt;
    }
    return FleetCommand{.kind = FleetCommand::Kind::PlugBack, .radio = *radio};
}

}  // namespace

SimOptions RadioFaults::addedTo(SimOptions options) const {
    options.dropWrites = options.dropWrites || dropWrites;
    options.dropWriteAddresses.insert(dropWriteAddresses.begin(), dropWriteAddresses.end());
    options.stopAfterWrites = stopAfterWrites;
    return options;
}

std::optional<FleetCommand> parseFleetCommand(QByteArrayView line, QString* error) {
    const QByteArray text = line.toByteArray().simplified();
    const QList<QByteArray> words = text.split(' ');
    QString why;
    std::optional<FleetCommand> command;
    if (words == QList<QByteArray>{"unplug"}) {
        command = FleetCommand{.kind = FleetCommand::Kind::Unplug};
    } else if (words.first() == "plug" && words.value(1) == "back") {
        command = parsePlugBack(words.sliced(2), why);
    } else if (words.first() == "plug") {
        command = parsePlug(words.sliced(1), why);
    } else {
        why = QStringLiteral("'%1' is not a fleet command").arg(QString::fromLocal8Bit(text));
    }
    if (!command && error) {
        *error = why + QStringLiteral("; the commands are 'plug [DIGITS] [FAULT ...]', "
                                      "'plug back N' and 'unplug', a FAULT one of drop-writes, "
                                      "drop-write-address=ADDR and stop-after-writes=N");
    }
    return command;
}

QByteArray describeRadio(const EepromImage& image) {
    return "mmsi=" + mmsiText(fieldText(image, EpAddr_Mmsi, EpLen_Mmsi)) +
           " wc=" + fieldText(image, EpAddr_WC, EpLen_WC) +
           " ec=" + fieldText(image, EpAddr_EC, EpLen_EC);
}

}  // namespace pelora::sim
