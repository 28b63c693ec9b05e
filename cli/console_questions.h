#pragma once

#include <QStringList>

#include "session.h"

namespace pelora::cli {

/// Answers a Set's questions on the console: yes to all with --yes, else on the terminal
/// (y/N, default No). Without a terminal and without --yes every question is answered No, so
/// a script that forgot --yes writes nothing. A number whose MID no country holds is refused
/// without asking unless --allow-unallocated-mid was given.
class ConsoleQuestions : public SetQuestions {
public:
    ConsoleQuestions(bool assumeYes, bool allowUnallocatedMid)
        : m_assumeYes(assumeYes), m_allowUnallocatedMid(allowUnallocatedMid) {}

    bool confirm(const Question& question) override;

    /// True when a question found nobody to ask.
    [[nodiscard]] bool hadNobodyToAsk() const { return m_nobodyToAsk; }
    /// True when the number was refused for its MID, without asking.
    [[nodiscard]] bool refusedUnallocatedMid() const { return m_refusedUnallocatedMid; }
    /// The warnings answered Yes, beyond the two confirmations every Set asks.
    [[nodiscard]] const QStringList& answeredWarnings() const { return m_answeredWarnings; }

private:
    bool m_assumeYes;
    bool m_allowUnallocatedMid;
    bool m_nobodyToAsk = false;
    bool m_refusedUnallocatedMid = false;
    QStringList m_answeredWarnings;
};

}  // namespace pelora::cli
