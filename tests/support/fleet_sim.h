#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QStringList>

#include "sim_process.h"

// radio-sim --fleet as a process of its own: one pseudo-terminal, the cable left in the
// program's port, and radios plugged into it and unplugged by control lines on the simulator's
// standard input, each with an EEPROM of its own. Nothing answers until the first plug. The
// log says what each radio held when it left, so that a test can check which radios were
// written, and how often.
class FleetSim : public SimProcess {
public:
    // @p args: more options of radio-sim, e.g. --trace or a fault that every radio has.
    explicit FleetSim(const QStringList& args = {})
        : SimProcess(QStringList{QStringLiteral("--fleet")} + args) {}

    // Plugs a new radio, blank or holding @p mmsi (nine digits), in place of the one on the
    // line if any; true once the new radio answers.
    bool plug(const QByteArray& mmsi = {}) {
        return command(mmsi.isEmpty() ? QByteArray("plug") : "plug " + mmsi, " plugged, ");
    }
    // Unplugs the radio on the line; true once it no longer answers.
    bool unplug() { return command("unplug", " unplugged, "); }

    // Writes @p line to the control as it is, without waiting for its effect.
    void send(const QByteArray& line) {
        process.write(line + '\n');
        process.waitForBytesWritten(kTimeoutMs);
    }

    // What each radio unplugged so far held when it left, in order, as the log says it:
    // "mmsi=431234560 wc=01 ec=00 writes=3" (mmsi=blank for an erased field; writes: the
    // EEPROM writes it applied). terminate() first unplugs the radio still on the line.
    [[nodiscard]] QStringList unpluggedRadios() {
        static constexpr QByteArrayView kUnplugged = " unplugged, ";
        QStringList radios;
        for (const QByteArray& entry : log().split('\n')) {
            const qsizetype at = entry.indexOf(kUnplugged);
            if (entry.contains(" fleet: radio ") && at >= 0) {
                radios.append(QString::fromLatin1(entry.mid(at + kUnplugged.size())));
            }
        }
        return radios;
    }

private:
    // Sends @p line and waits until the log says @p done once more.
    bool command(const QByteArray& line, const char* done) {
        const qsizetype before = traceCount(done);
        send(line);
        const QDeadlineTimer deadline(kTimeoutMs);
        while (traceCount(done) == before && !deadline.hasExpired()) {
            process.waitForReadyRead(5);
        }
        return traceCount(done) > before;
    }
};
