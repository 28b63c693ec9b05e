#include "ports/usb_sysfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>


namespace pelora {

namespace {

/// An interface of a USB device in sysfs: "<bus>-<ports>:<configuration>.<interface>".
const QRegularExpression& interfaceFolder() {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d+-\\d+(?:\\.\\d+)*):\\d+\\.(\\d+)$"));
    return pattern;
}

/// A USB device below a root hub: "<bus>-<ports>".
const QRegularExpression& deviceFolder() {
    static const QRegularExpression pattern(QStringLiteral("^\\d+-\\d+(?:\\.\\d+)*$"));
    return pattern;
}

/// One line of a sysfs attribute, empty when the device has none (no serial number).
QString attribute(const QString& folder, const QString& name) {
    QFile file(folder + '/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

UsbAdapter adapterIn(const QString& devicePath, const QString& location) {
    UsbAdapter adapter{attribute(devicePath, QStringLiteral("idVendor")).toUpper(),
                       attribute(devicePath, QStringLiteral("idProduct")).toUpper(),
                       attribute(devicePath, QStringLiteral("serial")),
                       attribute(devicePath, QStringLiteral("manufacturer")),
                       attribute(devicePath, QStringLiteral("product")),
                       location,
                       {}};
    adapter.chip = usbChipName(adapter.vendorId, adapter.productId);
    return adapter;
}

/// True when a driver made a tty of one of the device's interfaces: usb-serial drivers add a
/// "ttyUSBn" folder to the interface, cdc-acm a "tty" folder.
bool hasTty(const QString& devicePath, const QString& deviceName) {
    const QDir device(devicePath);
    for (const QString& interface :
         device.entryList({deviceName + ":*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir folder(device.filePath(interface));
        if (!folder.entryList({QStringLiteral("tty"), QStringLiteral("ttyUSB*")},
                              QDir::Dirs | QDir::NoDotAndDotDot)
                 .isEmpty()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<SysfsUsbPath> parseSysfsUsbPath(const QString& devicePath) {
    const QStringList parts = devicePath.split('/');
    // The tty hangs below the interface it serves; the last interface on the path is its own
    // (a hub's interfaces come earlier).
    for (qsizetype i = parts.size() - 1; i > 0; --i) {
        const QRegularExpressionMatch match = interfaceFolder().match(parts.at(i));
        if (!match.hasMatch()) {
            continue;
        }
        const QString location = match.captured(1);
        if (parts.at(i - 1) != location) {
            return std::nullopt;
        }
        return SysfsUsbPath{parts.mid(0, i).join('/'), location, match.captured(2).toInt()};
    }
    return std::nullopt;
}

UsbAdapter sysfsAdapterOf(const QString& sysfsRoot, const QString& portName) {
    const QString ttyName = QFileInfo(portName).fileName();
    const QString devicePath =
        QFileInfo(sysfsRoot + QStringLiteral("/class/tty/") + ttyName + QStringLiteral("/device"))
            .canonicalFilePath();
    const std::optional<SysfsUsbPath> usb = parseSysfsUsbPath(devicePath);
    return usb ? adapterIn(usb->devicePath, usb->location) : UsbAdapter{};
}

QList<AdapterWithoutTty> sysfsAdaptersWithoutTty(const QString& sysfsRoot) {
    QList<AdapterWithoutTty> stranded;
    const QDir devices(sysfsRoot + QStringLiteral("/bus/usb/devices"));
    for (const QString& name : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!deviceFolder().match(name).hasMatch()) {
            continue;
        }
        const QString devicePath = QFileInfo(devices.filePath(name)).canonicalFilePath();
        const UsbAdapter adapter = adapterIn(devicePath, name);
        const std::optional<UsbChip> chip = usbChipOf(adapter.vendorId, adapter.productId);
        if (chip && !hasTty(devicePath, name)) {
            stranded.append({adapter, chipText(chip->linuxDriver)});
        }
    }
    return stranded;
}

}  // namespace pelora
