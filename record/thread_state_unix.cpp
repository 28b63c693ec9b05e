#include <dlfcn.h>

#include <initializer_list>

#include "thread_state.h"

namespace pelora {

void releaseThreadState() {
    // Only where libpq has brought OpenSSL into the program; nothing is loaded for this.
    for (const char* library : {"libcrypto.so.3", "libcrypto.so.1.1"}) {
        void* crypto = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
        if (!crypto) {
            continue;
        }
        using ThreadStop = void (*)();
        if (const auto stop = reinterpret_cast<ThreadStop>(dlsym(crypto, "OPENSSL_thread_stop"))) {
            stop();
        }
        dlclose(crypto);
        return;
    }
}

}  // namespace pelora
