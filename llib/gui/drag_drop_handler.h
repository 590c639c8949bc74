// LDragDropHandler: what a view of a window does with drags. A handler registers for a
// window's root view (an embedded window registers its own, so each panel has its own);
// while something is dragged over the window, the handler of the view under the mouse is
// asked whether it takes the drag, hears of its progress and gets the drop. Three kinds of
// drags are told apart: rows of the program's list views, items of its image selection
// lists, and files. LDragDropHandlerHolder is the window's table of handlers, made with the
// first registration and gone with the last. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gui/dropped_file_data.h"
#include "llib/gui/window.h"

class LDragDropHandler {
public:
  virtual ~LDragDropHandler();

  virtual bool EvDragStarted(LDroppedFileData&) { return true; }
  virtual bool EvDragStarted(LDroppedListViewElement) { return false; }
  virtual bool EvDragStarted(LDroppedImageSelectionListElement) { return false; }
  virtual void EvDragging(LDroppedFileData&) {}
  virtual void EvDragging(LDroppedListViewElement) {}
  virtual void EvDragging(LDroppedImageSelectionListElement) {}
  virtual void EvDropFiles(LDroppedFileData& data) = 0;
  virtual void EvDropListViewElement(LDroppedListViewElement&) {}
  virtual void EvDropImageSelectionListElement(LDroppedImageSelectionListElement) {}
  virtual void EvDragStopped() {}

  void DragDropInit(LWindow& window);
  void DragDropDestroy(LWindow& window);

  // True when the drag was taken where it is (noErr); false shows it refused.
  bool DragTrackingHandler(int message, WindowRef window, const platform::ui::DragContent& drag);
  void DragReceivingHandler(WindowRef window, const platform::ui::DragContent& drag);

  static bool IsFilePathsData(LDroppedFileData& data);
  // Only a drag of this process names a list, and only a list alive now.
  static bool GetListViewElementFromDrag(LDroppedListViewElement& element, LDroppedFileData& data);
  static bool GetImageSelectionListElementFromDrag(LDroppedImageSelectionListElement& element,
                                                   LDroppedFileData& data);

  bool IsAccepted() const { return accepted_; }

private:
  bool accepted_ = false;
};

class LDragDropHandlerHolder {
public:
  static constexpr size_t kMaxRecords = 512;

  // False when the window's table is full.
  static bool Install(WindowRef window, ControlRef view, LDragDropHandler* handler);
  static void Uninstall(WindowRef window, ControlRef view, LDragDropHandler* handler);
  // Null when the window has no table.
  static LDragDropHandlerHolder* Get(WindowRef window);

  LDragDropHandler* GetDragDropHandler(int message, WindowRef window,
                                       const platform::ui::DragContent& drag);
  static bool IsFileDragDrop(const platform::ui::DragContent& drag);
  static void SetupDefaultCursor(int message);
  void UnregisterRecord(ControlRef view, LDragDropHandler* handler);
  size_t GetRecordCount() const { return records_.size(); }

private:
  struct Record {
    ControlRef view;
    LDragDropHandler* handler;
  };
  explicit LDragDropHandlerHolder(WindowRef window) : window_(window) {}
  bool Track(int message, const platform::ui::DragContent& drag);
  void Receive(const platform::ui::DragContent& drag);

  std::vector<Record> records_;
  LDragDropHandler* current_ = nullptr;
  WindowRef window_;
};

// The view under the point; else the content view; else the root view.
ControlRef LDragDropHandlerFindControl(platform::ui::Point point, WindowRef window);
// False for a window without its object, with a disabled root view, or under a modal window.
bool CanAcceptDragDropEvent(WindowRef window);
