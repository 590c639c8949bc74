// The window's operations on its image selection lists, found by control id through the
// 'islt' property; an id without a list answers the fallback and changes nothing.

#include "llib/gui/image_selection_list.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/window.h"

namespace {

// The array ends at the first entry with neither caption nor icon. An entry with just one of them
// still counts: {"a", 5}, {null, 7}, {null, 0} gives 2. A null array gives 0.
int CountImages(const ISLImages* images) {
  int n = 0;
  while (images != nullptr && !(images[n].caption == nullptr && images[n].icon == 0))
    ++n;
  return n;
}

}  // namespace

ControlRef LWindow::AddImageSelectionList(int id, int x, int y, int width, int height) {
  return AddImageSelectionList(id, x, y, width, height, LImageSelectionListFlags{});
}

ControlRef LWindow::AddImageSelectionList(int id, int x, int y, int width, int height,
                                          const LImageSelectionListFlags& flags) {
  // The pane is made first, so a failure returns before a list has been allocated.
  ControlRef pane = AddUserPane(id, x, y, width, height);
  if (pane == nullptr)
    return nullptr;
  auto* list = new LImageSelectionList(*this, flags);
  // The list's address is kept as a property of the pane, which is how the operations below find
  // it from an id. DeleteWithPane ties the list's life to the pane, so the caller does not delete
  // it.
  pane->SetProperty(kLPropertyCreator, kLTagImageSelectionList, reinterpret_cast<intptr_t>(list));
  list->DeleteWithPane(pane);
  return pane;
}

LImageSelectionList* LWindow::ISLGetThisProperty(ControlRef control) {
  return LImageSelectionList::GetImageSelectionList(control);
}

// Each operation by id comes through here and must test for null, the answer when the control has
// no list.
LImageSelectionList* LWindow::ISLGetThisProperty(int id) { return ISLGetThisProperty(FindControlHandle(id)); }

void LWindow::ISLInit(int id, const ISLImages* images, int width, int height) {
  LImageSelectionList* list = ISLGetThisProperty(id);
  if (list == nullptr)
    return;
  // The view is built on the first call; a later call with the same id skips this and goes on to
  // the images. If building fails, nothing is added.
  if (list->GetView() == nullptr && !list->Init(*this, id))
    return;
  // Only the first entry's icon decides: if it is 0, no images or items are added, even when
  // captions follow.
  if (images != nullptr && images[0].icon != 0) {
    // The images must be in place before the items, since item i refers to image i by its position
    // in that set.
    ISLSetImages(id, images, width, height);
    int count = CountImages(images);
    for (int i = 0; i < count; ++i)
      ISLAdd(id, images[i].caption, i, 0, -1);
  }
  list->Update();
}

void LWindow::ISLDestroy(int id) {
  ControlRef control = FindControlHandle(id);
  LImageSelectionList* list = ISLGetThisProperty(control);
  if (list == nullptr)
    return;
  list->Destroy();
  // The property goes before the list is deleted, so a lookup by id cannot return a dangling
  // pointer. The pane itself stays, and later calls with this id get the fallback.
  control->RemoveProperty(kLPropertyCreator, kLTagImageSelectionList);
  delete list;
}

int LWindow::ISLGetCount(int id) {
  LImageSelectionList* list = ISLGetThisProperty(id);
  return list != nullptr ? list->GetCount() : 0;
}

int LWindow::ISLGetSelCount(int id) {
  LImageSelectionList* list = ISLGetThisProperty(id);
  return list != nullptr ? list->GetSelectionCount() : 0;
}

int LWindow::ISLGetCurSel(int id) {
  LImageSelectionList* list = ISLGetThisProperty(id);
  // The fallback is -1, as 0 is the first item's index.
  return list != nullptr ? list->GetCurrentSelection() : -1;
}

void LWindow::ISLGetCurSel(int id, char* buffer) {
  if (buffer == nullptr)
    return;
  // Emptied first, so the caller gets an empty string when there is no list or no selected
  // caption. The buffer must have room for 260 characters; a longer caption is cut.
  buffer[0] = '\0';
  LImageSelectionList* list = ISLGetThisProperty(id);
  const char* caption = list != nullptr ? list->GetCurrentSelectionCaption() : nullptr;
  if (caption == nullptr)
    return;
  LCopyTextCut(buffer, 260, caption);
}

