/*
 * Probes the eight possible srN names in ascending order, which gives the list its order.
 */
#include "platform/disc/drive_devices.h"

#include <sys/stat.h>

namespace platform::disc {

std::vector<int> ListDriveNumbers(const std::string& devRoot) {
  std::vector<int> numbers;
  for (int n = 0; n < kMaxDrives; ++n) {
    struct stat st;
    // lstat does not follow links, so a dangling srN link counts as present.
    if (lstat(DrivePath(n, devRoot).c_str(), &st) == 0) numbers.push_back(n);
  }
  return numbers;
}

std::string DrivePath(int number, const std::string& devRoot) {
  if (number < 0 || number >= kMaxDrives) return {};
  return devRoot + "/sr" + std::to_string(number);
}

}  // namespace platform::disc
