#pragma once

#include <QString>

#include <exception>

/// @file
/// The two ways a sequence of commands on the link ends early.

namespace pelora {

/// The serial port failed (not open, write refused, output stuck). The handler that started
/// the sequence ends and the operator is told the message.
class PortError : public std::exception {
public:
    explicit PortError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

/// The link was shut under a waiting sequence (the device went away or the window is
/// closing). Whoever shut it has already told the operator; the sequence ends silently.
class SequenceEnded : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "sequence ended"; }
};

}  // namespace pelora
