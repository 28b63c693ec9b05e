#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <future>
#include <memory>
#include <optional>

#include "ports/com_port.h"
#include "protocol/errors.h"
#include "protocol/link.h"
#include "radio/mmsi_access.h"
#include "radio/mmsi_fields.h"
#include "record/record_entry.h"
#include "record/record_error.h"
#include "record/record_location.h"
#include "record/unrecorded_outcomes.h"
#include "session/session_record.h"
#include "session/set_questions.h"
#include "session/trace.h"

/// @file
/// A connection to one radio and the commands on it: connect, Read, Set and disconnect, for
/// every front end. Nothing here knows of widgets; the questions a Set asks are answered by
/// whoever drives it.

namespace pelora {

class Record;

enum class ConnectionState {
    Disconnected,
    Connecting,  ///< the port is being opened and the radio brought into CP mode
    Connected,   ///< the radio is in CP mode; its answers are taken
    Busy,        ///< connected, and a Read or Set runs; another command is refused
};

/// Why a command ended before its work was done. Nothing more was sent.
struct CommandFailure {
    enum class Kind {
        Busy,        ///< another command ran; this one did nothing
        PortFailed,  ///< the serial port failed: see portError
        Ended,       ///< the sequence was ended under it: see endReason
    };
    Kind kind = Kind::Busy;
    std::optional<PortError> portError;  ///< for PortFailed
    SequenceEnded::Reason endReason = SequenceEnded::Reason::Closed;  ///< for Ended
    QString portName;    ///< the port the command ran on
    QString lostReason;  ///< for a device lost: what the system said, if anything
};

/// How a connect ended.
struct ConnectResult {
    enum class Outcome {
        Blank,      ///< the radio holds no MMSI yet
        HoldsMmsi,  ///< the radio holds an MMSI
        NoCpMode,   ///< the radio did not enter CP mode; the port is closed again
        NoAnswer,   ///< in CP mode, but the MMSI field was not answered
        Failed,     ///< see failure; the port is closed again
    };
    Outcome outcome = Outcome::Failed;
    QString portName;
    CommandFailure failure;  ///< for Failed
    /// Set when the connect could not be entered in the record; the connect itself went on.
    std::optional<RecordError> notRecorded;
};

/// Whether a radio answers on a port, asked without connecting.
struct ProbeResult {
    enum class Outcome {
        Answers,  ///< a radio answered the handshake
        Silent,   ///< the port opened, nothing answered
        Failed,   ///< see failure: the port is not there or failed, or the probe was stopped
    };
    Outcome outcome = Outcome::Failed;
    CommandFailure failure;  ///< for Failed
};

/// How a Read ended.
struct ReadResult {
    enum class Outcome {
        Done,    ///< both read requests went out; the answers came as mmsiFieldAnswered
        Failed,  ///< see failure
    };
    Outcome outcome = Outcome::Failed;
    CommandFailure failure;  ///< for Failed
};

/// What the record still does not take as the program ends: kept in the user's file for the
/// next start of either program, which enters it.
struct KeptOutcomes {
    QList<UnrecordedOutcome> outcomes;
    QString file;       ///< where they are kept
    bool kept = false;  ///< false when even the file could not take them
};

/// What a Set does with a number whose MID no country holds: mostly a typing error, and an
/// MMSI stays for good.
enum class UnallocatedMidPolicy {
    Ask,     ///< asks Question::Kind::UnallocatedMid first; No declines the Set
    Refuse,  ///< refuses it: Refusal::UnallocatedMid
    Allow,   ///< treats it as any other number
};

/// What a Set does with an MMSI that the record holds as confirmed, or as possibly written, by
/// an earlier Set: a second radio with one number names the wrong vessel in a distress call,
/// so only a person says Yes to it.
enum class SameMmsiPolicy {
    Ask,     ///< asks Question::Kind::SameMmsiRecorded; No declines the Set
    Refuse,  ///< refuses it: Refusal::SameMmsiRecorded, unless SetRules::replacingRow names it
};

/// How a Set treats what it is given.
struct SetRules {
    UnallocatedMidPolicy unallocatedMid = UnallocatedMidPolicy::Ask;
    SameMmsiPolicy sameMmsi = SameMmsiPolicy::Ask;
    /// The newest Set of the same MMSI, named by a person as the one this Set replaces (a
    /// replacement radio): that write goes ahead unasked. Any other or newer write is refused.
    std::optional<qint64> replacingRow = {};
    /// The work order the Set is for: its row is committed only while this run holds the
    /// order's claim, in the same transaction.
    std::optional<qint64> order = {};
    /// The newest Set of the same MMSI that a person said left no radio holding it (when
    /// reopening the order): the Sets up to it are not asked about; a later one is.
    std::optional<qint64> vouchedThrough = {};
    /// Stops before the first write and returns the lines.
    bool dryRun = false;
};

/// Why a Set wrote nothing, in the order the checks run.
enum class Refusal {
    None,
    NotConnected,    ///< no radio in CP mode (any more)
    AlreadySet,      ///< the radio holds an MMSI
    WrongLength,     ///< not nine characters
    NotANumber,      ///< nine characters, not all decimal digits
    OutOfRange,      ///< outside 200000000..799999999
    RetypeDiffers,   ///< the MMSI typed again is not the first entry
    DetailsMissing,  ///< the record requires details (subject: their codes, comma-separated)
    DetailTooLong,   ///< a detail longer than kJobDetailMaxLength (subject: its code)
    UnallocatedMid,  ///< no country holds the MID, and the policy refuses such numbers
    NotRecorded,     ///< the record could not be read or could not take the Set's row
    SameMmsiRecorded,  ///< the record holds a Set of it that confirmed or may have written
                       ///< it (see earlierWrite), and the rules leave that to a person
    SameAsBefore,      ///< the MMSI read on this connection
    UnusableCounter,   ///< a counter to advance was not answered as a hexadecimal number
    ClaimLost,         ///< the work order is no longer this run's: another bench may take it
};

/// How a Set ended. Its text is messages::setOutcome, for a refusal and a failure too.
struct SetResult {
    enum class Outcome {
        Confirmed,     ///< written, and the read-back shows the digits
        NotConfirmed,  ///< written, but the read-back does not show the digits
        NotWritten,    ///< written, but the read-back shows the MMSI field still blank
        Refused,       ///< nothing written: see refusal
        Declined,      ///< nothing written: a question was answered No
        DryRun,        ///< nothing written: the lines that would have been sent are in lines
        Failed,        ///< see failure; when it came after the first write, the radio may
                       ///< hold the new MMSI or not: the record's row says "failed"
    };
    Outcome outcome = Outcome::Failed;
    Refusal refusal = Refusal::None;
    /// The text a refusal is about: the MMSI held for AlreadySet, the entry for the entry
    /// checks, UnallocatedMid and SameAsBefore, the counter for UnusableCounter.
    QString subject;
    /// For SameMmsiRecorded: the earlier Set.
    std::optional<PriorWrite> earlierWrite;
    /// For a dry run, the write requests in the order they would go out.
    QList<QByteArray> lines;
    CommandFailure failure;  ///< for Failed
    /// For NotRecorded: where the record is and why it failed. Otherwise set when how the
    /// Set ended could not be entered in its row (recordRow): the record keeps trying at
    /// the next command and when it closes.
    std::optional<RecordError> recordError;
    /// The job as it went into the record, once taken.
    JobDetails job;
    /// The Set's row in the record, once committed.
    std::optional<qint64> recordRow;
    /// Whether the Set's row went to the record's server unencrypted (PGSSLMODE=disable).
    bool recordInPlainText = false;
};

/// A connection to one radio and its commands. One command runs at a time: a connect, Read
/// or Set asked for while another runs (from inside its waits) is answered with
/// CommandFailure::Kind::Busy and does nothing. No command throws: each returns how it ended.
class Session : public QObject {
    Q_OBJECT

public:
    explicit Session(QObject* parent = nullptr);
    ~Session() override;

