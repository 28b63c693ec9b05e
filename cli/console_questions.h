#pragma once

#include <QStringList>

#include "session.h"

namespace pelora::cli {

/// Answers a Set's questions on the console: yes to all with --yes, else on the terminal
/// (y/N, default No). Without a terminal and without --yes every question is answered No, so
/// a script that forgot --yes writes nothing.
class ConsoleQuestions : public SetQuestions {
public:
    explicit ConsoleQuestions(bool assumeYes) : m_assumeYes(assumeYes) {}

    bool confirm(const Question& question) override;

    /// True when a question found nobody to ask.
    [[nodiscard]] bool hadNobodyToAsk() const { return m_nobodyToAsk; }
    /// The warnings answered Yes, beyond the two confirmations every Set asks.
    [[nodiscard]] const QStringList& answeredWarnings() const { return m_answeredWarnings; }

private:
    bool m_assumeYes;
    bool m_nobodyToAsk = false;
    QStringList m_answeredWarnings;
};

}  // namespace pelora::cli
