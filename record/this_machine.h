#pragma once

#include <QString>

/// What only the operating system can say; one file per system.

namespace pelora {

/// The name the user logged in with.
[[nodiscard]] QString operatingSystemUser();

/// Whether a process with this id runs on this machine now.
[[nodiscard]] bool isProcessRunning(qint64 processId);

}  // namespace pelora
