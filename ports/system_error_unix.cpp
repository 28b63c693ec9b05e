/*
 * Tells on a Unix system what a failed serial port call meant and how many bytes still wait for
 * output. The hint for the operator follows from the error code passed in and, when permission is
 * missing, from the group that owns the device file.
 */
#include "system_error.h"

#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <QCoreApplication>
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

// Read this right after the failing call, because a later library call may overwrite errno.
int lastError() { return errno; }

qint64 outputQueue(const QSerialPort& openPort) {
    int pending = 0;
    if (::ioctl(openPort.handle(), TIOCOUTQ, &pending) != 0) {
        return 0;
    }
    return pending;
}

QString openFailureHint(int code, const QString& portPath) {
    if (code == EACCES) {
        // A bare name such as "ttyUSB0" becomes "/dev/ttyUSB0", since stat needs the path.
        QString group = groupOwning(portPath.startsWith('/') ? portPath : "/dev/" + portPath);
        if (group.isEmpty()) {
            group = QStringLiteral("dialout");
        }
        return QCoreApplication::translate(
                   "ComPort",
                   "このポートを使う権限がありません。ユーザーを %1 グループに追加し"
                   "（sudo adduser $USER %1）、ログインし直してください。")
            .arg(group);
    }
    if (code == EBUSY) {
        return QCoreApplication::translate(
            "ComPort", "このポートは他のプログラムが使用中です。そのプログラムを終了してください。");
    }
    return {};
}

}  // namespace pelora::os
