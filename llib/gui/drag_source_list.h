// A list of the program whose elements can be dragged (list views, image selection lists).
// A drag names its source by a token of this process, never by an address: the token is
// looked up among the lists alive now, so a drag of a list that is gone, or one forged by
// another program, finds nothing. A list registers itself while it can be dragged from.
#pragma once

#include <cstdint>
#include <string>

class LDragSourceList {
public:
  LDragSourceList();
  virtual ~LDragSourceList();
  LDragSourceList(const LDragSourceList&) = delete;
  LDragSourceList& operator=(const LDragSourceList&) = delete;

  // What a drag from this list carries to name it.
  std::string GetDragToken() const;
  // The live list that a token names; null for any other text.
  static LDragSourceList* FindByDragToken(const std::string& token);

private:
  uint64_t serial_;
};
