/*
 * Looks a bench over and returns what it finds as a list of checks, each with a verdict, a finding
 * and, unless it is ok, a fix. checkBench() gathers them in a fixed order: program, ports, the
 * radio if a port is named, the record, and the pages if their support is handed in. A PortError
 * from listing the ports and a RecordError from looking at the record become checks themselves, so
 * the rest of the list still follows. The list can then be sorted by problemsFirst(), judged by
 * anyProblem() and written out line by line with checkLine().
 */
#include "checkup/checkup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <memory>

#include "frontend/messages.h"
#include "ports/os_calls.h"
#include "ports/serial_ports.h"
#include "record/record.h"
#include "record/record_error.h"
#include "record/schema.h"
#include "session/session.h"
#include "session/session_messages.h"

namespace pelora {

namespace {

// The translation context of the check-up's own words.
struct Checkup {
    // Gives the free functions below a static tr() whose context is this struct's name; renaming
    // the struct would cut its texts off from their translations.
    Q_DECLARE_TR_FUNCTIONS(Checkup)
};

// Below this, a record on its disk may soon refuse the next Set's row.
constexpr qint64 kLowDiskSpaceBytes = 100LL * 1024 * 1024;

// The empty fix is what checkLine() goes by to end the line after the finding.
Check ok(const QString& finding) { return {Check::Verdict::Ok, finding, {}}; }
Check warning(const QString& finding, const QString& fix) {
    return {Check::Verdict::Warning, finding, fix};
}
Check problem(const QString& finding, const QString& fix) {
    return {Check::Verdict::Problem, finding, fix};
}

// The four texts fill %1 to %4 in one call; the number of countries then takes %5, the lowest
// marker left.
Check programCheck() {
    return ok(Checkup::tr("%1 %2, Qt %3, the MID table as of %4 with %5 countries.")
                  .arg(QCoreApplication::applicationName(),
                       QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()),
                       midTableDate().toString())
                  .arg(midTable().size()));
}

// Gives one check for each port and one for each adapter without a port. When the listing itself
// fails, that single problem is the whole answer and the adapters are not asked about.
QList<Check> portChecks() {
    QList<PortEntry> ports;
    try {
        ports = GetSerialPort({});
    } catch (const PortError& error) {
        return {problem(Checkup::tr("The serial ports could not be listed."),
                        messages::portError(error))};
    }
    QList<Check> checks;
    // An empty list does not end the checks: an adapter that is plugged in but has no working port
    // is reported further down, beside this warning.
    if (ports.isEmpty()) {
        checks.append(warning(Checkup::tr("No serial port is present."),
                              Checkup::tr("Plug in the radio's USB serial adapter.")));
    }
    for (const PortEntry& port : std::as_const(ports)) {
        const QString finding = Checkup::tr("Port %1: %2.").arg(port.portName, port.text);
        if (const std::optional<PortError> refused = os::accessProblem(port.portName)) {
            checks.append(problem(Checkup::tr("Port %1 cannot be opened by this user: %2.")
                                      .arg(port.portName, port.text),
                                  messages::portError(*refused)));
        } else {
            checks.append(ok(finding));
        }
    }
    // These adapters have no port name to be listed under, so the loop above cannot report them.
    for (const AdapterWithoutPort& broken : adaptersWithoutPort()) {
        checks.append(problem(Checkup::tr("The adapter %1 has no working port.")
                                  .arg(messages::adapterDescription(
                                      adapterName(broken.adapter), broken.adapter.serialNumber)),
                              messages::deviceProblem(broken.problem)));
    }
    return checks;
}

// Asks for access first, so that a port this user may not open is reported as such and no
// connection is tried. Otherwise it connects, reads the stored MMSI and disconnects, whatever the
// connection gave.
Check radioCheck(const QString& portName, Session& session) {
    if (const std::optional<PortError> refused = os::accessProblem(portName)) {
        return problem(Checkup::tr("Port %1 cannot be opened by this user.").arg(portName),
                       messages::portError(*refused));
    }
    const ConnectResult result = session.connectTo(portName);
    // What the radio holds is read before the port closes: a closed connection knows nothing.
    const QString mmsi = session.storedMmsi();
    // Stands before the result is judged, so that both returns below leave the session
    // disconnected and the port free.
    session.disconnectFromRadio();
    // The verdict rests on this text: empty means that the radio answered as it should, so
    // connectProblem() has to give words for every result that is a failure.
    const QString trouble = messages::connectProblem(result);
    if (!trouble.isEmpty()) {
        return problem(Checkup::tr("The radio on %1 does not answer as it should.").arg(portName),
                       trouble);
    }
    return ok(mmsi.isEmpty()
                  ? Checkup::tr("The radio on %1 answers; it holds no MMSI yet.").arg(portName)
                  : Checkup::tr("The radio on %1 answers; it holds the MMSI %2.")
                        .arg(portName, mmsi));
}

// At worst this is a warning: a connection without encryption still takes rows. An unknown state
// is a warning too, and is not taken for an unencrypted one.
Check securityCheck(const std::optional<ConnectionSecurity>& security) {
    if (!security) {
        return warning(Checkup::tr("How the connection to the record's server is protected "
                                   "is not known."),
                       Checkup::tr("Ask the record's owner whether the server takes TLS."));
    }
    const QString finding =
        Checkup::tr("The connection to the record's server: %1.").arg(messages::connectionSecurity(*security));
    // There is no default, so that a compiler that checks switches can point out an enumerator
    // added later. NotEncrypted leaves the switch for the last return, which also gives the
    // function a value on every path.
    switch (*security) {
        case ConnectionSecurity::EncryptedVerified:
            return ok(finding);
        case ConnectionSecurity::EncryptedUnverified:
            return warning(finding, Checkup::tr("Add sslmode=verify-full and the server's "
                                                "certificate authority to the record's address."));
        case ConnectionSecurity::NotEncrypted:
            break;
    }
    return warning(finding, Checkup::tr("Add sslmode=verify-full to the record's address once "
                                        "the server takes TLS."));
}

// Speaks up only when space is short; a disk with room adds no line. The folder is asked about,
// not the file, since the file may not be made yet.
QList<Check> fileChecks(const QString& path) {
    QList<Check> checks;
    const QString folder = QFileInfo(path).absolutePath();
    const QStorageInfo disk(folder);
    // An invalid disk reports -1 bytes, which would pass for a full one without the first test.
    // The limit itself, 104857600 bytes, is not yet low. The number shown is cut to whole MB:
    // 52953088 bytes, or 50.5 MB, reads as 50.
    if (disk.isValid() && disk.bytesAvailable() < kLowDiskSpaceBytes) {
        checks.append(warning(Checkup::tr("%1 MB are left on the record's disk.")
                                  .arg(disk.bytesAvailable() / (1024 * 1024)),
                              Checkup::tr("Make room on the disk of %1.")
                                  .arg(QDir::toNativeSeparators(folder))));
    }
    return checks;
}

// A record that is off gets one warning and is not opened. Otherwise the standing is read first,
// as the checks on tables and rights are drawn from it; the connection's security and the clock
// are looked at only for a server, the disk only for a file.
QList<Check> recordChecks(const RecordLocation& location) {
    if (location.isOff()) {
        return {warning(Checkup::tr("The record is off: nothing of the connects and Sets is kept."),
                        Checkup::tr("Leave out --no-record, or give --record WHERE."))};
    }
    QList<Check> checks;
    const std::unique_ptr<Record> record = Record::open(location);
    try {
        // Looked at as it stands: the check-up makes and migrates nothing.
        const RecordStanding standing = record->standing();
        // Reached only once standing() has answered. If a later call in this block throws a
        // RecordError, the lines added so far stay and the problem follows them.
        checks.append(ok(Checkup::tr("The record: %1.").arg(location.description())));
        checks.append(standingChecks(location, standing));
        if (location.kind() == RecordLocation::Kind::Server) {
            checks.append(securityCheck(record->connectionSecurity()));
            // Read before the server is asked, so the time its answer takes counts as part of the
            // difference: with equal clocks and a server time taken 2 s later, this machine seems
            // 2 s behind. A server that gives no time gets no clock check.
            const QDateTime here = QDateTime::currentDateTimeUtc();
            if (const std::optional<QDateTime> server = record->serverTime()) {
                checks.append(clockCheck(here, *server));
            }
        }
    } catch (const RecordError& error) {
        checks.append(problem(Checkup::tr("The record cannot be used: %1.").arg(location.description()),
                              messages::recordProblem(error)));
    }
    // Outside the try block, so that the disk is looked at even when the record could not be used.
    if (location.kind() == RecordLocation::Kind::File) {
        checks.append(fileChecks(location.filePath()));
    }
    return checks;
}

// The command that makes the record's tables and brings them up to date, run as its owner.
QString migrationCommand() {
    return QStringLiteral("pelora-mmsi record require");
}

// The order of the tests matters. Whether the file exists comes first, since without it there is
// no version to compare; after newer and equal are dealt with, what is left is older, with 0 for
// no tables. If the program's version were 3, a stored 4 would be a problem, 3 ok, and 2 or 0 a
// warning for a login that may migrate and a problem for another.
Check schemaCheck(const RecordLocation& location, const RecordStanding& standing) {
    const int stored = standing.schemaVersion;
    if (!standing.exists) {
        return ok(Checkup::tr("The record's file is not made yet: the first connect makes it."));
    }
    if (stored > kSchemaVersion) {
        return problem(Checkup::tr("The record's tables are of version %1, newer than this "
                                   "program's %2: this program is older than the record.")
                           .arg(stored)
                           .arg(kSchemaVersion),
                       Checkup::tr("Install on this bench the version of the programs that made "
                                   "the record, or a newer one."));
    }
    if (stored == kSchemaVersion) {
        return ok(Checkup::tr("The record's tables are of this program's version, %1.")
                      .arg(kSchemaVersion));
    }
    const QString finding =
        stored == 0 ? Checkup::tr("The record holds no tables yet.")
                    : Checkup::tr("The record's tables are of version %1, older than this "
                                  "program's %2.")
                          .arg(stored)
                          .arg(kSchemaVersion);
    if (standing.mayMigrate) {
        // This login is the owner: its next use of the record brings the tables up to date.
        return warning(finding, Checkup::tr("The next connect brings them up to date, or now: "
                                            "%1.")
                                    .arg(migrationCommand()));
    }
    const bool onServer = location.kind() == RecordLocation::Kind::Server;
    return problem(finding, onServer ? Checkup::tr("The owner must bring it up to date: as the "
                                                   "record's owner, run %1.")
                                           .arg(migrationCommand())
                                     : Checkup::tr("The owner must bring it up to date: as the "
                                                   "file's owner, run %1.")
                                           .arg(migrationCommand()));
}

// For a file only mayMigrate is asked, which here stands for the right to write it. For a server
// the first match decides: owner, bench, tables not made yet, and last a login without the right
// to add rows.
Check rightsCheck(const RecordLocation& location, const RecordStanding& standing) {
    if (location.kind() != RecordLocation::Kind::Server) {
        if (standing.mayMigrate) {
            return ok(Checkup::tr("This user owns the record's file: it may add rows and bring "
                                  "the file up to date."));
        }
        return problem(Checkup::tr("This user may not write the record's file."),
                       Checkup::tr("Give its owner the right to write it: chmod 600 %1.")
                           .arg(QDir::toNativeSeparators(location.filePath())));
    }
    if (standing.mayMigrate) {
        return ok(Checkup::tr("The login %1 is the record's owner: it may add rows and make "
                              "and bring up to date the tables.")
                      .arg(standing.login));
    }
    if (standing.mayAddRows) {
        return ok(Checkup::tr("The login %1 is a bench: it may add rows; the owner brings the "
                              "tables up to date.")
                      .arg(standing.login));
    }
    // Without tables, a missing right to add rows says nothing about this login yet, so it is no
    // problem here. schemaCheck() reports the missing tables in the check before this one.
    if (standing.schemaVersion == 0) {
        return ok(Checkup::tr("The login %1 is no owner: it may add rows once the owner has "
                              "made the tables.")
                      .arg(standing.login));
    }
    return problem(Checkup::tr("The login %1 may not add rows to the record.").arg(standing.login),
                   Checkup::tr("Have the server's administrator make it a member of the "
                               "benches' group role that pelora-mmsi record benches names."));
}

// An empty family name in found means that the system has none for this script. The caller sets
// how much that matters: Problem gives a problem, any other verdict a warning.
Check fontCheck(const QString& found, const char* wanted, const QString& script,
                Check::Verdict missing) {
    if (!found.isEmpty()) {
        return ok(Checkup::tr("The certificates' %1 text is written in %2.").arg(script, found));
    }
    const QString finding =
        Checkup::tr("No font for the certificates' %1 text is installed.").arg(script);
    const QString fix = Checkup::tr("Install the font %1.").arg(QLatin1String(wanted));
    return missing == Check::Verdict::Problem ? problem(finding, fix) : warning(finding, fix);
}

// Gives a first line with all the names, then a warning for each stopped printer, then one if none
// is the default. An empty list gets a single warning, as pages can still be saved.
QList<Check> printerChecks(const QList<SystemPrinter>& printers) {
    if (printers.isEmpty()) {
        return {warning(Checkup::tr("No printer is set up: labels and certificates can be saved, "
                                    "not printed."),
                        Checkup::tr("Where this bench prints, add the workshop's printer to the "
                                    "system's printers."))};
    }
    QList<Check> checks;
    QStringList names;
    bool anyDefault = false;
    for (const SystemPrinter& printer : printers) {
        names.append(printer.name);
        anyDefault = anyDefault || printer.isDefault;
        // Set from the same printer state on which printCertificate() turns a page away.
        if (printer.isStopped) {
            const QString finding =
                printer.isDefault
                    ? Checkup::tr("The default printer %1 is stopped: it would hold the pages "
                                  "without printing them.")
                          .arg(printer.name)
                    : Checkup::tr("The printer %1 is stopped: it would hold the pages without "
                                  "printing them.")
                          .arg(printer.name);
            checks.append(warning(finding, Checkup::tr("Start it again (cupsenable %1) or "
                                                       "choose another printer.")
                                               .arg(printer.name)));
        }
    }
    // Put in front after the loop, when the names are complete: for A, the default, and B,
    // stopped, the list reads "Printers: A, B." and then the warning about B.
    checks.prepend(ok(Checkup::tr("Printers: %1.").arg(names.join(QStringLiteral(", ")))));
    // printCertificate() called with an empty name looks for the default printer and gives a
    // problem when there is none.
    if (!anyDefault) {
        checks.append(warning(Checkup::tr("No printer is the default: a page printed without a "
                                          "printer's name is refused."),
                              Checkup::tr("Make the workshop's printer the system's default "
                                          "(lpoptions -d NAME), or name it with =PRINTER.")));
    }
    return checks;
}

}  // namespace