void LWindow::ISLSetCurSel(int id, int index) {
  if (LImageSelectionList* list = ISLGetThisProperty(id)) {
    list->SetCurrentSelection(index);
    list->Update();
  }
}

void LWindow::ISLSetCurSel(int id, const char* caption) {
  if (LImageSelectionList* list = ISLGetThisProperty(id)) {
    int index = list->FindItemCaption(caption);
    // A caption that is not found leaves the selection as it was instead of clearing it.
    if (index >= 0)
      list->SetCurrentSelection(index);
    list->Update();
  }
}

void LWindow::ISLSelectAll(int id) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->SetCurrentSelectionAll(0);
}

void LWindow::ISLEnsureVisible(int id, int index) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->EnsureVisible(index);
}

int LWindow::ISLFindItemData(int id, uint32_t data) {
  LImageSelectionList* list = ISLGetThisProperty(id);
  return list != nullptr ? list->FindItemData(data) : -1;
}

uint32_t LWindow::ISLGetItemData(int id, int index) {
  LImageSelectionList* list = ISLGetThisProperty(id);
  // The fallback 0 can also be an item's own data, as with the items ISLInit adds, so it does not
  // by itself show that the list is missing.
  return list != nullptr ? list->GetItemData(index) : 0;
}

// Returns the new item's index, or -1 without a list. The list is updated after each item, so for
// many items ISLAddBatch, which updates once, does less work.
int LWindow::ISLAdd(int id, const char* caption, int image, uint32_t data, int group) {
  LImageSelectionList* list = ISLGetThisProperty(id);
  if (list == nullptr)
    return -1;
  int index = list->AddItem(image, caption, data, group);
  list->Update();
  return index;
}

int LWindow::ISLAddWithBitmap(int id, const char* caption, const LGuiImage& picture, uint32_t data, int width,
                              int height, int group) {
  LImageSelectionList* list = ISLGetThisProperty(id);
  if (list == nullptr)
    return -1;
  // The first picture's size settles the list's: after 64 by 48, a later call with 32 by 32 keeps
  // 64 by 48. Each dimension is filled in only while it is still 0, and this is done before the
  // picture is added.
  list->SetImageSize(list->GetImageWidth() == 0 ? width : list->GetImageWidth(),
                     list->GetImageHeight() == 0 ? height : list->GetImageHeight());
  // A picture that did not load leaves its item without one.
  int image = picture.IsEmpty() ? -1 : list->AddImage(picture);
  int index = list->AddItem(image, caption, data, group);
  list->Update();
  return index;
}

int LWindow::ISLAddBatch(int id, const std::vector<LGuiImage>& pictures, const std::vector<ISLBatchItem>& items,
                         int width, int height, int group) {
  LImageSelectionList* list = ISLGetThisProperty(id);
  if (list == nullptr)
    return -1;
  list->SetImageSize(list->GetImageWidth() == 0 ? width : list->GetImageWidth(),
                     list->GetImageHeight() == 0 ? height : list->GetImageHeight());
  // Stays -1 when there are no items; otherwise the index of the first one added is returned.
  int first = -1;
  for (const ISLBatchItem& item : items) {
    // Each item gets a pool entry of its own, so that replacing its picture leaves the
    // others; the entries share the picture's pixels.
    const bool has = item.picture >= 0 && size_t(item.picture) < pictures.size() &&
                     !pictures[size_t(item.picture)].IsEmpty();
    // An item whose picture number is negative, past the end or names an empty picture is still
    // added, with -1 for no image. With two pictures, numbers 0 and 1 are usable and 2 is not.
    const int image = has ? list->AddImage(pictures[size_t(item.picture)]) : -1;
    const int index = list->AddItem(image, item.caption.c_str(), item.data, group);
    if (first < 0)
      first = index;
  }
  list->Update();
  return first;
}

void LWindow::ISLSetImages(int id, const ISLImages* images, int width, int height) {
  LImageSelectionList* list = ISLGetThisProperty(id);
  if (list == nullptr)
    return;
  // A 0 in either dimension leaves the present image size alone, so a caller can change the images
  // without restating it.
  if (width != 0 && height != 0)
    list->SetImageSize(width, height);
  // The icons are copied up to the end marker, in order, so image i of the list is entry i of the
  // array. A null array passes on a count of 0.
  int count = CountImages(images);
  std::vector<int> icons;
  for (int i = 0; i < count; ++i)
    icons.push_back(images[i].icon);
  list->SetImages(icons.data(), count);
  list->Update();
}

