#pragma once

#include <QString>
#include <optional>

/// @file
/// The record that a workshop's administrator requires of every program on a machine.

namespace pelora {

/// This machine's setting of the record.
struct MachineSetting {
    QString place;   ///< where it is, as the administrator finds it: a file, or a registry value
    QString owner;   ///< who made it, as the system names them; empty when unknown
    QString record;  ///< the record it names, as --record takes it
};

/// The machine's own setting (machineSettingOfSystem()) or, only where there is none, the file
/// that kMachineSettingVariable names, so that the environment can never lift a setting that is
/// there. None where neither is. Throws RecordError (InvalidLocation) for a setting that
/// cannot be read, that names nothing, or that users other than the administrators may change:
/// the programs never run without a setting that is there.
[[nodiscard]] std::optional<MachineSetting> requiredRecordSetting();
/// For tests: a setting file of their own, used where the machine has none.
inline constexpr const char* kMachineSettingVariable = "PELORA_MACHINE_RECORD_SETTING";

/// Reads the setting file @p path: its first line that is neither empty nor a # comment. None
/// when there is no such file. Throws as requiredRecordSetting().
[[nodiscard]] std::optional<MachineSetting> machineSettingInFile(const QString& path);

// What only the operating system can say; one file per system.

/// The setting where this system keeps it: the file /etc/pelora-mmsi/record, which root owns
/// and only root may change, with its folder; on Windows the registry value Record of
/// HKEY_LOCAL_MACHINE\SOFTWARE\PELORA_MMSI, whose key belongs to the administrators, the system
/// or TrustedInstaller and only they may change. Throws as requiredRecordSetting().
[[nodiscard]] std::optional<MachineSetting> machineSettingOfSystem();

}  // namespace pelora
