#pragma once

#include <QString>
#include <QStringList>

#include "protocol/errors.h"
#include "radio/mid_table.h"
#include "radio/mmsi_kind.h"
#include "record/record_entry.h"
#include "record/record_error.h"
#include "record/work_order.h"

/// @file
/// What the session says to the operator, in English: the questions of a Set, how its
/// commands end, what a number is, why the record or an order file cannot be used. The texts
/// only the front ends say are in frontend/messages.h; both share one translation context,
/// and translations/pelora_ja.ts holds the product's own Japanese words.

namespace pelora {
struct CommandFailure;
struct ConnectResult;
struct SetResult;
}  // namespace pelora

namespace pelora::messages {

// How the commands end (session.h), for every front end.
/// Why a connect did not reach a radio that answered: NoCpMode, NoAnswer or Failed; empty
/// for Blank and HoldsMmsi.
[[nodiscard]] QString connectProblem(const ConnectResult& result);
/// Why a command ended before its work was done.
[[nodiscard]] QString commandFailure(const CommandFailure& failure);
/// @p problem with the sentence that says the line's last exchanges were kept, for a
/// failure that what the radio sent may explain.
[[nodiscard]] QString withExchangesKept(const QString& problem);
/// How a Set ended, for any outcome: why it was refused, or commandFailure() for a failure.
[[nodiscard]] QString setOutcome(const SetResult& result);

// The Set command's boxes, in the order they can appear.
[[nodiscard]] QString wrongLength();
[[nodiscard]] QString outOfRange();
[[nodiscard]] QString firstConfirmation();
[[nodiscard]] QString secondConfirmation(const QString& digits);
[[nodiscard]] QString mmsiSet();
[[nodiscard]] QString mmsiNotConfirmed();
/// A text that is no decimal number, as the number conversion words it.
[[nodiscard]] QString notAnInteger(const QString& text);

// What a number is, as the line under the entry box and an order file's check say it.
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

// The port.
[[nodiscard]] QString deviceLost(const QString& portName, const QString& reason);
/// A port that failed: the system's words first, then, where the cause is known, one line
/// of advice for it.
[[nodiscard]] QString portError(const PortError& error);
/// An adapter by its name and serial number: "FTDI FT232R (serial A12BC3D4)".
[[nodiscard]] QString adapterDescription(const QString& name, const QString& serialNumber);
/// What to do about an adapter that gives no working port.
[[nodiscard]] QString deviceProblem(const DeviceProblem& problem);

// The record.
/// The question before the confirmations when the record holds a Set of the same MMSI that
/// may have put it into a radio; it says when that Set was not confirmed.
[[nodiscard]] QString sameMmsiRecorded(const QString& digits, const PriorWrite& earlier);
/// Where the record is and why it cannot be used.
[[nodiscard]] QString recordProblem(const RecordError& error);
/// The second entry of the MMSI is not the first.
[[nodiscard]] QString retypeDiffers();
/// A Set refused for want of what the record requires; @p options name them.
[[nodiscard]] QString detailsRequired(const QStringList& options);
[[nodiscard]] QString detailTooLong(const QString& option);
/// Asked for a row the record does not hold.
[[nodiscard]] QString noSuchRow(qint64 row);
/// How a Set ended that was cut off after its writes, as its row says.
[[nodiscard]] QString setEndedBeforeReadBack();
/// A row's outcome in the record's window.
[[nodiscard]] QString recordStatus(RecordEntry::Status status);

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
/// "open", "in progress", "done", "cancelled" in the operator's language.
[[nodiscard]] QString orderState(OrderState state);
/// Why @p order waits for a person, and what to do about it.
[[nodiscard]] QString checkReason(const WorkOrder& order);
/// A Set refused because the record holds @p earlier, a Set of the same MMSI @p digits.
[[nodiscard]] QString sameMmsiRefused(const QString& digits, const PriorWrite& earlier);
/// What the row of an order confirmed by a later read says of it.
[[nodiscard]] QString confirmedOnLaterRead(qint64 attemptRow);

// The outcomes of a connect or a Set that the texts above do not word.
[[nodiscard]] QString noCpMode(const QString& portName);
[[nodiscard]] QString noAnswer(const QString& portName);
[[nodiscard]] QString interrupted();

}  // namespace pelora::messages
