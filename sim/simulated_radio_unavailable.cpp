#include <QTextStream>

#include "sim/simulated_radio.h"

namespace pelora {

// Without pseudo-terminals there is nothing for a simulated radio to sit on.
std::unique_ptr<SimulatedRadio> SimulatedRadio::start(const QString&) {
    QTextStream(stderr) << "The simulated radio needs a pseudo-terminal, which this system "
                           "does not have.\n";
    return nullptr;
}

}  // namespace pelora
