// The fleet's command lines: what each one taken asks for, and that any other is refused with
// a message that says what is wrong and what the commands are.

#include <QTest>
#include <optional>

#include "sim/fleet.h"

using namespace pelora::sim;

// Runs parseFleetCommand over a table of lines and checks how a RadioFaults merges into the
// options shared by all radios. Each row holds a line with either the command expected or, with
// the command unset, a fragment of the refusal message; the lambdas taken and refused fill in the
// side that applies. The test itself tells the two kinds of row apart by that unset command.
Q_DECLARE_METATYPE(std::optional<FleetCommand>)

namespace {

// The defaults give the command for a bare plug: no MMSI and no faults. The radio number keeps its
// member default.
FleetCommand plug(std::optional<QByteArray> mmsi = std::nullopt, RadioFaults faults = {}) {
    return FleetCommand{.kind = FleetCommand::Kind::Plug, .mmsi = mmsi, .faults = faults};
}

}  // namespace

class TestFleet : public QObject {
    Q_OBJECT

private slots:
    void parseCommand_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<std::optional<FleetCommand>>("command");  // unset: refused
        QTest::addColumn<QString>("why");  // what a refusal's message says is wrong

        const auto taken = [](const char* name, const QByteArray& line, FleetCommand command) {
            QTest::newRow(name) << line << std::optional(command) << QString();
        };
        taken("plug", "plug", plug());
        taken("plug an MMSI, spaces around", "  plug \t 431234560 ", plug("431234560"));
        // A repeated drop-write-address adds to the set, and hex digits may be lower case: 04a0
        // becomes 0x04A0.
        taken("plug with every fault",
              "plug 431234560 drop-writes drop-write-address=0405 drop-write-address=04a0 "
              "stop-after-writes=2",
              plug("431234560", RadioFaults{.dropWrites = true,
                                            .dropWriteAddresses = {0x0405, 0x04A0},
                                            .stopAfterWrites = 2}));
        // The MMSI is optional, so a fault may come straight after plug.
        taken("plug a blank radio with a fault", "plug stop-after-writes=1",
              plug(std::nullopt, RadioFaults{.stopAfterWrites = 1}));
        taken("plug back", "plug back 12",
              FleetCommand{.kind = FleetCommand::Kind::PlugBack, .radio = 12});
        taken("unplug", " unplug ", FleetCommand{.kind = FleetCommand::Kind::Unplug});

        const auto refused = [](const char* name, const QByteArray& line, const char* why) {
            QTest::newRow(name) << line << std::optional<FleetCommand>() << QString(why);
        };
        refused("short MMSI", "plug 12345", "'12345' is not nine decimal digits");
        // Nine characters long, so it is the letter and not the length that is refused.
        refused("MMSI with a letter", "plug 43123456x", "'43123456x' is not nine decimal digits");
        // Once the MMSI is taken, a further word is read as a fault, which is what the message
        // names.
        refused("two MMSIs", "plug 431234560 431234561", "'431234561' is not a fault");
        // A mere prefix of drop-writes and drop-write-address is not enough.
        refused("unknown fault", "plug drop-write", "'drop-write' is not a fault");
        refused("fault without its value", "plug stop-after-writes", "not a fault");
        refused("address of three digits", "plug drop-write-address=405",
                "'405' is not an address of four hex digits");
        refused("no writes before the stop", "plug stop-after-writes=0",
                "'0' is not a whole number from 1 to");
        refused("negative count", "plug stop-after-writes=-1", "'-1' is not a whole number");
        refused("plug back without a number", "plug back", "plug back takes a radio's number");
        // 0 is no radio's number, so it gets the same message as a missing one.
        refused("plug back radio 0", "plug back 0", "plug back takes a radio's number");
        refused("plug back with faults", "plug back 2 drop-writes", "not '2 drop-writes'");
        refused("unplug with more", "unplug now", "'unplug now' is not a fleet command");
        refused("no command", "bogus", "'bogus' is not a fleet command");
    }
    void parseCommand() {
        QFETCH(QByteArray, line);
        QFETCH(std::optional<FleetCommand>, command);
        QFETCH(QString, why);
        QString error;
        // One comparison serves both kinds of row, as a refusal returns an unset optional.
        QCOMPARE(parseFleetCommand(line, &error), command);
        if (!command) {
            QVERIFY2(error.contains(why), qPrintable(error));
            for (const char* form :
                 {"plug [DIGITS] [FAULT ...]", "plug back N", "unplug", "drop-writes",
                  "drop-write-address=ADDR", "stop-after-writes=N"}) {
                QVERIFY2(error.contains(QLatin1StringView(form)), qPrintable(error));
            }
        }
    }

    // A radio's faults add to those of every radio and take none of them away.
    void faultsAddToThoseOfEveryRadio() {
        SimOptions everyRadio;
        everyRadio.dropWriteAddresses = {0x0420};
        const SimOptions radio =
            RadioFaults{.dropWrites = true, .dropWriteAddresses = {0x0405}, .stopAfterWrites = 2}
                .addedTo(everyRadio);
        QVERIFY(radio.dropWrites);
        QCOMPARE(radio.dropWriteAddresses, (std::set<quint16>{0x0405, 0x0420}));
        QCOMPARE(radio.stopAfterWrites, 2);
        everyRadio.dropWrites = true;
        // A dropWrites left false keeps the shared option on: the two are combined, not
        // overwritten.
        QVERIFY(RadioFaults{}.addedTo(everyRadio).dropWrites);
    }
};

QTEST_GUILESS_MAIN(TestFleet)
#include "tst_fleet.moc"
