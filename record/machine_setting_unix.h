#pragma once

#include <QString>
#include <optional>

namespace pelora {

/// Why users other than root could change the setting file @p path, or replace it in its
/// folder; none when they cannot: the file and its folder are root's, and neither grants its
/// group or others the right to write.
[[nodiscard]] std::optional<QString> settingFileLooseness(const QString& path);

}  // namespace pelora
