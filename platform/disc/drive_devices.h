// The optical drives the system lists: /dev/sr0 to /dev/sr7, by their number.
#pragma once

#include <string>
#include <vector>

namespace platform::disc {

inline constexpr int kMaxDrives = 8;

// The numbers of the srN entries present under devRoot, in order.
std::vector<int> ListDriveNumbers(const std::string& devRoot = "/dev");
// devRoot + "/srN"; empty for a number outside 0..7.
std::string DrivePath(int number, const std::string& devRoot = "/dev");

}  // namespace platform::disc
