#pragma once

#include <QString>

#include <exception>

/// @file
/// The two ways a sequence of commands on the link ends early.

namespace pelora {

/// The serial port failed. The command that started the sequence ends; the front end tells
/// the operator, in words chosen from the kind.
class PortError : public std::exception {
public:
    enum class Kind {
        NoPortChosen,   ///< connect without a port name
        CannotOpen,     ///< the system refused to open the port for another reason
        Busy,           ///< another program holds the port
        AccessDenied,   ///< the user may not use the port
        ModemLines,     ///< DTR or RTS could not be raised
        WriteFailed,    ///< the system refused a write
        Timeout,        ///< the output did not drain within the write timeout
        Lost,           ///< the port is not open (any more): the device went away
        ListFailed,     ///< the system could not list its ports
    };

    /// @p systemCode and @p systemText are the operating system's error code and its text (or
    /// Qt's), where there are any; @p detail is what a kind needs besides (the group that may
    /// use a port, for AccessDenied).
    explicit PortError(Kind kind, int systemCode = 0, QString systemText = {}, QString detail = {})
        : m_kind(kind),
          m_systemCode(systemCode),
          m_systemText(std::move(systemText)),
          m_detail(std::move(detail)),
          m_what(m_systemText.toUtf8()) {}

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] int systemCode() const { return m_systemCode; }
    [[nodiscard]] const QString& systemText() const { return m_systemText; }
    [[nodiscard]] const QString& detail() const { return m_detail; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    int m_systemCode;
    QString m_systemText;
    QString m_detail;
    QByteArray m_what;
};

/// The link was shut under a waiting sequence. Whoever shut it says why; the sequence ends
/// with nothing more sent.
class SequenceEnded : public std::exception {
public:
    enum class Reason {
        Closed,      ///< the port was closed
        DeviceLost,  ///< the port's device went away
        Stopped,     ///< the program stopped it: the window closes, the operator pressed Ctrl-C
    };

    explicit SequenceEnded(Reason reason = Reason::Closed) : m_reason(reason) {}

    [[nodiscard]] Reason reason() const { return m_reason; }
    [[nodiscard]] const char* what() const noexcept override { return "sequence ended"; }

private:
    Reason m_reason;
};

}  // namespace pelora
