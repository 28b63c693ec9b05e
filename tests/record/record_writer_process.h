#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include "child_process.h"

// record-writer (tests/record/record_writer.cpp) as a second program; its path comes in the
// environment variable RECORD_WRITER.
class RecordWriterProcess {
public:
    [[nodiscard]] static QString path() { return qEnvironmentVariable("RECORD_WRITER"); }

    // Starts record-writer with @p arguments, or @p program with them when given (a program
    // that runs record-writer in turn).
    void start(const QStringList& arguments, const QString& program = path()) {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        endWithThisTest(m_process);
        m_process.start();
    }
    // Runs to the end; false when it did not end within a minute.
    bool finish() { return m_process.waitForFinished(60000); }

    // Waits, handling events, until it has printed a line beginning with @p prefix.
    bool waitForLine(const QString& prefix, int timeoutMs = 30000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            if (lineStartingWith(prefix).has_value()) {
                return true;
            }
            if (m_process.state() == QProcess::NotRunning) {
                return false;
            }
            m_process.waitForReadyRead(50);
        }
        return false;
    }

    // SIGKILL, or TerminateProcess on Windows: the program gets no chance to tidy up.
    void killHard() {
        m_process.kill();
        m_process.waitForFinished(30000);
    }

    [[nodiscard]] QStringList lines() {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output.split(u'\n', Qt::SkipEmptyParts);
    }
    [[nodiscard]] std::optional<QString> lineStartingWith(const QString& prefix) {
        for (const QString& line : m_output.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(prefix)) {
                return line;
            }
        }
        return std::nullopt;
    }
    [[nodiscard]] int exitCode() const { return m_process.exitCode(); }
    [[nodiscard]] QString errors() {
        return QString::fromLocal8Bit(m_process.readAllStandardError());
    }

private:
    QProcess m_process;
    QString m_output;
};
