// Keeps windows.h from defining min and max as macros.
#define NOMINMAX

#include "ports/enumerate_win.h"

#include <windows.h>
#include <cfgmgr32.h>
#include <initguid.h>
#include <devpkey.h>
#include <setupapi.h>

#include <algorithm>

#include "ports/port_rules.h"
#include "ports/windows_device_ids.h"

namespace pelora::win {

namespace {

constexpr const wchar_t* kPortsClassName = L"Ports";
constexpr const wchar_t* kPortNameValue = L"PortName";

/// Owns a SetupAPI or registry handle and hands it to @p Release however the scan ends.
template <typename Handle, auto Release>
class ScopedHandle {
public:
    explicit ScopedHandle(Handle handle) : m_handle(handle) {}
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle() {
        if (isValid()) {
            Release(m_handle);
        }
    }
    [[nodiscard]] bool isValid() const { return m_handle != INVALID_HANDLE_VALUE; }
    [[nodiscard]] Handle get() const { return m_handle; }

private:
    Handle m_handle;
};

/// A device information set, destroyed however the scan ends.
using DeviceInfoSet = ScopedHandle<HDEVINFO, SetupDiDestroyDeviceInfoList>;
/// An open registry key, closed before the scan moves to the next device.
using RegistryKey = ScopedHandle<HKEY, RegCloseKey>;

/// Room for a string of @p bytes bytes plus its terminator, should the system leave it out.
[[nodiscard]] std::wstring wideBufferFor(DWORD bytes) {
    return std::wstring((bytes + 2) / 2, L'\0');
}

[[nodiscard]] DWORD byteSizeOf(const std::wstring& buffer) {
    return static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
}

[[nodiscard]] std::wstring systemText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) {
        return {};
    }
    std::wstring message(text, length);
    LocalFree(text);
    // The system ends its texts with a line break.
    message.erase(message.find_last_not_of(L" \r\n") + 1);
    return message;
}

[[nodiscard]] SystemError lastSystemError() {
    const DWORD code = GetLastError();
    return {code, L"System Error.  Code: " + std::to_wstring(code) + L".\n" + systemText(code)};
}

[[nodiscard]] std::optional<std::wstring> friendlyName(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    // The first call only reports the size the name needs.
    DWORD bytes = 0;
    SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr, nullptr, 0,
                                      &bytes);
    std::wstring name = wideBufferFor(bytes);
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                           reinterpret_cast<BYTE*>(name.data()),
                                           byteSizeOf(name), nullptr)) {
        return std::nullopt;
    }
    return cutAtFirstNul(std::move(name));
}

