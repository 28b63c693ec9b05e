/*
 * Finds the record this machine is bound to: a system setting wins, and the environment's file is
 * read only when there is none. A system setting that throws ends the search, so the environment
 * cannot stand in for it.
 */
#include "record/machine_setting.h"

#include <QFile>
#include <QFileInfo>

#include "record/record_error.h"

namespace pelora {

std::optional<MachineSetting> machineSettingInFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return std::nullopt;
    }
    QFile setting(path);
    if (!setting.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw RecordError(
            RecordError::Kind::InvalidLocation, path,
            QStringLiteral("this machine's setting cannot be read: ") + setting.errorString());
    }
    while (!setting.atEnd()) {
        // Trimming comes before the test, so an indented # line is skipped too: "  # bench" then "
        // a.db " gives "a.db".
        const QString line = QString::fromUtf8(setting.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#')) {
            return MachineSetting{path, QFileInfo(path).owner(), line};
        }
    }
    throw RecordError(RecordError::Kind::InvalidLocation, path,
                      QStringLiteral("this machine's setting names no record"));
}

std::optional<MachineSetting> requiredRecordSetting() {
    if (auto setting = machineSettingOfSystem()) {
        return setting;
    }
    return machineSettingInFile(qEnvironmentVariable(kMachineSettingVariable));
}

}  // namespace pelora
