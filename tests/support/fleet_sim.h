#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QStringList>

#include "sim_process.h"

// radio-sim --fleet as a process of its own: one pseudo-terminal, the cable left in the
// program's port, and radios plugged into it and unplugged by control lines on the simulator's
// standard input, each with an EEPROM and faults of its own; a radio unplugged can be plugged
// back. Nothing answers until the first plug. The log says what each radio held when it left,
// so that a test can check which radios were written, and how often.
class FleetSim : public SimProcess {
public:
    // @p args: more options of radio-sim, e.g. --trace or a fault that every radio has.
    explicit FleetSim(const QStringList& args = {})
        : SimProcess(QStringList{QStringLiteral("--fleet")} + args) {}

    // Plugs a new radio, blank or holding @p mmsi (nine digits), in place of the one on the
    // line if any; true once the new radio answers. The radios are numbered from 1 in the order
    // plugged. @p faults: the radio's own on top of those of every radio, e.g. "drop-writes",
    // "drop-write-address=0405" or "stop-after-writes=2" (answers nothing after its 2nd write
    // until plugged back).
    bool plug(const QByteArray& mmsi = {}, const QByteArrayList& faults = {}) {
        QByteArrayList words{"plug"};
        if (!mmsi.isEmpty()) {
            words.append(mmsi);
        }
        return command((words + faults).join(' '), " plugged, ");
    }
    // Plugs radio @p radio again, in place of the one on the line if any, with what it held
    // and its faults as they were when it left, answering again if it had stopped; true once
    // it answers.
    bool plugBack(int radio) {
        return command("plug back " + QByteArray::number(radio), " plugged back, ");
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
    // EEPROM writes it applied since it was first plugged). A radio plugged back and unplugged
    // again is listed again. terminate() first unplugs the radio still on the line.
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
    // Sends @p line and waits until the log says @p done once more. " plugged, " and
    // " plugged back, " never match each other's lines.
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