// The session is used only when a port is named, and radioCheck() disconnects it: a caller that
// passes a connected session must not count on the connection afterwards.
QList<Check> checkBench(const CheckupRequest& request, Session& session) {
    QList<Check> checks{programCheck()};
    checks.append(portChecks());
    if (!request.portName.isEmpty()) {
        checks.append(radioCheck(request.portName, session));
    }
    checks.append(recordChecks(request.record));
    if (request.pages) {
        checks.append(pageChecks(*request.pages));
    }
    return checks;
}

QList<Check> checkBench(const CheckupRequest& request) {
    Session session;
    return checkBench(request, session);
}

// The tables come before the rights, because rightsCheck() leaves it to the check before it to say
// that there are no tables.
QList<Check> standingChecks(const RecordLocation& location, const RecordStanding& standing) {
    if (!standing.exists) {
        return {schemaCheck(location, standing)};  // no file yet, whose rights to tell
    }
    return {schemaCheck(location, standing), rightsCheck(location, standing)};
}

// With a problem set, fonts and printers were not looked at, so their empty values are not
// reported as missing ones.
QList<Check> pageChecks(const PageSupport& pages) {
    if (pages.problem) {
        return {problem(Checkup::tr("Certificates and labels cannot be made on this bench."),
                        *pages.problem)};
    }
    // Latin text falls back to another font; Japanese words would come out as empty boxes.
    QList<Check> checks{fontCheck(pages.fonts.latin, kLatinPageFonts.front(),
                                  Checkup::tr("Latin"), Check::Verdict::Warning),
                        fontCheck(pages.fonts.japanese, kJapanesePageFonts.front(),
                                  Checkup::tr("Japanese"), Check::Verdict::Problem)};
    // No list means that the printers were not looked for, and adds nothing; an empty list means
    // that there are none, and gets printerChecks()'s warning.
    if (pages.printers) {
        checks.append(printerChecks(*pages.printers));
    }
    return checks;
}

