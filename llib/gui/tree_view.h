// LTreeView: a tree of text items with icons over a data browser. The tree keeps its items
// in a table by index (slot 0 stands for the top level and is never used) and hands them to
// the browser by index; a folder's children reach the browser only when it opens, and a
// label becomes editable only on a click into the item that was already selected.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "llib/gui/data_browser.h"
#include "llib/gui/window.h"

#include "llib/gui/gui_icon.h"

namespace platform::ui { class Event; enum class EventStatus; }

inline constexpr uint32_t kLTagTreeEditLabels = 0x54566574;  // 'TVet'
inline constexpr uint32_t kLTagTreeSorted = 0x54567374;      // 'TVst'
inline constexpr uint32_t kLTagTreeSelectionChanged = 0x54567363;  // 'TVsc'
inline constexpr uint32_t kLTagTreeDoubleClick = 0x54566463;       // 'TVdc'
inline constexpr uint32_t kLTagTreeEditHandler = 0x54566568;       // 'TVeh'
inline constexpr uint32_t kLTagTreeEditState = 0x54566573;         // 'TVes'
// Marks a control whose 'Thic' object is a tree, not a list.
inline constexpr uint32_t kLTagTreeObject = 0x54567472;            // 'TVtr'
constexpr uint32_t TVColumnProperty(int column) {
  return 0x636c3030u + uint32_t((column + 1) / 10) * 0x100u + uint32_t((column + 1) % 10);  // 'cl01' ...
}

class LTreeViewLabelEditHandler {
public:
  virtual ~LTreeViewLabelEditHandler() = default;
  virtual void EvTVLabelEditStarted(int /*id*/, int /*item*/) {}
  virtual void EvTVLabelEditCancelled(int /*id*/, int /*item*/) {}
  virtual void EvTVLabelEditFinished(int id, int item, const char* text) = 0;
};

class LTreeView {
public:
  static constexpr int kMaxIcons = 100;
  struct Row {
    bool container = false;
    LGuiIcon* icon = nullptr;
    uint32_t userData = 0;
    int parent = 0;
    std::string texts[12];
  };

  ~LTreeView();
  static void Init(LWindow& window, int id);
  static LTreeView* GetTreeView(LWindow& window, int id);
  static LTreeView* GetTreeView(ControlRef control);

  void AddColumn(int column, const char* title, int width, int align);
  int AddNewItem();
  int AddString(const char* text, int parent);
  void SetString(int item, const char* text, int column);
  const char* GetString(int item, int column) const;
  void SetParent(int item, int parent);
  void SetIcon(int item, int icon);
  LGuiIcon* GetIcon(int item) const;
  void SetUserData(int item, uint32_t value);
  uint32_t GetUserData(int item) const;
  int GetParent(int item) const;
  int GetFirstChild(int item) const;
  int GetRoot() const;
  void SetImages(const int* icons);
  void SelectItem(int item);
  int GetSelection() const;
  void AddChildItems(int item);
  void RemoveItem(int item);
  bool IsValid(int item) const { return item > 0 && size_t(item) < rows_.size() && rows_[size_t(item)] != nullptr; }
  int GetCapacity() const { return int(rows_.size()); }
  void HdlTVEndLabelEdit(ControlRef control, int item);

  LDataBrowser& GetBrowser() { return browser_; }

private:
  LTreeView() : rows_(32) {}
  bool ItemData(uint32_t item, uint32_t property, LDataBrowser::Cell& cell, bool set);
  bool Less(uint32_t a, uint32_t b) const;
  void Notify(uint32_t item, int message);
  platform::ui::EventStatus MouseDown(platform::ui::Event& event);
  int ColumnOfProperty(uint32_t property) const;

  LDataBrowser browser_;
  ControlRef control_ = nullptr;
  LWindow* window_ = nullptr;
  std::vector<std::unique_ptr<Row>> rows_;
  std::vector<std::unique_ptr<LGuiIcon>> icons_;
  int lastSelected_ = 0;
  int previousSelected_ = 0;
  bool labelEditing_ = false;
  bool sorting_ = false;
  uint64_t handler_ = 0;
  uint64_t mouseHandler_ = 0;
};
