// LDragSource: the mix-in that makes a window's list views and image selection lists
// sources of drags (clips dragged from the bins onto the timeline). The drag itself is the
// control family's own handler; this only makes, holds and removes one handler a control.
#pragma once

#include <memory>
#include <vector>

#include "llib/gui/image_selection_list.h"
#include "llib/gui/list_view_drag_handler.h"

class LWindow;

class LDragSourceHolder {
public:
  virtual ~LDragSourceHolder() = default;
};

class LDragSourceHolderListView : public LDragSourceHolder, public LListViewDragHandler {
public:
  LDragSourceHolderListView(LWindow& window, int id);
  ~LDragSourceHolderListView() override;
  void EvLVDragFinish(int, int) override {}

private:
  LWindow& window_;
  int id_;
};

class LDragSourceHolderImageSelectionList : public LDragSourceHolder, public LImageSelectionListDragHandler {
public:
  LDragSourceHolderImageSelectionList(LWindow& window, int id);
  ~LDragSourceHolderImageSelectionList() override;

private:
  LWindow& window_;
  int id_;
};

class LDragSource {
public:
  LDragSource() = default;
  LDragSource(const LDragSource&) = delete;
  LDragSource& operator=(const LDragSource&) = delete;
  virtual ~LDragSource() { ReleaseDragSource(); }

  // Any control other than a list view or an image selection list stays undraggable.
  void InitDragSource(LWindow& window, int id, const char* description);
  // Before the controls go; a second call finds nothing left.
  void ReleaseDragSource();
  int GetDragSourceCount() const { return static_cast<int>(holders_.size()); }
  // The newest first.
  const LDragSourceHolder* GetDragSourceHolder(int index) const { return holders_[index].get(); }

private:
  std::vector<std::unique_ptr<LDragSourceHolder>> holders_;
};

// Whether control id of the window is an image selection list.
bool LIsControlImageSelectionList(LWindow& window, int id);
