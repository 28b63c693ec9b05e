// The program at work against the simulated radio (radio-sim, pacing its bytes at 57600 baud):
// how close the connect and the Set come to the least time the line allows, what the program
// costs while it waits, and how much memory it takes.
//
//   bench_session timing [--runs N]   (a), (b) and (c), medians of N runs; (b) also with the
//                                     record off, for the share of the record
//   bench_session cpu                 CPU share during CP-mode entry and while idle
//   bench_session memory              peak resident memory over a connect, a Set, a disconnect
//   bench_session cli [--runs N]      pelora-mmsi read as a whole process, against floor (b),
//                                     also with --no-record
//
// Prints rows and notes for bench/run.sh (see report_row.h).

#include <QApplication>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <vector>

#include "form_driver.h"
#include "line_floor.h"
#include "radio_process.h"
#include "record/record.h"
#include "report_row.h"

using namespace pelora;
using namespace pelora::bench;

namespace {

const QString kMmsi = QStringLiteral("211234567");
constexpr double kMaxRatio = 1.05;
// The record is opened and written while the radio's waits run: with it on, the window's
// connect sequence and Set come this close to their floors.
constexpr double kMaxRatioWithRecord = 1.03;
// pelora-mmsi read, from its start to its exit with the record on: Qt Gui is not loaded, only
// the program's own libraries.
constexpr double kMaxRatioCliRead = 1.04;
constexpr double kMaxCpuPercent = 1;
constexpr double kMaxPeakMegabytes = 60;
constexpr int kIdleMs = 10000;

// The program as shipped keeps its record in a SQLite file; the benchmark's are its own, a new
// one for each window, so that no Set meets an earlier write of its MMSI. Each is made before
// it is used, as a bench's record is made by its first connect, once.
RecordLocation benchRecord() {
    static const QTemporaryDir folder;
    static int records = 0;
    const RecordLocation location =
        RecordLocation::file(folder.filePath(QStringLiteral("record-%1.sqlite").arg(++records)));
    // Reading the history makes no record; what a Set asks first does.
    (void)Record::open(location)->requiredDetails();
    return location;
}

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void reportAgainstFloor(const std::string& measurement, const std::vector<double>& runsMs,
                        double floorMs, double maxRatio = kMaxRatio) {
    const double measured = median(runsMs);
    const double ratio = measured / floorMs;
    printRow({measurement, formatted(measured, 1, "ms"), formatted(floorMs, 1, "ms"),
              formatted(ratio, 3), "<= " + formatted(maxRatio, 2), ratio <= maxRatio});
    const auto [fastest, slowest] = std::minmax_element(runsMs.begin(), runsMs.end());
    printNote(measurement + ": " + std::to_string(runsMs.size()) + " runs from " +
              formatted(*fastest, 1, "ms") + " to " + formatted(*slowest, 1, "ms"));
}

/// A note on what the record adds to @p measurement: its runs with the record on against
/// runs taken in turn with them, the record off.
void noteRecordShare(const std::string& measurement, const std::vector<double>& recordedMs,
                     const std::vector<double>& unrecordedMs, double floorMs) {
    const double recorded = median(recordedMs);
    const double unrecorded = median(unrecordedMs);
    printNote(measurement + " with the record off: " + formatted(unrecorded, 1, "ms") +
              " (ratio " + formatted(unrecorded / floorMs, 3) + "); the record adds " +
              formatted(recorded - unrecorded, 1, "ms"));
}

// Timing ----------------------------------------------------------------------------------

FormDriver::ConnectTimes timeConnect(const RecordLocation& record) {
    RadioProcess radio({"--mmsi", kMmsi});
    FormDriver window(radio.devicePath(), record);
    const FormDriver::ConnectTimes times = window.connect(kMmsi);
    if (!window.isConnected() || !times.untilMmsiShown) {
        throw std::runtime_error("the connect did not show the radio's MMSI");
    }
    return times;
}

Clock::duration timeSet(const RecordLocation& record) {
    RadioProcess radio({});
    FormDriver window(radio.devicePath(), record);
    window.connect();
    return window.set(kMmsi);
}

void timing(int runs) {
    std::vector<double> untilShown;
    std::vector<double> untilEnded;
    std::vector<double> untilEndedUnrecorded;
    for (int run = 0; run < runs; ++run) {
        const FormDriver::ConnectTimes times = timeConnect(benchRecord());
        untilShown.push_back(milliseconds(*times.untilMmsiShown));
        untilEnded.push_back(milliseconds(times.untilSequenceEnded));
        untilEndedUnrecorded.push_back(
            milliseconds(timeConnect(RecordLocation::off()).untilSequenceEnded));
    }
    std::vector<double> setToConfirmation;
    std::vector<double> setToConfirmationUnrecorded;
    for (int run = 0; run < runs; ++run) {
        setToConfirmation.push_back(milliseconds(timeSet(benchRecord())));
        setToConfirmationUnrecorded.push_back(milliseconds(timeSet(RecordLocation::off())));
    }

    using namespace line_floor;
    reportAgainstFloor("(a) Connect click -> MMSI shown", untilShown, connectToMmsiShown());
    reportAgainstFloor("(b) Connect click -> connect sequence ended", untilEnded,
                       connectSequence(), kMaxRatioWithRecord);
    reportAgainstFloor("(c) Last Yes of a Set -> confirmed read-back", setToConfirmation,
                       line_floor::setToConfirmation(), kMaxRatioWithRecord);
    noteRecordShare("(b)", untilEnded, untilEndedUnrecorded, connectSequence());
    noteRecordShare("(c)", setToConfirmation, setToConfirmationUnrecorded,
                    line_floor::setToConfirmation());
    const std::string byte = formatted(kByteMs, 4, "ms");
    printNote("floor (a) = " + std::to_string(kSettles) + " x 50 ms + " + std::to_string(kSyncs) +
              " x 100 ms + (" + std::to_string(mmsiRequestBytes()) + " + " +
              std::to_string(mmsiAnswerBytes()) + ") bytes x " + byte +
              ": settles, waits after #CMDSY, then the MMSI read request and its answer");
    printNote("floor (b) = " + std::to_string(kSettles) + " x 50 ms + " + std::to_string(kSyncs) +
              " x 100 ms + " + std::to_string(kReadBacksAtConnect * kReadsPerReadBack) +
              " x 100 ms: every answer arrives within the wait after its request");
    printNote("floor (c) = " + std::to_string(kReadsPerReadBack) +
              " x 100 ms: the writes and the read-back's answers cross the line within its waits");
    printNote("(a) to (c) run with the SQLite record on (WAL, synchronous FULL), opened and "
              "written on its own thread: (b) includes waiting for the connect's row, (c) "
              "committing the Set's row before the first write and completing it after the "
              "read-back");
    printNote("a byte is 10 bits at 57600 baud = " + byte +
              "; the pty takes the program's output at once, so requests count only where an "
              "answer is waited for");
}

// The command-line tool -------------------------------------------------------------------

/// Runs `pelora-mmsi read` to its end, process start and exit included, on a radio of its own.
Clock::duration timeCliRead(const RecordLocation& record) {
    RadioProcess radio({"--mmsi", kMmsi});
    QStringList arguments{QStringLiteral("read"), QStringLiteral("--port"), radio.devicePath()};
    arguments += record.isOff() ? QStringList{QStringLiteral("--no-record")}
                                : QStringList{QStringLiteral("--record"), record.filePath()};
    QProcess cli;
    const Clock::time_point started = Clock::now();
    cli.start(QStringLiteral(PELORA_MMSI_CLI_PATH), arguments);
    if (!cli.waitForFinished(30000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
        throw std::runtime_error("pelora-mmsi read failed: " + cli.readAllStandardError().toStdString());
    }
    const Clock::duration took = Clock::now() - started;
    if (cli.readAllStandardOutput().trimmed() != kMmsi.toLatin1()) {
        throw std::runtime_error("pelora-mmsi read did not print the radio's MMSI");
    }
    return took;
}

void cliTiming(int runs) {
    std::vector<double> wholeRead;
    std::vector<double> wholeReadUnrecorded;
    for (int run = 0; run < runs; ++run) {
        wholeRead.push_back(milliseconds(timeCliRead(benchRecord())));
        wholeReadUnrecorded.push_back(milliseconds(timeCliRead(RecordLocation::off())));
    }
    reportAgainstFloor("pelora-mmsi read, whole process", wholeRead, line_floor::connectSequence(),
                       kMaxRatioCliRead);
    noteRecordShare("pelora-mmsi read", wholeRead, wholeReadUnrecorded,
                    line_floor::connectSequence());
    printNote("floor of pelora-mmsi read = floor (b): the same connect sequence; process start, "
              "port close and exit count against the program");
}

// CPU -------------------------------------------------------------------------------------

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// Runs @p work and reports the CPU time the process used meanwhile as a share of one core.
void reportCpuShare(const std::string& measurement, const std::function<void()>& work) {
    const double cpuBefore = processCpuSeconds();
    const Clock::time_point wallBefore = Clock::now();
    work();
    const double cpu = processCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    const double percent = 100 * cpu / wall;
    printRow({measurement, formatted(percent, 3, "% of a core"), "-", "-",
              "< " + formatted(kMaxCpuPercent, 0, "%"), percent < kMaxCpuPercent});
    printNote(measurement + ": " + formatted(cpu * 1000, 1, "ms") + " CPU in " +
              formatted(wall, 2, "s"));
}

void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void cpu() {
    {
        RadioProcess radio({"--silent"});
        FormDriver window(radio.devicePath(), benchRecord());
        reportCpuShare("CPU while entering CP mode (silent radio, 5 s)", [&] { window.connect(); });
        if (window.isConnected()) {
            throw std::runtime_error("a silent radio was taken as connected");
        }
    }
    RadioProcess radio({"--mmsi", kMmsi});
    FormDriver window(radio.devicePath(), benchRecord());
    window.connect(kMmsi);
    if (!window.isConnected()) {
        throw std::runtime_error("the connect failed");
    }
    reportCpuShare("CPU while connected and idle (10 s)", [] { idle(kIdleMs); });
}

// Memory ----------------------------------------------------------------------------------

/// The process's peak resident set so far, in bytes.
double peakResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("/proc/self/status cannot be read");
    }
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() * 1024;  // in kB
        }
    }
    throw std::runtime_error("/proc/self/status has no VmHWM");
}

