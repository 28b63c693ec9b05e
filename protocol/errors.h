#pragma once

#include <QString>

#include <exception>

/// @file
/// The two ways a sequence of commands on the link ends early.

namespace pelora {

/// A USB serial adapter that is plugged in but gives no working port, and why.
struct DeviceProblem {
    enum class Cause {
        ModuleNotLoaded,     ///< Linux: no kernel driver took the adapter
        DriverNotInstalled,  ///< Windows: no driver is installed for it
        DriverFailed,        ///< Windows: its driver is installed but does not start it
    };
    Cause cause = Cause::DriverFailed;
    QString adapter;       ///< the chip, else the product, else the USB ids: "Prolific PL2303"
    QString serialNumber;  ///< the adapter's serial number; empty when it has none
    /// The driver it needs: the kernel module ("ch341") on Linux, where to get it on Windows;
    /// empty when unknown.
    QString driver;
    int problemCode = 0;  ///< Windows' device problem code

    friend bool operator==(const DeviceProblem&, const DeviceProblem&) = default;
};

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
        NotFound,       ///< no port of that name is present
        DriverProblem,  ///< the port's adapter is there, but its driver does not work
    };

    /// @p systemCode and @p systemText are the operating system's error code and its text (or
    /// Qt's), where there are any; @p detail is what a kind needs besides (the group that may
    /// use a port, for AccessDenied; the program holding it, for Busy, where the system says).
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

    /// The adapter whose driver fails, for DriverProblem.
    [[nodiscard]] const DeviceProblem& deviceProblem() const { return m_deviceProblem; }
    [[nodiscard]] PortError withDeviceProblem(DeviceProblem problem) const {
        PortError copy = *this;
        copy.m_deviceProblem = std::move(problem);
        return copy;
    }

private:
    Kind m_kind;
    int m_systemCode;
    QString m_systemText;
    QString m_detail;
    QByteArray m_what;
    DeviceProblem m_deviceProblem;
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
