#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "record/record_entry.h"

namespace pelora {

/// The names of an exported entry's fields, in order: "time", "event", "host", "user",
/// "version", "process", "port", "usb vendor id", "usb product id", "usb serial number",
/// "mmsi before", "mmsi asked for", "wc", "ec", "outcome", "error", "completed", "usb chip",
/// "usb location", "vessel", "call sign", "licence", "radio model", "radio serial",
/// "technician", "note", "id".
[[nodiscard]] QStringList exportColumns();
/// The fields of @p entry in the order of exportColumns(), as text; times in ISO 8601 UTC.
[[nodiscard]] QStringList exportFields(const RecordEntry& entry);

/// An export as CSV (RFC 4180) in UTF-8 is csvHead() and then csvLine() of each entry.
/// The start: the UTF-8 byte-order mark, by which a spreadsheet reads the file as UTF-8 (so
/// that Japanese names read right), and the header row of exportColumns().
[[nodiscard]] QByteArray csvHead();
/// The line of @p entry, ending in CR LF, times in ISO 8601 UTC. A field that begins as a
/// spreadsheet's formula may (= + - @, TAB, CR) is preceded by an apostrophe, so that opening
/// the file runs nothing.
[[nodiscard]] QByteArray csvLine(const RecordEntry& entry);
/// Appends csvLine() of @p entry to @p line, which a long export reuses for every row.
void appendCsvLine(QByteArray& line, const RecordEntry& entry);

/// Any other table as CSV alike: the byte-order mark and the header row of @p columns, then
/// the line of @p fields each row, harmless to a spreadsheet in the same way.
[[nodiscard]] QByteArray csvHeadOf(const QStringList& columns);
[[nodiscard]] QByteArray csvLineOf(const QStringList& fields);

/// @p text with its control characters written out, for a line on a terminal: TAB, LF and CR
/// as \t, \n and \r, the others as \x and two hex digits (\x1b), and the bidirectional
/// controls as \u and four hex digits (\u202e), so that text from outside (another bench, a
/// USB descriptor, the radio) can neither split a line, nor steer the terminal, nor reorder
/// what is shown around it.
[[nodiscard]] QString withControlsEscaped(const QString& text);

}  // namespace pelora
