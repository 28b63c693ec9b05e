// The bench's loop over the work orders, `pelora-mmsi orders run`, against radio-sim --fleet:
// how soon a radio plugged in is noticed, how soon one unplugged is, and how long from a radio
// noticed to the first confirmation question (with --yes, the order claimed and shown, which
// comes right before it), against the connect's floor (b).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "record/record.h"
#include "report_row.h"

using namespace pelora;
using namespace pelora::bench;

namespace {

// The connect's floor (b): the settles, the waits after the two #CMDSY, the two read-backs.
constexpr double kConnectFloorMs = 3 * 50 + 2 * 100 + 6 * 100;
constexpr double kNoticedWithinMs = 1500;
// The floor is 150 + 200 + 600 = 950 ms, so the median may reach 978.5 ms.
constexpr double kQuestionRatio = 1.03;

// Sorts its own copy, so the caller's list keeps its order. Of 11 values it takes index 5, the
// true middle; of an even count, the upper of the middle two.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// pelora-mmsi orders run --json, its events read with the time they came.
class Loop {
public:
    Loop(const QString& port, const QString& record) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(PELORA_MMSI_CLI_PATH),
                        {QStringLiteral("orders"), QStringLiteral("run"), QStringLiteral("--yes"),
                         QStringLiteral("--json"), QStringLiteral("--port"), port,
                         QStringLiteral("--record"), record, QStringLiteral("--language"),
                         QStringLiteral("en")});
        // Times from now() count from here, so only differences between two of them mean anything.
        m_clock.start();
    }
    ~Loop() {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }

    // The next event named @p name, and the bench's time (ms) when it came.
    std::pair<QJsonObject, double> next(const QString& name) {
        // Each call has 30 seconds of its own. Events with other names are read and dropped, so
        // callers must ask for events in the order the program sends them.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            while (m_process.canReadLine()) {
                // Taken before the parsing, so that decoding the JSON adds nothing to the measured
                // time.
                const double at = now();
                const QJsonObject event =
                    QJsonDocument::fromJson(m_process.readLine()).object();
                if (event.value(QStringLiteral("event")).toString() == name) {
                    return {event, at};
                }
            }
            // No event loop runs here, so this call is what brings the child's output in; its
            // short wait lets the time limit be checked again.
            m_process.waitForReadyRead(1);
        }
        throw std::runtime_error("no event " + name.toStdString());
    }

    [[nodiscard]] double now() const { return static_cast<double>(m_clock.nsecsElapsed()) / 1e6; }

private:
    QProcess m_process;
    QElapsedTimer m_clock;
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int runs = arguments.contains(QStringLiteral("--runs"))
                         ? arguments.value(arguments.indexOf(QStringLiteral("--runs")) + 1).toInt()
                         : 11;
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("record.sqlite"));
    QList<WorkOrder> orders;
    // One order more than there are runs, so one is left after the last run has claimed its own.
    // The padding makes nine digits: i = 0 gives 431000001, i = 11 gives 431000012.
    for (int i = 0; i < runs + 1; ++i) {
        WorkOrder order;
        order.mmsi = QStringLiteral("4310%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        orders.append(order);
    }
    if (!Record::open(RecordLocation::file(record))->addOrders(orders).isEmpty()) {
        qFatal("the record refused the benchmark's orders");
    }

    QProcess fleet;
    fleet.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fleet.start(QStringLiteral(RADIO_SIM_PATH), {QStringLiteral("--fleet")});
    if (!fleet.waitForReadyRead(5000)) {
        std::fprintf(stderr, "radio-sim --fleet did not start\n");
        return 1;
    }
    const QString port = QString::fromLocal8Bit(fleet.readLine()).trimmed();
    const auto control = [&fleet](const char* line) {
        fleet.write(line);
        // Without an event loop the command would stay in QProcess's buffer, and the measured
        // delay would include that.
        fleet.waitForBytesWritten(1000);
    };

    std::vector<double> plugged;
    std::vector<double> unplugged;
    std::vector<double> toQuestion;
    try {
        // Lives inside the try block, so it is stopped before the fleet on success and on failure
        // alike. Waiting for its first event keeps the program's start-up out of the first run.
        Loop loop(port, record);
        (void)loop.next(QStringLiteral("waiting"));
        for (int i = 0; i < runs; ++i) {
            const double plugAt = loop.now();
            control("plug\n");
            const auto [found, foundAt] = loop.next(QStringLiteral("radio-found"));
            const double connectMs = found.value(QStringLiteral("radio_ms")).toDouble();
            // The event carries the length of the connect that came before it, which is taken off.
            // With plugAt 1000, foundAt 2300 and radio_ms 950, the radio was noticed after 350 ms.
            plugged.push_back(foundAt - connectMs - plugAt);
            const auto [claimed, claimedAt] = loop.next(QStringLiteral("order-claimed"));
            Q_UNUSED(claimedAt);
            // The program's own figure, so the bench's reading delay does not enter.
            toQuestion.push_back(claimed.value(QStringLiteral("radio_ms")).toDouble());
            (void)loop.next(QStringLiteral("disconnect-radio"));
            // Taken only after the disconnect-radio event, so that the unplugging does not cut
            // into the order's work.
            const double unplugAt = loop.now();
            control("unplug\n");
            const auto [gone, goneAt] = loop.next(QStringLiteral("radio-gone"));
            Q_UNUSED(gone);
            unplugged.push_back(goneAt - unplugAt);
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_orders: %s\n", failure.what());
        return 1;
    }
    fleet.terminate();
    fleet.waitForFinished(5000);

    const double plug = median(plugged);
    const double unplug = median(unplugged);
    const double question = median(toQuestion);
    printRow({"orders run: radio plugged -> noticed", formatted(plug, 1, "ms"), "-", "-",
              "<= 1500 ms", plug <= kNoticedWithinMs});
    printRow({"orders run: radio unplugged -> noticed", formatted(unplug, 1, "ms"), "-", "-",
              "<= 1500 ms", unplug <= kNoticedWithinMs});
    printRow({"orders run: radio noticed -> first question", formatted(question, 1, "ms"),
              formatted(kConnectFloorMs, 1, "ms"), formatted(question / kConnectFloorMs, 3),
              "<= 1.03", question / kConnectFloorMs <= kQuestionRatio});
    printNote("orders run: the first question is taken as the order claimed and shown, which "
              "comes right before it (with --yes nothing is asked); floor (b) as above");
    // A missed target shows in its row and leaves the exit status at 0.
    return 0;
}
