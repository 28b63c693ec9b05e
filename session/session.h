#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "com_port.h"
#include "link.h"
#include "mmsi_access.h"
#include "mmsi_record.h"
#include "record.h"

/// @file
/// A connection to one radio and the commands on it: connect, Read, Set and disconnect, for
/// every front end. Nothing here knows of widgets; the questions a Set asks are answered by
/// whoever drives it.

namespace pelora {

enum class ConnectionState {
    Disconnected,
    Connecting,  ///< the port is being opened and the radio brought into CP mode
    Connected,   ///< the radio is in CP mode; its answers are taken
};

/// What a connect found.
enum class ConnectResult {
    Blank,      ///< the radio holds no MMSI yet
    HoldsMmsi,  ///< the radio holds an MMSI
    NoCpMode,   ///< the radio did not enter CP mode; the port is closed again
    NoAnswer,   ///< in CP mode, but the MMSI field was not answered
};

/// A question that a Set asks before it writes anything.
struct Question {
    enum class Kind {
        UnallocatedMid,  ///< no country holds the number's MID; asked before the confirmations
        SameMmsiRecorded,  ///< the record holds a confirmed write of the same MMSI
        FirstConfirmation,
        SecondConfirmation,
    };
    Kind kind;
    QString text;
};

/// What a Set asks of its job before its questions: what the workshop requires of every Set.
struct JobRequest {
    QList<JobRequirement> required;

    [[nodiscard]] bool isRequired(JobRequirement requirement) const {
        return required.contains(requirement);
    }
};

/// The job of a Set as the front end took it: the details, and the MMSI typed a second time
/// where it was typed again (from the licence, not copied from the first entry).
struct JobAnswer {
    JobDetails details;
    std::optional<QString> retypedMmsi;
};

/// Answers a Set's questions: the window with message boxes, the command line with a prompt.
class SetQuestions {
public:
    virtual ~SetQuestions() = default;
    /// True to go on; false ends the Set with nothing sent.
    [[nodiscard]] virtual bool confirm(const Question& question) = 0;
    /// The job of this Set, asked after the entry checks and before every question; none
    /// ends the Set with nothing sent. Unless overridden there are no details and no second
    /// entry, which a workshop that requires them refuses.
    [[nodiscard]] virtual std::optional<JobAnswer> askJob(const JobRequest& request) {
        Q_UNUSED(request);
        return JobAnswer{};
    }
};

/// Why a Set wrote nothing.
enum class Refusal {
    None,
    NotConnected,    ///< no radio in CP mode (any more)
    AlreadySet,      ///< the radio holds an MMSI
    WrongLength,     ///< not nine characters
    NotANumber,      ///< nine characters, not all decimal digits
    OutOfRange,      ///< outside 200000000..799999999
    SameAsBefore,    ///< the MMSI read on this connection
    UnusableCounter, ///< a counter to advance was not answered as a hexadecimal number
    NotRecorded,     ///< the record could not be read or could not take the Set's row
    RetypeDiffers,   ///< the MMSI typed again is not the first entry
    DetailsMissing,  ///< the record requires details (subject: their codes, comma-separated)
    DetailTooLong,   ///< a detail longer than kJobDetailMaxLength (subject: its code)
};

struct SetResult {
    enum class Outcome {
        Confirmed,     ///< written, and the read-back shows the digits
        NotConfirmed,  ///< written, but the read-back does not show the digits
        Refused,       ///< nothing written: see refusal
        Declined,      ///< nothing written: a question was answered No
        DryRun,        ///< nothing written: the lines that would have been sent are in lines
    };
    Outcome outcome;
    Refusal refusal = Refusal::None;
    /// The text a refusal is about: the entry for NotANumber, the counter for UnusableCounter.
    QString subject;
    /// For a dry run, the write requests in the order they would go out.
    QList<QByteArray> lines;
    /// For NotRecorded: where the record is and why it failed.
    std::optional<RecordError> recordError;
    /// The job as it went into the record, once taken.
    JobDetails job;
    /// The Set's row in the record, once committed.
    std::optional<qint64> recordRow;
};

class Session : public QObject {
    Q_OBJECT

public:
    explicit Session(QObject* parent = nullptr);
    ~Session() override;

