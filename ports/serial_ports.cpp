#include "ports/serial_ports.h"

#include <limits>

#include "ports/port_rules.h"

// The ports the system reports and the adapters behind them, and which port an adapter chosen
// by its serial number or socket came to; off by default: QT_LOGGING_RULES="pelora.ports.debug=true".
Q_LOGGING_CATEGORY(lcPorts, "pelora.ports", QtWarningMsg)

namespace pelora {

namespace {

/// Sorts an entry without a port number after every real one.
constexpr int kNoPortNumber = std::numeric_limits<int>::max();

[[nodiscard]] int sortNumber(const PortEntry& entry) {
    return TakeComNum(entry.text).value_or(kNoPortNumber);
}

}  // namespace

PortEntry describedPort(const QString& description, const QString& portName) {
    const QString trimmed = description.trimmed();
    const QString shown = trimmed.isEmpty() ? QStringLiteral("Serial Port") : trimmed;
    return {QStringLiteral("%1 (%2)").arg(shown, portName), portName};
}

QString adapterName(const UsbAdapter& adapter) {
    if (!adapter.chip.isEmpty()) {
        return adapter.chip;
    }
    if (!adapter.product.isEmpty()) {
        return adapter.product;
    }
    return adapter.vendorId + ':' + adapter.productId;
}

QList<PortEntry> GetSerialPort(const QList<PortEntry>& extraEntries) {
    QList<PortEntry> entries;
    EnumSerialCommWithFriendlyName(entries);
    for (const PortEntry& entry : std::as_const(entries)) {
        const UsbAdapter& adapter = entry.adapter;
        if (adapter.isUsb()) {
            qCDebug(lcPorts) << "port" << entry.portName << entry.text << "on USB adapter"
                             << adapter.vendorId + ':' + adapter.productId << adapterName(adapter)
                             << "serial" << adapter.serialNumber << "at" << adapter.location;
        } else {
            qCDebug(lcPorts) << "port" << entry.portName << entry.text << "not on USB";
        }
    }
    entries.append(extraEntries);
    QuickSort(entries, 0, entries.size() - 1);
    return entries;
}

void QuickSort(QList<PortEntry>& list, qsizetype first, qsizetype last) {
    if (first >= last) {
        return;
    }
    // The pivot is taken from the middle and held aside; its slot takes the first entry,
    // whose own slot is filled once the partition is done.
    const qsizetype center = (first + last) / 2;
    const PortEntry pivot = list[center];
    const int pivotNumber = sortNumber(pivot);
    list[center] = list[first];

    // Entries below the pivot gather just after the first slot; equal ones stay behind.
    qsizetype lastBelow = first;
    for (qsizetype i = first + 1; i <= last; ++i) {
        if (sortNumber(list[i]) < pivotNumber) {
            ++lastBelow;
            list.swapItemsAt(i, lastBelow);
        }
    }
    list[first] = list[lastBelow];
    list[lastBelow] = pivot;

    QuickSort(list, first, lastBelow - 1);
    QuickSort(list, lastBelow + 1, last);
}

std::optional<int> TakeComNum(const QString& entryText) {
    const std::wstring text = entryText.toStdWString();
    const std::optional<std::wstring_view> portName = portNameInParentheses(text);
    if (!portName) {
        return std::nullopt;
    }
    return trailingPortNumber(*portName);
}

}  // namespace pelora
