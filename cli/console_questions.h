#pragma once

#include <QStringList>

#include "session/order_run.h"
#include "session/session.h"

namespace pelora::cli {

/// Asks @p question on the terminal (y/N, default No), whatever --yes says: for what only a
/// person may answer. Without a terminal the answer is No.
[[nodiscard]] bool askPerson(const QString& question);

/// Answers a Set's questions on the console: yes to all with --yes, else on the terminal
/// (y/N, default No). Without a terminal and without --yes every question is answered No, so
/// a script that forgot --yes writes nothing.
///
/// The job's details come from the options. The MMSI is typed a second time on the terminal
/// unless --yes was given (a script's number comes from a database, not from typing), or taken
/// from --mmsi-again when given.
///
/// For the Sets of `orders run` the job is the order's; the MMSI typed again, where the
/// workshop requires it, is typed on the terminal for each radio, --yes or not.
class ConsoleQuestions : public SetQuestions, public OrderQuestions {
public:
    ConsoleQuestions(bool assumeYes, JobDetails job = {}, std::optional<QString> mmsiAgain = {})
        : m_assumeYes(assumeYes), m_job(std::move(job)), m_mmsiAgain(std::move(mmsiAgain)) {}

    bool confirm(const Question& question) override;
    std::optional<JobAnswer> askJob(const JobRequest& request) override;
    std::optional<QString> retypedMmsi() override;

    /// True when a question found nobody to ask.
    [[nodiscard]] bool hadNobodyToAsk() const { return m_nobodyToAsk; }
    /// The warnings answered Yes, beyond the two confirmations every Set asks.
    [[nodiscard]] const QStringList& answeredWarnings() const { return m_answeredWarnings; }

private:
    bool m_assumeYes;
    bool m_nobodyToAsk = false;
    JobDetails m_job;
    std::optional<QString> m_mmsiAgain;
    QStringList m_answeredWarnings;
};

}  // namespace pelora::cli
