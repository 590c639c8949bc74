/*
 * Parses handle lists from text and removes repeated handles. Both functions remember the last
 * node placed, so that each append takes constant time and keeps the order.
 */
#include "project/handle_list.h"

#include <cstdint>
#include <unordered_set>

void QMUnmarshalHandlesList(const char* text, QMHandleList& list) {
  list.Clear();
  if (!text) return;
  LListIterator<QMHandle> last;
  for (const char* at = text;;) {
    // An empty piece ends the reading too: "5,,7" gives only 5.
    if (*at < '0' || *at > '9') return;
    uint64_t value = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
      value = value * 10 + uint64_t(*at - '0');
      // A number beyond the range of handles names no object.
      if (value > UINT32_MAX) return;
    }
    // A zero is skipped without ending the list: "4,0,6" gives 4, 6.
    if (value != 0) {
      auto* node = new QMHandle(uint32_t(value));
      list.AddAfter(node, last);
      last.Set(node);
    }
    if (*at != ',') return;
    ++at;
  }
}

void QMHandleList::RemoveDuplicateHandles() {
  std::unordered_set<uint32_t> seen;
  LList<QMHandle> kept;
  LListIterator<QMHandle> last;
  // No Next here: Detach moves the iterator on to the following node.
  for (LListIterator<QMHandle> at(*this); at.IsValid();) {
    // Always the head, so detaching takes constant time.
    QMHandle* node = Detach(at);
    if (seen.insert(node->handle).second) {
      kept.AddAfter(node, last);
      last.Set(node);
    } else {
      delete node;
    }
  }
  Assign(kept);
}
