#include "usb_adapter.h"

#include <QSerialPortInfo>

namespace pelora {

namespace {

QString hexId(bool known, quint16 id) {
    return known ? QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper() : QString();
}

}  // namespace

UsbAdapter usbAdapterOf(const QString& portName) {
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        if (port.portName() == portName || port.systemLocation() == portName) {
            return {hexId(port.hasVendorIdentifier(), port.vendorIdentifier()),
                    hexId(port.hasProductIdentifier(), port.productIdentifier()),
                    port.serialNumber()};
        }
    }
    return {};
}

}  // namespace pelora
