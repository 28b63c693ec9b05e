#include "record_entry.h"

namespace pelora {

QString utcText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QString eventCode(RecordEntry::Event event) {
    return event == RecordEntry::Event::Connect ? QStringLiteral("connect") : QStringLiteral("set");
}

QString statusCode(RecordEntry::Status status) {
    switch (status) {
        case RecordEntry::Status::Connected:
            return QStringLiteral("connected");
        case RecordEntry::Status::InProgress:
            return QStringLiteral("in progress");
        case RecordEntry::Status::Interrupted:
            return QStringLiteral("interrupted");
        case RecordEntry::Status::Confirmed:
            return QStringLiteral("confirmed");
        case RecordEntry::Status::NotConfirmed:
            return QStringLiteral("not confirmed");
        case RecordEntry::Status::Failed:
            return QStringLiteral("failed");
    }
    return {};
}

}  // namespace pelora
