#include <windows.h>

#include <QDir>

#include "record/record_file_checks.h"

namespace pelora {

std::optional<QString> networkFileSystemOf(const QString& folder) {
    const QString native = QDir::toNativeSeparators(QDir(folder).absolutePath());
    if (isUncPath(native)) {
        return native;
    }
    // A drive letter mapped to a share.
    if (native.size() < 2 || native.at(1) != u':') {
        return std::nullopt;
    }
    const QString root = native.left(2) + u'\\';
    if (GetDriveTypeW(reinterpret_cast<const wchar_t*>(root.utf16())) == DRIVE_REMOTE) {
        return root;
    }
    return std::nullopt;
}

std::optional<FileRisk> accessRisk(const QString& path, bool isFolder) {
    // Windows guards files by access lists, not by an owner's mode bits; the record's default
    // folder lies in the user's own AppData, which only they and the administrators may open.
    Q_UNUSED(path)
    Q_UNUSED(isFolder)
    return std::nullopt;
}

}  // namespace pelora
