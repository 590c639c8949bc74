// LTabBar: a painted row of tabs bound to one pane of a window. Every measure scales from
// the bar's height; tabs that do not fit scroll with two arrow buttons; clicks reach the
// window as plain command ids (0: not sent), and the owner reads which tab they were about
// from the public fields while it handles them. The bar never removes a tab by itself.
// Captions are measured once when they change, in "Arial" 13. Main thread only.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/gui_geometry.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/tool_tip_handler.h"

class LGraphicsPath;

class LTab : public LListable {
public:
  char szText[260] = {};
  char szTooltip[260] = {};
  char szSuperscriptText[260] = {};
  uint32_t dataTag = 0;
  bool bShowCloseButton = true;
  RECT bounds;
  RECT textBounds;
  RECT superscriptTextBounds;
  RECT closeButtonBounds;
  int iWidth = 0;
  // Widths of the two texts, measured when they were set.
  int textWidth = 0;
  int superscriptWidth = 0;
};

class LTabBar : public LPaintControlPrePaint, public LToolTipHandler {
public:
  LTabBar() = default;
  ~LTabBar() override;

  void Init(LWindow& window, int id);

  LTab* AddTab(const char* caption, uint32_t dataTag = 0);
  LTab* InsertTabLeft(const char* caption, uint32_t dataTag = 0);
  void RemoveTab(LTab* tab);
  void RemoveAllTabs();
  void SelectTab(LTab* tab);
  void SelectTabAtIndex(int index);
  void SelectTabWithDataTag(uint32_t tag);
  LTab* GetTabAtIndex(int index);
  LTab* GetTabWithDataTag(uint32_t tag);
  int GetSelectedTabIndex() const;
  int GetTabCount() const { return static_cast<int>(tabs.GetCount()); }
  void SetHighlightedTab(LTab* tab);
  void SetTabTooltip(LTab* tab, const char* text);
  void SetTabTooltipWithDataTag(uint32_t tag, const char* text);
  void SetTabSuperscriptText(LTab* tab, const char* text);
  void SetTabText(LTab* tab, const char* text);
  void ShowCloseButtons(bool show);
  void ShowTabCloseButton(LTab* tab, bool show);
  LTab* MapPointToTab(int x, int y);
  LTab* MapPointToTabCloseButton(int x, int y);

  void ScrollToShowTab(LTab* tab);
  void ScrollLeft();
  void ScrollRight();
  void ClampScrollOffset();
  void LayoutTabs();

  // Measures from the current height H and width W.
  int GetBottomSpaceHeight() const;
  int GetTabsBottom() const;
  int GetScrollButtonTopWidth() const;
  int GetScrollButtonBottomWidth() const;
  int GetScrollButtonTop() const;
  int GetSelectedTabTop() const;
  int GetNonSelectedTabsTop() const;
  int GetTabPaddingX() const;
  int GetTabPaddingY() const;
  int GetSuperscriptLeftSpacing() const;
  int GetTabContentHeight() const;
  int GetTabContentPaddedHeight() const;
  int GetCloseButtonWidth() const;
  int GetCloseButtonLeftSpacing() const;
  int GetScrollingTabAreaRight() const;
  int GetScrollingTabAreaWidth() const;
  int GetTotalTabsWidth() const;
  int GetMaxScrollOffset() const;
  bool IsScrollingRequired() const;
  bool CanScrollRight() const;
  bool IsScrollButtonLeftShown() const { return IsScrollingRequired() && iScrollOffset < 0; }
  bool IsScrollButtonRightShown() const { return CanScrollRight(); }
  int GetTabWidth(const LTab* tab) const;
  static int GetTabTextWidth(const char* text);
  static int GetTabSuperscriptTextWidth(const char* text) { return GetTabTextWidth(text); }
  bool IsTabScrolledOffscreenCompletely(const LTab* tab) const;
  bool IsTabScrolledOffscreenPartially(const LTab* tab) const;
  bool IsPointOverScrollButtonLeft(int x, int y) const;
  bool IsPointOverScrollButtonRight(int x, int y) const;
  bool IsPointOverScrollButton(int x, int y) const;

  // Drawing, for derived bars that paint in their own order.
  void Prepaint(LPaintContext& ctx) override;
  void DrawTab(LPaintContext& ctx, LTab* tab);
  void DrawSelectedTab(LPaintContext& ctx);
  void DrawScrollButtons(LPaintContext& ctx);
  void DrawTabText(LPaintContext& ctx, LTab* tab);
  void DrawTabSuperscriptText(LPaintContext& ctx, LTab* tab);
  void DrawTabCloseButton(LPaintContext& ctx, LTab* tab);
  void FillTabBackground(LPaintContext& ctx, LTab* tab);
  void GetTabOutline(LGraphicsPath& path, const LTab* tab, int inset) const;
  void GetSelectedTabOutlinePath(LGraphicsPath& path) const;
  void GetScrollButtonPathLeft(LGraphicsPath& path) const;
  void GetScrollButtonPathRight(LGraphicsPath& path) const;
  static void GetScrollArrowPath(LGraphicsPath& path, float size, float cx, float cy, bool pointingLeft);
  static void GetCloseButtonPath(LGraphicsPath& path, float cx, float cy, float size);

  LGuiColor GetTextColor() const;
  LGuiColor GetCloseButtonColor() const;
  LGuiColor GetScrollArrowColor() const;
  LGuiColor GetScrollButtonTopColor() const;
  LGuiColor GetTabTopColor() const;
  LGuiColor GetTabTopSelectedColor() const;
  LGuiColor GetTabBottomColor() const;
  LGuiColor GetTabBottomSelectedColor() const;
  LGuiColor GetTextColor(const LTab* tab) const;
  LGuiColor GetTabTopColor(const LTab* tab) const;
  LGuiColor GetTabBottomColor(const LTab* tab) const;

  void EvSize() override;
  void EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvDoubleClick(int x, int y) override;
  void EvRButtonDown(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  void EvMButtonDown(int x, int y) override;
  void EvMButtonUp(int x, int y) override;

  LList<LTab> tabs;
  LTab* pSelectedTab = nullptr;
  LTab* pHighlightedTab = nullptr;
  LTab* pPressedTab = nullptr;
  LTab* pTabLastCloseRequested = nullptr;
  LTab* pTabLastRightClicked = nullptr;
  bool bSelectedTabVisibleOnLastLayout = true;
  bool bShowCloseButtons = false;
  LTab* pTabWithHighlightedCloseButton = nullptr;
  LTab* pTabWithPressedCloseButton = nullptr;
  char szCloseButtonTooltip[260] = "Close this tab";
  bool bMiddleMouseButtonCloseEnabled = false;
  bool bScrollButtonLeftHighlighted = false;
  bool bScrollButtonRightHighlighted = false;
  int32_t iScrollOffset = 0;
  LWindow* pParentWindow = nullptr;
  uint16_t commandIdTabSelectRequested = 0;
  uint16_t commandIdTabSelected = 0;
  uint16_t commandIdTabCloseRequested = 0;
  uint16_t commandIdTabRightClicked = 0;

private:
  LTab* MakeTab(const char* caption, uint32_t dataTag);
  bool Contains(const LTab* tab) const;
  void SendCommandId(uint16_t id);
  void ClearPressed();
  void SetTipOver(const char* text);
  int H() const { return surfaceHeight; }
  int W() const { return surfaceWidth; }
};
