/*
 * Ties a session with one radio to the lifetime of an object: the constructor settles the record
 * and the port, connect opens the connection, and the destructor closes it and reports what is
 * left. Failures in the constructor are thrown, those of connect are returned, and those met in
 * the destructor are only printed.
 */
#include "cli/radio_run.h"

#include <QCoreApplication>
#include <QDir>

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/set_report.h"
#include "frontend/end_request.h"
#include "frontend/messages.h"
#include "session/session_messages.h"
#include "session/trace.h"

namespace pelora::cli {

namespace {

void reportNotRecorded(const std::optional<RecordError>& error) {
    if (error) {
        printHuman(messages::notRecorded(*error));
    }
}

}  // namespace

RadioRun::RadioRun(const CommandLine& line) {
    // Set before any connect, so that the connect's own row has a record to go to.
    m_session.recordEventsIn(line.recordLocation());
    m_portName = line.radioPort(m_simulator);
    if (m_portName.isEmpty()) {
        // Thrown before construction is complete, so the destructor does not run and no trace is
        // written.
        throw CommandExit{kUsage, messages::noPortGiven(QCoreApplication::applicationName())};
    }
    // The member is looked up at each request, so a function given later to whenAskedToEnd takes
    // effect without registering again.
    onEndRequest([this] { m_whenAskedToEnd(); });
}

RadioRun::~RadioRun() {
    m_session.disconnectFromRadio();
    // A Set's outcome that the record still does not take is named, never lost in silence.
    if (const QString kept = messages::outcomesKeptAtExit(m_session.keepUnrecordedOutcomes());
        !kept.isEmpty()) {
        printHuman(kept);
    }
    writeTraceIfAsked();
}

std::optional<CommandExit> RadioRun::connect() {
    const ConnectResult result = m_session.connectTo(m_portName);
    // A connect that could not be recorded is said and remembered, but does not end the command by
    // itself.
    reportNotRecorded(result.notRecorded);
    m_connectRecorded = !result.notRecorded;
    switch (result.outcome) {
        case ConnectResult::Outcome::Blank:
        case ConnectResult::Outcome::HoldsMmsi:
            return std::nullopt;
        case ConnectResult::Outcome::NoCpMode:
        case ConnectResult::Outcome::NoAnswer:
            return CommandExit{kNoRadio, messages::connectProblem(result)};
        case ConnectResult::Outcome::Failed:
            break;
    }
    return CommandExit{exitCodeOf(result.failure), messages::connectProblem(result)};
}

// Runs in the destructor, where a thrown exception would terminate the program, so a failure is
// printed.
void RadioRun::writeTraceIfAsked() {
    if (m_tracePath.isEmpty()) {
        return;
    }
    if (const auto problem = writeTrace(m_tracePath, m_session.outcomes(),
                                        m_session.link().exchanges().exchanges())) {
        printHuman(messages::traceNotWritten(QDir::toNativeSeparators(m_tracePath), *problem));
    }
}

}  // namespace pelora::cli
