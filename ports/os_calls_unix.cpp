#include "os_calls.h"

#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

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

/// "minicom (process 1234)" for the first process with @p path open, as /proc shows it;
/// empty when none is seen (another user's processes are hidden from an unprivileged one).
QString processHolding(const QString& path) {
    const QString device = QFileInfo(path).canonicalFilePath();
    if (device.isEmpty()) {
        return {};
    }
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || !pid.front().isDigit()) {
            continue;
        }
        const QDir descriptors(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QFileInfo& descriptor : descriptors.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
            if (descriptor.symLinkTarget() == device) {
                QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
                const QString name =
                    comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                                   : QString();
                return QStringLiteral("%1 (%2)").arg(name, pid);
            }
        }
    }
    return {};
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

}  // namespace pelora::os
