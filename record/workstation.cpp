#include "workstation.h"

#include <QCoreApplication>
#include <QSysInfo>

#include "this_machine.h"
#include "version.h"

namespace pelora {

Workstation Workstation::current() {
    return {QSysInfo::machineHostName(), operatingSystemUser(), QStringLiteral(PELORA_VERSION),
            QCoreApplication::applicationPid()};
}

}  // namespace pelora
