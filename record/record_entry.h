#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>
#include <optional>

namespace pelora {

/// The port a radio was on, with the USB adapter's identity where the system knows it (empty
/// otherwise). Ids are four hex digits, as the system reports them.
struct PortIdentity {
    QString portName;
    QString usbVendorId;
    QString usbProductId;
    QString usbSerialNumber;
    QString usbChip = {};      // the chip by name, "FTDI FT232R"
    QString usbLocation = {};  // where the adapter is plugged in, "1-1.2"
};

/// A connect that reached CP mode, with what the read-back found.
struct ConnectEvent {
    PortIdentity port;
    QString mmsiFound;  // nine digits, or empty for a blank radio
    QString wc;         // the counters as answered (hex text), empty when not answered
    QString ec;
};

/// What a Set is for: the vessel and radio it programs and who did it, as the technician
/// gave them. Each is trimmed free text, empty when not given.
struct JobDetails {
    QString vessel;
    QString callSign;
    QString licence;  // the licence or certificate number the MMSI comes from
    QString radioModel;
    QString radioSerial;
    QString technician;
    QString note;

    friend bool operator==(const JobDetails&, const JobDetails&) = default;
};

/// The longest a detail may be, in characters.
inline constexpr qsizetype kJobDetailMaxLength = 100;

/// @p job with each detail trimmed of white space at both ends.
[[nodiscard]] JobDetails trimmedJob(JobDetails job);

/// The details a workshop can require of every Set, with "retype" (the MMSI typed a second
/// time) and "verified-server" (a bench's connection to the record's server checks the
/// server's certificate and name), by the names the record keeps them under: "retype",
/// "vessel", "call-sign", "licence", "radio-model", "radio-serial", "technician", "note",
/// "verified-server".
enum class JobRequirement {
    Retype,
    Vessel,
    CallSign,
    Licence,
    RadioModel,
    RadioSerial,
    Technician,
    Note,
    VerifiedServer,
};

[[nodiscard]] QString requirementCode(JobRequirement requirement);
[[nodiscard]] std::optional<JobRequirement> requirementFromCode(const QString& code);
[[nodiscard]] QList<JobRequirement> allJobRequirements();
[[nodiscard]] QStringList requirementCodes();
/// Whether @p requirement asks for a detail of the job (Retype and VerifiedServer do not).
[[nodiscard]] bool isJobDetail(JobRequirement requirement);
/// The detail that @p requirement asks for; empty for those that ask for none.
[[nodiscard]] QString detailFor(const JobDetails& job, JobRequirement requirement);
/// The details among @p required that @p job leaves empty; never Retype or VerifiedServer,
/// which ask for no detail (a verified server is the record's to check).
[[nodiscard]] QList<JobRequirement> missingDetails(const JobDetails& job,
                                                   const QList<JobRequirement>& required);
/// The details of @p job longer than kJobDetailMaxLength.
[[nodiscard]] QList<JobRequirement> overlongDetails(const JobDetails& job);

/// A Set about to be sent: committed before the first byte of the write.
struct SetIntent {
    PortIdentity port;
    QString mmsiBefore;     // the radio's MMSI before the write, empty for a blank radio
    QString mmsiRequested;  // the nine digits asked for
    QString wcToWrite;      // the counters to be written (hex text); ecToWrite empty when
    QString ecToWrite;      // the EC counter is not written
    JobDetails job;
};

/// How a Set ended, as its read-back showed; NotStarted when its row was committed but the
/// Set sent nothing after all.
enum class SetOutcome { Confirmed, NotConfirmed, NotWritten, Failed, NotStarted };

/// One row of the record as a reader sees it.
struct RecordEntry {
    enum class Event { Connect, Set };
    /// A connect is Connected. A Set is Confirmed, NotConfirmed or Failed once completed;
    /// before that it is InProgress while its writer may still complete it, else Interrupted.
    /// NotStarted: the row was committed, but its Set was refused before the first write.
    /// NotWritten: the writes went out, and the read-back shows the MMSI field still blank.
    enum class Status {
        Connected,
        InProgress,
        Interrupted,
        Confirmed,
        NotConfirmed,
        Failed,
        NotStarted,
        NotWritten,
    };

    qint64 id = 0;
    Event event = Event::Connect;
    QDateTime time;  // UTC, when the connect was recorded or the Set was about to be sent
    QString host;
    QString osUser;
    QString programVersion;
    qint64 processId = 0;
    QString runId;  // the program's run that wrote the row; empty in rows of earlier programs
    PortIdentity port;
    QString mmsiBefore;     // a connect: the MMSI found
    QString mmsiRequested;  // a Set only
    QString wc;             // a connect: as answered; a Set: to be written
    QString ec;
    Status status = Status::Connected;
    QString error;          // a failed Set: what went wrong
    QDateTime completedAt;  // a completed Set: when its read-back ended (UTC)
    JobDetails job;         // a Set only; empty in rows of programs that did not ask
    /// On a server, who wrote the row as the server saw it: the login and the address the
    /// connection came from. Empty in a file, and in rows written before the server kept them.
    QString login;
    QString clientAddress;
};

/// Who wrote @p entry as the record's server saw it: "login@address", the login alone for one
/// on the server's own socket, empty where the record does not know (a file, older rows).
[[nodiscard]] QString writerSeenByServer(const RecordEntry& entry);

/// An earlier Set of an MMSI that may have put it into a radio (confirmed, not confirmed,
/// failed after its first write, in progress or interrupted), for the question before the
/// same MMSI is set again.
struct PriorWrite {
    qint64 id = 0;
    /// The newest row of all the Sets of this MMSI that may have put it into a radio: a row
    /// newer than this one was not asked about.
    qint64 newestId = 0;
    QDateTime time;  // UTC: when it was confirmed or ended, else when it began
    QString host;
    QString osUser;
    QString portName;
    QString vessel;  // as that Set's row names them, empty when it did not
    QString radioSerial;
    /// Confirmed, NotConfirmed, Failed, InProgress or Interrupted.
    RecordEntry::Status status = RecordEntry::Status::Confirmed;
};

/// Which rows to read: all when empty.
struct RecordFilter {
    QDateTime since;  // rows from this time on
    QString mmsi;     // rows whose MMSI before or asked for begins with these digits
    QString vessel;   // rows whose vessel name or call sign contains this text, in any case
    QString text;     // rows that pass either of the two above for this text
};

/// The record's way of writing a time: ISO 8601 in UTC with milliseconds, one length for all,
/// so that text order is time order; empty for no time.
[[nodiscard]] QString utcText(const QDateTime& time);

/// The words the record and its exports use for events and statuses: "connect", "set";
/// "connected", "in progress", "interrupted", "confirmed", "not confirmed", "failed",
/// "not started".
[[nodiscard]] QString eventCode(RecordEntry::Event event);
[[nodiscard]] QString statusCode(RecordEntry::Status status);
/// The status of a Set row completed with @p outcome.
[[nodiscard]] RecordEntry::Status completedStatus(SetOutcome outcome);

}  // namespace pelora
