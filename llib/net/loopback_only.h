// A switch that makes every client of this folder refuse an address that is not on this
// computer (127.0.0.0/8, ::1). The tests and the in-program checks run with it, so that
// nothing they do can reach another machine. Also on when QM_NET_LOOPBACK_ONLY is "1".
#pragma once

struct sockaddr;

void LNetSetLoopbackOnly(bool on);
bool LNetIsLoopbackOnly();
// True for an IPv4 address in 127.0.0.0/8 and for ::1 (also as a mapped IPv4 address).
bool LNetIsLoopbackAddress(const sockaddr* address);