/// The "PortName" value of the device's own registry key: "COM9" for a COM port, "LPT1" for
/// a printer port of the same class.
[[nodiscard]] std::optional<std::wstring> portName(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    const RegistryKey key(
        SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ));
    if (!key.isValid()) {
        return std::nullopt;
    }
    DWORD largestValueBytes = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, &largestValueBytes, nullptr,
                         nullptr) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::wstring name = wideBufferFor(largestValueBytes);
    DWORD type = 0;
    DWORD bytes = byteSizeOf(name);
    if (RegQueryValueExW(key.get(), kPortNameValue, nullptr, &type,
                         reinterpret_cast<BYTE*>(name.data()), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    return cutAtFirstNul(std::move(name));
}

/// The device instance id of @p device: "USB\VID_0403&PID_6001\A12BC3D4".
[[nodiscard]] std::wstring instanceIdOf(DEVINST device) {
    ULONG length = 0;
    if (CM_Get_Device_ID_Size(&length, device, 0) != CR_SUCCESS) {
        return {};
    }
    std::wstring id(length + 1, L'\0');
    if (CM_Get_Device_IDW(device, id.data(), length + 1, 0) != CR_SUCCESS) {
        return {};
    }
    return cutAtFirstNul(std::move(id));
}

/// A text property of the device node; for a list of texts (REG_MULTI_SZ), its first.
[[nodiscard]] std::wstring registryText(DEVINST device, ULONG property) {
    ULONG bytes = 0;
    CM_Get_DevNode_Registry_PropertyW(device, property, nullptr, nullptr, &bytes, 0);
    if (bytes == 0) {
        return {};
    }
    std::wstring text = wideBufferFor(bytes);
    ULONG size = byteSizeOf(text);
    if (CM_Get_DevNode_Registry_PropertyW(device, property, nullptr, text.data(), &size, 0) !=
        CR_SUCCESS) {
        return {};
    }
    return cutAtFirstNul(std::move(text));
}

/// The product string the adapter itself reports, which the driver's name for the port hides.
[[nodiscard]] std::wstring busReportedName(DEVINST device) {
    DEVPROPTYPE type = 0;
    ULONG bytes = 0;
    CM_Get_DevNode_PropertyW(device, &DEVPKEY_Device_BusReportedDeviceDesc, &type, nullptr,
                             &bytes, 0);
    if (bytes == 0) {
        return {};
    }
    std::wstring text = wideBufferFor(bytes);
    ULONG size = byteSizeOf(text);
    if (CM_Get_DevNode_PropertyW(device, &DEVPKEY_Device_BusReportedDeviceDesc, &type,
                                 reinterpret_cast<BYTE*>(text.data()), &size, 0) != CR_SUCCESS ||
        type != DEVPROP_TYPE_STRING) {
        return {};
    }
    return cutAtFirstNul(std::move(text));
}

[[nodiscard]] unsigned long problemCodeOf(DEVINST device) {
    ULONG status = 0;
    ULONG problem = 0;
    if (CM_Get_DevNode_Status(&status, &problem, device, 0) != CR_SUCCESS) {
        return 0;
    }
    return (status & DN_HAS_PROBLEM) != 0 ? problem : 0;
}

/// The USB device behind @p device: the device itself, or, for a port of FTDI's bus or a
/// function of a composite device, its parent, whose id carries the serial number.
[[nodiscard]] std::optional<UsbDevice> usbDeviceOf(DEVINST device) {
    const std::optional<WindowsUsbIds> ids = parseUsbInstanceId(instanceIdOf(device));
    if (!ids) {
        return std::nullopt;
    }
    DEVINST usbNode = device;
    WindowsUsbIds usbIds = *ids;
    DEVINST parent = 0;
    if (ids->interfaceNumber && CM_Get_Parent(&parent, device, 0) == CR_SUCCESS) {
        if (const auto parentIds = parseUsbInstanceId(instanceIdOf(parent))) {
            usbNode = parent;
            usbIds.serialNumber = parentIds->serialNumber;
        }
    }
    return UsbDevice{usbIds.vendorId,
                     usbIds.productId,
                     usbIds.serialNumber,
                     registryText(device, CM_DRP_MFG),
                     busReportedName(usbNode),
                     usbLocationOfPath(registryText(usbNode, CM_DRP_LOCATION_PATHS))};
}

}  // namespace

bool meansNoDriverInstalled(unsigned long problemCode) {
    return problemCode == CM_PROB_NOT_CONFIGURED || problemCode == CM_PROB_FAILED_INSTALL;
}

std::vector<BrokenDevice> scanBrokenUsbDevices() {
    std::vector<BrokenDevice> broken;
    for (const wchar_t* enumerator : {L"USB", L"FTDIBUS"}) {
        const DeviceInfoSet devices(SetupDiGetClassDevsW(nullptr, enumerator, nullptr,
                                                         DIGCF_PRESENT | DIGCF_ALLCLASSES));
        if (!devices.isValid()) {
            continue;
        }
        for (DWORD index = 0;; ++index) {
            SP_DEVINFO_DATA device{};
            device.cbSize = sizeof(device);
            if (!SetupDiEnumDeviceInfo(devices.get(), index, &device)) {
                break;
            }
            const unsigned long problem = problemCodeOf(device.DevInst);
            if (problem == 0) {
                continue;
            }
            if (const std::optional<UsbDevice> usb = usbDeviceOf(device.DevInst)) {
                broken.push_back({*usb, problem});
            }
        }
    }
    return broken;
}

ComPortScan scanComPorts() {
    ComPortScan scan;

    GUID portsClass{};
    DWORD classCount = 0;
    if (!SetupDiClassGuidsFromNameW(kPortsClassName, &portsClass, 1, &classCount)) {
        scan.error = lastSystemError();
        return scan;
    }
    const DeviceInfoSet devices(SetupDiGetClassDevsW(&portsClass, nullptr, nullptr, DIGCF_PRESENT));
    if (!devices.isValid()) {
        scan.error = lastSystemError();
        return scan;
    }

    for (DWORD index = 0;; ++index) {
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof(device);
        if (!SetupDiEnumDeviceInfo(devices.get(), index, &device)) {
            break;  // past the last device
        }
        const std::optional<std::wstring> shownName = friendlyName(devices.get(), device);
        if (!shownName) {
            continue;
        }
        const std::optional<std::wstring> openedName = portName(devices.get(), device);
        if (!openedName) {
            continue;
        }
        const std::optional<int> number = comPortNumber(*openedName);
        if (!number) {
            continue;
        }
        scan.ports.push_back({*shownName, *openedName, usbDeviceOf(device.DevInst),
                              problemCodeOf(device.DevInst)});
        scan.highestNumber = std::max(scan.highestNumber, *number);
    }
    return scan;
}

}  // namespace pelora::win
