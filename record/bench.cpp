/*
 * Gathers host name, system user, program version and process id into a new Bench each call.
 */
#include "bench.h"

#include <QCoreApplication>
#include <QSysInfo>

#include "this_machine.h"
#include "version.h"

namespace pelora {

Bench Bench::current() {
    return {QSysInfo::machineHostName(), operatingSystemUser(), QStringLiteral(PELORA_VERSION),
            QCoreApplication::applicationPid()};
}

}  // namespace pelora
