/*
 * Keeps one table from serial to live list: a list enters it when constructed and leaves it when
 * destroyed, and its token is the serial in decimal.
 */
#include "llib/gui/drag_source_list.h"

#include <charconv>
#include <map>

namespace {

std::map<uint64_t, LDragSourceList*>& LiveLists() {
  static std::map<uint64_t, LDragSourceList*> lists;
  return lists;
}

// Serials are never reused, so a token outlives its list without naming another.
uint64_t nextSerial = 1;

}  // namespace

LDragSourceList::LDragSourceList() : serial_(nextSerial++) { LiveLists()[serial_] = this; }

LDragSourceList::~LDragSourceList() { LiveLists().erase(serial_); }

std::string LDragSourceList::GetDragToken() const { return std::to_string(serial_); }

LDragSourceList* LDragSourceList::FindByDragToken(const std::string& token) {
  uint64_t serial = 0;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), serial);
  // The whole token must be a number: "12abc" stops after 12 and is refused, as is a value beyond
  // 64 bits.
  if (error != std::errc() || end != token.data() + token.size()) return nullptr;
  auto found = LiveLists().find(serial);
  return found != LiveLists().end() ? found->second : nullptr;
}
