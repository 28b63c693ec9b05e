#pragma once

#include <QString>

/// What only the operating system can say; one file per system.

namespace pelora {

/// The name the user logged in with.
[[nodiscard]] QString operatingSystemUser();

/// The user's full name where the system knows it, else the login name: who did a job.
[[nodiscard]] QString technicianName();

/// Whether a process with this id runs on this machine now.
[[nodiscard]] bool isProcessRunning(qint64 processId);

}  // namespace pelora
