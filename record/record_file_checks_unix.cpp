#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <QDir>
#include <QFile>

#include "record/record_file_checks.h"

namespace pelora {

namespace {

QString userName(uid_t id) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(id, &entry, buffer, sizeof buffer, &found) == 0 && found) {
        return QString::fromLocal8Bit(found->pw_name);
    }
    return QString::number(id);
}

}  // namespace

std::optional<QString> networkFileSystemOf(const QString& folder) {
#ifdef __linux__
    struct statfs fileSystem {};
    if (::statfs(QFile::encodeName(folder).constData(), &fileSystem) == 0) {
        return networkFileSystemName(static_cast<quint32>(fileSystem.f_type));
    }
#else
    Q_UNUSED(folder)
#endif
    return std::nullopt;
}

std::optional<FileRisk> accessRisk(const QString& path, bool isFolder) {
    // A folder may be reached through a link of the user's own; a file never is.
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if ((isFolder ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0) {
        return std::nullopt;
    }
    const QString native = QDir::toNativeSeparators(path);
    if (status.st_uid != ::geteuid()) {
        return FileRisk{FileRisk::Kind::OtherOwner, native, userName(status.st_uid)};
    }
    // Others may read the list of a folder's files, but whoever may write in it may replace the
    // record, or lay a forged -wal beside it for the next program to replay.
    if (isFolder && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return FileRisk{FileRisk::Kind::OpenFolder, native, {}};
    }
    if (!isFolder && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return FileRisk{FileRisk::Kind::OpenFile, native, {}};
    }
    return std::nullopt;
}

}  // namespace pelora
