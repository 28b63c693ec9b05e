#include <QSerialPortInfo>

#include <algorithm>

#include "ports/port_rules.h"
#include "ports/serial_ports.h"
#include "ports/usb_sysfs.h"

namespace pelora {

namespace {

const QString kSysfs = QStringLiteral("/sys");

}  // namespace

// Qt checks which ports really exist (of the ttyS ports only those a driver answers for), so
// its list is taken as it is. QSerialPort opens a port by the short name Qt reports.
int EnumSerialCommWithFriendlyName(QList<PortEntry>& S) {
    int highest = 0;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        PortEntry entry = describedPort(port.description(), port.portName());
        entry.adapter = sysfsAdapterOf(kSysfs, port.portName());
        S.append(entry);
        highest = std::max(highest, trailingPortNumber(port.portName().toStdWString()).value_or(0));
    }
    return highest;
}

UsbAdapter usbAdapterOf(const QString& portName) { return sysfsAdapterOf(kSysfs, portName); }

QList<AdapterWithoutPort> adaptersWithoutPort() {
    QList<AdapterWithoutPort> adapters;
    for (const AdapterWithoutTty& found : sysfsAdaptersWithoutTty(kSysfs)) {
        adapters.append({found.adapter,
                         {DeviceProblem::Cause::ModuleNotLoaded, adapterName(found.adapter),
                          found.adapter.serialNumber, found.driver, 0}});
    }
    return adapters;
}

std::optional<DeviceProblem> driverProblemOf(const QString&) { return std::nullopt; }

}  // namespace pelora
