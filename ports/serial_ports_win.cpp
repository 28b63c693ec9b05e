#include "enumerate_win.h"
#include "serial_ports.h"

namespace pelora {

int EnumSerialCommWithFriendlyName(QList<PortEntry>& S) {
    const win::ComPortScan scan = win::scanComPorts();
    if (scan.error) {
        throw PortError(PortError::Kind::ListFailed, static_cast<int>(scan.error->code),
                        QString::fromStdWString(scan.error->message));
    }
    for (const win::ComPort& port : scan.ports) {
        S.append({QString::fromStdWString(port.friendlyName),
                  QString::fromStdWString(port.portName)});
    }
    return scan.highestNumber;
}

}  // namespace pelora
