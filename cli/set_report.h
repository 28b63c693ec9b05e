#pragma once

#include <QString>

#include "session/session.h"

/// @file
/// How a radio's command ends for scripts: the result word they read and the exit status
/// (exit_codes.h) they decide by.

namespace pelora::cli {

/// The exit status of a radio's command that failed: interrupted, or the port's failure.
[[nodiscard]] int exitCodeOf(const CommandFailure& failure);

/// A Set's result as `set --json` and `orders run --json` name it, and its exit status.
struct SetReport {
    QString result;
    int exitCode;
};

/// The radio's result; the exit status is kRecordFailed whenever the record did not take
/// the Set, whatever the radio did.
[[nodiscard]] SetReport reportOf(const SetResult& result);

/// What the console says of how a Set ended: its outcome, and below it, when its row did not
/// take that outcome, what the record did.
[[nodiscard]] QString outcomeMessage(const SetResult& result);

}  // namespace pelora::cli
