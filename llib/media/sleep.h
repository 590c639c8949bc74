// Sleeping the calling thread for a number of milliseconds. A signal that interrupts
// the sleep does not end it: it goes on for the time that is left.
#pragma once

#include <cstdint>

void Sleep(uint32_t milliseconds);
