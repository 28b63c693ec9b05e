#pragma once

namespace pelora {

/// Frees what the libraries under the record keep for the calling thread: OpenSSL's state of
/// each thread that made a TLS connection (its random generators, its error queue). A thread
/// that ends before the program calls this last; OpenSSL alone left that state behind.
void releaseThreadState();

}  // namespace pelora
