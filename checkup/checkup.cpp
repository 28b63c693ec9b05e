#include "checkup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <memory>

#include "messages.h"
#include "os_calls.h"
#include "record.h"
#include "record_error.h"
#include "serial_ports.h"
#include "session.h"

namespace pelora {

namespace {

// The translation context of the check-up's own words.
struct Checkup {
    Q_DECLARE_TR_FUNCTIONS(Checkup)
};

// Below this, a record on its disk may soon refuse the next Set's row.
constexpr qint64 kLowDiskSpaceBytes = 100LL * 1024 * 1024;

Check ok(const QString& finding) { return {Check::Verdict::Ok, finding, {}}; }
Check warning(const QString& finding, const QString& fix) {
    return {Check::Verdict::Warning, finding, fix};
}
Check problem(const QString& finding, const QString& fix) {
    return {Check::Verdict::Problem, finding, fix};
}

Check programCheck() {
    return ok(Checkup::tr("%1 %2, Qt %3, %4 countries in the MID table.")
                  .arg(QCoreApplication::applicationName(),
                       QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()))
                  .arg(MidTable().size()));
}

QList<Check> portChecks() {
    QList<PortEntry> ports;
    try {
        ports = GetSerialPort({});
    } catch (const PortError& error) {
        return {problem(Checkup::tr("The serial ports could not be listed."),
                        messages::portError(error))};
    }
    QList<Check> checks;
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
    for (const AdapterWithoutPort& broken : adaptersWithoutPort()) {
        checks.append(problem(Checkup::tr("The adapter %1 has no working port.")
                                  .arg(messages::adapterDescription(
                                      adapterName(broken.adapter), broken.adapter.serialNumber)),
                              messages::deviceProblem(broken.problem)));
    }
    return checks;
}

Check radioCheck(const QString& portName) {
    if (const std::optional<PortError> refused = os::accessProblem(portName)) {
        return problem(Checkup::tr("Port %1 cannot be opened by this user.").arg(portName),
                       messages::portError(*refused));
    }
    Session session;
    const ConnectResult result = session.connectTo(portName);
    session.disconnectFromRadio();
    const QString trouble = messages::connectProblem(result);
    if (!trouble.isEmpty()) {
        return problem(Checkup::tr("The radio on %1 does not answer as it should.").arg(portName),
                       trouble);
    }
    const QString mmsi = session.storedMmsi();
    return ok(mmsi.isEmpty()
                  ? Checkup::tr("The radio on %1 answers; it holds no MMSI yet.").arg(portName)
                  : Checkup::tr("The radio on %1 answers; it holds the MMSI %2.")
                        .arg(portName, mmsi));
}

Check securityCheck(const std::optional<ConnectionSecurity>& security) {
    if (!security) {
        return warning(Checkup::tr("How the connection to the record's server is protected "
                                   "is not known."),
                       Checkup::tr("Ask the record's owner whether the server takes TLS."));
    }
    const QString finding =
        Checkup::tr("The connection to the record's server: %1.").arg(messages::connectionSecurity(*security));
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

QList<Check> fileChecks(const QString& path) {
    QList<Check> checks;
    const QString folder = QFileInfo(path).absolutePath();
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < kLowDiskSpaceBytes) {
        checks.append(warning(Checkup::tr("%1 MB are left on the record's disk.")
                                  .arg(disk.bytesAvailable() / (1024 * 1024)),
                              Checkup::tr("Make room on the disk of %1.")
                                  .arg(QDir::toNativeSeparators(folder))));
    }
    return checks;
}

QList<Check> recordChecks(const RecordLocation& location) {
    if (location.isOff()) {
        return {warning(Checkup::tr("The record is off: nothing of the connects and Sets is kept."),
                        Checkup::tr("Leave out --no-record, or give --record WHERE."))};
    }
    QList<Check> checks;
    const std::unique_ptr<Record> record = Record::open(location);
    try {
        record->prepare();
        checks.append(ok(Checkup::tr("The record: %1.").arg(location.description())));
        if (location.kind() == RecordLocation::Kind::Server) {
            checks.append(securityCheck(record->connectionSecurity()));
            const QDateTime here = QDateTime::currentDateTimeUtc();
            if (const std::optional<QDateTime> server = record->serverTime()) {
                checks.append(clockCheck(here, *server));
            }
        }
    } catch (const RecordError& error) {
        checks.append(problem(Checkup::tr("The record cannot be used: %1.").arg(location.description()),
                              messages::recordProblem(error)));
    }
    if (location.kind() == RecordLocation::Kind::File) {
        checks.append(fileChecks(location.filePath()));
    }
    return checks;
}

}  // namespace

QList<Check> checkBench(const CheckupRequest& request) {
    QList<Check> checks{programCheck()};
    checks.append(portChecks());
    if (!request.portName.isEmpty()) {
        checks.append(radioCheck(request.portName));
    }
    checks.append(recordChecks(request.record));
    return checks;
}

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

QList<Check> problemsFirst(QList<Check> checks) {
    std::stable_sort(checks.begin(), checks.end(), [](const Check& a, const Check& b) {
        return static_cast<int>(a.verdict) > static_cast<int>(b.verdict);
    });
    return checks;
}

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

QString checkLine(const Check& check) {
    QString line = verdictWord(check.verdict) + QStringLiteral(": ") + check.finding;
    if (!check.fix.isEmpty()) {
        line += u' ' + check.fix;
    }
    // One line per check, whatever the texts it quotes hold.
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
    return line.simplified();
}

}  // namespace pelora
