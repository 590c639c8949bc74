// Which system versions the editor refuses to start on, as the message it shows; null when
// the version may run.
#pragma once

#include <string>

// major.minor.bugFix of the system; the message names product.
std::string LSystemVersionGateMessage(int major, int minor, int bugFix, const char* product);
