#pragma once

#include <QString>

#include "errors.h"
#include "mid_table.h"
#include "mmsi_kind.h"

/// @file
/// Everything the programs say to the operator, in one place, in English; the Japanese
/// translation (translations/pelora_ja.ts) holds the product's own Japanese words.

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
[[nodiscard]] QString portError(const PortError& error);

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
[[nodiscard]] QString noMmsiGiven();
[[nodiscard]] QString unexpectedArgument(const QString& argument);
[[nodiscard]] QString unknownCommand(const QString& command);
[[nodiscard]] QString unknownLanguage(const QString& code);
[[nodiscard]] QString cliUsage();

}  // namespace pelora::messages