    [[nodiscard]] ConnectionState state() const { return m_state; }
    /// Connected or Busy: the radio is in CP mode.
    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] const QString& portName() const { return m_portName; }
    /// What the radio answered on this connection.
    [[nodiscard]] const MmsiFields& radioFields() const { return m_fields; }
    /// The MMSI the radio holds as nine digits, empty when blank or not answered.
    [[nodiscard]] QString storedMmsi() const;
    [[nodiscard]] Link& link() { return m_link; }
    /// The port and its USB adapter as the record keeps them, once a connect was recorded.
    [[nodiscard]] const PortIdentity& portIdentity() const { return m_portIdentity; }
    static constexpr qsizetype kOutcomesKept = 500;
    /// The last connects, Reads and Sets of this session and how each ended, oldest first.
    [[nodiscard]] const QList<CommandOutcome>& outcomes() const { return m_outcomes; }

    /// Enters every connect that reaches CP mode and every Set in the record at @p location;
    /// none when it is off. The record is opened and written on a thread of its own while the
    /// radio's waits run. A Set whose row cannot be committed before the first write sends
    /// nothing. First of all, the outcomes that earlier runs kept for this record
    /// (keepUnrecordedOutcomes()) are entered.
    void recordEventsIn(const RecordLocation& location);
    /// The record the session enters its events in, for the front ends to read from, until
    /// the next recordEventsIn(); none when it is off.
    [[nodiscard]] SessionRecord* record() const { return m_eventRecord.get(); }
    /// The Set rows whose completion the record has not taken yet: tried again at the start
    /// of every command and when the session ends.
    [[nodiscard]] QList<qint64> unrecordedCompletions();

