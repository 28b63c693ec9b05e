#include "protocol/ticks.h"

#include <chrono>

namespace pelora {

TickSource systemTickSource() {
    return [] {
        using namespace std::chrono;
        const auto now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
        return static_cast<quint32>(now.count());
    };
}

}  // namespace pelora
