// Prints the COM ports Windows reports, one a line as "<friendly name><TAB><port name>",
// the way the program's port list finds them: for checking a machine's ports from a console.

#include <windows.h>

#include <cstdio>
#include <string>

#include "ports/enumerate_win.h"

namespace {

[[nodiscard]] std::string toUtf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int wideLength = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

}  // namespace

int main() {
    SetConsoleOutputCP(CP_UTF8);
    const pelora::win::ComPortScan scan = pelora::win::scanComPorts();
    if (scan.error) {
        std::fprintf(stderr, "%s\n", toUtf8(scan.error->message).c_str());
        return 1;
    }
    for (const pelora::win::ComPort& port : scan.ports) {
        std::printf("%s\t%s\n", toUtf8(port.friendlyName).c_str(), toUtf8(port.portName).c_str());
    }
    std::printf("Highest COM number: %d\n", scan.highestNumber);
    return 0;
}
