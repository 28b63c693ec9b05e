#include "record/record_file_checks.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace pelora {

namespace {

// SQLite keeps a record's write-ahead log and its index in these files beside it.
QStringList filesOfRecord(const QString& path) {
    return {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

// The folder itself, or the nearest folder above it that exists: the one a new folder would
// be made in.
QString nearestExistingFolder(const QString& folder) {
    QString existing = folder;
    while (!QFileInfo(existing).isDir()) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing) {
            break;
        }
        existing = parent;
    }
    return existing;
}

}  // namespace

std::optional<FileRisk> recordFileRisk(const QString& path, const NetworkProbe& probe) {
    // A link would point the record's writes at whatever file it names.
    for (const QString& file : filesOfRecord(path)) {
        if (QFileInfo(file).isSymLink()) {
            return FileRisk{FileRisk::Kind::SymbolicLink, QDir::toNativeSeparators(file), {}};
        }
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (const auto fileSystem = probe(nearestExistingFolder(folder))) {
        return FileRisk{FileRisk::Kind::NetworkFileSystem, QDir::toNativeSeparators(path),
                        *fileSystem};
    }
    if (auto risk = accessRisk(folder, true)) {
        return risk;
    }
    for (const QString& file : filesOfRecord(path)) {
        if (auto risk = accessRisk(file, false)) {
            return risk;
        }
    }
    return std::nullopt;
}

std::optional<FileRisk> recordFileRisk(const QString& path) {
    return recordFileRisk(path, networkFileSystemOf);
}

std::optional<QString> networkFileSystemName(quint32 type) {
    // The magic numbers of linux/magic.h and of the SMB client.
    switch (type) {
        case 0x6969:
            return QStringLiteral("NFS");
        case 0x517B:
            return QStringLiteral("SMB");
        case 0xFE534D42:
            return QStringLiteral("SMB2");
        case 0xFF534D42:
            return QStringLiteral("CIFS");
        default:
            return std::nullopt;
    }
}

bool isUncPath(const QString& path) {
    QString native = path;
    native.replace(u'/', u'\\');
    if (native.startsWith(QLatin1String("\\\\?\\UNC\\"), Qt::CaseInsensitive)) {
        return true;
    }
    // \\?\C:\ and \\.\ name this machine's own drives and devices.
    if (native.startsWith(QLatin1String("\\\\?\\")) ||
        native.startsWith(QLatin1String("\\\\.\\"))) {
        return false;
    }
    return native.size() > 2 && native.startsWith(QLatin1String("\\\\")) && native.at(2) != u'\\';
}

}  // namespace pelora
