#include "console_questions.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "console.h"
#include "messages.h"

namespace pelora::cli {

namespace {

bool isConfirmation(const Question& question) {
    return question.kind == Question::Kind::FirstConfirmation ||
           question.kind == Question::Kind::SecondConfirmation;
}

bool askOnTerminal(const QString& text) {
    printHuman(text);
    printHuman(messages::yesNoPrompt(), false);
    std::string line;
    if (!std::getline(std::cin, line)) {
        printHuman(QString());
        return false;
    }
    const QString answer = QString::fromLocal8Bit(line).trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

}  // namespace

bool ConsoleQuestions::confirm(const Question& question) {
    bool yes = m_assumeYes;
    if (!m_assumeYes) {
        if (!isatty(fileno(stdin))) {
            m_nobodyToAsk = true;
            return false;
        }
        yes = askOnTerminal(question.text);
    }
    if (yes && !isConfirmation(question)) {
        m_answeredWarnings.append(question.text);
    }
    return yes;
}

}  // namespace pelora::cli
