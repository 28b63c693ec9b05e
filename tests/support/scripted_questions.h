#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "session/session.h"

namespace pelora {

/// Answers a Set's questions as a test scripts it: Yes to every one, or No to one kind, and
/// remembers what it was asked.
class ScriptedQuestions : public SetQuestions {
public:
    explicit ScriptedQuestions(std::optional<Question::Kind> answerNoTo = std::nullopt)
        : m_answerNoTo(answerNoTo) {}

    bool confirm(const Question& question) override {
        asked.append(question);
        if (onAsked) {
            onAsked(question);
        }
        return question.kind != m_answerNoTo;
    }

    /// The kinds asked, in order.
    [[nodiscard]] QList<Question::Kind> askedKinds() const {
        QList<Question::Kind> kinds;
        for (const Question& question : asked) {
            kinds.append(question.kind);
        }
        return kinds;
    }

    QList<Question> asked;
    /// Runs while each question is open, as another bench's work would.
    std::function<void(const Question&)> onAsked;

private:
    std::optional<Question::Kind> m_answerNoTo;
};

}  // namespace pelora
