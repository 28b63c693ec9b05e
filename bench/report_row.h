#pragma once

#include <cstdio>
#include <string>

/// @file
/// The lines the benchmarks hand to bench/run.sh, which lays them out as one table: tab-separated
/// fields so that no text needs quoting, each line tagged with what it is.

namespace pelora::bench {

/// One measurement against its target.
struct ReportRow {
    std::string measurement;
    std::string measured;  ///< the value with its unit
    std::string floor;     ///< the least the protocol allows, or "-"
    std::string ratio;     ///< measured over floor, or "-"
    std::string target;
    bool met = false;
};

inline void printRow(const ReportRow& row) {
    std::printf("row\t%s\t%s\t%s\t%s\t%s\t%s\n", row.measurement.c_str(), row.measured.c_str(),
                row.floor.c_str(), row.ratio.c_str(), row.target.c_str(),
                row.met ? "pass" : "FAIL");
    std::fflush(stdout);
}

/// A line printed below the table, e.g. how a floor is made up.
inline void printNote(const std::string& text) {
    std::printf("note\t%s\n", text.c_str());
    std::fflush(stdout);
}

/// @p value with @p decimals decimals and @p unit, e.g. "361.2 ms".
inline std::string formatted(double value, int decimals, const char* unit = "") {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%s%s", decimals, value, *unit ? " " : "", unit);
    return text;
}

}  // namespace pelora::bench
