#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "record/record_entry.h"

/// @file
/// What a Set asks of whoever drives it before it writes anything: its job, and its questions.
/// The window answers them with its dialogs and message boxes, the command line with a prompt.

namespace pelora {

/// A question that a Set asks before it writes anything.
struct Question {
    enum class Kind {
        UnallocatedMid,    ///< no country holds the number's MID; asked before the confirmations
        SameMmsiRecorded,  ///< the record holds a Set of the same MMSI that may be in a radio
        FirstConfirmation,
        SecondConfirmation,
    };
    Kind kind;
    QString text;
};

/// What a Set asks of its job before its questions: what the workshop requires of every Set.
struct JobRequest {
    QList<JobRequirement> required;

    [[nodiscard]] bool isRequired(JobRequirement requirement) const {
        return required.contains(requirement);
    }
};

/// The job of a Set as the front end took it: the details, and the MMSI typed a second time
/// where it was typed again (from the licence, not copied from the first entry).
struct JobAnswer {
    JobDetails details;
    std::optional<QString> retypedMmsi;
};

/// Answers a Set's questions: the window with message boxes, the command line with a prompt.
class SetQuestions {
public:
    virtual ~SetQuestions() = default;
    /// True to go on; false ends the Set with nothing sent.
    [[nodiscard]] virtual bool confirm(const Question& question) = 0;
    /// The job of this Set, asked after the entry checks and before every question; none
    /// ends the Set with nothing sent. Unless overridden there are no details and no second
    /// entry, which a workshop that requires them refuses.
    [[nodiscard]] virtual std::optional<JobAnswer> askJob(const JobRequest& request) {
        Q_UNUSED(request);
        return JobAnswer{};
    }
};

}  // namespace pelora
