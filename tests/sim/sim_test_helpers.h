#pragma once

// What the simulator's unit tests share: a start on the virtual clock and options taken from
// a radio-sim command line.

#include <QStringList>
#include <QtGlobal>
#include <chrono>

#include "sim/radio_core.h"
#include "sim/sim_options.h"

namespace simtest {

using namespace std::chrono_literals;

/// Any point of the virtual clock serves; this one is far from the clock's epoch.
inline const pelora::sim::TimePoint t0 = pelora::sim::TimePoint{} + 1h;

inline pelora::sim::SimOptions optionsFrom(const QStringList& args) {
    const pelora::sim::ParseResult parsed =
        pelora::sim::parseSimOptions(QStringList{QStringLiteral("radio-sim")} + args);
    if (parsed.status != pelora::sim::ParseResult::Status::Run) {
        qFatal("bad test options: %s", qPrintable(parsed.message));
    }
    return parsed.options;
}

inline qint64 microsBetween(pelora::sim::TimePoint from, pelora::sim::TimePoint to) {
    return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}

}  // namespace simtest