    [[nodiscard]] ConnectionState state() const { return m_state; }
    [[nodiscard]] const QString& portName() const { return m_portName; }
    /// What the radio answered on this connection.
    [[nodiscard]] const MmsiRecord& record() const { return m_record; }
    /// The MMSI the radio holds as nine digits, empty when blank or not answered.
    [[nodiscard]] QString storedMmsi() const;
    [[nodiscard]] Link& link() { return m_link; }

    /// Enters every connect that reaches CP mode and every Set in @p record, which outlives
    /// the session; none when null. A Set whose row cannot be committed before the first
    /// write sends nothing.
    void recordEventsIn(Record* record) { m_eventRecord = record; }

    /// Wakes the radio on @p portName (1200 and 57600 baud touches), opens the port, raises
    /// DTR and RTS, brings the radio into CP mode and reads the MMSI field and counters twice.
    /// @throws PortError (the port is closed again), SequenceEnded.
    ConnectResult connectTo(const QString& portName);
    /// Reads the MMSI field and counters twice. @throws PortError, SequenceEnded.
    void read();
    /// Closes the port.
    void disconnect();

    /// Checks @p digits, asks @p questions, writes the MMSI and its counters in one go and
    /// reads them back. With @p dryRun it stops before the first write and returns the lines.
    /// The job is asked first, after the entry checks; an MMSI typed again must equal
    /// @p digits, and the details the record requires must be there. When the record holds a
    /// confirmed write of the same MMSI, a question about it comes before the two
    /// confirmations.
    /// @throws PortError, SequenceEnded (nothing more is sent).
    SetResult set(const QString& digits, SetQuestions& questions, bool dryRun = false);

    /// Ends whatever waits now and closes the port: the window closes, the operator pressed
    /// Ctrl-C. During the MMSI's writes it takes effect once the last write is out, so a radio
    /// is never left with an MMSI and an old counter.
    void stop();

signals:
    void stateChanged(pelora::ConnectionState state);
    /// An answer for the MMSI field arrived while connected.
    void mmsiFieldAnswered(const pelora::MmsiFieldAnswer& answer);
    /// The first write of a Set has gone out.
    void mmsiWriteStarted();
    /// The port's device went away; the port is closed and the state is Disconnected.
    void deviceLost(const QString& portName, const QString& reason);
    /// A connect, or how a Set ended, could not be entered in the record; the command itself
    /// went on.
    void recordingFailed(const pelora::RecordError& error);

private:
    void ComPortSetup(const QString& portName, qint32 baudRate);
    void enterCpMode(const QString& portName);
    void closePort();
    void setState(ConnectionState state);
    void onEepromAnswer(const RxFields& fields);
    void onDeviceLost(const QString& portName, const QString& reason);
    [[nodiscard]] std::optional<SetResult> takeJob(const QString& digits, SetQuestions& questions,
                                                   JobDetails& job);
    [[nodiscard]] SetResult writeAndConfirm(const QByteArray& mmsiField, const JobDetails& job,
                                            bool dryRun);
    [[nodiscard]] bool readBackConfirms(const QByteArray& mmsiField);

    // The record
    void recordConnect();
    [[nodiscard]] std::optional<PriorWrite> earlierWriteOf(const QString& digits);
    [[nodiscard]] std::optional<qint64> beginSetRow(const MmsiWritePlan& writes,
                                                    const JobDetails& job);
    void completeSetRow(std::optional<qint64> row, SetOutcome outcome, const QString& error = {});

    ComPort ComPort1;
    Link m_link;
    MmsiRecord m_record;
    ConnectionState m_state = ConnectionState::Disconnected;
    QString m_portName;
    /// The port and its USB adapter, as the record keeps them.
    PortIdentity m_portIdentity;
    Record* m_eventRecord = nullptr;
    /// The last answer for the MMSI field on this connection, if any.
    std::optional<MmsiFieldAnswer> m_lastMmsiAnswer;
    /// The data of the last answer for the MMSI field since a Set's read-back began.
    std::optional<QByteArray> m_mmsiAnswerSeen;
    bool m_writing = false;
    bool m_stopAfterWrites = false;
};

}  // namespace pelora
