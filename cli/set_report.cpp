#include "cli/set_report.h"

#include "cli/exit_codes.h"

namespace pelora::cli {

namespace {

SetReport radioReportOf(const SetResult& result) {
    using Outcome = SetResult::Outcome;
    switch (result.outcome) {
        case Outcome::Confirmed:
            return {QStringLiteral("confirmed"), kDone};
        case Outcome::NotConfirmed:
            return {QStringLiteral("not-confirmed"), kNotConfirmed};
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
        default:
            return {QStringLiteral("refused"), kRefused};
    }
}

}  // namespace

int exitCodeOf(const CommandFailure& failure) {
    const bool interrupted = failure.kind == CommandFailure::Kind::Ended &&
                             failure.endReason == SequenceEnded::Reason::Stopped;
    return interrupted ? kInterrupted : kPortFailed;
}

SetReport reportOf(const SetResult& result) {
    SetReport report = radioReportOf(result);
    if (result.recordError) {
        report.exitCode = kRecordFailed;
    }
    return report;
}

}  // namespace pelora::cli
