#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "cli/commands.h"
#include "session/session.h"
#include "sim/simulated_radio.h"

/// @file
/// The radio that a command's options name, with the session that talks to it.

namespace pelora::cli {

struct CommandLine;

/// A session on the radio the options name, with the record it writes to. As it ends, the
/// radio is disconnected, an outcome the record did not take is said, and the trace asked
/// for is written.
class RadioRun {
public:
    /// The run on the port (or the simulator) that @p line names; ends the command when the
    /// line names none.
    explicit RadioRun(const CommandLine& line);
    RadioRun(const RadioRun&) = delete;
    RadioRun& operator=(const RadioRun&) = delete;
    ~RadioRun();

    /// Has the run write its trace to @p path as it ends; none for an empty path.
    void traceTo(const QString& path) { m_tracePath = path; }

    [[nodiscard]] Session& session() { return m_session; }
    /// What Ctrl-C, SIGTERM and SIGHUP do instead of stopping the session's command.
    void whenAskedToEnd(std::function<void()> end) { m_whenAskedToEnd = std::move(end); }
    [[nodiscard]] const QString& portName() const { return m_portName; }
    /// The record the session writes to, for reading what it wrote; null under --no-record.
    [[nodiscard]] SessionRecord* record() const { return m_session.record(); }
    /// False when the record refused the connect's row (there is none under --no-record).
    [[nodiscard]] bool connectRecorded() const { return m_connectRecorded; }

    /// Connects. Anything but a radio that answered is returned as the command's end.
    [[nodiscard]] std::optional<CommandExit> connect();

private:
    void writeTraceIfAsked();

    std::unique_ptr<SimulatedRadio> m_simulator;
    QString m_tracePath;
    QString m_portName;
    Session m_session;
    bool m_connectRecorded = true;
    std::function<void()> m_whenAskedToEnd = [this] { m_session.stop(); };
};

}  // namespace pelora::cli
