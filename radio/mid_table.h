#pragma once

#include <QUtf8StringView>
#include <span>

/// @file
/// The table of Maritime Identification Digits (MID): the first digits of a ship station's
/// MMSI, which name the country or area whose flag the station flies. The rows come from
/// mid_table.tsv, compiled in at build time.

namespace pelora {

/// The country or area that holds one MID.
struct MidCountry {
    int mid;
    QUtf8StringView alpha2;        ///< ISO 3166-1 alpha-2 code, "JP"
    QUtf8StringView englishName;   ///< "Japan"
    QUtf8StringView japaneseName;  ///< "日本"
};

/// Every MID that a country or area holds, in ascending order of MID.
[[nodiscard]] std::span<const MidCountry> midTable();

/// The month whose table of the ITU the rows reflect, "2026-07"; from the table's own file.
[[nodiscard]] QUtf8StringView midTableDate();

/// The holder of @p mid, or nullptr when no country or area holds it.
[[nodiscard]] const MidCountry* findMid(int mid);

}  // namespace pelora
