// Properties that the program keeps on its windows and views: pointer-sized values under a
// creator code and a tag, so that any code holding a window or view can find the objects
// and command ids attached to it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::ui {

class PropertySet {
public:
  void SetProperty(uint32_t creator, uint32_t tag, intptr_t value);
  // False (value untouched) when there is none.
  bool GetProperty(uint32_t creator, uint32_t tag, intptr_t* value) const;
  intptr_t GetPropertyOr(uint32_t creator, uint32_t tag, intptr_t fallback) const;
  bool HasProperty(uint32_t creator, uint32_t tag) const;
  void RemoveProperty(uint32_t creator, uint32_t tag);

private:
  struct Entry {
    uint32_t creator;
    uint32_t tag;
    intptr_t value;
  };
  std::vector<Entry> entries_;  // few per object: a list beats a map
};

}  // namespace platform::ui
