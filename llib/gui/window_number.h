// Windows by number: a window object's number, which names it to code that keeps no
// pointer (a capture device's name), and the live window object a number names. Numbers
// are never reused while the program runs, so a number of a window that has gone names
// none. Main thread.
#pragma once

#include <cstdint>

class LWindow;

uint32_t LWindowGetNumber(const LWindow& window);
// Null for 0 and for a number that names no live window object.
LWindow* LWindowFromNumber(uint32_t number);
