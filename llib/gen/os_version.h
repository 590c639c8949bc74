// Tests of the system version that the library's code branches on. The program answers one
// fixed modern profile (macOS 10.14, where every "or later" holds), so each answer is true.
#pragma once

inline bool IsOSMacLeopardOrLater() { return true; }       // 10.5
inline bool IsOSMacSnowLeopardOrLater() { return true; }   // 10.6
inline bool IsOSMacLionOrLater() { return true; }          // 10.7
inline bool IsOSMacMountainLionOrLater() { return true; }  // 10.8
inline bool IsOSMacMavericksOrLater() { return true; }     // 10.9
inline bool IsOSMacYosemiteOrLater() { return true; }      // 10.10
