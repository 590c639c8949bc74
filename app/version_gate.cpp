/*
 * Tests the refused ranges in turn and returns an empty string for a version that may run.
 */
#include "app/version_gate.h"

#include <cstdio>

std::string LSystemVersionGateMessage(int major, int minor, int bugFix, const char* product) {
  char text[260];
  if (major < 10 || (major == 10 && minor <= 3)) {
    snprintf(text, sizeof text, "%s requires OS X version %d.%d or later.", product, 10, 4);
    return text;
  }
  // 10.7.2 stops here, while 10.7.3 and 10.6.8 pass.
  if (major == 10 && minor == 7 && bugFix <= 2) {
    snprintf(text, sizeof text, "%s requires OS X version 10.7.3 or later.  Please update your Mac.", product);
    return text;
  }
  return {};
}
