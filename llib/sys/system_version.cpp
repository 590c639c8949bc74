/*
 * Hands out the header's fixed version constants, the three-part form through the two-part one.
 */
#include "llib/sys/system_version.h"

void LGetOSVersion(unsigned char& major, unsigned char& minor) {
  major = kLOSVersionMajor;
  minor = kLOSVersionMinor;
}

void LGetOSVersion(unsigned char& major, unsigned char& minor, unsigned char& bugFix) {
  LGetOSVersion(major, minor);
  bugFix = kLOSVersionBugFix;
}