// The difference is positive when the server's clock is later: 12:00:00 here and 12:01:30 there
// give 90, so this machine is 90 s behind. A difference equal to the tolerance still counts as
// agreement, in either direction.
Check clockCheck(const QDateTime& here, const QDateTime& server) {
    const qint64 apart = here.secsTo(server);
    if (std::abs(apart) <= kClockToleranceSeconds) {
        return ok(Checkup::tr("This machine's clock and the record server's agree."));
    }
    const QString finding =
        apart > 0 ? Checkup::tr("This machine's clock is %1 s behind the record server's.").arg(apart)
                  : Checkup::tr("This machine's clock is %1 s ahead of the record server's.")
                        .arg(-apart);
    return warning(finding, Checkup::tr("Set this machine's clock right (network time), since "
                                        "the record's rows take their times from both."));
}

// Sorts by the numbers behind the verdicts, so Ok, Warning and Problem have to be declared in
// rising order. The sort is stable: ok A, warning B, ok C, problem D becomes D, B, A, C. The list
// is taken by value, so the caller's own keeps its order.
QList<Check> problemsFirst(QList<Check> checks) {
    std::stable_sort(checks.begin(), checks.end(), [](const Check& a, const Check& b) {
        return static_cast<int>(a.verdict) > static_cast<int>(b.verdict);
    });
    return checks;
}

// Warnings do not count, and an empty list gives false.
bool anyProblem(const QList<Check>& checks) {
    return std::any_of(checks.begin(), checks.end(),
                       [](const Check& check) { return check.verdict == Check::Verdict::Problem; });
}

QString verdictWord(Check::Verdict verdict) {
    switch (verdict) {
        case Check::Verdict::Ok:
            return Checkup::tr("ok");
        case Check::Verdict::Warning:
            return Checkup::tr("warning");
        case Check::Verdict::Problem:
            break;
    }
    return Checkup::tr("problem");
}

// Joins verdict, finding and fix: a warning with the finding "A." and the fix "B." gives "warning:
// A. B.".
QString checkLine(const Check& check) {
    QString line = verdictWord(check.verdict) + QStringLiteral(": ") + check.finding;
    if (!check.fix.isEmpty()) {
        line += u' ' + check.fix;
    }
    // One line per check, whatever the texts it quotes hold.
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
    // Shrinks each run of white space to one space and trims the ends, so a finding that ended in
    // a line break leaves no gap before its fix. Double spaces inside a quoted name or path shrink
    // as well.
    return line.simplified();
}

}  // namespace pelora
