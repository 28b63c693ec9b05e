#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

/// @file
/// The simulated radio as a process of its own, so that what the benchmark measures of its own
/// process (CPU time, memory) is the program's alone.

namespace pelora::bench {

class RadioProcess {
public:
    /// Starts radio-sim with @p arguments and waits until its port is there.
    /// Throws std::runtime_error when it does not start.
    explicit RadioProcess(const QStringList& arguments);
    /// Stops the radio; its port goes away.
    ~RadioProcess();
    RadioProcess(const RadioProcess&) = delete;
    RadioProcess& operator=(const RadioProcess&) = delete;

    [[nodiscard]] const QString& devicePath() const { return m_devicePath; }

    /// Where radio-sim is; set once from the command line, if not the one built alongside.
    static void setProgram(const QString& program) { s_program = program; }

private:
    static inline QString s_program;
    QProcess m_process;
    QString m_devicePath;
};

}  // namespace pelora::bench
