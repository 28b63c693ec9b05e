/*
 * Shuts a socket both ways with the Winsock call, leaving its handle open.
 */
#include <winsock2.h>

#include "record/socket_cut.h"

namespace pelora {

void cutSocket(qintptr socket) {
    ::shutdown(static_cast<SOCKET>(socket), SD_BOTH);
}

}  // namespace pelora
