// The data-browser view kind: rows in columns, with open and closed containers, drawn,
// scrolled and edited by the view. The view keeps no row of its own: it asks its source for
// the items of each container, every cell, the selection and the open containers, and tells
// it what the user does (a header click, an edit, a check box, a container opened or
// closed, a scroll, a column resized). Rows are known by item ids (never 0), columns by
// property. Header and rows have fixed heights, so the source can hit-test by itself.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/paint/picture.h"
#include "platform/ui/drag.h"
#include "platform/ui/four_char_code.h"
#include "platform/ui/view.h"

namespace platform::ui {

inline constexpr uint32_t kViewKindDataBrowser = FourCharCode("datb");
inline constexpr int kBrowserViewHeaderHeight = 20;
inline constexpr int kBrowserViewRowHeight = 18;

struct BrowserViewColumn {
  uint32_t property = 0;
  std::string title;
  int width = 0;  // 0 hides the column
  TextAlignment alignment = TextAlignment::kLeft;
  bool checkBox = false;
  bool editable = false;  // text that the program may open an editor on
  bool disclosure = false;  // where the open and close triangles go
  bool menu = false;  // each cell is a choice among its menu's texts
};

struct BrowserViewCell {
  std::string text;
  paint::Picture icon;  // shown before the text at its own size
  bool hasCheck = false;
  bool checked = false;
  // A menu column's choices and the chosen one, from 1 (0: none).
  std::vector<std::string> menu;
  int chosen = 0;
};

struct BrowserViewSource {
  // The shown items of a container (0: the top level) in display order.
  std::function<std::vector<uint32_t>(uint32_t container)> children;
  std::function<bool(uint32_t item)> isContainer;
  std::function<bool(uint32_t item)> isOpen;
  std::function<bool(uint32_t item)> isSelected;
  std::function<BrowserViewCell(uint32_t item, uint32_t property)> cell;
  // The user's doings. text is null for an edit that was given up.
  std::function<void(uint32_t item, uint32_t property, const std::string* text)> editEnded;
  // A menu cell's editor: the choice, from 1; a menu closed without one ends as editEnded
  // with no text.
  std::function<void(uint32_t item, uint32_t property, int chosen)> menuChosen;
  std::function<void(uint32_t item, uint32_t property, bool checked)> checkClicked;
  // The arrow, Home, End and page keys moved to the item; extend: with Shift.
  std::function<void(uint32_t item, bool extend)> keySelected;
  std::function<void(uint32_t property)> headerClicked;
  std::function<void(uint32_t item, bool open)> containerToggled;
  std::function<void(int left, int top)> scrolled;
  std::function<void(uint32_t property, int width)> columnResized;
  // The tag over a cell: text comes filled with the whole cell text when the cell cuts it,
  // empty otherwise. False: no tag at all, not even the view's own.
  std::function<bool(uint32_t item, uint32_t property, std::string& text)> itemHelp;
  // Drags over the rows, at item (0: over no row), while dragOver is set: true takes the
  // drag there; a drag it refuses on entering goes on to the window.
  std::function<bool(const DragContent& drag, uint32_t item)> dragOver;
  std::function<void(const DragContent& drag, uint32_t item)> dropped;
};

// All of these do nothing for a view of another kind.
void SetBrowserViewSource(View* view, BrowserViewSource source);
void SetBrowserViewColumns(View* view, const std::vector<BrowserViewColumn>& columns);
// Items were added, removed, reordered, opened or closed: asked again.
void ReloadBrowserView(View* view);
// Only cells or the selection changed: drawn again.
void RefreshBrowserView(View* view);
void SetBrowserViewScroll(View* view, int left, int top);
void GetBrowserViewScroll(const View* view, int* left, int* top);
void SetBrowserViewScrollBars(View* view, bool horizontal, bool vertical);
// Clickable headers with the order shown on the column (property 0: none).
void SetBrowserViewSorting(View* view, bool clickable, uint32_t property, bool ascending);
// Opens the cell's editor on its text, or a menu column's menu of its choices under the
// cell; false when the item or column is not shown, or the menu has no choice.
bool OpenBrowserViewEditor(View* view, uint32_t item, uint32_t property);
// Ends an open editor without telling the source.
void CloseBrowserViewEditor(View* view);
bool IsBrowserViewEditing(const View* view);
// The item under a point of the view's rows area, 0 over none (for tests and drags).
uint32_t BrowserViewItemAt(const View* view, Point local);

}  // namespace platform::ui
