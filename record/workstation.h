#pragma once

#include <QString>

namespace pelora {

/// Who records: the machine, its user, the program and its process. A record row keeps them,
/// so that a workshop can tell its benches apart and a reader can tell whether a Set's writer
/// still runs.
struct Workstation {
    QString host;
    QString osUser;
    QString programVersion;
    qint64 processId = 0;

    [[nodiscard]] static Workstation current();
};

}  // namespace pelora
