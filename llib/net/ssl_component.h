// The TLS component is the system's own libssl: nothing is ever downloaded or loaded from
// elsewhere. The check only tells whether it can be loaded.
#pragma once

#include <cstddef>

class LSslLibrary;

// True when the process-wide TLS library is ready. Otherwise false, with
// "The TLS library (libssl3) is not installed." in message (size bytes, may be null).
bool LSSLDownloadComponent(char* message, size_t size);
// The same for a library the caller loaded.
bool LSSLDownloadComponent(const LSslLibrary& library, char* message, size_t size);
