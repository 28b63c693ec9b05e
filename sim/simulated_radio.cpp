/*
 * Runs a PtyServer on its own thread behind the SimulatedRadio interface. start() checks the MMSI
 * and opens the server on the caller's thread, and only a server that opened is handed to
 * ServedRadio, which serves it until destroyed.
 */
#include "sim/simulated_radio.h"

#include <QTextStream>

#include <thread>

#include "sim/pty_server.h"

namespace pelora {

namespace {

class ServedRadio : public SimulatedRadio {
public:
    explicit ServedRadio(std::unique_ptr<sim::PtyServer> server)
        : m_server(std::move(server)), m_thread([this] { m_server->serve(); }) {}
    ~ServedRadio() override {
        // stop() has to come first: join() waits for serve() to return, and destroying a
        // std::thread that is still joinable ends the program.
        m_server->stop();
        m_thread.join();
    }
    [[nodiscard]] QString devicePath() const override { return m_server->devicePath(); }

private:
    // Stands before m_thread because members are initialised in this order and the thread uses
    // m_server at once.
    std::unique_ptr<sim::PtyServer> m_server;
    std::thread m_thread;
};

}  // namespace

std::unique_ptr<SimulatedRadio> SimulatedRadio::start(const QString& mmsi) {
    QTextStream err(stderr);
    sim::SimOptions options;
    if (!mmsi.isEmpty()) {
        if (!sim::isValidMmsi(mmsi.toLatin1())) {
            err << "--simulate-mmsi takes nine decimal digits, not '" << mmsi << "'\n";
            return nullptr;
        }
        options.mmsi = mmsi.toLatin1();
    }
    auto server = std::make_unique<sim::PtyServer>(options);
    QString error;
    if (server->open(&error) != sim::PtyServer::OpenStatus::Ok) {
        err << "The simulated radio did not start: " << error << '\n';
        return nullptr;
    }
    return std::make_unique<ServedRadio>(std::move(server));
}

}  // namespace pelora
