#pragma once

namespace pelora {

class Database;

/// The version of the record's tables that this program writes.
inline constexpr int kSchemaVersion = 6;

/// Brings the record's tables up to @p version (kSchemaVersion but in tests that make a
/// record as an earlier program did), creating them in a new record. Programs that open the
/// record at once take turns. Throws RecordError, NewerSchema when a newer program made the
/// record.
void ensureSchema(Database& database, int version = kSchemaVersion);

}  // namespace pelora
