#pragma once

namespace pelora {

class Database;

/// The version of the record's tables that this program writes.
inline constexpr int kSchemaVersion = 8;

/// Brings the record's tables up to @p version (kSchemaVersion but in tests that make a
/// record as an earlier program did), creating them in a new record. Programs that open the
/// record at once take turns. Throws RecordError, NewerSchema when a newer program made the
/// record.
void ensureSchema(Database& database, int version = kSchemaVersion);

/// Whether the record has the index of the three-letter pieces of its vessels and call signs,
/// which finds the rows that contain a text of three letters or more without reading every
/// row. A database that cannot have it goes without. Throws RecordError.
[[nodiscard]] bool hasTextIndex(Database& database);

}  // namespace pelora
