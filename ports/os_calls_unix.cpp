#include "os_calls.h"

#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <QFile>

#include <cerrno>

namespace pelora::os {

namespace {

QString groupOwning(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    const group* owner = ::getgrgid(info.st_gid);
    return owner ? QString::fromLocal8Bit(owner->gr_name) : QString();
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

PortError::Kind openFailureKind(int code) {
    switch (code) {
        case EACCES:
            return PortError::Kind::AccessDenied;
        case EBUSY:
            return PortError::Kind::Busy;
        default:
            return PortError::Kind::CannotOpen;
    }
}

QString groupAllowedToUse(const QString& portPath) {
    const QString group = groupOwning(portPath.startsWith('/') ? portPath : "/dev/" + portPath);
    return group.isEmpty() ? QStringLiteral("dialout") : group;
}

}  // namespace pelora::os
