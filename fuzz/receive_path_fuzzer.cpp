// Drives the link's receive path the way a radio, a noisy cable or a broken adapter could:
// arbitrary bytes in arbitrary chunks go through line assembly, the checksum test, the special
// commands, field splitting and the EEPROM answer step with its effects on the radio's MMSI fields.
//
// Input layout: two leading bytes a and b, then the received bytes, handed to the link in
// chunks of a + 1 and b + 1 bytes in turn (so every split, even between CR and LF, is reached).
//
// Besides crashes and sanitizer reports, the outcome is compared with a plain model of the
// line rules, written independently of the link: which lines reach the answer step (and with
// which fields), which replies go out, and the OK flag a waiting CP-mode entry looks at.

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fake_port.h"
#include "protocol/frame.h"
#include "protocol/line_assembler.h"
#include "protocol/link.h"
#include "radio/mmsi_fields.h"

using namespace pelora;

namespace {

constexpr qsizetype kMmsiDigits = 9;

void require(bool condition, const char* invariant) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", invariant);
        std::abort();
    }
}

// What the receive path must make of a byte stream, however it is chunked.
struct Outcome {
    QList<RxFields> answers;  // fields handed to the answer step, in order
    QByteArray replies;       // everything written back to the radio
    bool cmdOk = false;
};

// Lines ending at CR with LFs dropped; a line that grows past the cap is lost up to its CR.
QList<QByteArray> linesOf(QByteArrayView stream) {
    QList<QByteArray> lines;
    QByteArray line;
    bool overlong = false;
    for (char byte : stream) {
        if (byte == LF) {
            continue;
        }
        if (byte == CR) {
            if (!overlong) {
                lines.append(line);
            }
            line.clear();
            overlong = false;
        } else if (overlong) {
            continue;
        } else if (line.size() == LineAssembler::kMaxLineLength) {
            line.clear();
            overlong = true;
        } else {
            line.append(byte);
        }
    }
    return lines;
}

Outcome modelOf(QByteArrayView stream) {
    Outcome expected;
    RxFields fields;
    for (const QByteArray& line : linesOf(stream)) {
        if (!line.startsWith(Header)) {
            continue;
        }
        if (line.contains(cmd::kPrefix)) {
            if (line.contains(cmd::kOk)) {
                expected.cmdOk = true;
            } else if (line.contains(cmd::kUnknown)) {
                expected.cmdOk = false;
            } else if (line.contains(cmd::kSync)) {
                expected.cmdOk = false;
                expected.replies += specialCommandLine(cmd::kOk);
            }
            continue;
        }
        expected.cmdOk = false;
        if (!checksumMatches(line)) {
            expected.replies += specialCommandLine(cmd::kSumMismatch);
            continue;
        }
        // Fields the line does not have keep what an earlier line left there.
        const QList<QByteArray> parts = line.split(TAB);
        for (qsizetype i = 0; i < parts.size() && i < kRxFieldCount; ++i) {
            fields[static_cast<std::size_t>(i)] = parts[i];
        }
        if (fields[0] == eep::kAnswer) {
            expected.answers.append(fields);
        }
    }
    return expected;
}

// The answer step as the window runs it, checking the radio's fields after every answer.
void applyAndCheck(MmsiFields& radio, const RxFields& fields) {
    const QByteArray before = radio.SMmsi_No;
    const auto answer = applyEepromAnswer(radio, fields);
    if (answer && answer->kind == MmsiFieldAnswer::Kind::Stored) {
        require(radio.SMmsi_No == fields[3] && radio.SMmsi_Old == fields[3],
                "a stored answer sets SMmsi_No and SMmsi_Old to its data");
        require(answer->shown == fields[3].left(kMmsiDigits), "the nine digits shown");
    }
    if (answer && answer->kind == MmsiFieldAnswer::Kind::Blank) {
        require(isBlankMmsiField(fields[3]) && radio.SMmsi_No == before,
                "a blank answer leaves the fields");
    }
    for (const QByteArray* field :
         {&radio.SMmsi_No, &radio.SMmsi_Old, &radio.SMmsi_WC, &radio.SMmsi_EC}) {
        require(field->size() <= LineAssembler::kMaxLineLength, "field within a line");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize([[maybe_unused]] int* argc, char*** argv) {
    // Qt sees only the program name; the fuzzer's own options stay out of its way.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QCoreApplication application(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const qsizetype chunkLengths[2] = {data[0] + 1, data[1] + 1};
    const QByteArrayView stream(reinterpret_cast<const char*>(data) + 2,
                                static_cast<qsizetype>(size - 2));

    FakePort port;  // takes every write at once: replies drain without any wait
    Link link;
    link.attach(&port);
    MmsiFields radio;
    Outcome seen;
    link.setEepromAnswerHandler([&](const RxFields& fields) {
        seen.answers.append(fields);
        applyAndCheck(radio, fields);
    });

    QByteArrayView rest = stream;
    for (int turn = 0; !rest.isEmpty(); turn ^= 1) {
        const QByteArrayView chunk = rest.first(std::min(chunkLengths[turn], rest.size()));
        rest = rest.sliced(chunk.size());
        link.receive(chunk);
        require(link.ReceiveData().size() <= LineAssembler::kMaxLineLength,
                "ReceiveData within its cap");
    }
    seen.replies = port.takeWritten();
    seen.cmdOk = link.CmdOkFlag();

    const Outcome expected = modelOf(stream);
    require(seen.answers == expected.answers, "answers reach the answer step as the model says");
    require(seen.replies == expected.replies, "replies as the model says");
    require(seen.cmdOk == expected.cmdOk, "CP-mode OK flag as the model says");
    return 0;
}
