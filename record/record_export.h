#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "record_entry.h"

namespace pelora {

/// The names of an exported entry's fields, in order: "time", "event", "host", "user",
/// "version", "process", "port", "usb vendor id", "usb product id", "usb serial number",
/// "mmsi before", "mmsi asked for", "wc", "ec", "outcome", "error", "completed", "usb chip",
/// "usb location", "vessel", "call sign", "licence", "radio model", "radio serial",
/// "technician", "note".
[[nodiscard]] QStringList exportColumns();
/// The fields of @p entry in the order of exportColumns(), as text; times in ISO 8601 UTC.
[[nodiscard]] QStringList exportFields(const RecordEntry& entry);

/// The entries as CSV (RFC 4180) in UTF-8: a header row, then one line an entry, lines ending
/// in CR LF, times in ISO 8601 UTC. A field that a spreadsheet would take for a formula is
/// preceded by an apostrophe, so that opening the file runs nothing.
[[nodiscard]] QByteArray recordCsv(const QList<RecordEntry>& entries);

}  // namespace pelora
