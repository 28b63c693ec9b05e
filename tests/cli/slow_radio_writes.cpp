// Preloaded into pelora-mmsi by a test: each EEPROM write request takes 200 ms more to leave
// the program after the radio has it, as on a slow port, so that the test can act between
// the writes of a Set. The bytes themselves are written at once and unchanged.

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr char kWriteRequest[] = "#CEPWR";
constexpr long kDelayNs = 200'000'000;

using WriteFunction = ssize_t (*)(int, const void*, size_t);

bool isWriteRequest(const void* bytes, ssize_t size) {
    const auto length = static_cast<ssize_t>(sizeof kWriteRequest - 1);
    return size >= length && std::memcmp(bytes, kWriteRequest, size_t(length)) == 0;
}

// Sleeps the whole delay, signals or not: their handlers run meanwhile.
void sleepThrough(long nanoseconds) {
    timespec until{};
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_nsec += nanoseconds;
    until.tv_sec += until.tv_nsec / 1'000'000'000;
    until.tv_nsec %= 1'000'000'000;
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    static const auto next = reinterpret_cast<WriteFunction>(::dlsym(RTLD_NEXT, "write"));
    const ssize_t written = next(fd, bytes, size);
    if (isWriteRequest(bytes, written) && ::isatty(fd)) {
        sleepThrough(kDelayNs);
    }
    return written;
}
