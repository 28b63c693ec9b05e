// Throughput of the protocol core on the receive path: checksum, line assembly, field split
// and the whole decoding of received bytes. The radio sends at most 5760 bytes a second; the
// core must stay far above that so that a flood of noise never slows the window.

#include <QCoreApplication>
#include <QIODevice>

#include <benchmark/benchmark.h>

#include <iostream>
#include <random>
#include <vector>

#include "protocol/frame.h"
#include "protocol/line_assembler.h"
#include "protocol/link.h"
#include "radio/eeprom_map.h"
#include "report_row.h"

using namespace pelora;

namespace {

constexpr double kTargetMBps = 100;
constexpr qsizetype kStreamBytes = 64 * 1024;

/// What the radio sends in a read-back, without the terminators when @p terminated is false.
QList<QByteArray> answerLines(bool terminated = true) {
    QList<QByteArray> lines = {
        eepromLine(eep::kAnswer, EpAddr_Mmsi, EpLen_Mmsi, "2112345670"),
        eepromLine(eep::kAnswer, EpAddr_WC, EpLen_WC, "01"),
        eepromLine(eep::kAnswer, EpAddr_EC, EpLen_EC, "00"),
    };
    if (!terminated) {
        for (QByteArray& line : lines) {
            line.chop(CRLF.size());
        }
    }
    return lines;
}

/// Answer lines, over and over, about kStreamBytes long.
QByteArray answerStream() {
    QByteArray stream;
    while (stream.size() < kStreamBytes) {
        for (const QByteArray& line : answerLines()) {
            stream.append(line);
        }
    }
    return stream;
}

/// Random bytes of every value, as a line with a loose contact delivers them.
QByteArray noiseStream() {
    std::mt19937 random(7);
    QByteArray stream(kStreamBytes, Qt::Uninitialized);
    for (char& byte : stream) {
        byte = static_cast<char>(random() & 0xFF);
    }
    return stream;
}

/// An open device that takes every write at once, for the replies noise provokes.
class SinkDevice : public QIODevice {
public:
    SinkDevice() { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return 0; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};

/// Calls @p take with @p stream in pieces, as a serial port hands received bytes over.
template <typename Take>
void forEachChunk(const QByteArray& stream, Take&& take) {
    constexpr qsizetype kChunk = 256;
    for (qsizetype at = 0; at < stream.size(); at += kChunk) {
        take(QByteArrayView(stream).sliced(at, std::min(kChunk, stream.size() - at)));
    }
}

void setBytes(benchmark::State& state, qsizetype bytesPerIteration) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytesPerIteration);
}

qsizetype totalSize(const QList<QByteArray>& lines) {
    qsizetype bytes = 0;
    for (const QByteArray& line : lines) {
        bytes += line.size();
    }
    return bytes;
}

void checksumOfAnswerLines(benchmark::State& state) {
    const QList<QByteArray> lines = answerLines(false);
    for (auto _ : state) {
        for (const QByteArray& line : lines) {
            benchmark::DoNotOptimize(checksumMatches(line));
        }
    }
    setBytes(state, totalSize(lines));
}

void lineAssembly(benchmark::State& state) {
    const QByteArray stream = answerStream();
    LineAssembler assembler;
    for (auto _ : state) {
        int lines = 0;
        forEachChunk(stream, [&](QByteArrayView chunk) {
            assembler.pushAll(chunk, [&lines](const QByteArray&) { ++lines; });
        });
        benchmark::DoNotOptimize(lines);
    }
    setBytes(state, stream.size());
}

void fieldSplit(benchmark::State& state) {
    const QList<QByteArray> lines = answerLines(false);
    RxFields fields;
    for (auto _ : state) {
        for (const QByteArray& line : lines) {
            DecCmdPrm(line, fields);
        }
        benchmark::DoNotOptimize(fields);
    }
    setBytes(state, totalSize(lines));
}

/// Link::receive over @p stream.
void receive(benchmark::State& state, const QByteArray& stream) {
    SinkDevice port;
    Link link;
    link.attach(&port);
    int answers = 0;
    link.setEepromAnswerHandler([&answers](const RxFields&) { ++answers; });
    for (auto _ : state) {
        forEachChunk(stream, [&link](QByteArrayView chunk) { link.receive(chunk); });
    }
    benchmark::DoNotOptimize(answers);
    setBytes(state, stream.size());
}

void receiveAnswers(benchmark::State& state) { receive(state, answerStream()); }
void receiveNoise(benchmark::State& state) { receive(state, noiseStream()); }

BENCHMARK(checksumOfAnswerLines)->Name("Checksum test of answer lines (checksumMatches)");
BENCHMARK(lineAssembly)->Name("Line assembly (LineAssembler::pushAll)");
BENCHMARK(fieldSplit)->Name("Field split of answer lines (DecCmdPrm)");
BENCHMARK(receiveAnswers)->Name("Decoding answer lines (Link::receive)");
BENCHMARK(receiveNoise)->Name("Decoding noise (Link::receive)");

/// The usual console report on standard error, and one table row per benchmark on standard
/// output: its median when repeated, else its only run.
class TableReporter : public benchmark::ConsoleReporter {
public:
    TableReporter() { SetOutputStream(&std::cerr); }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool summary = run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                                                    : run.repetitions <= 1;
            if (!summary || run.error_occurred) {
                continue;
            }
            const auto rate = run.counters.find("bytes_per_second");
            if (rate == run.counters.end()) {
                continue;
            }
            const double megabytesPerSecond = rate->second.value / 1e6;
            bench::printRow({run.run_name.function_name,
                             bench::formatted(megabytesPerSecond, 0, "MB/s"), "-", "-",
                             ">= " + bench::formatted(kTargetMBps, 0, "MB/s"),
                             megabytesPerSecond >= kTargetMBps});
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
