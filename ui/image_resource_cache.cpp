/*
 * A singly linked list holds one entry per number asked for, newest first. A lookup walks it from
 * the head; a miss allocates an entry, loads into it and prepends it, and the caller gets a
 * reference into that entry.
 */
#include "ui/image_resource_cache.h"

#include "llib/graphics/image.h"

namespace {

// Entries are only prepended, so the pictures handed out stay where they are.
struct CacheList {
  QMImageResourceCache* head = nullptr;
  ~CacheList() { Clear(); }
  void Clear() {
    // Read before the delete, because the link lives in the entry being freed.
    while (head != nullptr) {
      QMImageResourceCache* next = head->next;
      delete head;
      head = next;
    }
  }
};

CacheList& List() {
  static CacheList list;
  return list;
}

}  // namespace

const LImageBuffer& QMImageResourceCacheListLoadResource(int number) {
  CacheList& list = List();
  for (QMImageResourceCache* entry = list.head; entry != nullptr; entry = entry->next)
    if (entry->number == number)
      return entry->picture;
  auto* entry = new QMImageResourceCache;
  entry->number = number;
  if (!LImage::LoadResource(entry->picture, number, LImage::kEncodingPNG))
    entry->picture = LImageBuffer();
  entry->next = list.head;
  list.head = entry;
  return entry->picture;
}

void QMImageResourceCacheListClear() { List().Clear(); }
