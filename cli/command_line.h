#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <memory>

#include "cli/cli_words.h"
#include "frontend/program_options.h"
#include "session/session_record.h"
#include "sim/simulated_radio.h"

/// @file
/// What every command's command line is built from: the shared options it takes, its own
/// options, --help, and the record the options name.

namespace pelora::cli {

/// A command's command line: its parser with the shared options asked for first, then the
/// command's own options as the command adds them, then --help.
struct CommandLine {
    /// The options a command takes besides its own.
    enum class Option {
        Radio = 0x1,      ///< --port, --simulate, --simulate-mmsi
        Recording = 0x2,  ///< --record, --no-record
        Json = 0x4,       ///< --json, after the shared options; or add `json` where it goes
        Trace = 0x8,      ///< --trace FILE
    };
    Q_DECLARE_FLAGS(Options, Option)

    /// The line of @p command (as typed after the program's name, "orders import"), whose
    /// help starts with @p description; --language always, and the options @p takes.
    CommandLine(QString command, const QString& description, Options takes);

    /// Parses @p arguments, which hold up to @p positionals arguments besides the options.
    /// --help and usage errors end the command.
    void parse(const QStringList& arguments, qsizetype positionals = 0);

    /// The record the options name; one that cannot be used ends the command as a record
    /// that cannot be read, whether it came from --record or PELORA_RECORD.
    [[nodiscard]] RecordLocation recordLocation() const;
    /// The record the options name, on a thread of its own, for a command that cannot do
    /// without one: --no-record ends it.
    [[nodiscard]] std::unique_ptr<SessionRecord> requiredRecord() const;
    /// The radio's port the options name: the built-in simulated radio's, started and then
    /// held by @p simulator, or the device --port names; empty when they name neither. A
    /// simulated radio that does not start ends the command (it has said why).
    [[nodiscard]] QString radioPort(std::unique_ptr<SimulatedRadio>& simulator) const;

    QCommandLineParser parser;
    const SharedOptions shared;
    const QCommandLineOption json;
    const QCommandLineOption trace;

private:
    QString m_command;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CommandLine::Options)

}  // namespace pelora::cli
