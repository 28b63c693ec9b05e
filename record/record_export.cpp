#include "record/record_export.h"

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
    // Columns are only ever added at the end, so that those before keep their places: the
    // row's id, by which orders, certificates and people refer to it, then who wrote the row
    // as the server saw it (empty for a file).
    QStringLiteral("id"),
    QStringLiteral("server login"),
    QStringLiteral("client address"),
};

// The characters with which a spreadsheet begins a formula.
bool startsFormula(const QString& field) {
    if (field.isEmpty()) {
        return false;
    }
    switch (field.front().unicode()) {
        case u'=':
        case u'+':
        case u'-':
        case u'@':
        case u'\t':
        case u'\r':
            return true;
        default:
            return false;
    }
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

// Whether csvField() leaves @p field as it is and its UTF-8 is its characters as bytes: true
// for nearly every field of a record, which is then copied as it is.
bool isPlainAscii(const QString& field) {
    const bool plain = std::all_of(field.begin(), field.end(), [](QChar c) {
        return c.unicode() < 0x80 && c != u'"' && c != u',' && c != u'\n' && c != u'\r';
    });
    return plain && !startsFormula(field);
}

// Appends @p field to @p line in UTF-8, as RFC 4180 has it and harmless to a spreadsheet.
void appendCsvField(QByteArray& line, const QString& field) {
    if (!isPlainAscii(field)) {
        line.append(csvField(field).toUtf8());
        return;
    }
    const qsizetype start = line.size();
    line.resize(start + field.size());
    std::transform(field.begin(), field.end(), line.begin() + start,
                   [](QChar c) { return static_cast<char>(c.unicode()); });
}

// Hands @p each the fields of @p entry as text, in the order of kColumns.
template <typename Each>
void forEachField(const RecordEntry& entry, Each&& each) {
    each(utcText(entry.time));
    each(eventCode(entry.event));
    each(entry.host);
    each(entry.osUser);
    each(entry.programVersion);
    each(QString::number(entry.processId));
    each(entry.port.portName);
    each(entry.port.usbVendorId);
    each(entry.port.usbProductId);
    each(entry.port.usbSerialNumber);
    each(entry.mmsiBefore);
    each(entry.mmsiRequested);
    each(entry.wc);
    each(entry.ec);
    each(statusCode(entry.status));
    each(entry.error);
    each(utcText(entry.completedAt));
    each(entry.port.usbChip);
    each(entry.port.usbLocation);
    each(entry.job.vessel);
    each(entry.job.callSign);
    each(entry.job.licence);
    each(entry.job.radioModel);
    each(entry.job.radioSerial);
    each(entry.job.technician);
    each(entry.job.note);
    each(QString::number(entry.id));
    each(entry.login);
    each(entry.clientAddress);
}

// Appends the fields that @p forEach hands out to @p line as one CSV line in UTF-8.
template <typename ForEach>
void appendCsvFields(QByteArray& line, ForEach&& forEach) {
    bool first = true;
    forEach([&line, &first](const QString& field) {
        if (!first) {
            line.append(',');
        }
        appendCsvField(line, field);
        first = false;
    });
    line.append("\r\n");
}

}  // namespace

QStringList exportColumns() {
    return kColumns;
}

QStringList exportFields(const RecordEntry& entry) {
    QStringList fields;
    fields.reserve(kColumns.size());
    forEachField(entry, [&fields](const QString& field) { fields.append(field); });
    return fields;
}

QByteArray csvHead() {
    return csvHeadOf(kColumns);
}

QByteArray csvHeadOf(const QStringList& columns) {
    return "\xEF\xBB\xBF" + csvLineOf(columns);
}

QByteArray csvLineOf(const QStringList& fields) {
    QByteArray line;
    appendCsvFields(line, [&fields](const auto& each) {
        for (const QString& field : fields) {
            each(field);
        }
    });
    return line;
}

QByteArray csvLine(const RecordEntry& entry) {
    QByteArray line;
    appendCsvLine(line, entry);
    return line;
}

void appendCsvLine(QByteArray& line, const RecordEntry& entry) {
    appendCsvFields(line, [&entry](const auto& each) { forEachField(entry, each); });
}

namespace {

// The marks, embeddings, overrides and isolates that reorder the text around them on a
// terminal: a name holding one could show another bench's name, or another MMSI.
bool isBidiControl(QChar c) {
    const char16_t code = c.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0x200E || code == 0x200F || code == 0x061C;
}

}  // namespace

QString withControlsEscaped(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (isBidiControl(c)) {
            escaped.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
        } else if (c.category() != QChar::Other_Control) {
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
