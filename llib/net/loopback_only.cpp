/*
 * Holds one process-wide switch and the test for loopback addresses that goes with it. The
 * environment is asked at most until a value is stored; one set by LNetSetLoopbackOnly takes
 * precedence, even when it is off.
 */
#include "llib/net/loopback_only.h"

#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

#include <atomic>

namespace {

std::atomic<int>& Switch() {
  // -1: not asked yet, then 0 or 1.
  static std::atomic<int> value{-1};
  return value;
}

}  // namespace

void LNetSetLoopbackOnly(bool on) { Switch().store(on ? 1 : 0); }

bool LNetIsLoopbackOnly() {
  int value = Switch().load();
  if (value < 0) {
    const char* text = getenv("QM_NET_LOOPBACK_ONLY");
    value = text && strcmp(text, "1") == 0 ? 1 : 0;
    int expected = -1;
    // Stores only if the switch is still unset, so a setting made meanwhile by another thread
    // wins; the load below then returns it.
    Switch().compare_exchange_strong(expected, value);
    value = Switch().load();
  }
  return value == 1;
}

bool LNetIsLoopbackAddress(const sockaddr* address) {
  if (!address) return false;
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    if (IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr) && v6->sin6_addr.s6_addr[12] == 127;
  }
  return false;
}
