#include <QSerialPortInfo>

#include <algorithm>

#include "port_rules.h"
#include "serial_ports.h"

namespace pelora {

// Qt checks which ports really exist (of the ttyS ports only those a driver answers for), so
// its list is taken as it is. QSerialPort opens a port by the short name Qt reports.
int EnumSerialCommWithFriendlyName(QList<PortEntry>& S) {
    int highest = 0;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        S.append(describedPort(port.description(), port.portName()));
        highest = std::max(highest, trailingPortNumber(port.portName().toStdWString()).value_or(0));
    }
    return highest;
}

}  // namespace pelora
