#pragma once

#include <QString>

#include "errors.h"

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
