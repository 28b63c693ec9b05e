#pragma once

#include <QString>

#include "errors.h"
#include "record_entry.h"
#include "record_error.h"
#include "record_location.h"

/// @file
/// Everything the programs say to the operator, in one place. The Japanese texts are the
/// product's own words.

namespace pelora::messages {

[[nodiscard]] QString title();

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

[[nodiscard]] QString deviceLost(const QString& portName, const QString& reason);
[[nodiscard]] QString portError(const PortError& error);

// The record.
/// The question before the confirmations when the record holds a confirmed write of the
/// same MMSI.
[[nodiscard]] QString sameMmsiRecorded(const QString& digits, const PriorWrite& earlier);
/// A Set refused because its row could not be committed before the first write.
[[nodiscard]] QString setNotRecorded(const RecordError& error);
/// A connect, or how a Set ended, that could not be entered in the record.
[[nodiscard]] QString notRecorded(const RecordError& error);
/// Where the record is and why it cannot be used.
[[nodiscard]] QString recordProblem(const RecordError& error);
/// How a Set ended that was cut off after its writes, as its row says.
[[nodiscard]] QString setEndedBeforeReadBack();
/// The window's title under --no-record.
[[nodiscard]] QString titleNotRecorded();
/// A row's outcome in the record's window.
[[nodiscard]] QString recordStatus(RecordEntry::Status status);
/// The About box: version, licence and where the record lives.
[[nodiscard]] QString about(const QString& version, const RecordLocation& record);
[[nodiscard]] QString nothingRecorded();

// The command-line tool.
[[nodiscard]] QString alreadySet(const QString& mmsi);
[[nodiscard]] QString notConnected();
[[nodiscard]] QString noCpMode(const QString& portName);
[[nodiscard]] QString noAnswer(const QString& portName);
[[nodiscard]] QString declined();
[[nodiscard]] QString noTerminalToAsk();
[[nodiscard]] QString dryRun();
[[nodiscard]] QString interrupted();
[[nodiscard]] QString yesNoPrompt();

}  // namespace pelora::messages