    /// Tries once more what the record did not take, and keeps the rest for a later run: for
    /// the front end to name as the program ends. Empty when everything is in the record.
    [[nodiscard]] KeptOutcomes keepUnrecordedOutcomes();

    /// Wakes the radio on @p portName (1200 and 57600 baud touches), opens the port, raises
    /// DTR and RTS, brings the radio into CP mode and reads the MMSI field and counters twice.
    /// Anything but Blank or HoldsMmsi leaves the port closed.
    ConnectResult connectTo(const QString& portName);
    /// Wakes the radio on @p portName as connectTo() does and asks once, briefly, whether it
    /// answers the handshake; the port is closed again. For a bench that waits for the next
    /// radio: a connect waits five seconds for a radio that is not there.
    ProbeResult probe(const QString& portName);
    /// Reads the MMSI field and counters twice.
    ReadResult read();
    /// Closes the port. False, and nothing closed, while a command runs: stop() ends it.
    bool disconnectFromRadio();

    /// Checks @p digits, asks @p questions, writes the MMSI and its counters in one go and
    /// reads them back. The checks run in the order of Refusal; the job is asked right after
    /// the entry checks (an MMSI typed again must equal @p digits, the details the record
    /// requires must be there); a MID no country holds is handled as the rules say; when the
    /// record holds a Set of the same MMSI that may have put it into a radio, the rules decide
    /// before the two confirmations, and again right before the Set's row when another such
    /// Set was begun meanwhile.
    SetResult set(const QString& digits, SetQuestions& questions, const SetRules& rules = {});

    /// Ends whatever waits now and closes the port: the window closes, the program is asked to
    /// end. During the MMSI's writes it takes effect once the last write is out, so a radio is
    /// never left with an MMSI and an old counter; the Set then ends without its read-back.
    void stop();
    /// True while a Set's writes go out: the program must not end before the last one has.
    [[nodiscard]] bool writesUnderWay() const { return m_writesUnderWay; }

signals:
    void stateChanged(pelora::ConnectionState state);
    /// An answer for the MMSI field arrived while connected.
    void mmsiFieldAnswered(const pelora::MmsiFieldAnswer& answer);
    /// The first write of a Set has gone out.
    void mmsiWriteStarted();
    /// The port's device went away; the port is closed and the state is Disconnected.
    void deviceLost(const QString& portName, const QString& reason);

private:
    /// What the record's thread learns while the radio wakes; used on that thread only.
    struct RecordPreparation;
    /// A connect's row as the record's thread wrote it, or why it could not.
    struct ConnectRow {
        PortIdentity port;
        std::optional<RecordError> notRecorded;
    };