void memory() {
    {
        RadioProcess radio({});
        FormDriver window(radio.devicePath(), benchRecord());
        window.connect();
        window.set(kMmsi);
        window.disconnect();
    }
    const double megabytes = peakResidentBytes() / 1e6;
    printRow({"Peak resident memory (connect, Set, disconnect)", formatted(megabytes, 1, "MB"), "-",
              "-", "< " + formatted(kMaxPeakMegabytes, 0, "MB"), megabytes < kMaxPeakMegabytes});
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PELORA_MMSI"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Measures the program against the simulated radio."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("what"), QStringLiteral("timing, cpu, memory or cli"));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Runs of each timing (default 11)."),
                                        QStringLiteral("N"), QStringLiteral("11"));
    const QCommandLineOption radioSimOption(
        QStringLiteral("radio-sim"), QStringLiteral("The radio-sim program to run."),
        QStringLiteral("PATH"));
    parser.addOptions({runsOption, radioSimOption});
    parser.process(app);

    RadioProcess::setProgram(parser.value(radioSimOption));
    const QString what = parser.positionalArguments().value(0);
    bool runsValid = false;
    const int runs = parser.value(runsOption).toInt(&runsValid);
    if (!runsValid || runs < 1) {
        std::fprintf(stderr, "bench_session: --runs takes a whole number from 1 on\n");
        return 2;
    }
    try {
        if (what == QLatin1String("timing")) {
            timing(runs);
        } else if (what == QLatin1String("cpu")) {
            cpu();
        } else if (what == QLatin1String("memory")) {
            memory();
        } else if (what == QLatin1String("cli")) {
            cliTiming(runs);
        } else {
            std::fprintf(stderr, "bench_session: say timing, cpu, memory or cli\n");
            return 2;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_session: %s\n", error.what());
        return 1;
    }
    return 0;
}
