# Turns the MID table (mid_table.tsv) into the C++ table behind midTable().
# Run as: cmake -DINPUT=mid_table.tsv -DOUTPUT=mid_table_data.cpp -P generate_mid_table.cmake
# Stops with an error on any row it cannot read, so a damaged table never builds.

file(STRINGS "${INPUT}" lines ENCODING UTF-8)

set(row_pattern "^([2-7][0-9][0-9])\t([A-Z][A-Z])\t([^\t\"\\\\]+)\t([^\t\"\\\\]+)$")
set(date_pattern "^# as of: ([0-9][0-9][0-9][0-9]-[01][0-9])$")
set(table_date "")
set(rows "")
set(previous_mid 0)
set(line_number 0)
foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "${date_pattern}")
        set(table_date "${CMAKE_MATCH_1}")
        continue()
    endif()
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    if(NOT line MATCHES "${row_pattern}")
        message(FATAL_ERROR "${INPUT}:${line_number}: not a row of MID, alpha-2 code, "
                            "English name and Japanese name: ${line}")
    endif()
    set(mid "${CMAKE_MATCH_1}")
    if(NOT mid GREATER previous_mid)
        message(FATAL_ERROR "${INPUT}:${line_number}: MID ${mid} repeated or out of order")
    endif()
    set(previous_mid "${mid}")
    string(APPEND rows "        {${mid}, \"${CMAKE_MATCH_2}\", \"${CMAKE_MATCH_3}\", \"${CMAKE_MATCH_4}\"},\n")
endforeach()

if(rows STREQUAL "")
    message(FATAL_ERROR "${INPUT}: no rows")
endif()
if(table_date STREQUAL "")
    message(FATAL_ERROR "${INPUT}: no line \"# as of: YYYY-MM\" saying what month the rows reflect")
endif()

file(CONFIGURE OUTPUT "${OUTPUT}" @ONLY CONTENT [[
// Generated from mid_table.tsv by generate_mid_table.cmake; edit the table, not this file.
#include "radio/mid_table.h"

namespace pelora {

std::span<const MidCountry> midTable() {
    static constexpr MidCountry kRows[] = {
@rows@    };
    return kRows;
}

QUtf8StringView midTableDate() {
    return "@table_date@";
}

}  // namespace pelora
]])
