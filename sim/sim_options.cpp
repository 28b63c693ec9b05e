/*
 * Turns the command line into a SimOptions, or into the help text or an error message.
 * parseSimOptions() lets QCommandLineParser split the arguments, rejects combinations that
 * contradict each other, and then checks and stores the values group by group. The small parsers
 * return nothing for bad text, and the caller builds the message, since it knows the option's
 * name. The first problem found ends the parse, and the status becomes Run only after every check
 * has passed.
 */
#include "sim/sim_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <algorithm>

#include "protocol/hex.h"

namespace pelora::sim {

namespace {

// Both limits are inclusive and appear in the error message. The delay may be up to one hour; the
// flood is built in memory as a whole for each accepted sync, so its limit also bounds that
// buffer.
constexpr int kMaxDelayMs = 3'600'000;
constexpr int kMaxFloodBytes = 10'000'000;

/// One or two hex digits (a byte), either case.
std::optional<quint8> parseByte(const QString& text) {
    // With at most two hex digits the value cannot exceed FF, so the cast below loses nothing. A
    // single digit is enough: "5" gives 05.
    if (text.size() > 2) {
        return std::nullopt;
    }
    const auto value = hex::parse(text.toLatin1());
    if (!value) {
        return std::nullopt;
    }
    return static_cast<quint8>(*value);
}

}  // namespace

// Unlike parseByte(), this passes a width of 4 to the hex parser. Four hex digits reach at most
// FFFF, which just fits a quint16.
std::optional<quint16> parseAddress(const QString& text) {
    const auto value = hex::parse(text.toLatin1(), 4);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<quint16>(*value);
}

// Accepts plain decimal digits from 0 up to and including the maximum. Leading zeros are allowed,
// so "007" gives 7.
std::optional<int> parseCount(const QString& text, int maximum) {
    // The digits are checked by hand because toInt() by itself would also take a sign or
    // surrounding spaces, as in "+5" or " 5". This also means that the value below cannot be
    // negative.
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // ok is false when the digits do not fit an int, as with "99999999999", so an overflow is
    // refused like any value above the maximum.
    if (!ok || value > maximum) {
        return std::nullopt;
    }
    return value;
}

// Only the ASCII digits 0 to 9 count, and exactly nine of them. packMmsi() relies on this check,
// because it decodes the digits without handling a failure.
bool isValidMmsi(QByteArrayView digits) {
    return digits.size() == 9 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// This text is written by hand and the parser's option list is not derived from it, so an option
// added, renamed or given another meaning in parseSimOptions() has to be changed here too. The
// defaults and value forms it names must likewise follow the code.
QString simUsage() {
    return QStringLiteral(
        "Usage: radio-sim [options]\n"
        "\n"
        "Simulates the marine radio on the other end of a serial link. Opens a pseudo-terminal,\n"
        "prints its device path (e.g. /dev/pts/4) as the first line on standard output and\n"
        "serves it until SIGINT or SIGTERM.\n"
        "\n"
        "EEPROM image:\n"
        "  --mmsi DIGITS              nine digits for the MMSI field at 0400 (default: blank,\n"
        "                             FFFFFFFFFF); stored as the digits and a 0, two a byte\n"
        "  --wc HEX                   WC counter at 0405 (default 00)\n"
        "  --ec HEX                   EC counter at 0420 (default 00)\n"
        "  --eeprom FILE              keep the image in FILE: loaded if present (then --mmsi,\n"
        "                             --wc and --ec are ignored), written after each write\n"
        "\n"
        "Faults:\n"
        "  --silent                   never answer anything\n"
        "  --cmdok-delay-ms N         delay before each answer to #CMDSY\n"
        "  --answer-delay-ms N        delay before each #CEPDT answer\n"
        "  --omit-address ADDR        never answer reads of ADDR (four hex digits; repeatable)\n"
        "  --drop-writes              ignore write requests\n"
        "  --drop-write-address ADDR  ignore write requests to ADDR (repeatable)\n"
        "  --corrupt-checksum ADDR    answers for ADDR carry a wrong checksum (repeatable)\n"
        "  --noise                    random bytes (any value) between lines while idle\n"
        "  --sync-answer-limit N      answer only the first N #CMDSY of each connection\n"
        "  --reply-cmdun              answer #CMDSY with #CMDUN instead of #CMDOK\n"
        "  --flood-bytes N            right after each #CMDOK send N bytes without CR or LF\n"
        "  --exit-after-writes N      exit (closing the pty) right after the Nth applied write\n"
        "  --exit-after-reads N       exit right after the answer to the Nth read has been sent\n"
        "  --seed N                   seed for noise and flood bytes (default: random)\n"
        "\n"
        "Fleet:\n"
        "  --fleet                    radios come and go on the port: no radio at the start,\n"
        "                             then a command a line on standard input:\n"
        "                               plug [DIGITS] [FAULT ...]\n"
        "                                 a new radio, blank or holding the MMSI DIGITS, with\n"
        "                                 faults of its own on top of those of every radio\n"
        "                               plug back N\n"
        "                                 radio N again (as the log numbers them), its\n"
        "                                 EEPROM and faults as they were when it left\n"
        "                               unplug\n"
        "                                 nothing answers until the next plug\n"
        "                             where FAULT is one of\n"
        "                               drop-writes              ignore write requests\n"
        "                               drop-write-address=ADDR  ignore write requests to\n"
        "                                                        ADDR (repeatable)\n"
        "                               stop-after-writes=N      after the Nth applied write\n"
        "                                                        take and answer nothing, as\n"
        "                                                        if the power went, until\n"
        "                                                        plugged back\n"
        "                             A plug replaces the radio on the line. Each radio has an\n"
        "                             EEPROM of its own; --wc, --ec and the options under\n"
        "                             Faults apply to every radio. Each plug and unplug is\n"
        "                             logged with what the radio holds: 'radio 2 unplugged,\n"
        "                             mmsi=431234560 wc=01 ec=00 writes=3' (writes: all it\n"
        "                             applied since its first plug). Not with --mmsi or\n"
        "                             --eeprom.\n"
        "\n"
        "Other:\n"
        "  --trace                    log each line received and sent to standard error\n"
        "  -h, --help                 show this help\n"
        "\n"
        "Exit status: 0 when stopped or after --exit-after-*, 1 when the pty cannot be\n"
        "opened, 2 for a bad option or an unreadable --eeprom file.\n");
}

// The arguments must begin with the program name, as QCoreApplication::arguments() gives them,
// because the parser skips the first entry.
ParseResult parseSimOptions(const QStringList& arguments) {
    ParseResult result;
    // Returns a copy of the result as filled so far. After an error the options may hold the
    // values that were read before the bad one, so a caller must look at the status before using
    // them.
    auto fail = [&result](const QString& message) {
        result.status = ParseResult::Status::Error;
        result.message = message;
        return result;
    };

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    // The value name is what makes the option take a value; its text is not shown anywhere, since
    // the help comes from simUsage(). An option built without one, as by flag(), is a plain
    // switch.
    auto valued = [](const char* name) {
        return QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    };
    auto flag = [](const char* name) { return QCommandLineOption(QString::fromLatin1(name)); };
    const QCommandLineOption mmsi = valued("mmsi"), wc = valued("wc"), ec = valued("ec"),
                             eeprom = valued("eeprom"), cmdOkDelay = valued("cmdok-delay-ms"),
                             answerDelay = valued("answer-delay-ms"), omit = valued("omit-address"),
                             corrupt = valued("corrupt-checksum"),
                             dropWriteAddress = valued("drop-write-address"),
                             syncLimit = valued("sync-answer-limit"), flood = valued("flood-bytes"),
                             exitWrites = valued("exit-after-writes"),
                             exitReads = valued("exit-after-reads"), seed = valued("seed");
    const QCommandLineOption silent = flag("silent"), dropWrites = flag("drop-writes"),
                             noise = flag("noise"), trace = flag("trace"),
                             replyCmdUn = flag("reply-cmdun"), fleet = flag("fleet");
    // An option must be in this list as well as declared above, otherwise the parser reports it as
    // unknown.
    parser.addOptions({help, mmsi, wc, ec, eeprom, cmdOkDelay, answerDelay, omit, corrupt,
                       dropWriteAddress, syncLimit, flood, exitWrites, exitReads, seed, silent,
                       dropWrites, noise, trace, replyCmdUn, fleet});

    // parse() only reports problems, whereas process() would print a message and end the program
    // itself, which would take the decision away from the caller.
    if (!parser.parse(arguments)) {
        return fail(parser.errorText());
    }
    // Help comes before the checks of values and combinations, so "--help --mmsi 12" shows the
    // help. An unknown option or a missing value has already failed in parse().
    if (parser.isSet(help)) {
        result.status = ParseResult::Status::Help;
        result.message = simUsage();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return fail(QStringLiteral("unexpected argument '%1'")
                        .arg(parser.positionalArguments().constFirst()));
    }

    // The combinations are tested before the values are read, so "--fleet --mmsi 12" reports the
    // clash and not the short MMSI. --wc and --ec stay allowed, because they apply to each radio
    // of the fleet.
    if (parser.isSet(fleet) && parser.isSet(mmsi)) {
        return fail(QStringLiteral("--fleet: each radio's MMSI comes with its plug command, "
                                   "not with --mmsi"));
    }
    if (parser.isSet(fleet) && parser.isSet(eeprom)) {
        return fail(QStringLiteral("--fleet: each radio has an EEPROM of its own, not --eeprom"));
    }

    SimOptions& o = result.options;
    if (parser.isSet(mmsi)) {
        // When an option is repeated, value() gives the last one, so a later --mmsi overrides an
        // earlier one.
        const QByteArray digits = parser.value(mmsi).toLatin1();
        if (!isValidMmsi(digits)) {
            return fail(
                QStringLiteral("--mmsi: '%1' is not nine decimal digits").arg(parser.value(mmsi)));
        }
        o.mmsi = digits;
    }
    // The pairs hold pointers because an initializer list copies its elements; a pair of plain
    // values would fill copies and leave the options unchanged. An option that is not given leaves
    // its target empty, which initialImage() turns into 00.
    for (const auto& [option, target] : {std::pair{&wc, &o.wc}, std::pair{&ec, &o.ec}}) {
        if (parser.isSet(*option)) {
            const auto value = parseByte(parser.value(*option));
            if (!value) {
                return fail(QStringLiteral("--%1: '%2' is not a byte in hex (00 to FF)")
                                .arg(option->names().constFirst(), parser.value(*option)));
            }
            *target = value;
        }
    }
    if (parser.isSet(eeprom)) {
        o.eepromFile = parser.value(eeprom);
        // An explicitly empty name is an error, so that "--eeprom=" is not mistaken for running
        // without a file.
        if (o.eepromFile.isEmpty()) {
            return fail(QStringLiteral("--eeprom: the file name is empty"));
        }
    }
    for (const auto& [option, target] :
         {std::pair{&omit, &o.omitAddresses}, std::pair{&corrupt, &o.corruptChecksumAddresses},
          std::pair{&dropWriteAddress, &o.dropWriteAddresses}}) {
        // values() returns each occurrence, not just the last, which is what makes these options
        // repeatable: "--omit-address 0400 --omit-address 0405" inserts both addresses.
        for (const QString& text : parser.values(*option)) {
            const auto address = parseAddress(text);
            if (!address) {
                return fail(QStringLiteral("--%1: '%2' is not an address of four hex digits")
                                .arg(option->names().constFirst(), text));
            }
            target->insert(*address);
        }
    }

    // One row for each option that takes a count: its limit and where the number goes. A new count
    // option needs a row in the loop below besides its declaration and its place in the parser's
    // list.
    struct CountOption {
        const QCommandLineOption* option;
        int maximum;
        int* target;
    };
    // The sync limit is optional in SimOptions, so it cannot be an int target of the table. It is
    // parsed into this local and copied below; the -1 is never copied, because that happens only
    // when the option is set and its value has passed.
    int syncLimitValue = -1;
    for (const CountOption& c : {CountOption{&cmdOkDelay, kMaxDelayMs, &o.cmdOkDelayMs},
                                 CountOption{&answerDelay, kMaxDelayMs, &o.answerDelayMs},
                                 CountOption{&syncLimit, kMaxCount, &syncLimitValue},
                                 CountOption{&flood, kMaxFloodBytes, &o.floodBytes},
                                 CountOption{&exitWrites, kMaxCount, &o.exitAfterWrites},
                                 CountOption{&exitReads, kMaxCount, &o.exitAfterReads}}) {
        // An option that is not given keeps the default of SimOptions. A given 0 is valid: for
        // --exit-after-writes, --exit-after-reads and --flood-bytes the radio treats it as
        // switched off.
        if (!parser.isSet(*c.option)) {
            continue;
        }
        const auto value = parseCount(parser.value(*c.option), c.maximum);
        if (!value) {
            return fail(QStringLiteral("--%1: '%2' is not a whole number from 0 to %3")
                            .arg(c.option->names().constFirst(), parser.value(*c.option))
                            .arg(c.maximum));
        }
        *c.target = *value;
    }
    // An unset limit and a limit of 0 differ: without one every sync is answered, with 0 none is.
    if (parser.isSet(syncLimit)) {
        o.syncAnswerLimit = syncLimitValue;
    }
    if (parser.isSet(seed)) {
        bool ok = false;
        const QString text = parser.value(seed);
        // The seed uses the full unsigned 64-bit range, up to 18446744073709551615, which
        // parseCount() cannot hold in its int. A number beyond that clears ok and is refused.
        const quint64 value = text.toULongLong(&ok, 10);
        // A leading sign is refused explicitly, because toULongLong() accepts "+5".
        if (!ok || text.startsWith(u'+') || text.startsWith(u'-')) {
            return fail(QStringLiteral("--seed: '%1' is not a whole number").arg(text));
        }
        o.seed = value;
    }

    // Switches carry no value that could be wrong, so they are copied last without checks.
    o.silent = parser.isSet(silent);
    o.dropWrites = parser.isSet(dropWrites);
    o.noise = parser.isSet(noise);
    o.trace = parser.isSet(trace);
    o.replyCmdUn = parser.isSet(replyCmdUn);
    o.fleet = parser.isSet(fleet);

    result.status = ParseResult::Status::Run;
    return result;
}

}  // namespace pelora::sim
