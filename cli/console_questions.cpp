/*
 * Questions raised during a Set are answered here from the command line's options or by a person
 * at the terminal. Prompts go to standard error and answers come from standard input, so standard
 * output stays free for data. When nobody can answer, the class notes it in m_nobodyToAsk, which
 * lets the caller tell this from a No.
 */
#include "cli/console_questions.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "cli/console.h"
#include "frontend/messages.h"

namespace pelora::cli {

namespace {

bool isConfirmation(const Question& question) {
    return question.kind == Question::Kind::FirstConfirmation ||
           question.kind == Question::Kind::SecondConfirmation;
}

// Standard input decides, as the answer comes from there; output may be redirected and a person
// can still be asked.
bool hasTerminal() { return isTerminal(stdin); }

/// The line typed after @p prompt, trimmed; none at the end of input (Ctrl-D, Ctrl-C).
std::optional<QString> readLineAfter(const QString& prompt) {
    printHuman(prompt, false);
    std::string line;
    if (!std::getline(std::cin, line)) {
        // The prompt left its line open, so at the end of input an empty text closes it before
        // anything else is printed.
        printHuman(QString());
        return std::nullopt;
    }
    return QString::fromLocal8Bit(line).trimmed();
}

// Only "y" and "yes" in any case mean Yes: " YES " is accepted, while an empty line, any other
// word and the end of input are a No.
bool askOnTerminal(const QString& text) {
    printHuman(text);
    const QString answer = readLineAfter(messages::yesNoPrompt()).value_or(QString()).toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

}  // namespace

bool askPerson(const QString& question) {
    if (!hasTerminal()) {
        printHuman(messages::noPersonToAsk());
        return false;
    }
    return askOnTerminal(question);
}

bool ConsoleQuestions::confirm(const Question& question) {
    bool yes = m_assumeYes;
    if (!m_assumeYes) {
        if (!hasTerminal()) {
            m_nobodyToAsk = true;
            return false;
        }
        yes = askOnTerminal(question.text);
    }
    // Accepted warnings are kept, also those that --yes accepted; the two routine confirmations
    // are left out, as they warn of nothing.
    if (yes && !isConfirmation(question)) {
        m_answeredWarnings.append(question.text);
    }
    return yes;
}

std::optional<JobAnswer> ConsoleQuestions::askJob(const JobRequest& request) {
    // The order of these tests matters: an MMSI repeated on the command line is used first, even
    // along with --yes. With --yes alone the job goes on without a second entry, and no terminal
    // is looked for.
    if (m_mmsiAgain) {
        return JobAnswer{m_job, m_mmsiAgain};
    }
    if (m_assumeYes) {
        return JobAnswer{m_job, std::nullopt};
    }
    if (!hasTerminal()) {
        // Nothing is written without a terminal anyway; a required second entry is not
        // refused as missing when there was nobody to type it.
        if (request.isRequired(JobRequirement::Retype)) {
            m_nobodyToAsk = true;
            return std::nullopt;
        }
        return JobAnswer{m_job, std::nullopt};
    }
    // At a terminal the second entry is asked for whether or not the request requires it. An empty
    // line is passed on as an empty entry; the end of input gives no answer at all.
    const std::optional<QString> again = retypedMmsi();
    if (!again) {
        return std::nullopt;
    }
    return JobAnswer{m_job, again};
}

std::optional<QString> ConsoleQuestions::retypedMmsi() {
    if (!hasTerminal()) {
        m_nobodyToAsk = true;
        return std::nullopt;
    }
    return readLineAfter(messages::retypePrompt() + u' ');
}

}  // namespace pelora::cli
