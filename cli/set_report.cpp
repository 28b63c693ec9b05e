/*
 * Translates a SetResult into a result word and exit status for scripts, and into text for the
 * console. The word and status are first chosen from what happened at the radio; a record failure
 * then replaces the status alone, so the word still tells what the radio did.
 */
#include "cli/set_report.h"

#include "cli/exit_codes.h"
#include "frontend/messages.h"
#include "session/session_messages.h"

namespace pelora::cli {

namespace {

SetReport radioReportOf(const SetResult& result) {
    using Outcome = SetResult::Outcome;
    // NotConfirmed and NotWritten share an exit status, so only the word tells them apart. Refused
    // leaves the switch, and its reason is sorted below.
    switch (result.outcome) {
        case Outcome::Confirmed:
            return {QStringLiteral("confirmed"), kDone};
        case Outcome::NotConfirmed:
            return {QStringLiteral("not-confirmed"), kNotConfirmed};
        case Outcome::NotWritten:
            return {QStringLiteral("not-written"), kNotConfirmed};
        case Outcome::Declined:
            return {QStringLiteral("declined"), kDeclined};
        case Outcome::DryRun:
            return {QStringLiteral("dry-run"), kDone};
        case Outcome::Failed:
            return {QStringLiteral("failed"), exitCodeOf(result.failure)};
        case Outcome::Refused:
            break;
    }
    switch (result.refusal) {
        case Refusal::NotConnected:
            return {QStringLiteral("failed"), kPortFailed};
        case Refusal::NotRecorded:
            return {QStringLiteral("not-recorded"), kRecordFailed};
        case Refusal::DetailsMissing:
        case Refusal::DetailTooLong:
            // An option the record requires, or one too long: the command line was wrong.
            return {QStringLiteral("refused"), kUsage};
        case Refusal::SameMmsiRecorded:
            return {QStringLiteral("same-mmsi-recorded"), kSameMmsiRecorded};
        // Any refusal not named above ends here, so a new one gets kRefused unless it is given a
        // case.
        default:
            return {QStringLiteral("refused"), kRefused};
    }
}

}  // namespace

int exitCodeOf(const CommandFailure& failure) {
    // endReason counts only when the kind is Ended; every other failure is reported as the port's.
    const bool interrupted = failure.kind == CommandFailure::Kind::Ended &&
                             failure.endReason == SequenceEnded::Reason::Stopped;
    return interrupted ? kInterrupted : kPortFailed;
}

SetReport reportOf(const SetResult& result) {
    SetReport report = radioReportOf(result);
    // A confirmed Set with a record error gives "confirmed" with status 7, not 0.
    if (result.recordError) {
        report.exitCode = kRecordFailed;
    }
    return report;
}

QString outcomeMessage(const SetResult& result) {
    QString message = messages::setOutcome(result);
    if (const auto notRecorded = messages::setOutcomeNotRecorded(result)) {
        message += QStringLiteral("\r\n\r\n") + *notRecorded;
    }
    return message;
}

}  // namespace pelora::cli
