#include "platform/ui/property_set.h"

#include <algorithm>

namespace platform::ui {

void PropertySet::SetProperty(uint32_t creator, uint32_t tag, intptr_t value) {
  for (Entry& entry : entries_) {
    if (entry.creator == creator && entry.tag == tag) {
      entry.value = value;
      return;
    }
  }
  entries_.push_back({creator, tag, value});
}

bool PropertySet::GetProperty(uint32_t creator, uint32_t tag, intptr_t* value) const {
  for (const Entry& entry : entries_) {
    if (entry.creator == creator && entry.tag == tag) {
      *value = entry.value;
      return true;
    }
  }
  return false;
}

intptr_t PropertySet::GetPropertyOr(uint32_t creator, uint32_t tag, intptr_t fallback) const {
  intptr_t value = fallback;
  GetProperty(creator, tag, &value);
  return value;
}

bool PropertySet::HasProperty(uint32_t creator, uint32_t tag) const {
  intptr_t unused;
  return GetProperty(creator, tag, &unused);
}

void PropertySet::RemoveProperty(uint32_t creator, uint32_t tag) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.creator == creator && entry.tag == tag; });
}

}  // namespace platform::ui
