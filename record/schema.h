#pragma once

#include <QString>
#include <optional>

namespace pelora {

class Database;

/// The version of the record's tables that this program writes.
inline constexpr int kSchemaVersion = 10;

/// Brings the record's tables up to @p version (kSchemaVersion but in tests that make a
/// record as an earlier program did), creating them in a new record. Programs that open the
/// record at once take turns. Throws RecordError, NewerSchema when a newer program made the
/// record.
void ensureSchema(Database& database, int version = kSchemaVersion);

/// The version of the record's tables as stored, 0 for a record that has none yet. Changes
/// nothing. Throws RecordError.
[[nodiscard]] int storedSchemaVersion(Database& database);

/// Whether the record has the index of the three-letter pieces of its vessels and call signs,
/// which finds the rows that contain a text of three letters or more without reading every
/// row. A database that cannot have it goes without. Throws RecordError.
[[nodiscard]] bool hasTextIndex(Database& database);

/// On a server: the group role that holds the benches' rights, as the owner gave it; none
/// while every role that may connect to the database holds them. Throws RecordError.
[[nodiscard]] std::optional<QString> benchRole(Database& database);
/// On a server, as its owner: gives the benches' rights to the group role @p role alone,
/// taking them from every other role, and keeps its name, so that each later migration grants
/// to it. Throws RecordError.
void grantBenchesTo(Database& database, const QString& role);

}  // namespace pelora
