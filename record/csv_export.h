#pragma once

#include <QByteArray>
#include <QList>

#include "record_entry.h"

namespace pelora {

// The entries as CSV (RFC 4180) in UTF-8: a header row, then one line an entry, lines ending
// in CR LF, times in ISO 8601 UTC. A field that a spreadsheet would take for a formula is
// preceded by an apostrophe, so that opening the file runs nothing.
[[nodiscard]] QByteArray recordCsv(const QList<RecordEntry>& entries);

}  // namespace pelora
