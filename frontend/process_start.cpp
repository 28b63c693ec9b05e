#include "frontend/process_start.h"

#include <QByteArray>
#include <QtGlobal>

namespace pelora {

void prepareProcess() {
#ifdef Q_OS_WIN
    // Qt reads it once, as the process compiles its first expression.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
}

}  // namespace pelora
