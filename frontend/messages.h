#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "ports/usb_adapter.h"
#include "record/record_error.h"
#include "record/record_location.h"
#include "record/work_order.h"

/// @file
/// What the window and pelora-mmsi say to the operator beyond what the session says
/// (session/session_messages.h), in English, in the same translation context.

namespace pelora {
struct SetResult;
struct KeptOutcomes;
}  // namespace pelora

namespace pelora::messages {

[[nodiscard]] QString title();

// The ports.
/// What the port list says of a port's adapter, one fact a line: chip, serial number, USB
/// location, maker and product.
[[nodiscard]] QString adapterDetails(const UsbAdapter& adapter);

// The record.
/// A connect that could not be entered in the record.
[[nodiscard]] QString notRecorded(const RecordError& error);
/// How a Set ended, which could not be entered in its row: the outcome and the row. None
/// when the record took it, and for a refusal, whose own text says what the record did.
[[nodiscard]] std::optional<QString> setOutcomeNotRecorded(const SetResult& result);
/// As the program ends: each Set whose outcome is not in its row, and where it is kept until
/// the next start enters it. Empty when there is none.
[[nodiscard]] QString outcomesKeptAtExit(const KeptOutcomes& kept);
/// The command line's prompt for the second entry.
[[nodiscard]] QString retypePrompt();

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
/// The window's title under --no-record.
[[nodiscard]] QString titleNotRecorded();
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
[[nodiscard]] QString orderFileUnreadable(const QString& path, const QString& reason);
[[nodiscard]] QString ordersImported(int count);
[[nodiscard]] QString nothingImported(int problems);
/// "12 of 30 done, 1 in progress".
[[nodiscard]] QString orderSummary(const OrderCounts& counts);
[[nodiscard]] QString noSuchOrder(qint64 id);
[[nodiscard]] QString orderNotOpen(qint64 id, OrderState state);
/// An order that cannot be cancelled now: a bench programs a radio with it.
[[nodiscard]] QString orderBeingProgrammed(const WorkOrder& order);
[[nodiscard]] QString orderNotToCheck(qint64 id, OrderState state);
/// Asked before an order waiting for a check opens again: the Set it is about (none when it
/// names none), the order's radio, and whether that radio holds the number.
[[nodiscard]] QString reopenQuestion(const WorkOrder& order,
                                     const std::optional<RecordEntry>& attempt);
[[nodiscard]] QString orderReopened(qint64 id);
/// What cancelling, or reopening, the order @p id did, said with the order as the record holds
/// it now (none when it holds none).
[[nodiscard]] QString cancelOutcome(qint64 id, OrderCancel result,
                                    const std::optional<WorkOrder>& now);
[[nodiscard]] QString reopenOutcome(qint64 id, OrderReopen result,
                                    const std::optional<WorkOrder>& now);
[[nodiscard]] QString orderNotReopened(qint64 id);
/// An order that cannot open again: another live order has its MMSI.
[[nodiscard]] QString orderDuplicate(const WorkOrder& order);
[[nodiscard]] QString orderCancelled(qint64 id);
[[nodiscard]] QString notAnOrderId(const QString& text);
[[nodiscard]] QString notARow(const QString& text);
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
/// An order that waits for a person after its Set: @p why says how the Set ended.
[[nodiscard]] QString orderToCheck(const WorkOrder& order, const QString& why);
/// An order whose claim another bench took before the first write.
[[nodiscard]] QString orderLost(const WorkOrder& order);
/// An order to check, done once its radio showed every write of its Set.
[[nodiscard]] QString orderConfirmedLater(const WorkOrder& order, qint64 row);
/// A radio that holds an order's MMSI, not as the order's Set wrote it.
[[nodiscard]] QString checkLeftAlone(const WorkOrder& order);
/// A confirmed Set whose order the record did not mark done; the run's end says why.
[[nodiscard]] QString orderNotCompleted(const WorkOrder& order, qint64 row);
[[nodiscard]] QString alreadyDoneFor(const QString& vessel);
[[nodiscard]] QString holdsAnotherMmsi(const QString& mmsi);
/// A blank radio left alone: the @p inProgress orders left are all on other benches.
[[nodiscard]] QString nothingToClaim(int inProgress);
[[nodiscard]] QString disconnectThisRadio();
[[nodiscard]] QString radioGone();
[[nodiscard]] QString noOpenOrderLeft();
/// A run's end with orders left waiting for a person.
[[nodiscard]] QString ordersLeftToCheck(const OrderCounts& counts);
/// Orders done of all, and the time a radio took.
[[nodiscard]] QString orderProgress(const OrderCounts& counts, double secondsPerRadio);
/// The window's short word for a radio found: "Radio found: blank", or the MMSI it holds.
[[nodiscard]] QString radioFoundShort(const QString& mmsi);
/// Orders done of all, as the window's progress bar says it.
[[nodiscard]] QString ordersDoneOfAll(const OrderCounts& counts);

// The command-line tool.
[[nodiscard]] QString noTerminalToAsk();
/// A question only a person may answer, with no terminal to ask it on.
[[nodiscard]] QString noPersonToAsk();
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
