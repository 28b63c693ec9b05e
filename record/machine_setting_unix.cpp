/*
 * Accepts the system's setting file only after judging the owner and write bits of its folder and
 * of the file itself. The first reason found is thrown as the error's text; with none,
 * machineSettingInFile() reads the file.
 */
#include "record/machine_setting_unix.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "record/machine_setting.h"
#include "record/record_error.h"

namespace pelora {

namespace {

const QString kSettingFile = QStringLiteral("/etc/pelora-mmsi/record");

// Why users other than root could change @p path; none when they cannot.
std::optional<QString> loosenessOf(const QString& path, const char* what) {
    // The word struct is needed: stat alone would name the function.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    const QString native = QDir::toNativeSeparators(path);
    if (status.st_uid != 0) {
        return QStringLiteral("%1 %2 belongs to %3, not to root")
            .arg(QLatin1String(what), native, QFileInfo(path).owner());
    }
    // Either bit is enough: mode 0664 is refused for its group, while 0644 passes.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        // One arg() call fills all the places, so a %1 or %2 inside the path itself is left as it
        // is.
        return QStringLiteral("users other than root may write to %1 %2 (chmod go-w %2)")
            .arg(QLatin1String(what), native);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> settingFileLooseness(const QString& path) {
    // Whoever may write in the folder may put another file in the setting's place.
    if (auto folder = loosenessOf(QFileInfo(path).absolutePath(), "the folder")) {
        return folder;
    }
    return loosenessOf(path, "the file");
}

std::optional<MachineSetting> machineSettingOfSystem() {
    if (!QFileInfo::exists(kSettingFile)) {
        return std::nullopt;
    }
    if (const auto looseness = settingFileLooseness(kSettingFile)) {
        throw RecordError(RecordError::Kind::InvalidLocation, kSettingFile,
                          QStringLiteral("this machine's setting may be changed by users other "
                                         "than its administrator: ") +
                              *looseness);
    }
    return machineSettingInFile(kSettingFile);
}

}  // namespace pelora
