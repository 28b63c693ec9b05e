#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "child_process.h"

// The radio-sim executable (its path in $RADIO_SIM) running as a process of its own, and the
// pseudo-terminal it printed. With --trace or --fleet its log is kept, to see what the radio
// received and which radios came and went.
class SimProcess {
public:
    static constexpr int kTimeoutMs = 5000;

    explicit SimProcess(const QStringList& args) {
        process.setProgram(qEnvironmentVariable("RADIO_SIM"));
        process.setArguments(args);
        endWithThisTest(process);
        if (!args.contains(QStringLiteral("--trace")) &&
            !args.contains(QStringLiteral("--fleet"))) {
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        process.start();
        const QDeadlineTimer deadline(kTimeoutMs);
        while (!process.canReadLine() && !deadline.hasExpired() &&
               process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(50);
        }
        path = QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    ~SimProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kTimeoutMs);
        }
    }
    /// SIGTERM unless it has ended by itself, then the exit code (-1 if it did not exit
    /// normally in time).
    int terminate() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(kTimeoutMs)) {
                return -1;
            }
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    /// The lines the radio received so far, as --trace logs them ("#CMDSY", "#CEPRD\t0400...").
    [[nodiscard]] QStringList receivedLines() {
        readTrace();
        QStringList lines;
        for (const QByteArray& entry : m_trace.split('\n')) {
            const qsizetype rx = entry.indexOf(" RX ");
            if (rx >= 0) {
                lines.append(QString::fromLatin1(entry.mid(rx + 4).split(' ').first()));
            }
        }
        return lines;
    }

    /// Waits, reading the --trace log as it comes, until it holds @p text; false after
    /// @p timeoutMs.
    bool waitForTrace(const char* text, int timeoutMs = kTimeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!traceHas(text) && !deadline.hasExpired()) {
            process.waitForReadyRead(5);
        }
        return traceHas(text);
    }

    /// How often the --trace log holds @p text so far.
    [[nodiscard]] qsizetype traceCount(const char* text) {
        readTrace();
        return m_trace.count(text);
    }

    /// True once the --trace log holds @p text.
    [[nodiscard]] bool traceHas(const char* text) {
        readTrace();
        return m_trace.contains(text);
    }

    /// True once the --trace log holds @p later somewhere after @p earlier.
    [[nodiscard]] bool traceHasAfter(const char* earlier, const char* later) {
        readTrace();
        const qsizetype at = m_trace.indexOf(earlier);
        return at >= 0 && m_trace.indexOf(later, at) >= 0;
    }

    /// The log so far.
    [[nodiscard]] const QByteArray& log() {
        readTrace();
        return m_trace;
    }

    QProcess process;
    QString path;

private:
    void readTrace() { m_trace += process.readAllStandardError(); }

    QByteArray m_trace;
};
