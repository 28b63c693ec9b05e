// Keeps windows.h from defining min and max as macros.
#define NOMINMAX

#include "enumerate_win.h"

#include <windows.h>
#include <setupapi.h>

#include <algorithm>

#include "port_rules.h"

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

}  // namespace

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
        scan.ports.push_back({*shownName, *openedName});
        scan.highestNumber = std::max(scan.highestNumber, *number);
    }
    return scan;
}

}  // namespace pelora::win
