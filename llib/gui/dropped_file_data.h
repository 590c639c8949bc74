// What a drag over a window carries, as its handler sees it: the drag and the point in the
// window, the files it holds (LDroppedFilesIterator), and elements of the program's own
// lists, which only a drag that started in this process can name.
#pragma once

#include <cstdint>

#include "llib/gui/drag_source_list.h"
#include "llib/unix/file.h"
#include "platform/ui/drag.h"

struct LDroppedFileData {
  LDroppedFileData(const platform::ui::DragContent& content)
      : drag(&content), x(content.GetLocation().x), y(content.GetLocation().y) {}
  const platform::ui::DragContent* drag;
  int x;
  int y;
};

// Rows of a list view: the source list ('tLVs') and a value of it ('magn').
struct LDroppedListViewElement {
  const LDroppedFileData* drag = nullptr;
  LDragSourceList* source = nullptr;
  uint32_t value = 0;
  bool IsValid() const { return drag != nullptr && source != nullptr; }
};

// Items of an image selection list: the source list ('isds').
struct LDroppedImageSelectionListElement {
  const LDroppedFileData* drag = nullptr;
  LDragSourceList* source = nullptr;
  bool IsValid() const { return drag != nullptr && source != nullptr; }
};

inline constexpr char kLDragFlavorListView[] = "tLVs";
inline constexpr char kLDragFlavorListViewValue[] = "magn";
inline constexpr char kLDragFlavorImageSelectionList[] = "isds";

// The dropped files in order, each path registered with the bookmark store as it is
// reached; a path longer than a path buffer is skipped, never cut.
class LDroppedFilesIterator {
public:
  explicit LDroppedFilesIterator(const LDroppedFileData& data);
  bool IsValid() const { return index_ <= count_; }
  void Next();
  const char* GetFilePath() const { return path_; }
  uint32_t GetCount() const { return count_; }
  uint32_t GetIndex() const { return index_; }

private:
  const LDroppedFileData& data_;
  LFilePathBuffer path_ = {};
  uint32_t count_;
  uint32_t index_ = 0;  // from 1
};
