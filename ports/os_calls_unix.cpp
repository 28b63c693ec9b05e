#include "ports/os_calls.h"

#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pelora::os {

namespace {

QString devicePath(const QString& portName) {
    return portName.startsWith('/') ? portName : QStringLiteral("/dev/") + portName;
}

QString groupOwning(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    const group* owner = ::getgrgid(info.st_gid);
    return owner ? QString::fromLocal8Bit(owner->gr_name) : QString();
}

QString groupAllowedToUse(const QString& path) {
    const QString group = groupOwning(path);
    return group.isEmpty() ? QStringLiteral("dialout") : group;
}

/// The process id written in the lock file that Qt Serial Port and UUCP-style programs make
/// for @p device ("LCK..ttyUSB0", "LCK..pts_3"; the id first); empty when there is none.
QString lockHolder(const QString& device) {
    QString portName = device;
    portName.remove(QRegularExpression(QStringLiteral("^/dev/"))).replace(u'/', u'_');
    const QString name = QStringLiteral("LCK..") + portName;
    for (const QString& folder : {QStringLiteral("/var/lock"), QStringLiteral("/run/lock"),
                                  QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
                                  QStringLiteral("/var/spool/uucp"), QDir::tempPath()}) {
        QFile lock(QDir(folder).filePath(name));
        if (lock.open(QIODevice::ReadOnly)) {
            const QString pid = QString::fromLatin1(lock.readLine()).trimmed();
            bool isNumber = false;
            pid.toLongLong(&isNumber);
            return isNumber ? pid : QString();
        }
    }
    return {};
}

/// The processes with @p device open, as /proc shows them (another user's processes are
/// hidden from an unprivileged one).
QStringList processesWithOpen(const QString& device) {
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QDir proc(QStringLiteral("/proc"));
    QStringList pids;
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || !pid.front().isDigit()) {
            continue;
        }
        const QDir descriptors(proc.filePath(pid + QStringLiteral("/fd")));
        const QFileInfoList open = descriptors.entryInfoList(QDir::System | QDir::NoDotAndDotDot);
        if (std::any_of(open.begin(), open.end(), [&](const QFileInfo& descriptor) {
                return descriptor.symLinkTarget() == device;
            })) {
            pids.append(pid);
        }
    }
    return pids;
}

/// "minicom (1234), cat (1240)": every process with @p path open, the one that holds its lock
/// first (it is the one to close; the others may only listen); empty when none is seen.
QString processHolding(const QString& path) {
    const QString device = QFileInfo(path).canonicalFilePath();
    if (device.isEmpty()) {
        return {};
    }
    QStringList pids = processesWithOpen(device);
    const QString locker = lockHolder(device);
    // A lock left by a program that has ended names no one.
    const bool lockerRuns = !locker.isEmpty() && QFileInfo::exists(QStringLiteral("/proc/") + locker) &&
                            locker != QString::number(QCoreApplication::applicationPid());
    if (lockerRuns) {
        pids.removeAll(locker);
        pids.prepend(locker);
    }
    QStringList holders;
    for (const QString& pid : std::as_const(pids)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        const QString name = comm.open(QIODevice::ReadOnly)
                                 ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                 : QString();
        holders.append(QStringLiteral("%1 (%2)").arg(name, pid));
    }
    return holders.join(QStringLiteral(", "));
}

}  // namespace

int lastError() { return errno; }

qint64 outputQueue(const QSerialPort& openPort) {
    int pending = 0;
    if (::ioctl(openPort.handle(), TIOCOUTQ, &pending) != 0) {
        return 0;
    }
    return pending;
}

// Qt reports what a pseudo-terminal answers (ENOTTY, EINVAL) as an unsupported operation.
bool meansNoModemLines(int) { return false; }

PortError openFailure(const QString& portName, int code, const QString& systemText) {
    const QString path = devicePath(portName);
    // Another program's hold shows as EBUSY when it opened the port exclusively, or as the
    // lock file it made, which Qt reports in words of its own with whatever code the system
    // left from before; either way /proc names the program.
    const QString holder = processHolding(path);
    if (code == EBUSY || !holder.isEmpty()) {
        return PortError(PortError::Kind::Busy, code, systemText, holder);
    }
    if (code == ENOENT) {
        return PortError(PortError::Kind::NotFound, code, systemText);
    }
    if (code == EACCES) {
        return PortError(PortError::Kind::AccessDenied, code, systemText, groupAllowedToUse(path));
    }
    return PortError(PortError::Kind::CannotOpen, code, systemText);
}

std::optional<PortError> accessProblem(const QString& portName) {
    if (::access(QFile::encodeName(devicePath(portName)).constData(), R_OK | W_OK) == 0) {
        return std::nullopt;
    }
    const int code = errno;
    return openFailure(portName, code, QString::fromLocal8Bit(::strerror(code)));
}

}  // namespace pelora::os
