/*
 * Reports whether the system's TLS library is loaded and, when it is not, writes a fixed message
 * into the caller's buffer, which success leaves empty.
 */
#include "llib/net/ssl_component.h"

#include <stdio.h>

#include "llib/net/ssl_socket_tcp.h"
#include "llib/unix/ssl_library.h"

bool LSSLDownloadComponent(const LSslLibrary& library, char* message, size_t size) {
  if (message && size > 0) message[0] = 0;
  if (library.IsTlsReady()) return true;
  if (message && size > 0) snprintf(message, size, "%s", kLTlsMissingMessage);
  return false;
}

bool LSSLDownloadComponent(char* message, size_t size) {
  LSslTlsInit();
  return LSSLDownloadComponent(LSslGetLibrary(), message, size);
}
