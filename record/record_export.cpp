#include "record_export.h"

#include <algorithm>

namespace pelora {

namespace {

const QStringList kColumns = {
    QStringLiteral("time"),
    QStringLiteral("event"),
    QStringLiteral("host"),
    QStringLiteral("user"),
    QStringLiteral("version"),
    QStringLiteral("process"),
    QStringLiteral("port"),
    QStringLiteral("usb vendor id"),
    QStringLiteral("usb product id"),
    QStringLiteral("usb serial number"),
    QStringLiteral("mmsi before"),
    QStringLiteral("mmsi asked for"),
    QStringLiteral("wc"),
    QStringLiteral("ec"),
    QStringLiteral("outcome"),
    QStringLiteral("error"),
    QStringLiteral("completed"),
    QStringLiteral("usb chip"),
    QStringLiteral("usb location"),
    QStringLiteral("vessel"),
    QStringLiteral("call sign"),
    QStringLiteral("licence"),
    QStringLiteral("radio model"),
    QStringLiteral("radio serial"),
    QStringLiteral("technician"),
    QStringLiteral("note"),
};

// The characters with which a spreadsheet begins a formula.
bool startsFormula(const QString& field) {
    return !field.isEmpty() && QStringLiteral("=+-@\t\r").contains(field.front());
}

bool needsQuotes(const QString& field) {
    return std::any_of(field.begin(), field.end(),
                       [](QChar c) { return c == u'"' || c == u',' || c == u'\n' || c == u'\r'; });
}

QString csvField(QString field) {
    if (startsFormula(field)) {
        field.prepend(u'\'');
    }
    if (needsQuotes(field)) {
        field.replace(u'"', QLatin1String("\"\""));
        return u'"' + field + u'"';
    }
    return field;
}

QByteArray csvLineOf(const QStringList& fields) {
    QString line;
    line.reserve(256);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line.append(u',');
        }
        line.append(csvField(fields.at(i)));
    }
    line.append(QLatin1String("\r\n"));
    return line.toUtf8();
}

}  // namespace

QStringList exportColumns() {
    return kColumns;
}

QStringList exportFields(const RecordEntry& entry) {
    return {utcText(entry.time),
            eventCode(entry.event),
            entry.host,
            entry.osUser,
            entry.programVersion,
            QString::number(entry.processId),
            entry.port.portName,
            entry.port.usbVendorId,
            entry.port.usbProductId,
            entry.port.usbSerialNumber,
            entry.mmsiBefore,
            entry.mmsiRequested,
            entry.wc,
            entry.ec,
            statusCode(entry.status),
            entry.error,
            utcText(entry.completedAt),
            entry.port.usbChip,
            entry.port.usbLocation,
            entry.job.vessel,
            entry.job.callSign,
            entry.job.licence,
            entry.job.radioModel,
            entry.job.radioSerial,
            entry.job.technician,
            entry.job.note};
}

QByteArray csvHead() {
    return QByteArray("\xEF\xBB\xBF") + csvLineOf(kColumns);
}

QByteArray csvLine(const RecordEntry& entry) {
    return csvLineOf(exportFields(entry));
}

QString withControlsEscaped(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control) {
            escaped.append(c);
        } else if (c == u'\t') {
            escaped.append(QLatin1String("\\t"));
        } else if (c == u'\n') {
            escaped.append(QLatin1String("\\n"));
        } else if (c == u'\r') {
            escaped.append(QLatin1String("\\r"));
        } else {
            escaped.append(QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')));
        }
    }
    return escaped;
}

}  // namespace pelora
