#include "radio/mid_table.h"

#include <algorithm>

namespace pelora {

const MidCountry* findMid(int mid) {
    const auto table = midTable();
    const auto row =
        std::lower_bound(table.begin(), table.end(), mid,
                         [](const MidCountry& entry, int key) { return entry.mid < key; });
    return row != table.end() && row->mid == mid ? &*row : nullptr;
}

}  // namespace pelora
