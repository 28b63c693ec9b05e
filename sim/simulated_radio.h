#pragma once

#include <QString>

#include <memory>

namespace pelora {

/// The built-in simulated radio: serves a pseudo-terminal on a thread of its own for as long
/// as the object lives.
class SimulatedRadio {
public:
    /// Starts a radio that holds @p mmsi (nine digits; empty: blank). On failure, says why on
    /// standard error and returns null.
    [[nodiscard]] static std::unique_ptr<SimulatedRadio> start(const QString& mmsi);
    virtual ~SimulatedRadio() = default;

    /// The pseudo-terminal to open, for example /dev/pts/4.
    [[nodiscard]] virtual QString devicePath() const = 0;
};

}  // namespace pelora
