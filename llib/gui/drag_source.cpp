/*
 * Picks the drag handler that fits a control's kind and ties its registration to a holder:
 * building the holder registers the handler, destroying it unregisters it.
 */
#include "llib/gui/drag_source.h"

#include "llib/gui/window.h"

LDragSourceHolderListView::LDragSourceHolderListView(LWindow& window, int id) : window_(window), id_(id) {
  LVDragInit(window, id);
}

// Uses the window by reference, so the holder must go while that window still lives.
LDragSourceHolderListView::~LDragSourceHolderListView() { LVDragDestroy(window_, id_); }

LDragSourceHolderImageSelectionList::LDragSourceHolderImageSelectionList(LWindow& window, int id)
    : window_(window), id_(id) {
  ISLDragInit(window, id);
}

LDragSourceHolderImageSelectionList::~LDragSourceHolderImageSelectionList() { ISLDragDestroy(); }

// The lookup gives null for a control of another kind, so it doubles as the type test.
bool LIsControlImageSelectionList(LWindow& window, int id) {
  return LImageSelectionList::GetImageSelectionList(window, id) != nullptr;
}

void LDragSource::InitDragSource(LWindow& window, int id, const char*) {
  std::unique_ptr<LDragSourceHolder> holder;
  if (window.IsControlListView(id))
    holder = std::make_unique<LDragSourceHolderListView>(window, id);
  else if (LIsControlImageSelectionList(window, id))
    holder = std::make_unique<LDragSourceHolderImageSelectionList>(window, id);
  if (holder != nullptr)
    holders_.insert(holders_.begin(), std::move(holder));
}

void LDragSource::ReleaseDragSource() {
  // Head first, as they were made newest first.
  while (!holders_.empty())
    holders_.erase(holders_.begin());
}
