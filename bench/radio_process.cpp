/*
 * Runs radio-sim as a child process: the constructor returns only once the child has printed its
 * port's path, and the destructor stops the child.
 */
#include "radio_process.h"

#include <stdexcept>

namespace pelora::bench {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;

}  // namespace

RadioProcess::RadioProcess(const QStringList& arguments) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(s_program.isEmpty() ? QStringLiteral(RADIO_SIM_PATH) : s_program, arguments);
    // radio-sim prints its port's path once the port exists.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(kStartTimeoutMs)) {
            throw std::runtime_error("radio-sim did not start: " +
                                     m_process.errorString().toStdString());
        }
    }
    m_devicePath = QString::fromLocal8Bit(m_process.readLine().trimmed());
}

RadioProcess::~RadioProcess() {
    m_process.terminate();
    // A child that outlasts the polite request is killed; the second wait collects it, so that no
    // process outlives the object unnoticed.
    if (!m_process.waitForFinished(kStopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(kStopTimeoutMs);
    }
}

}  // namespace pelora::bench
