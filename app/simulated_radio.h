#pragma once

#include <QString>

#include <memory>
#include <thread>

namespace pelora::sim {
class PtyServer;
}

namespace pelora {

/// The built-in simulated radio: serves a pseudo-terminal on a thread of its own for as long
/// as the object lives.
class SimulatedRadio {
public:
    /// Starts a radio that holds @p mmsi (nine digits; empty: blank). On failure, says why on
    /// standard error and returns null.
    [[nodiscard]] static std::unique_ptr<SimulatedRadio> start(const QString& mmsi);
    ~SimulatedRadio();

    [[nodiscard]] QString devicePath() const;

private:
    explicit SimulatedRadio(std::unique_ptr<sim::PtyServer> server);

    std::unique_ptr<sim::PtyServer> m_server;
    std::thread m_thread;
};

}  // namespace pelora
