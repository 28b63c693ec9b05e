/*
 * Turns the bytes of a CSV order list into checked work orders, gathering problems row by row
 * instead of stopping at the first bad one. The bytes are decoded, split into records and matched
 * to columns by the header; the rows are then checked in turn, and the results collect in one
 * OrderFile whose orders and lines grow in step. Undecodable text, a missing row or an unusable
 * header ends the reading early. The record is asked to add the orders once the file itself shows
 * no problem, and the conflicts it returns become problems of the same form.
 */
#include "session/order_import.h"

#include <QHash>
#include <QStringDecoder>

#include "radio/mid_table.h"
#include "radio/mmsi_entry.h"
#include "radio/mmsi_kind.h"
#include "record/record.h"
#include "session/session_messages.h"
#include "session/shift_jis.h"

namespace pelora {

namespace {

enum class OrderColumn { Mmsi, Vessel, CallSign, Licence, RadioModel, RadioSerial, Note };

// The requirement links a column to the job detail it fills, so that a missing or overlong detail
// can be reported under its column. It is empty for the MMSI, which has its own checks.
struct ColumnName {
    OrderColumn column;
    const char* english;
    const char* japanese;  // UTF-8
    std::optional<JobRequirement> requirement;
};

// The rows must stand in the order of OrderColumn's values, because nameOf() uses the value as an
// index: Licence is 3 and takes the fourth row. A new column also needs a case in detailOf(), or
// its text would land in the note.
constexpr ColumnName kColumnNames[] = {
    {OrderColumn::Mmsi, "mmsi", "MMSI", std::nullopt},
    {OrderColumn::Vessel, "vessel", "船名", JobRequirement::Vessel},
    {OrderColumn::CallSign, "call_sign", "呼出符号", JobRequirement::CallSign},
    {OrderColumn::Licence, "licence", "免許番号", JobRequirement::Licence},
    {OrderColumn::RadioModel, "radio_model", "無線機型式", JobRequirement::RadioModel},
    {OrderColumn::RadioSerial, "radio_serial", "製造番号", JobRequirement::RadioSerial},
    {OrderColumn::Note, "note", "備考", JobRequirement::Note},
};

// English names match in either case, Japanese names exactly. The caller trims the cell first,
// since spaces would defeat both comparisons.
std::optional<OrderColumn> columnNamed(const QString& header) {
    for (const ColumnName& name : kColumnNames) {
        if (header.compare(QLatin1String(name.english), Qt::CaseInsensitive) == 0 ||
            header == QString::fromUtf8(name.japanese)) {
            return name.column;
        }
    }
    return std::nullopt;
}

const ColumnName& nameOf(OrderColumn column) {
    return kColumnNames[static_cast<int>(column)];
}

// The pointer leads into the given order, so the caller assigns a cell through it and must not
// keep it longer than the order lives.
QString* detailOf(WorkOrder& order, OrderColumn column) {
    switch (column) {
        case OrderColumn::Mmsi:
            return &order.mmsi;
        case OrderColumn::Vessel:
            return &order.job.vessel;
        case OrderColumn::CallSign:
            return &order.job.callSign;
        case OrderColumn::Licence:
            return &order.job.licence;
        case OrderColumn::RadioModel:
            return &order.job.radioModel;
        case OrderColumn::RadioSerial:
            return &order.job.radioSerial;
        case OrderColumn::Note:
            break;
    }
    return &order.job.note;
}

// The operator's texts are written for a message box; a problem takes one line.
QString oneLine(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

// The text of @p bytes: UTF-8 after its byte-order mark, UTF-8 that decodes cleanly, else the
// Shift_JIS of a spreadsheet saved on a Japanese Windows. None when it is neither.
std::optional<QString> decoded(const QByteArray& bytes) {
    static const QByteArray kUtf8Mark("\xEF\xBB\xBF");
    if (bytes.startsWith(kUtf8Mark)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(bytes.mid(kUtf8Mark.size()));
        // The mark settles the encoding, so bytes that fail to decode after it give no text
        // instead of being tried as Shift_JIS.
        return utf8.hasError() ? std::nullopt : std::optional(text);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work when the result is converted to a QString, so hasError() has to be
    // asked after this line.
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return fromShiftJis(bytes);
}

// One record of the CSV, with the line it begins on.
struct CsvRecord {
    int line = 0;
    QStringList fields;
};

// Splits @p text as RFC 4180 does (a quoted field may hold commas, doubled quotes and line
// breaks), skipping empty lines. Sets @p unclosedAt to the line of a quote never closed.
QList<CsvRecord> csvRecords(const QString& text, int& unclosedAt) {
    QList<CsvRecord> records;
    CsvRecord current{1, {}};
    QString field;
    bool quoted = false;
    // Marks a field begun but not yet ended, so that a last line without a line break still yields
    // its field.
    bool fieldStarted = false;
    int line = 1;
    const auto endField = [&] {
        current.fields.append(field);
        field.clear();
        fieldStarted = false;
    };
    const auto endRecord = [&] {
        if (fieldStarted || !current.fields.isEmpty()) {
            endField();
        }
        // A lone empty field, as from a line holding just "", counts as an empty line. A line of
        // commas has several fields and is kept, so it is checked like an order.
        const bool empty = current.fields.size() == 1 && current.fields.first().isEmpty();
        if (!current.fields.isEmpty() && !empty) {
            records.append(current);
        }
        current = {line, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // The doubled quote has to be tested before the closing one, and its second half
            // skipped: "a""b" in the file gives a"b.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                // Breaks inside quotes belong to the field but still move the line count, which
                // keeps the numbers of later records in step with the file.
                if (c == u'\n') {
                    ++line;
                }
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field just at the field's start; after other text it is kept as a
        // plain character.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is taken as one break; counting both characters would double the line numbers.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
            }
            // Counted before endRecord(), which gives the next record the current line as its
            // beginning.
            ++line;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // 0 stands for no unclosed quote, which is unambiguous because lines start at 1.
    unclosedAt = quoted ? current.line : 0;
    endRecord();
    return records;
}

// The problems of @p mmsi as a Set's entry checks word them, and what it is: a ship
// station's number whose MID a country holds. The first one found, if any.
std::optional<QString> mmsiProblem(const QString& mmsi) {
    // The entry rules come first, so the kind and the MID are looked up for a well-formed number.
    // One that passes them as a ship station's but begins with an unallocated 200 is reported as
    // MID 200.
    switch (checkMmsiEntry(mmsi)) {
        case MmsiEntryCheck::WrongLength:
            return messages::wrongLength();
        case MmsiEntryCheck::NotANumber:
            return messages::notAnInteger(mmsi);
        case MmsiEntryCheck::OutOfRange:
            return messages::outOfRange();
        case MmsiEntryCheck::Valid:
            break;
    }
    const MmsiClass number = classifyMmsi(mmsi);
    if (number.kind != MmsiKind::ShipStation) {
        return messages::notAShipStation(number.kind);
    }
    if (const auto mid = leadingMid(mmsi); mid && !findMid(*mid)) {
        return messages::unallocatedMid(*mid);
    }
    return std::nullopt;
}

// Reads one file: the columns and the MMSIs seen build up in its members and are not reset. It
// writes into the caller's OrderFile, which must outlive it.
class OrderFileReader {
public:
    OrderFileReader(QList<JobRequirement> required, OrderFile& file)
        : m_required(std::move(required)), m_file(file) {
        // The technician is whoever programs the radio, not a detail of the order.
        m_required.removeAll(JobRequirement::Technician);
    }

    void read(const QByteArray& bytes) {
        const std::optional<QString> text = decoded(bytes);
        if (!text) {
            problem(1, {}, messages::orderFileNotText());
            return;
        }
        int unclosedAt = 0;
        const QList<CsvRecord> records = csvRecords(*text, unclosedAt);
        // Reading goes on after this problem, so others can be reported too; the problem itself
        // already keeps the orders from being stored.
        if (unclosedAt) {
            problem(unclosedAt, {}, messages::unclosedQuote());
        }
        // A header and at least one order are needed.
        if (records.size() < 2) {
            problem(records.isEmpty() ? 1 : records.first().line, {}, messages::noOrders());
            return;
        }
        if (!readHeader(records.first())) {
            return;
        }
        // Can be set just after readHeader(), because header() looks the name up in the columns
        // found there.
        m_file.mmsiColumn = header(OrderColumn::Mmsi);
        for (qsizetype i = 1; i < records.size(); ++i) {
            readOrder(records.at(i));
        }
    }

private:
    bool readHeader(const CsvRecord& header) {
        bool usable = true;
        for (const QString& cell : header.fields) {
            const QString name = cell.trimmed();
            const std::optional<OrderColumn> column = columnNamed(name);
            if (!column) {
                problem(header.line, name, messages::unknownOrderColumn(columnList()));
                usable = false;
            } else if (m_columns.contains(*column)) {
                problem(header.line, name, messages::repeatedOrderColumn());
                usable = false;
            }
            // An unknown header takes Note as a placeholder, so that m_columns and m_headers keep
            // the same indexes. No order is read under it, since the header is already unusable.
            m_columns.append(column.value_or(OrderColumn::Note));
            m_headers.append(name);
        }
        if (!m_columns.contains(OrderColumn::Mmsi)) {
            problem(header.line, QLatin1String(nameOf(OrderColumn::Mmsi).english),
                    messages::noMmsiColumn());
            usable = false;
        }
        return usable;
    }

    void readOrder(const CsvRecord& record) {
        // A row may have fewer fields than the header, leaving the remaining details empty, but
        // extra fields have no column to go to and would index past m_columns.
        if (record.fields.size() > m_columns.size()) {
            problem(record.line, {}, messages::moreFieldsThanColumns(m_columns.size()));
            return;
        }
        WorkOrder order;
        for (qsizetype i = 0; i < record.fields.size(); ++i) {
            *detailOf(order, m_columns.at(i)) = record.fields.at(i).trimmed();
        }
        order.job = trimmedJob(order.job);
        if (const auto wrong = mmsiProblem(order.mmsi)) {
            problem(record.line, header(OrderColumn::Mmsi), *wrong);
        } else if (const int first = m_lineOfMmsi.value(order.mmsi)) {
            problem(record.line, header(OrderColumn::Mmsi), messages::sameMmsiInFile(first));
        } else {
            m_lineOfMmsi.insert(order.mmsi, record.line);
        }
        // Run even when the MMSI is wrong, so one pass shows the operator the row's other problems
        // as well.
        for (const JobRequirement missing : missingDetails(order.job, m_required)) {
            problem(record.line, header(missing),
                    oneLine(messages::detailsRequired({requirementCode(missing)})));
        }
        for (const JobRequirement overlong : overlongDetails(order.job)) {
            problem(record.line, header(overlong),
                    messages::detailTooLong(requirementCode(overlong)));
        }
        // Appended even for a row with problems, and both lists together: addConflicts() finds an
        // order's line by its index. Callers must look at problems before using the orders.
        m_file.orders.append(order);
        m_file.lines.append(record.line);
    }

    // The column as the file's header names it, else by its English name.
    QString header(OrderColumn column) const {
        const qsizetype index = m_columns.indexOf(column);
        return index < 0 ? QString::fromLatin1(nameOf(column).english) : m_headers.at(index);
    }

    // A requirement without a column in the table falls back to its code.
    QString header(JobRequirement requirement) const {
        for (const ColumnName& name : kColumnNames) {
            if (name.requirement == requirement) {
                return header(name.column);
            }
        }
        return requirementCode(requirement);
    }

    static QString columnList() {
        QStringList names;
        for (const ColumnName& name : kColumnNames) {
            names.append(QLatin1String(name.english));
        }
        return names.join(QLatin1String(", "));
    }

    void problem(int line, const QString& column, const QString& text) {
        m_file.problems.append({line, column, oneLine(text)});
    }

    QList<JobRequirement> m_required;
    OrderFile& m_file;
    QList<OrderColumn> m_columns;
    QStringList m_headers;
    QHash<QString, int> m_lineOfMmsi;
};

}  // namespace

OrderFile readOrderFile(const QByteArray& bytes, const QList<JobRequirement>& required) {
    OrderFile file;
    OrderFileReader(required, file).read(bytes);
    return file;
}

namespace {

// The problem of each line whose MMSI the record holds already, in the file's order.
void addConflicts(OrderFile& file, const QList<OrderConflict>& conflicts) {
    // The index counts orders, not file lines, so it is translated through lines. A conflict
    // without a written part must carry an ordered one, which is dereferenced unchecked.
    for (const OrderConflict& conflict : conflicts) {
        const QString text = conflict.written ? messages::mmsiWrittenBefore(*conflict.written)
                                              : messages::mmsiOrderedBefore(*conflict.ordered);
        file.problems.append({file.lines.at(conflict.index), file.mmsiColumn, oneLine(text)});
    }
}

}  // namespace

OrderFile importOrderFile(const QByteArray& bytes, Record& record) {
    OrderFile file = readOrderFile(bytes, record.requiredDetails());
    // With a problem found, the record is not asked to add anything, so its conflicts appear only
    // for a file that passed the other checks.
    if (file.problems.isEmpty()) {
        addConflicts(file, record.addOrders(file.orders));
    }
    return file;
}

QString problemText(const OrderFileProblem& problem) {
    const QString line = QString::number(problem.line) + QStringLiteral(": ");
    return problem.column.isEmpty() ? line + problem.text
                                    : line + problem.column + QStringLiteral(": ") + problem.text;
}

}  // namespace pelora
