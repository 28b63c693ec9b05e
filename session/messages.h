#pragma once

#include <QString>
#include <optional>

#include "ports/usb_adapter.h"
#include "protocol/errors.h"
#include "radio/mid_table.h"
#include "radio/mmsi_kind.h"
#include "record/record_entry.h"
#include "record/record_error.h"
#include "record/record_location.h"
#include "record/work_order.h"

/// @file
/// Everything the programs say to the operator, in one place, in English; the Japanese
/// translation (translations/pelora_ja.ts) holds the product's own Japanese words.

namespace pelora {
struct CommandFailure;
struct ConnectResult;
struct SetResult;
struct KeptOutcomes;
}  // namespace pelora

namespace pelora::messages {

[[nodiscard]] QString title();

// How the commands end (session.h), for every front end.
/// Why a connect did not reach a radio that answered: NoCpMode, NoAnswer or Failed; empty
/// for Blank and HoldsMmsi.
[[nodiscard]] QString connectProblem(const ConnectResult& result);
/// Why a command ended before its work was done.
[[nodiscard]] QString commandFailure(const CommandFailure& failure);
/// @p problem with the sentence that says the line's last exchanges were kept, for a
/// failure that what the radio sent may explain.
[[nodiscard]] QString withExchangesKept(const QString& problem);
/// Why a Set wrote nothing: the text of result.refusal, with its subject.
[[nodiscard]] QString refusal(const SetResult& result);
/// How a Set ended, for any outcome: refusal() for a refusal, commandFailure() for a failure.
[[nodiscard]] QString setOutcome(const SetResult& result);

// The Set command's boxes, in the order they can appear.
[[nodiscard]] QString wrongLength();
[[nodiscard]] QString outOfRange();
[[nodiscard]] QString firstConfirmation();
[[nodiscard]] QString secondConfirmation(const QString& digits);
[[nodiscard]] QString sameAsBefore();
[[nodiscard]] QString mmsiSet();
[[nodiscard]] QString mmsiNotConfirmed();
/// A text that is no decimal number, as the number conversion words it.
[[nodiscard]] QString notAnInteger(const QString& text);

// What the number in the entry box is: the window's line under the box.
/// "Japan (MID 431)": the country of a MID, from the first three digits typed.
[[nodiscard]] QString midCountry(const MidCountry& country);
/// "Ship station, Japan (MID 431)".
[[nodiscard]] QString shipStation(const MidCountry& country);
/// "MID 200: not allocated to any country".
[[nodiscard]] QString unallocatedMid(int mid);
/// "Group call number: not a ship station's MMSI", and the like for each kind but ship station.
[[nodiscard]] QString notAShipStation(MmsiKind kind);
[[nodiscard]] QString notAnMmsi();

/// The Set's question before it writes a number whose MID no country holds.
[[nodiscard]] QString unallocatedMidQuestion(int mid);

[[nodiscard]] QString deviceLost(const QString& portName, const QString& reason);
/// A port that failed: the system's words first, then, where the cause is known, one line
/// of advice for it.
[[nodiscard]] QString portError(const PortError& error);
/// An adapter by its name and serial number: "FTDI FT232R (serial A12BC3D4)".
[[nodiscard]] QString adapterDescription(const QString& name, const QString& serialNumber);
/// What the port list says of a port's adapter, one fact a line: chip, serial number, USB
/// location, maker and product.
[[nodiscard]] QString adapterDetails(const UsbAdapter& adapter);
/// What to do about an adapter that gives no working port.
[[nodiscard]] QString deviceProblem(const DeviceProblem& problem);
/// The port is not open (any more).
[[nodiscard]] QString portNotOpen();
/// A command asked for while another runs.
[[nodiscard]] QString busy();

// The record.
/// The question before the confirmations when the record holds a Set of the same MMSI that
/// may have put it into a radio; it says when that Set was not confirmed.
[[nodiscard]] QString sameMmsiRecorded(const QString& digits, const PriorWrite& earlier);
/// A Set refused because its row could not be committed before the first write.
[[nodiscard]] QString setNotRecorded(const RecordError& error);
/// A connect that could not be entered in the record.
[[nodiscard]] QString notRecorded(const RecordError& error);
/// How a Set ended, which could not be entered in its row: the outcome and the row. None
/// when the record took it, and for a refusal, whose own text says what the record did.
[[nodiscard]] std::optional<QString> setOutcomeNotRecorded(const SetResult& result);
/// As the program ends: each Set whose outcome is not in its row, and where it is kept until
/// the next start enters it. Empty when there is none.
[[nodiscard]] QString outcomesKeptAtExit(const KeptOutcomes& kept);
/// Where the record is and why it cannot be used.
[[nodiscard]] QString recordProblem(const RecordError& error);
/// The second entry of the MMSI is not the first.
[[nodiscard]] QString retypeDiffers();
/// The command line's prompt for the second entry.
[[nodiscard]] QString retypePrompt();
/// A Set refused for want of what the record requires; @p options name them.
[[nodiscard]] QString detailsRequired(const QStringList& options);
[[nodiscard]] QString detailTooLong(const QString& option);
// pelora-mmsi record require.
[[nodiscard]] QString unknownRequirement(const QString& code);
[[nodiscard]] QString requirementsSet(const QStringList& codes);
/// Which roles are the benches of a server's record: those of the group role @p role, or,
/// when none is given, every role that may connect to its database.
[[nodiscard]] QString benchRole(const std::optional<QString>& role);
/// pelora-mmsi read --expect, when the radio holds something else; @p found empty for none.
[[nodiscard]] QString notTheExpectedMmsi(const QString& expected, const QString& found);
// A confirmed Set's certificate.
[[nodiscard]] QString certificateTitle();
enum class CertificateLine {
    Vessel,
    CallSign,
    Licence,
    RadioModel,
    RadioSerial,
    Time,
    Bench,
    ServerLogin,
    Port,
    Technician,
    Row
};
[[nodiscard]] QString certificateLine(CertificateLine line);
[[nodiscard]] QString confirmedByReadBack();
/// Asked for a certificate of a row that is no confirmed Set.
[[nodiscard]] QString notCertifiable(qint64 row);
[[nodiscard]] QString noSuchRow(qint64 row);
[[nodiscard]] QString certificateNotWritten(const QString& path, const QString& reason);
[[nodiscard]] QString certificateWritten(const QString& path);
[[nodiscard]] QString labelWritten(const QString& path);
/// pelora-mmsi --trace FILE could not write FILE.
[[nodiscard]] QString traceNotWritten(const QString& path, const QString& reason);
/// The support report was saved: where, and what it holds.
[[nodiscard]] QString supportReportWritten(const QString& path);
[[nodiscard]] QString supportReportNotWritten(const QString& path, const QString& reason);
/// pelora-mmsi support-report without --out.
[[nodiscard]] QString noReportFileGiven();
/// pelora-mmsi's certificate module @p path could not be loaded, for @p reason.
[[nodiscard]] QString certificateModuleNotLoaded(const QString& path, const QString& reason);
/// pelora-mmsi was asked for a certificate by a command line that did not load its module.
[[nodiscard]] QString certificateModuleNotLoaded();
[[nodiscard]] QString certificateUsage();
/// How a Set ended that was cut off after its writes, as its row says.
[[nodiscard]] QString setEndedBeforeReadBack();
/// The window's title under --no-record.
[[nodiscard]] QString titleNotRecorded();
/// A row's outcome in the record's window.
[[nodiscard]] QString recordStatus(RecordEntry::Status status);
/// How the connection to the record's server is protected: "encrypted, server verified"...
[[nodiscard]] QString connectionSecurity(ConnectionSecurity security);
/// pelora-mmsi history's line on a server's record: where it is and how it is reached;
/// @p security empty when no connection could be made.
[[nodiscard]] QString recordConnection(const RecordLocation& record,
                                       const std::optional<ConnectionSecurity>& security);
/// The About box: version, licence and where the record lives; for a server, how the
/// connection to it is protected (@p security empty when none could be made).
[[nodiscard]] QString about(const QString& version, const RecordLocation& record,
                            const std::optional<ConnectionSecurity>& security = std::nullopt);
[[nodiscard]] QString nothingRecorded();
// The help of the options both programs take.
[[nodiscard]] QString portOptionHelp();
[[nodiscard]] QString simulateOptionHelp();
[[nodiscard]] QString simulateMmsiOptionHelp();
[[nodiscard]] QString languageOptionHelp();
[[nodiscard]] QString recordOptionHelp();
[[nodiscard]] QString noRecordOptionHelp();
// pelora-mmsi history's usage errors.
[[nodiscard]] QString notADate();
[[nodiscard]] QString notAnMmsiFilter();
[[nodiscard]] QString csvOrJson();

// Work orders: a fleet's list, imported once and programmed radio after radio.
[[nodiscard]] QString orderFileNotText();
[[nodiscard]] QString unclosedQuote();
[[nodiscard]] QString noOrders();
/// A header that names no column; @p columns lists those there are.
[[nodiscard]] QString unknownOrderColumn(const QString& columns);
[[nodiscard]] QString repeatedOrderColumn();
[[nodiscard]] QString noMmsiColumn();
[[nodiscard]] QString moreFieldsThanColumns(qsizetype columns);
[[nodiscard]] QString sameMmsiInFile(int firstLine);
/// An MMSI of an order file that the record holds as written by a Set.
[[nodiscard]] QString mmsiWrittenBefore(const PriorWrite& earlier);
/// An MMSI of an order file that the record holds as another order.
[[nodiscard]] QString mmsiOrderedBefore(const WorkOrder& order);
[[nodiscard]] QString orderFileUnreadable(const QString& path, const QString& reason);
[[nodiscard]] QString ordersImported(int count);
[[nodiscard]] QString nothingImported(int problems);
/// "open", "in progress", "done", "cancelled" in the operator's language.
[[nodiscard]] QString orderState(OrderState state);
/// "12 of 30 done, 1 in progress".
[[nodiscard]] QString orderSummary(const OrderCounts& counts);
[[nodiscard]] QString noSuchOrder(qint64 id);
[[nodiscard]] QString orderNotOpen(qint64 id, OrderState state);
[[nodiscard]] QString orderCancelled(qint64 id);
[[nodiscard]] QString notAnOrderId(const QString& text);
[[nodiscard]] QString orderImportUsage();
[[nodiscard]] QString oneOrderFilter();
// The bench's loop over the orders.
[[nodiscard]] QString waitingForRadio(const QString& portName);
[[nodiscard]] QString waitingForPort(const QString& portName, const QString& reason);
/// Waiting while the @p inProgress orders left are all in progress on other benches.
[[nodiscard]] QString waitingOnOtherBenches(int inProgress);
/// A radio found on the port: what it holds (@p mmsi, empty for none).
[[nodiscard]] QString radioFound(const QString& mmsi);
/// The order claimed for a blank radio: MMSI, kind and country, vessel, call sign and where
/// it stands in the list.
[[nodiscard]] QString orderClaimed(const WorkOrder& order, int position, int total);
[[nodiscard]] QString orderDone(const WorkOrder& order, qint64 row);
/// An order given back after a Set that did not write it; @p why says how the Set ended.
[[nodiscard]] QString orderOpenAgain(const WorkOrder& order, const QString& why);
[[nodiscard]] QString alreadyDoneFor(const QString& vessel);
[[nodiscard]] QString holdsAnotherMmsi(const QString& mmsi);
/// A blank radio left alone: the @p inProgress orders left are all on other benches.
[[nodiscard]] QString nothingToClaim(int inProgress);
[[nodiscard]] QString disconnectThisRadio();
[[nodiscard]] QString radioGone();
[[nodiscard]] QString noOpenOrderLeft();
/// Orders done of all, and the time a radio took.
[[nodiscard]] QString orderProgress(const OrderCounts& counts, double secondsPerRadio);
/// The window's short word for a radio found: "Radio found: blank", or the MMSI it holds.
[[nodiscard]] QString radioFoundShort(const QString& mmsi);
/// Orders done of all, as the window's progress bar says it.
[[nodiscard]] QString ordersDoneOfAll(const OrderCounts& counts);

// The command-line tool.
[[nodiscard]] QString alreadySet(const QString& mmsi);
[[nodiscard]] QString notConnected();
[[nodiscard]] QString noCpMode(const QString& portName);
[[nodiscard]] QString noAnswer(const QString& portName);
[[nodiscard]] QString declined();
[[nodiscard]] QString unallocatedMidRefused(int mid);
[[nodiscard]] QString noTerminalToAsk();
[[nodiscard]] QString dryRun();
[[nodiscard]] QString interrupted();
[[nodiscard]] QString yesNoPrompt();
[[nodiscard]] QString noPortGiven(const QString& program);
/// --port named an adapter that no present port has; the present ports follow.
[[nodiscard]] QString noAdapterMatches(const QString& argument);
/// --port named an adapter that several present ports have; they follow.
[[nodiscard]] QString severalAdaptersMatch(const QString& argument);
[[nodiscard]] QString noMmsiGiven();
[[nodiscard]] QString unexpectedArgument(const QString& argument);
[[nodiscard]] QString unknownCommand(const QString& command);
[[nodiscard]] QString unknownLanguage(const QString& code);
[[nodiscard]] QString cliUsage();

}  // namespace pelora::messages
