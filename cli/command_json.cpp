/*
 * Turns adapters, jobs, record rows and work orders into JSON objects. The with... functions take
 * an object by value and return it with keys added, so a caller can chain them onto what it has
 * built. A work order starts from its job's object and then drops and adds keys. Where a value is
 * missing, the helpers write null and keep the key, but a work order's check and reopening keys
 * appear only when they apply.
 */
#include "cli/command_json.h"

#include "session/session_messages.h"

#include <QStringList>

#include "radio/mmsi_kind.h"
#include "record/record_export.h"

namespace pelora::cli {

namespace {

// These words are not translated, so they stay the same in every language of the program. The
// switch has no default, which lets a compiler warn when a new kind is not handled; NotAnMmsi
// leaves it for the return at the end.
QString kindKey(MmsiKind kind) {
    switch (kind) {
        case MmsiKind::ShipStation:
            return QStringLiteral("ship-station");
        case MmsiKind::GroupOfShips:
            return QStringLiteral("group");
        case MmsiKind::CoastStation:
            return QStringLiteral("coast-station");
        case MmsiKind::SarAircraft:
            return QStringLiteral("sar-aircraft");
        case MmsiKind::Handheld:
            return QStringLiteral("handheld");
        case MmsiKind::ParentShipCraft:
            return QStringLiteral("parent-ship-craft");
        case MmsiKind::AidToNavigation:
            return QStringLiteral("aid-to-navigation");
        case MmsiKind::AisSart:
            return QStringLiteral("ais-sart");
        case MmsiKind::ManOverboard:
            return QStringLiteral("mob-device");
        case MmsiKind::EpirbAis:
            return QStringLiteral("epirb-ais");
        case MmsiKind::AutonomousDevice:
            return QStringLiteral("autonomous-device");
        case MmsiKind::NotAnMmsi:
            break;
    }
    return QStringLiteral("not-an-mmsi");
}

}  // namespace

QJsonValue textOrNull(const QString& text) {
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Latin-1 maps each byte to one character, so no byte the radio sends can fail to decode.
QJsonValue textOrNull(const QByteArray& text) {
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromLatin1(text));
}

// Tests whether there is a row, not its number, so row 0 would print as 0. A default QJsonValue is
// null.
QJsonValue rowOrNull(std::optional<qint64> row) {
    return row ? QJsonValue(*row) : QJsonValue();
}

// Empty digits give a null kind, whereas digits that are no MMSI give "not-an-mmsi"; a reader can
// thus tell a blank radio from a wrong number. Keys of these names already in the object are
// replaced.
QJsonObject withKindOf(QJsonObject object, const QString& digits) {
    const MmsiClass number = classifyMmsi(digits);
    object.insert(QStringLiteral("kind"),
                  digits.isEmpty() ? QJsonValue() : QJsonValue(kindKey(number.kind)));
    object.insert(QStringLiteral("mid"), number.mid ? QJsonValue(*number.mid) : QJsonValue());
    object.insert(QStringLiteral("country"),
                  number.country ? QJsonValue(number.country->alpha2.toString()) : QJsonValue());
    return object;
}

QJsonObject withAdapter(QJsonObject object, const UsbAdapter& adapter) {
    object.insert(QStringLiteral("vid"), textOrNull(adapter.vendorId));
    object.insert(QStringLiteral("pid"), textOrNull(adapter.productId));
    object.insert(QStringLiteral("serial"), textOrNull(adapter.serialNumber));
    object.insert(QStringLiteral("manufacturer"), textOrNull(adapter.manufacturer));
    object.insert(QStringLiteral("product"), textOrNull(adapter.product));
    object.insert(QStringLiteral("chip"), textOrNull(adapter.chip));
    object.insert(QStringLiteral("location"), textOrNull(adapter.location));
    return object;
}

// Empty fields stay empty strings here, not null. A key added here also shows up in work orders,
// which build on this object.
QJsonObject jsonOf(const JobDetails& job) {
    return {{QStringLiteral("vessel"), job.vessel},
            {QStringLiteral("call_sign"), job.callSign},
            {QStringLiteral("licence"), job.licence},
            {QStringLiteral("radio_model"), job.radioModel},
            {QStringLiteral("radio_serial"), job.radioSerial},
            {QStringLiteral("technician"), job.technician},
            {QStringLiteral("note"), job.note}};
}

// Names and values are paired by position, so exportFields() must give at least as many fields as
// exportColumns() gives columns, in the same order. Each value is a string, numbers and times
// included.
QJsonObject jsonOf(const RecordEntry& entry) {
    const QStringList columns = exportColumns();
    const QStringList fields = exportFields(entry);
    QJsonObject object;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // replace() changes the string in place, so it works on a copy of the column's name: "a b"
        // becomes the key "a_b".
        object.insert(QString(columns.at(i)).replace(u' ', u'_'), fields.at(i));
    }
    return object;
}

QJsonObject jsonOf(const WorkOrder& order) {
    QJsonObject object = jsonOf(order.job);
    // The job's object always has this key, but a work order is printed without it.
    object.remove(QStringLiteral("technician"));
    object.insert(QStringLiteral("id"), order.id);
    object.insert(QStringLiteral("state"), stateKey(order.state));
    object.insert(QStringLiteral("mmsi"), order.mmsi);
    object.insert(QStringLiteral("row"), rowOrNull(order.setRow));
    // Only an order in this state has the two keys, so a reader must test for them. The reason is
    // a hyphenated code for programs, the message a text for people.
    if (order.state == OrderState::Check) {
        object.insert(QStringLiteral("reason"),
                      checkReasonCode(order.checkReason).replace(u' ', u'-'));
        object.insert(QStringLiteral("message"), messages::checkReason(order));
    }
    // A person's word that opened it again after a check.
    if (!order.reopenedBy.isEmpty()) {
        object.insert(QStringLiteral("reopened_by"), order.reopenedBy);
        object.insert(QStringLiteral("reopened_at"), order.reopenedAt.toString(Qt::ISODateWithMs));
    }
    return object;
}

// Hyphens make a code of several words one word: "in progress" becomes "in-progress".
QString stateKey(OrderState state) {
    return orderStateCode(state).replace(u' ', u'-');
}

// The error is tested first, so a Set that has a row but whose record then failed gives false, not
// true.
QJsonValue recordedOf(const SetResult& result) {
    if (result.recordError) {
        return false;
    }
    return result.recordRow ? QJsonValue(true) : QJsonValue();
}

}  // namespace pelora::cli
