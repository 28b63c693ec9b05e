/*
 * Converts the results of the Windows device scan into the Qt types the rest of the program uses:
 * ports with their adapters, adapters that have no port to show, and the driver problem of a named
 * port. Each query runs a fresh scan and nothing is cached, so two calls can see different
 * hardware. The adapterOf overloads convert what was scanned, and problemOf builds its diagnosis
 * from that converted adapter.
 */
#include "ports/enumerate_win.h"
#include "ports/serial_ports.h"

namespace pelora {

namespace {

UsbAdapter adapterOf(const win::UsbDevice& usb) {
    UsbAdapter adapter{usbIdText(usb.vendorId),
                       usbIdText(usb.productId),
                       QString::fromStdWString(usb.serialNumber),
                       QString::fromStdWString(usb.manufacturer),
                       QString::fromStdWString(usb.product),
                       QString::fromStdWString(usb.location),
                       {}};
    // The lookup reads the hex text stored just above, so the ids must be filled in first; a pair
    // the table lacks leaves the chip empty.
    adapter.chip = usbChipName(adapter.vendorId, adapter.productId);
    return adapter;
}

UsbAdapter adapterOf(const win::ComPort& port) {
    return port.usb ? adapterOf(*port.usb) : UsbAdapter{};
}

DeviceProblem problemOf(const UsbAdapter& adapter, unsigned long problemCode) {
    // A port without USB data has empty ids, which do not parse, so it gets no chip and its driver
    // text stays empty.
    const std::optional<UsbChip> chip = usbChipOf(adapter.vendorId, adapter.productId);
    return {win::meansNoDriverInstalled(problemCode) ? DeviceProblem::Cause::DriverNotInstalled
                                                     : DeviceProblem::Cause::DriverFailed,
            adapterName(adapter), adapter.serialNumber,
            chip ? chipText(chip->windowsDriverSource) : QString(), static_cast<int>(problemCode)};
}

}  // namespace

// Appends to S without clearing it. A failed scan throws before S is touched.
int EnumSerialCommWithFriendlyName(QList<PortEntry>& S) {
    const win::ComPortScan ports = win::scanComPorts();
    if (ports.error) {
        throw PortError(PortError::Kind::ListFailed, static_cast<int>(ports.error->code),
                        QString::fromStdWString(ports.error->message));
    }
    for (const win::ComPort& port : ports.ports) {
        S.append({QString::fromStdWString(port.friendlyName),
                  QString::fromStdWString(port.portName), adapterOf(port)});
    }
    return ports.highestNumber;
}

UsbAdapter usbAdapterOf(const QString& portName) {
    // The loop binds to a member of the temporary scan, which keeps the whole scan alive until the
    // loop ends.
    for (const win::ComPort& port : win::scanComPorts().ports) {
        if (QString::fromStdWString(port.portName).compare(portName, Qt::CaseInsensitive) == 0) {
            return adapterOf(port);
        }
    }
    return {};
}

QList<AdapterWithoutPort> adaptersWithoutPort() {
    QList<AdapterWithoutPort> adapters;
    // Only serial chips: a webcam with a driver problem is none of the operator's business here.
    // The USB devices include the ports whose driver fails, which Windows still names.
    for (const win::BrokenDevice& device : win::scanBrokenUsbDevices()) {
        const UsbAdapter adapter = adapterOf(device.usb);
        if (!adapter.chip.isEmpty()) {
            adapters.append({adapter, problemOf(adapter, device.problemCode)});
        }
    }
    return adapters;
}

std::optional<DeviceProblem> driverProblemOf(const QString& portName) {
    for (const win::ComPort& port : win::scanComPorts().ports) {
        // Code 0 stands for a working device, so a healthy port gives no problem, just as an
        // absent one does.
        if (port.problemCode != 0 &&
            QString::fromStdWString(port.portName).compare(portName, Qt::CaseInsensitive) == 0) {
            return problemOf(adapterOf(port), port.problemCode);
        }
    }
    return std::nullopt;
}

}  // namespace pelora
