// The system version that the library's code branches on. The program answers one fixed
// modern profile, macOS 10.14, so every "10.x or later" branch takes the newer path.
#pragma once

inline constexpr unsigned char kLOSVersionMajor = 10;
inline constexpr unsigned char kLOSVersionMinor = 14;
inline constexpr unsigned char kLOSVersionBugFix = 0;

void LGetOSVersion(unsigned char& major, unsigned char& minor);
void LGetOSVersion(unsigned char& major, unsigned char& minor, unsigned char& bugFix);