    /// Opens and closes the port at @p baudRate: the touch that wakes the radio.
    void ComPortSetup(const QString& portName, qint32 baudRate);
    [[nodiscard]] ConnectResult::Outcome connectSequence(const QString& portName);
    void enterCpMode(const QString& portName);
    /// Opens the port at the link's rate with DTR and RTS raised, after the wake touches.
    void wakeAndOpen(const QString& portName);
    void readTwice();
    /// Runs @p command as the one command under way; its port error or ended sequence
    /// becomes @p result's failure. @p during is the state while it runs.
    template <typename Result, typename Command>
    Result runCommand(ConnectionState during, Command&& command);
    [[nodiscard]] CommandFailure failureOf(const PortError& error) const;
    [[nodiscard]] CommandFailure failureOf(const SequenceEnded& ended) const;
    /// Detaches the link, ending its waits for @p reason, and closes the port.
    void closePort(SequenceEnded::Reason reason = SequenceEnded::Reason::Closed);
    void setState(ConnectionState state);
    void onEepromAnswer(const RxFields& fields);
    void onDeviceLost(const QString& portName, const QString& reason);
    void noteOutcome(const QString& command, const QString& outcome);
    [[nodiscard]] SetResult checkAndAsk(const QString& digits, SetQuestions& questions,
                                        const SetRules& rules);
    [[nodiscard]] std::optional<SetResult> takeJob(const QString& digits, SetQuestions& questions,
                                                   JobDetails& job);
    /// How the rules take an earlier write of @p digits: none when the Set may go on.
    [[nodiscard]] std::optional<SetResult> ruleOnEarlierWrite(const QString& digits,
                                                              const PriorWrite& earlier,
                                                              SetQuestions& questions,
                                                              const SetRules& rules);
    /// @p seenRow: the newest Set of the same MMSI the rules let through, 0 for none.
    [[nodiscard]] SetResult writeAndConfirm(const QByteArray& mmsiField, const JobDetails& job,
                                            SetQuestions& questions, const SetRules& rules,
                                            qint64 seenRow);
    /// What the read-back after a Set's writes shows.
    enum class ReadBack {
        Confirmed,     ///< the MMSI field and every counter exactly as the writes sent them
        LeftBlank,     ///< the MMSI field still blank: the radio took no MMSI
        NotConfirmed,  ///< anything else, an unanswered field too
    };
    [[nodiscard]] ReadBack readBackAfter(const MmsiWritePlan& writes);
    void noteReadBackAnswer(const RxFields& fields);

    // The record
    /// Enters in @p record the outcomes that earlier runs kept for it, on the record's thread.
    static void enterEarlierOutcomes(Record& record);
    /// Hands the record's opening and the look-up of the port's adapter to the record's
    /// thread, which does them while the radio wakes.
    void prepareRecord(const QString& portName);
    [[nodiscard]] bool answeredEveryField() const;
    /// Hands the connect's row, with what the radio answered, to the record's thread.
    void postConnectRow();
    /// Waits for the connect's row; returns the error when the record did not take it.
    [[nodiscard]] std::optional<RecordError> recordConnect();
    /// The Set of @p digits newer than the row @p newerThan that may have put it into a radio.
    [[nodiscard]] std::optional<PriorWrite> earlierWriteOf(const QString& digits,
                                                           qint64 newerThan);
    /// How beginSetRow() ended: the Set's row committed (none without a record), or a Set of
    /// the same MMSI that the rules did not let through, or the order's claim lost, and
    /// nothing committed.
    struct SetRowBegun {
        std::optional<qint64> row;
        bool inPlainText = false;
        std::optional<PriorWrite> unseenWrite;
        bool claimLost = false;
    };
    /// The Set's row committed, or a Set of the same MMSI newer than @p seenRow, or the claim
    /// of @p order lost.
    [[nodiscard]] SetRowBegun beginSetRow(const MmsiWritePlan& writes, const JobDetails& job,
                                          qint64 seenRow, std::optional<qint64> order);
    /// Completes a Set's row; returns the error when the record did not take it.
    [[nodiscard]] std::optional<RecordError> completeSetRow(std::optional<qint64> row,
                                                            SetOutcome outcome,
                                                            const QString& error = {});

    ComPort ComPort1;
    Link m_link;
    MmsiFields m_fields;
    ConnectionState m_state = ConnectionState::Disconnected;
    QString m_portName;
    /// The port and its USB adapter, as the record keeps them.
    PortIdentity m_portIdentity;
    std::unique_ptr<SessionRecord> m_eventRecord;
    std::shared_ptr<RecordPreparation> m_recordPreparation;
    /// The connect's row, handed over during the connect and waited for at its end.
    std::future<ConnectRow> m_connectRow;
    /// The last answer for the MMSI field on this connection, if any.
    std::optional<MmsiFieldAnswer> m_lastMmsiAnswer;
    /// What the radio itself answered for each field since a Set's read-back began; the
    /// fields keep the values sent until an answer replaces them.
    struct ReadBackAnswers {
        std::optional<QByteArray> mmsiField;
        std::optional<QByteArray> wc;
        std::optional<QByteArray> ec;
    };
    std::optional<ReadBackAnswers> m_readBackAnswers;
    /// While a Set's writes go out, a stop waits for the last one, so that a radio never
    /// holds a new MMSI with an old counter.
    bool m_writesUnderWay = false;
    bool m_stopAfterWrites = false;
    /// What the system said when the port's device went away, for a command it ended.
    QString m_lostReason;
    QList<CommandOutcome> m_outcomes;
};

}  // namespace pelora
