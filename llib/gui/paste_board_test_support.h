// For tests only: pasteboard data as byte strings and back.
#pragma once

#include <algorithm>
#include <string>

#include "llib/gen/arrays.h"

namespace qmtest {

inline std::string TextOf(const LSizedArray<unsigned char>& data) {
  return std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize());
}

inline LSizedArray<unsigned char> ArrayOf(const std::string& text) {
  LSizedArray<unsigned char> data(text.size());
  std::copy(text.begin(), text.end(), data.GetData());
  return data;
}

}  // namespace qmtest
