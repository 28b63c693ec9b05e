#pragma once

#include <QByteArray>
#include <QString>

namespace pelora {

/// Who records: the machine, its user, the program and its run. A record row keeps them, so
/// that a workshop can tell its benches apart and a reader can tell whether a Set's writer
/// still runs.
struct Workstation {
    QString host;
    QString osUser;
    QString programVersion;
    qint64 processId = 0;
    /// A random secret of this run of the program, made at its start and never stored: only
    /// the run that began a Set's row can complete it. A process id may be reused; a run never.
    QByteArray runKey;

    /// What the record keeps of the run: the SHA-256 of its key, as hex text.
    [[nodiscard]] QString runId() const;

    /// This machine and this run of the program; the same for every call in one run.
    [[nodiscard]] static Workstation current();
    /// A key for a run of its own, for a test that plays another program.
    [[nodiscard]] static QByteArray newRunKey();
};

}  // namespace pelora