void LWindow::ISLReplaceImage(int id, int index, const LGuiImage& picture) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->ReplaceImage(index, picture);
}

void LWindow::ISLSetString(int id, int index, const char* caption) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->SetItemCaption(index, caption);
}

void LWindow::ISLDeleteItem(int id, int index) {
  if (LImageSelectionList* list = ISLGetThisProperty(id)) {
    list->RemoveItem(index);
    list->Update();
  }
}

void LWindow::ISLClear(int id) {
  if (LImageSelectionList* list = ISLGetThisProperty(id)) {
    list->RemoveAllItems();
    list->Update();
  }
}

void LWindow::ISLAddGroup(int id, int group, const char* title) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->AddGroup(group, title);
}

void LWindow::ISLEnableGroups(int id) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->EnableGroups(true);
}

void LWindow::ISLSetIconSpacing(int id, int horizontal, int vertical) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->SetIconSpacing(horizontal, vertical);
}

// Still acts when the id has no list: the plain control with that id is moved instead.
void LWindow::ISLMovePixels(int id, int x, int y, int width, int height) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->MoveControlPixels(x, y, width, height);
  else
    MoveControlPixels(id, x, y, width, height);
}

// Without a list the bounds are left untouched, so the caller should set them beforehand if it
// reads them regardless.
void LWindow::ISLGetItemBounds(int id, int index, LRectangle& bounds) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->GetItemBounds(index, bounds);
}

void LWindow::ISLSetBkWatermark(int id, int resource) {
  if (LImageSelectionList* list = ISLGetThisProperty(id)) {
    list->SetBackgroundWatermark(resource);
    list->Update();
  }
}

void LWindow::ISLSetStyleDefaultText(int id, const char* text) {
  if (LImageSelectionList* list = ISLGetThisProperty(id)) {
    list->SetDefaultText(text);
    list->Update();
  }
}

void LWindow::ISLDisableBuiltInToolTip(int id) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->DisableBuiltInToolTip();
}

// Pairs with ISLResumeRedraw around a run of changes, since calls such as ISLAdd update the list
// each time.
void LWindow::ISLSuspendRedraw(int id) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->SetPaintingEnabled(false);
}

void LWindow::ISLResumeRedraw(int id) {
  if (LImageSelectionList* list = ISLGetThisProperty(id)) {
    // Painting must be on again before the update, so that the changes made meanwhile can be
    // shown.
    list->SetPaintingEnabled(true);
    list->Update();
  }
}

void LWindow::HandleISLSelChange(int id, int command) {
  // The list holds one command for each kind of event, so a second call replaces the first. The
  // three methods below do the same for their own event.
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->selectionCommand = command;
}

void LWindow::HandleISLClick(int id, int command) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->clickCommand = command;
}

void LWindow::HandleISLDoubleClick(int id, int command) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->doubleClickCommand = command;
}

void LWindow::HandleISLRightClick(int id, int command) {
  if (LImageSelectionList* list = ISLGetThisProperty(id))
    list->rightClickCommand = command;
}

// Steps to a selected item straight away, so a loop asks IsValid first and calls Next at the end
// of each round. The list's pointer is held, not the id, so the list must not be destroyed while
// the iterator is in use.
LWindow::ISLSelectedIterator::ISLSelectedIterator(LWindow& window, int id) : list_(window.ISLGetThisProperty(id)) {
  Next();
}

void LWindow::ISLSelectedIterator::Next() {
  if (list_ == nullptr)
    return;
  // Moves at least one step, then passes over unselected items. With items 0 to 3 and 1 and 3
  // selected, it goes from 1 to 3, then stops at 4, which is not valid. Validity is tested first,
  // so the selection is not asked about an index past the end.
  do
    ++index_;
  while (list_->IsItemValid(index_) && !list_->IsItemSelected(index_));
}

// False both when the id had no list and when the selected items are used up, so a loop over a
// missing list simply does not run.
bool LWindow::ISLSelectedIterator::IsValid() const { return list_ != nullptr && list_->IsItemValid(index_); }
