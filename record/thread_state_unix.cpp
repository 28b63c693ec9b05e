#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>

#include "record/thread_state.h"

namespace pelora {

namespace {

// The path of the OpenSSL library that this program has loaded; empty when it has none.
// Asked of the loader's list: a dlopen() that fails would leave an error text behind.
std::string loadedLibcrypto() {
    std::string path;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/libcrypto.so") == std::string_view::npos) {
                return 0;
            }
            *static_cast<std::string*>(found) = name;
            return 1;
        },
        &path);
    return path;
}

}  // namespace

void releaseThreadState() {
    // Only where libpq has brought OpenSSL into the program; nothing is loaded for this.
    const std::string library = loadedLibcrypto();
    if (library.empty()) {
        return;
    }
    void* crypto = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!crypto) {
        return;
    }
    using ThreadStop = void (*)();
    if (const auto stop = reinterpret_cast<ThreadStop>(dlsym(crypto, "OPENSSL_thread_stop"))) {
        stop();
    }
    dlclose(crypto);
}

}  // namespace pelora
