/*
 * Shuts a socket both ways with the POSIX call, leaving its descriptor open.
 */
#include <sys/socket.h>

#include "record/socket_cut.h"

namespace pelora {

void cutSocket(qintptr socket) {
    ::shutdown(static_cast<int>(socket), SHUT_RDWR);
}

}  // namespace pelora
