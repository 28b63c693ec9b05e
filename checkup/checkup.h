#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "certificate/printing.h"
#include "record/record_location.h"

/// @file
/// The check-up of a bench: what a technician far from the developers runs when something
/// misbehaves, one line per check, each saying what is wrong and how to put it right. The
/// command line and the window show the same lines.

namespace pelora {

class Session;
struct RecordStanding;

/// One check and what it found.
struct Check {
    enum class Verdict { Ok, Warning, Problem };
    Verdict verdict = Verdict::Ok;
    /// What was checked and found, in the operator's language.
    QString finding;
    /// For a warning or a problem: what to do about it, in one sentence.
    QString fix;
};

/// What to check besides the bench itself.
struct CheckupRequest {
    /// The radio on this port is connected to and read; none checks no radio.
    QString portName;
    /// The record the programs would use.
    RecordLocation record;
    /// The fonts and printers of the certificates and labels, found where Qt Gui is; none
    /// checks neither.
    std::optional<PageSupport> pages;
};

/// Runs every check, in the order a technician follows the chain: the program, the ports
/// and adapters, the radio, the record, the pages. The radio is connected to through
/// @p session, whose outcomes and exchanges then show what the line carried.
[[nodiscard]] QList<Check> checkBench(const CheckupRequest& request, Session& session);
/// The same, through a session of its own.
[[nodiscard]] QList<Check> checkBench(const CheckupRequest& request);

/// What the check-up says of @p standing, the record at @p location as it stands: its tables'
/// version against this program's, then, where there is a record, what this login may do
/// with them.
[[nodiscard]] QList<Check> standingChecks(const RecordLocation& location,
                                          const RecordStanding& standing);
/// What the check-up says of the pages' fonts and printers.
[[nodiscard]] QList<Check> pageChecks(const PageSupport& pages);

/// The comparison of this machine's clock @p here with the record server's @p server, taken
/// at the same moment: a warning beyond kClockTolerance, since a record's rows take their
/// times from both.
[[nodiscard]] Check clockCheck(const QDateTime& here, const QDateTime& server);
inline constexpr qint64 kClockToleranceSeconds = 120;

/// @p checks with the problems first, then the warnings, each in its order.
[[nodiscard]] QList<Check> problemsFirst(QList<Check> checks);
/// Whether any check found a problem.
[[nodiscard]] bool anyProblem(const QList<Check>& checks);

/// "ok", "warning" or "problem", in the operator's language.
[[nodiscard]] QString verdictWord(Check::Verdict verdict);
/// "problem: FINDING FIX" on one line.
[[nodiscard]] QString checkLine(const Check& check);

}  // namespace pelora
