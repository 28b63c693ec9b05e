#include "record/thread_state.h"

namespace pelora {

// OpenSSL's DLL frees a thread's state when the thread ends.
void releaseThreadState() {}

}  // namespace pelora
