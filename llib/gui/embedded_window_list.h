// LEmbeddedWindowList: an embedded window that owns titled panels, stacks them from the top
// without gaps (a collapsed panel takes its title bar only) and scrolls the stack when it
// is taller than the view. In single-open mode one panel is open, highlighted and cannot
// collapse; the others are closed. The panels' messages 100, 101 and 102 go on unchanged
// to the parent of the window that hosts the list, whose owner acts on them.
// LEmbeddedWindowTitledContainer puts a plain title strip (control 900) above such a list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "llib/gui/embedded_window_titled.h"

class LEmbeddedWindowList : public LEmbeddedWindow, public LInterWinMessageHandler {
public:
  LEmbeddedWindowList(bool singleOpen, bool verticalScroll);
  ~LEmbeddedWindowList() override;
  // Inside the host's own area, also when the host is itself embedded.
  bool Init(LWindow& host);

  bool AddPanel(std::unique_ptr<LEmbeddedWindowTitled> panel, bool atEnd);
  void DeletePanelByTitleId(int id);
  void MovePanelUp(int index);
  void MovePanelDown(int index);
  LEmbeddedWindowTitled* GetPanelAtIndex(int index) const;
  int GetPanelIndexFromTitleBarId(int id) const;
  int GetPanelCount() const { return int(panels_.size()); }
  int GetActivePanelIndex() const;
  int GetActivePanelTitleBarId() const;
  void SetActivePanelByIndex(int index, bool collapsed);
  void SetActivePanelByTitleBarId(int id, bool collapsed);
  void ResetContentSize();
  void MovePanelsPixels(int x, int y, int width, int height);
  void Clear();
  bool IsSingleOpen() const { return singleOpen_; }

  void LayoutControls(int x, int y, int width, int height) override;
  void InitDialog() override;
  void DestroyDialog() override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;

private:
  void Relayout();

  std::vector<std::unique_ptr<LEmbeddedWindowTitled>> panels_;  // top first
  bool singleOpen_;
};

class LEmbeddedWindowTitledContainerTitleBar : public LPaintControl {
public:
  LEmbeddedWindowTitledContainerTitleBar(const char* title, bool bold);
  void Paint(LPaintContext& ctx) override;

private:
  std::string title_;
  LGuiFont font_;
};

inline constexpr int kLContainerTitleStripId = 900;

class LEmbeddedWindowTitledContainer : public LEmbeddedWindow, public LInterWinMessageHandler {
public:
  static constexpr int kStripHeight = 26;

  LEmbeddedWindowTitledContainer(const char* title, bool singleOpen, bool boldTitle, bool verticalScroll, bool flag);

  void SetActivePanelByIndex(int index, bool collapsed);
  void SetActivePanelByTitleBarId(int id, bool collapsed);
  LEmbeddedWindowList& GetList() { return list_; }

  void InitDialog() override;
  void LayoutControls(int x, int y, int width, int height) override;
  void DestroyDialog() override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;

  // The panels from the top.
  class PanelIterator {
  public:
    explicit PanelIterator(LEmbeddedWindowTitledContainer& container) : list_(container.list_) {}
    bool IsValid() const { return list_.GetPanelAtIndex(index_) != nullptr; }
    void Next() { ++index_; }
    LEmbeddedWindowTitled* Get() const { return list_.GetPanelAtIndex(index_); }

  private:
    LEmbeddedWindowList& list_;
    int index_ = 0;
  };

private:
  LEmbeddedWindowList list_;
  LEmbeddedWindowTitledContainerTitleBar strip_;
  int stripHeight_ = 0;  // unset until the first layout
  std::string title_;
};
