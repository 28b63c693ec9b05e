#pragma once

#include <QList>
#include <QVariantList>
#include <QString>
#include <memory>
#include <optional>

#include "workstation.h"
#include "record_entry.h"
#include "record_error.h"
#include "record_location.h"

namespace pelora {

class Database;
enum class RecordOpening;

/// The record of every radio read and programmed: one row an event, never changed except to
/// complete a Set's row. Every call reaches the database on its own, so a record that cannot
/// be reached now may be written later; every call throws RecordError when it fails.
///
/// A Set's row is committed before the first byte of the write goes out and completed after
/// the read-back. A row left open is "in progress" while it is younger than ten minutes and,
/// when it was written on this host, its program still runs; otherwise it is "interrupted":
/// the program died between the write and the end of the read-back.
class Record {
public:
    /// The record at @p location, or none when it is off. Nothing is opened yet.
    [[nodiscard]] static std::unique_ptr<Record> open(const RecordLocation& location,
                                                      Workstation bench = Workstation::current());
    ~Record();
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    [[nodiscard]] const RecordLocation& location() const;
    /// For a server, how the connection to it is protected (connecting first); empty for a
    /// file, or when libpq cannot say.
    [[nodiscard]] std::optional<ConnectionSecurity> connectionSecurity();

    /// A connect that reached CP mode.
    void addConnect(const ConnectEvent& event);
    /// Commits the row of a Set about to be sent and returns its id. When this throws, the
    /// Set must send nothing.
    [[nodiscard]] qint64 beginSet(const SetIntent& intent);
    /// Completes the open Set row @p setId; @p error says what went wrong for Failed.
    void completeSet(qint64 setId, SetOutcome outcome, const QString& error = {});

    /// The newest confirmed write of @p mmsi on any bench that shares the record.
    [[nodiscard]] std::optional<PriorWrite> lastConfirmedWrite(const QString& mmsi);
    /// The rows that pass @p filter, newest first. Reading never makes a record: a file that
    /// is not there is a RecordError (NoRecord).
    [[nodiscard]] QList<RecordEntry> history(const RecordFilter& filter = {});
    // The row @p id, if there is one; as history(), makes no record.
    [[nodiscard]] std::optional<RecordEntry> entry(qint64 id);

    // What the workshop requires of every Set on the benches that share this record, in the
    // order of JobRequirement; none in a new record.
    [[nodiscard]] QList<JobRequirement> requiredDetails();
    // Replaces what the workshop requires; an empty list requires nothing.
    void requireDetails(const QList<JobRequirement>& required);

private:
    Record(const RecordLocation& location, Workstation bench);
    void connect();
    void connect(RecordOpening opening);
    qint64 insert(RecordEntry::Event event, const PortIdentity& port, const QString& mmsiBefore,
                  const QString& mmsiRequested, const QString& wc, const QString& ec,
                  const JobDetails& job);
    [[nodiscard]] QList<RecordEntry> entries(const QString& select, const QVariantList& values);
    [[nodiscard]] RecordEntry::Status openSetStatus(const RecordEntry& entry) const;

    std::unique_ptr<Database> m_database;
    Workstation m_bench;
    bool m_schemaChecked = false;
};

}  // namespace pelora
