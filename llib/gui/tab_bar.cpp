/*
 * Lays out, paints and operates a row of tabs that scrolls sideways when it is wider than the bar.
 * LayoutTabs turns the tab list, the selection and iScrollOffset into the rectangles that hit
 * tests, scrolling and painting read, so it must run after a change to one of them. Sizes are
 * fractions of the bar's height. The mouse handlers keep plain pointers to the highlighted and
 * pressed tabs, which RemoveTab resets, and tell the parent window through command ids what the
 * user did.
 */
#include "llib/gui/tab_bar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "llib/gui/graphics_path.h"
#include "llib/gui/gui_brush.h"
#include "llib/gui/measure_text.h"
#include "llib/gui/window.h"

namespace {

const LGuiColor kOutline(173, 173, 173);
const LGuiColor kDisabledGrey(128, 128, 128);

int Round(double v) { return static_cast<int>(std::lround(v)); }
// Keeps spacings and sizes at one pixel or more in a very low bar.
int RoundAtLeast1(double v) { return Round(std::max(1.0, v)); }

// One font for measuring captions and for painting, so the widths in the layout fit what is drawn.
const LGuiFont& TabFont() {
  static const LGuiFont font(13, false, false, false, "Arial");
  return font;
}

void CopyText(char* out, const char* text) {
  // strncpy writes no terminator when the text fills all 259 characters, so the last byte is set
  // by hand. A null text becomes an empty one.
  std::strncpy(out, text != nullptr ? text : "", 259);
  out[259] = '\0';
}

// All four edges count as inside. Neighbouring tabs share an edge, so with tabs at 20 to 96 and 96
// to 172 a point at 96 belongs to the first in the list.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

}  // namespace

LTabBar::~LTabBar() { tabs.Clear(); }

void LTabBar::Init(LWindow& window, int id) {
  // The parent window receives the commands sent by SendCommandId.
  pParentWindow = &window;
  LPaintControl::Init(window, id);
  InitToolTipHandler(window, id);
}

int LTabBar::GetTabTextWidth(const char* text) {
  if (text == nullptr || *text == '\0')
    return 0;
  // One kept context: measuring over a fresh image per caption is what made painting slow.
  static std::unique_ptr<QMMeasureText> measure;
  if (!measure)
    measure = std::make_unique<QMMeasureText>(nullptr, TabFont());
  SIZE size;
  measure->Measure(text, size);
  return size.cx;
}

LTab* LTabBar::MakeTab(const char* caption, uint32_t dataTag) {
  auto* tab = new LTab;
  CopyText(tab->szText, caption);
  // Measures the copy and not the argument, so a caption cut at 259 characters gets the width of
  // what is drawn.
  tab->textWidth = GetTabTextWidth(tab->szText);
  tab->dataTag = dataTag;
  return tab;
}

// The returned pointer stays the caller's handle for the tab until the tab is removed.
LTab* LTabBar::AddTab(const char* caption, uint32_t dataTag) {
  LTab* tab = MakeTab(caption, dataTag);
  tabs.AddBottom(tab);
  LayoutTabs();
  return tab;
}

LTab* LTabBar::InsertTabLeft(const char* caption, uint32_t dataTag) {
  LTab* tab = MakeTab(caption, dataTag);
  tabs.AddTop(tab);
  LayoutTabs();
  return tab;
}

// Compares addresses only and never reads through the argument, so a pointer to a tab already
// removed may be asked about.
bool LTabBar::Contains(const LTab* tab) const {
  for (LListWalker<const LTab> it(tabs); it.IsValid(); ++it)
    if (it.Get() == tab)
      return true;
  return false;
}

void LTabBar::RemoveTab(LTab* tab) {
  if (tab == nullptr)
    return;
  // Each kept pointer to the tab is reset before the tab goes, or painting and mouse handling
  // would read freed memory. Removing the selected tab leaves no tab selected.
  for (LTab** ref : {&pSelectedTab, &pHighlightedTab, &pPressedTab, &pTabWithHighlightedCloseButton,
                     &pTabWithPressedCloseButton, &pTabLastCloseRequested, &pTabLastRightClicked})
    if (*ref == tab)
      *ref = nullptr;
  Update();
  for (LListIterator<LTab> it(tabs); it.IsValid(); ++it) {
    if (it.Get() == tab) {
      tabs.Delete(it);
      // The layout comes first because the clamp works with the bounds and widths it sets. With
      // fewer tabs the old offset may lie beyond the new end.
      LayoutTabs();
      ClampScrollOffset();
      // Leaves at once, as the iterator's tab is gone.
      return;
    }
  }
}

void LTabBar::RemoveAllTabs() {
  if (tabs.IsEmpty())
    return;
  // The pointers are reset before the list is emptied, for the same reason as in RemoveTab.
  pSelectedTab = pHighlightedTab = pPressedTab = pTabWithHighlightedCloseButton = pTabWithPressedCloseButton =
      pTabLastCloseRequested = pTabLastRightClicked = nullptr;
  tabs.Clear();
  iScrollOffset = 0;
  Update();
}

// Null clears the selection. No command is sent from here, so a selection made in code stays
// silent; EvLButtonDown sends the commands for a click.
void LTabBar::SelectTab(LTab* tab) {
  if (tab == pSelectedTab)
    return;
  pSelectedTab = tab;
  // The new bounds must be in place before ScrollToShowTab reads them.
  LayoutTabs();
  if (tab != nullptr)
    ScrollToShowTab(tab);
}

void LTabBar::SelectTabAtIndex(int index) {
  // An index outside the list leaves the selection as it is.
  if (LTab* tab = GetTabAtIndex(index))
    SelectTab(tab);
}

void LTabBar::SelectTabWithDataTag(uint32_t tag) {
  if (LTab* tab = GetTabWithDataTag(tag))
    SelectTab(tab);
}

LTab* LTabBar::GetTabAtIndex(int index) {
  int i = 0;
  for (LListWalker<LTab> it(tabs); it.IsValid(); ++it, ++i)
    if (i == index)
      return it.Get();
  return nullptr;
}

LTab* LTabBar::GetTabWithDataTag(uint32_t tag) {
  for (LListWalker<LTab> it(tabs); it.IsValid(); ++it)
    if (it->dataTag == tag)
      return it.Get();
  return nullptr;
}

int LTabBar::GetSelectedTabIndex() const {
  int i = 0;
  for (LListWalker<const LTab> it(tabs); it.IsValid(); ++it, ++i)
    if (it.Get() == pSelectedTab)
      return i;
  // Also the answer when no tab is selected, since no list entry is null.
  return -1;
}

void LTabBar::SetHighlightedTab(LTab* tab) {
  // A tab from elsewhere is refused, so the highlight can't point outside the list.
  if (tab == pHighlightedTab || (tab != nullptr && !Contains(tab)))
    return;
  pHighlightedTab = tab;
  Update();
}

void LTabBar::SetTabTooltip(LTab* tab, const char* text) {
  // A tooltip that only repeats the caption is ignored, and the earlier tooltip stays.
  if (tab == nullptr || text == nullptr || std::strcmp(text, tab->szText) == 0)
    return;
  CopyText(tab->szTooltip, text);
  Update();
}

void LTabBar::SetTabTooltipWithDataTag(uint32_t tag, const char* text) { SetTabTooltip(GetTabWithDataTag(tag), text); }

void LTabBar::SetTabSuperscriptText(LTab* tab, const char* text) {
  // An unchanged text returns before the layout and the repaint. Null counts as empty.
  if (tab == nullptr || std::strcmp(text != nullptr ? text : "", tab->szSuperscriptText) == 0)
    return;
  CopyText(tab->szSuperscriptText, text);
  tab->superscriptWidth = GetTabSuperscriptTextWidth(tab->szSuperscriptText);
  LayoutTabs();
  // A shorter superscript narrows the row, which can leave the offset past its new end.
  ClampScrollOffset();
  Update();
}

void LTabBar::SetTabText(LTab* tab, const char* text) {
  if (tab == nullptr)
    return;
  CopyText(tab->szText, text);
  tab->textWidth = GetTabTextWidth(tab->szText);
  LayoutTabs();
  ClampScrollOffset();
}

void LTabBar::ShowCloseButtons(bool show) {
  if (show == bShowCloseButtons)
    return;
  bShowCloseButtons = show;
  LayoutTabs();
  ClampScrollOffset();
}

void LTabBar::ShowTabCloseButton(LTab* tab, bool show) {
  if (tab == nullptr || tab->bShowCloseButton == show)
    return;
  tab->bShowCloseButton = show;
  LayoutTabs();
  ClampScrollOffset();
}

LTab* LTabBar::MapPointToTab(int x, int y) {
  // The scroll buttons are painted over the tabs, so a point on a shown button must not reach the
  // tab beneath.
  if (IsPointOverScrollButton(x, y))
    return nullptr;
  for (LListWalker<LTab> it(tabs); it.IsValid(); ++it)
    if (Inside(it->bounds, x, y))
      return it.Get();
  return nullptr;
}

LTab* LTabBar::MapPointToTabCloseButton(int x, int y) {
  if (!bShowCloseButtons || IsPointOverScrollButton(x, y))
    return nullptr;
  // The rectangle counts only while the tab shows its button, as LayoutTabs does not reset it for
  // a tab without one.
  for (LListWalker<LTab> it(tabs); it.IsValid(); ++it)
    if (it->bShowCloseButton && Inside(it->closeButtonBounds, x, y))
      return it.Get();
  return nullptr;
}

// ---- Measures ----

int LTabBar::GetBottomSpaceHeight() const { return Round(0.1 * H()); }
// The base line on which all tabs stand: in a bar 40 high the bottom space is 4 and the line is at
// 36.
int LTabBar::GetTabsBottom() const { return H() - GetBottomSpaceHeight(); }
int LTabBar::GetScrollButtonTopWidth() const { return Round(0.9 * H()); }
int LTabBar::GetScrollButtonBottomWidth() const { return Round(1.2 * H()); }
int LTabBar::GetScrollButtonTop() const { return RoundAtLeast1(0.03 * H()); }
int LTabBar::GetSelectedTabTop() const { return RoundAtLeast1(0.03 * H()); }
int LTabBar::GetNonSelectedTabsTop() const { return RoundAtLeast1(0.15 * H()); }
int LTabBar::GetTabPaddingX() const { return RoundAtLeast1(0.2 * H()); }
int LTabBar::GetTabPaddingY() const { return RoundAtLeast1(0.1 * H()); }
int LTabBar::GetSuperscriptLeftSpacing() const { return RoundAtLeast1(0.1 * H()); }
int LTabBar::GetTabContentHeight() const { return RoundAtLeast1(0.78 * H()); }
// For a height of 40 the content is 31 and the padding 4 on each side, which leaves 23. The close
// button then gets 16 and the gap before it 5.
int LTabBar::GetTabContentPaddedHeight() const { return GetTabContentHeight() - 2 * GetTabPaddingY(); }
int LTabBar::GetCloseButtonWidth() const { return RoundAtLeast1(0.7 * GetTabContentPaddedHeight()); }
int LTabBar::GetCloseButtonLeftSpacing() const { return RoundAtLeast1(0.2 * GetTabContentPaddedHeight()); }
// Tabs scroll between half a bar height from the left and the same from the right: 20 to 380 in a
// bar of 400 by 40.
int LTabBar::GetScrollingTabAreaRight() const { return W() - H() / 2; }
int LTabBar::GetScrollingTabAreaWidth() const { return W() - 2 * (H() / 2); }

// Sums the widths stored by the last LayoutTabs, so it is out of date until that has run after a
// change.
int LTabBar::GetTotalTabsWidth() const {
  int total = 0;
  for (LListWalker<const LTab> it(tabs); it.IsValid(); ++it)
    total += it->iWidth;
  return total;
}

// The offset runs from minus this value to 0. With 500 pixels of tabs in an area of 360, that is
// -140 to 0.
int LTabBar::GetMaxScrollOffset() const { return std::max(0, GetTotalTabsWidth() - GetScrollingTabAreaWidth()); }
bool LTabBar::IsScrollingRequired() const { return GetScrollingTabAreaWidth() < GetTotalTabsWidth(); }
bool LTabBar::CanScrollRight() const { return IsScrollingRequired() && iScrollOffset > -GetMaxScrollOffset(); }

// Must add up the same pieces as LayoutTabs places, or a tab's frame would not fit its content. In
// a bar 40 high, a caption of 60 gives 2 * 8 + 60 = 76, and with a close button 76 + 5 + 16 = 97.
int LTabBar::GetTabWidth(const LTab* tab) const {
  int width = 2 * GetTabPaddingX() + tab->textWidth;
  if (tab->szSuperscriptText[0] != '\0')
    width += GetSuperscriptLeftSpacing() + tab->superscriptWidth;
  if (bShowCloseButtons && tab->bShowCloseButton)
    width += GetCloseButtonLeftSpacing() + GetCloseButtonWidth();
  return width;
}

bool LTabBar::IsTabScrolledOffscreenCompletely(const LTab* tab) const {
  return tab->bounds.right < H() / 2 || tab->bounds.left > GetScrollingTabAreaRight();
}

// Cut off at one side but not fully out of view; the two checks never hold together.
bool LTabBar::IsTabScrolledOffscreenPartially(const LTab* tab) const {
  return !IsTabScrolledOffscreenCompletely(tab) &&
         (tab->bounds.left < H() / 2 || tab->bounds.right > GetScrollingTabAreaRight());
}

// Tests a plain rectangle of the button's top width, although the drawn shape widens towards the
// bottom.
bool LTabBar::IsPointOverScrollButtonLeft(int x, int y) const {
  return x > 0 && x < GetScrollButtonTopWidth() && y > 0 && y < GetTabsBottom();
}

bool LTabBar::IsPointOverScrollButtonRight(int x, int y) const {
  return x > W() - GetScrollButtonTopWidth() && x < W() && y > 0 && y < GetTabsBottom();
}

bool LTabBar::IsPointOverScrollButton(int x, int y) const {
  return (IsScrollButtonLeftShown() && IsPointOverScrollButtonLeft(x, y)) ||
         (IsScrollButtonRightShown() && IsPointOverScrollButtonRight(x, y));
}

// ---- Layout and scrolling ----

void LTabBar::LayoutTabs() {
  // Before the bar has a size there is nothing to place; EvSize runs the layout again later.
  if (W() <= 0 || H() <= 0)
    return;
  const int selectedTop = GetSelectedTabTop();
  const int otherTop = GetNonSelectedTabsTop();
  const int contentHeight = GetTabContentHeight();
  const int padX = GetTabPaddingX();
  const int padY = GetTabPaddingY();
  // A negative offset moves the whole row left from its resting place at half the bar height.
  int x = H() / 2 + iScrollOffset;
  for (LListWalker<LTab> it(tabs); it.IsValid(); ++it) {
    LTab& tab = *it;
    const bool selected = &tab == pSelectedTab;
    const int top = selected ? selectedTop : otherTop;
    const int bottom = top + contentHeight;
    // The selected tab stands higher, but its text rises by less. In a bar 40 high the tops are 1
    // and 6, the text would start at 10 in a normal tab and starts at 4 + 1 + 2 = 7 in the
    // selected one.
    const int textTop = padY + top + (selected ? (otherTop - selectedTop) / 2 : 0);
    const int width = GetTabWidth(&tab);
    tab.textBounds = {x + padX, textTop, x + padX + tab.textWidth, bottom - padY};
    int end = tab.textBounds.right;
    if (tab.szSuperscriptText[0] != '\0') {
      const int left = end + GetSuperscriptLeftSpacing();
      tab.superscriptTextBounds = {left, textTop, left + tab.superscriptWidth, textTop + 13};
      end = tab.superscriptTextBounds.right;
    }
    if (bShowCloseButtons && tab.bShowCloseButton) {
      const int left = end + GetCloseButtonLeftSpacing();
      tab.closeButtonBounds = {left, textTop, left + GetCloseButtonWidth(), bottom - padY};
    }
    tab.bounds = {x, top, x + width, bottom};
    tab.iWidth = width;
    x += width;
  }
  Update();
  // Remembered for EvSize, which needs to know whether the selected tab was in view before the
  // size changed.
  bSelectedTabVisibleOnLastLayout = pSelectedTab != nullptr && !IsTabScrolledOffscreenCompletely(pSelectedTab);
}

void LTabBar::ScrollToShowTab(LTab* tab) {
  if (tab == nullptr)
    return;
  // For an area of 20 to 380, a tab at 350 to 450 moves the offset by -70 and ends at 280 to 380.
  if (tab->bounds.right > GetScrollingTabAreaRight()) {
    iScrollOffset += GetScrollingTabAreaRight() - tab->bounds.right;
    LayoutTabs();
  }
  // Checked second and on the fresh bounds, so a tab wider than the area ends up with its left
  // side in view.
  if (tab->bounds.left < H() / 2) {
    iScrollOffset += H() / 2 - tab->bounds.left;
    LayoutTabs();
  }
}

// Brings the offset back into its range after tabs shrink or the bar grows. It relies on widths
// from an earlier LayoutTabs and lays out again only when the offset changes.
void LTabBar::ClampScrollOffset() {
  if (iScrollOffset < -GetMaxScrollOffset()) {
    iScrollOffset = -GetMaxScrollOffset();
    LayoutTabs();
  }
  if (iScrollOffset > 0) {
    iScrollOffset = 0;
    LayoutTabs();
  }
}

void LTabBar::ScrollLeft() {
  // One step is two bar heights and stops at 0: in a bar 40 high, -50 goes to 0 and not to 30.
  const int offset = std::min(iScrollOffset + 2 * H(), 0);
  if (offset == iScrollOffset)
    return;
  iScrollOffset = offset;
  LayoutTabs();
  // At the end of the row the highlight is dropped here, because EvMouseMove changes it only while
  // the button is shown.
  if ((!IsScrollingRequired() || iScrollOffset >= 0) && bScrollButtonLeftHighlighted) {
    bScrollButtonLeftHighlighted = false;
    Update();
  }
}

void LTabBar::ScrollRight() {
  // Stops at the far end: from -100 with a limit of -140, a step of 80 goes to -140.
  const int offset = std::max(iScrollOffset - 2 * H(), -GetMaxScrollOffset());
  if (offset == iScrollOffset)
    return;
  iScrollOffset = offset;
  LayoutTabs();
  if (!CanScrollRight() && bScrollButtonRightHighlighted) {
    bScrollButtonRightHighlighted = false;
    Update();
  }
}

void LTabBar::EvSize() {
  // Copied first, as LayoutTabs overwrites the flag below with the state for the new size.
  const bool wasVisible = bSelectedTabVisibleOnLastLayout;
  ClampScrollOffset();
  LayoutTabs();
  // A selected tab that was in view, or now is partly so, is brought fully into view. One that the
  // user had scrolled right out of view stays there.
  if (pSelectedTab != nullptr && (wasVisible || IsTabScrolledOffscreenPartially(pSelectedTab)))
    ScrollToShowTab(pSelectedTab);
}

// ---- Colours ----

LGuiColor LTabBar::GetTextColor() const {
  return IsRealWindowOrControlDisabled() ? kDisabledGrey : LGuiColor(0, 0, 0);
}
LGuiColor LTabBar::GetCloseButtonColor() const {
  return IsRealWindowOrControlDisabled() ? LGuiColor(190, 190, 190) : LGuiColor(150, 150, 150);
}
LGuiColor LTabBar::GetScrollArrowColor() const {
  return IsRealWindowOrControlDisabled() ? kDisabledGrey : LGuiColor(190, 190, 190);
}
LGuiColor LTabBar::GetScrollButtonTopColor() const {
  return IsRealWindowOrControlDisabled() ? kDisabledGrey : LGuiColor::GetSysControlBackgroundColor();
}
LGuiColor LTabBar::GetTabTopColor() const {
  return IsRealWindowOrControlDisabled() ? kDisabledGrey : LGuiColor::GetSysControlBackgroundColor();
}
LGuiColor LTabBar::GetTabTopSelectedColor() const {
  return IsRealWindowOrControlDisabled() ? LGuiColor(210, 210, 210) : LGuiColor(255, 255, 255);
}
LGuiColor LTabBar::GetTabBottomColor() const { return GetTabTopColor(); }
LGuiColor LTabBar::GetTabBottomSelectedColor() const {
  return IsRealWindowOrControlDisabled() ? LGuiColor(227, 238, 251) : LGuiColor::GetSysControlBackgroundColor();
}

LGuiColor LTabBar::GetTextColor(const LTab* tab) const {
  // These states win over the grey of a disabled bar.
  if (tab == pPressedTab || tab == pSelectedTab || tab == pHighlightedTab)
    return LGuiColor(0, 0, 0);
  return GetTextColor();
}

LGuiColor LTabBar::GetTabTopColor(const LTab* tab) const {
  // The order sets the priority: pressed before selected, selected before highlighted.
  if (tab == pPressedTab)
    return LGuiColor(210, 231, 255);
  if (tab == pSelectedTab)
    return GetTabTopSelectedColor();
  if (tab == pHighlightedTab)
    return LGuiColor(216, 234, 249);
  return GetTabTopColor();
}

LGuiColor LTabBar::GetTabBottomColor(const LTab* tab) const {
  if (tab == pPressedTab)
    return LGuiColor(227, 238, 251);
  if (tab == pSelectedTab)
    return GetTabBottomSelectedColor();
  if (tab == pHighlightedTab)
    return LGuiColor(216, 234, 249);
  return GetTabBottomColor();
}

// ---- Paths and drawing ----

void LTabBar::GetTabOutline(LGraphicsPath& path, const LTab* tab, int inset) const {
  // The sides run to the common base line and not to the tab's own bottom, so raised and normal
  // tabs end at the same height.
  const float bottom = static_cast<float>(GetTabsBottom());
  path.BeginFigure(float(tab->bounds.left + inset), bottom);
  path.LineTo(float(tab->bounds.left + inset), float(tab->bounds.top + inset));
  path.LineTo(float(tab->bounds.right - inset), float(tab->bounds.top + inset));
  path.LineTo(float(tab->bounds.right - inset), bottom);
  // The figure stays open, so no line is drawn along the foot of the tab.
  path.EndFigure(false);
}

// One line that follows the base, climbs around the selected tab and goes on to the right edge.
// The base is left out below that tab, which makes it look joined to the content beneath. Without
// a selection it is a straight line.
void LTabBar::GetSelectedTabOutlinePath(LGraphicsPath& path) const {
  const float bottom = static_cast<float>(GetTabsBottom());
  if (pSelectedTab == nullptr) {
    path.AddLine(0, bottom, float(W()), bottom);
    return;
  }
  const RECT& b = pSelectedTab->bounds;
  path.BeginFigure(0, 0);
  path.LineTo(0, bottom);
  path.LineTo(float(b.left), bottom);
  path.LineTo(float(b.left), float(b.top));
  path.LineTo(float(b.right), float(b.top));
  path.LineTo(float(b.right), bottom);
  path.LineTo(float(W()), bottom);
  path.EndFigure(false);
}

void LTabBar::GetScrollButtonPathLeft(LGraphicsPath& path) const {
  const float top = float(GetScrollButtonTop());
  const float base = float(GetTabsBottom() + 1);
  path.BeginFigure(0, top);
  path.LineTo(float(GetScrollButtonTopWidth()), top);
  path.LineTo(float(GetScrollButtonBottomWidth()), base);
  path.LineTo(0, base);
  path.EndFigure(true);
}

void LTabBar::GetScrollButtonPathRight(LGraphicsPath& path) const {
  const float top = float(GetScrollButtonTop());
  const float base = float(GetTabsBottom() + 1);
  // The last pixel column; a line at W() would fall outside the bar.
  const float edge = float(W() - 1);
  path.BeginFigure(edge - float(GetScrollButtonTopWidth()), top);
  path.LineTo(edge, top);
  path.LineTo(edge, base);
  path.LineTo(edge - float(GetScrollButtonBottomWidth()), base);
  path.EndFigure(true);
}

void LTabBar::GetScrollArrowPath(LGraphicsPath& path, float size, float cx, float cy, bool pointingLeft) {
  // The sign mirrors the triangle around cx: the tip is at cx + size / 4 for right and cx - size /
  // 4 for left.
  const float m = pointingLeft ? -1.0f : 1.0f;
  path.BeginFigure(cx - m * size / 4, cy - size / 2);
  path.LineTo(cx + m * size / 4, cy);
  path.LineTo(cx - m * size / 4, cy + size / 2);
  path.EndFigure(true);
}

void LTabBar::GetCloseButtonPath(LGraphicsPath& path, float cx, float cy, float size) {
  // Each arm reaches a third of the size from the centre, which leaves a margin inside the
  // button's rectangle.
  const float r = size / 3;
  path.AddLine(cx - r, cy - r, cx + r, cy + r);
  path.AddLine(cx - r, cy + r, cx + r, cy - r);
}

void LTabBar::FillTabBackground(LPaintContext& ctx, LTab* tab) {
  LGraphicsPath outline;
  GetTabOutline(outline, tab, 0);
  // The whole shape is filled with the background first and the gradient goes in one pixel further
  // in, so a thin rim stays between the outline and the gradient.
  FillPath(ctx, LGuiColor::GetSysControlBackgroundColor(), outline);
  LGraphicsPath inner;
  GetTabOutline(inner, tab, 1);
  const LGuiBrushGradientLinear gradient({0, float(tab->bounds.top)}, {0, float(GetTabsBottom())},
                                         LGuiColorAlpha(GetTabTopColor(tab), 255),
                                         LGuiColorAlpha(GetTabBottomColor(tab), 255));
  FillPath(ctx, gradient, inner);
}

void LTabBar::DrawTabText(LPaintContext& ctx, LTab* tab) {
  SetTextColor(ctx, GetTextColor(tab));
  const RECT& r = tab->textBounds;
  // The box is slightly larger than measured, and at least one pixel before that, so rounding does
  // not cut the last letter.
  _DrawText(ctx, tab->szText, r.left, r.top, std::max(1, r.right - r.left) + 2, std::max(1, r.bottom - r.top) + 4,
            kLAlignLeft, kLAlignTop, kLTextNoWrap, kLTextNoTrimming, true);
}

void LTabBar::DrawTabSuperscriptText(LPaintContext& ctx, LTab* tab) {
  SetTextColor(ctx, GetTextColor());
  const RECT& r = tab->superscriptTextBounds;
  _DrawText(ctx, tab->szSuperscriptText, r.left, r.top, std::max(1, r.right - r.left) + 2, 17, kLAlignLeft,
            kLAlignTop, kLTextNoWrap, kLTextNoTrimming, true);
}

void LTabBar::DrawTabCloseButton(LPaintContext& ctx, LTab* tab) {
  LGuiColor colour = GetCloseButtonColor();
  // Pressed is tested first, so it wins while the pointer also highlights the button.
  if (tab == pTabWithPressedCloseButton)
    colour = LGuiColor(255, 128, 0);
  else if (tab == pTabWithHighlightedCloseButton)
    colour = LGuiColor(240, 50, 50);
  const RECT& r = tab->closeButtonBounds;
  LGraphicsPath path;
  GetCloseButtonPath(path, (r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f, float(GetCloseButtonWidth()));
  DrawPath(ctx, colour, path, 2);
}

void LTabBar::DrawTab(LPaintContext& ctx, LTab* tab) {
  FillTabBackground(ctx, tab);
  LGraphicsPath outline;
  GetTabOutline(outline, tab, 0);
  DrawPath(ctx, kOutline, outline, 1);
  DrawTabText(ctx, tab);
  if (tab->szSuperscriptText[0] != '\0')
    DrawTabSuperscriptText(ctx, tab);
  if (bShowCloseButtons && tab->bShowCloseButton)
    DrawTabCloseButton(ctx, tab);
}

void LTabBar::DrawSelectedTab(LPaintContext& ctx) {
  LTab* tab = pSelectedTab;
  if (tab != nullptr) {
    FillTabBackground(ctx, tab);
    DrawTabText(ctx, tab);
    if (tab->szSuperscriptText[0] != '\0')
      DrawTabSuperscriptText(ctx, tab);
    if (bShowCloseButtons && tab->bShowCloseButton)
      DrawTabCloseButton(ctx, tab);
  }
  // Drawn even without a selected tab, because this path also carries the base line across the
  // bar. It comes after the fill, which would cover it.
  LGraphicsPath outline;
  GetSelectedTabOutlinePath(outline);
  DrawPath(ctx, kOutline, outline, 1);
}

void LTabBar::DrawScrollButtons(LPaintContext& ctx) {
  const float arrowY = (H() - GetBottomSpaceHeight()) / 2.0f;
  const float size = 0.45f * H();
  const int topWidth = GetScrollButtonTopWidth();
  // Draws one button from back to front: gradient, outline, arrow. Left and right differ only in
  // their paths and the arrow's direction.
  const auto draw = [&](bool left, bool highlighted) {
    LGraphicsPath button;
    if (left)
      GetScrollButtonPathLeft(button);
    else
      GetScrollButtonPathRight(button);
    const LGuiColor top = highlighted ? LGuiColor(163, 201, 248) : GetScrollButtonTopColor();
    const LGuiBrushGradientLinear gradient({0, float(GetScrollButtonTop())}, {0, float(GetTabsBottom() + 1)},
                                           LGuiColorAlpha(top, 255),
                                           LGuiColorAlpha(LGuiColor::GetSysControlBackgroundColor(), 255));
    FillPath(ctx, gradient, button);
    LGraphicsPath edge;
    const float bottom = float(GetTabsBottom());
    if (left) {
      edge.BeginFigure(0, float(H()));
      edge.LineTo(0, float(GetScrollButtonTop()));
      edge.LineTo(float(topWidth), float(GetScrollButtonTop()));
      edge.LineTo(float(GetScrollButtonBottomWidth()), bottom);
    } else {
      edge.BeginFigure(float(W() - GetScrollButtonBottomWidth()), bottom);
      edge.LineTo(float(W() - 1 - topWidth), float(GetScrollButtonTop()));
      edge.LineTo(float(W() - 1), float(GetScrollButtonTop()));
      edge.LineTo(float(W() - 1), float(H()));
    }
    edge.EndFigure(false);
    DrawPath(ctx, kOutline, edge, 1);
    LGraphicsPath arrow;
    // Centred on the top width, the same width that the hit test uses.
    GetScrollArrowPath(arrow, size, left ? topWidth / 2.0f : W() - topWidth / 2.0f, arrowY, left);
    FillPath(ctx, highlighted ? LGuiColor::GetSysHighlightColor() : GetScrollArrowColor(), arrow);
  };
  if (IsScrollButtonLeftShown())
    draw(true, bScrollButtonLeftHighlighted);
  if (IsScrollButtonRightShown())
    draw(false, bScrollButtonRightHighlighted);
}

void LTabBar::Prepaint(LPaintContext& ctx) {
  const LGuiColor background = LGuiColor::GetSysControlBackgroundColor();
  Clear(ctx, background);
  ctx.SetFont(TabFont());
  // Painting order decides what lies on top. Normal tabs come first, the strip below the base line
  // then covers whatever hangs over it, the selected tab follows, and the scroll buttons come last
  // to cover tabs that slide beneath them.
  for (LListWalker<LTab> it(tabs); it.IsValid(); ++it)
    if (it.Get() != pSelectedTab)
      DrawTab(ctx, it.Get());
  FillRect(ctx, background, 0, GetTabsBottom(), W(), GetBottomSpaceHeight());
  DrawSelectedTab(ctx);
  if (IsScrollingRequired())
    DrawScrollButtons(ctx);
}

// ---- Mouse ----

void LTabBar::SendCommandId(uint16_t id) {
  // An id of 0 means that nobody asked for this command.
  if (id != 0 && pParentWindow != nullptr)
    pParentWindow->RunCommand(id);
}

void LTabBar::SetTipOver(const char* text) { SetToolTip(text != nullptr ? text : ""); }

void LTabBar::EvMouseMove(int x, int y) {
  // Flips the flag only when it disagrees with the pointer's position, so a repaint happens on
  // entering and leaving and not on each move.
  if (IsScrollButtonLeftShown() && bScrollButtonLeftHighlighted != IsPointOverScrollButtonLeft(x, y)) {
    bScrollButtonLeftHighlighted = !bScrollButtonLeftHighlighted;
    Update();
  }
  if (IsScrollButtonRightShown() && bScrollButtonRightHighlighted != IsPointOverScrollButtonRight(x, y)) {
    bScrollButtonRightHighlighted = !bScrollButtonRightHighlighted;
    Update();
  }
  LTab* close = MapPointToTabCloseButton(x, y);
  // A close button takes the pointer before the tab around it, so the tab loses its highlight.
  if (close != nullptr && pTabWithPressedCloseButton == nullptr) {
    if (close != pTabWithHighlightedCloseButton) {
      pTabWithHighlightedCloseButton = close;
      SetTipOver(szCloseButtonTooltip);
      Update();
    }
    if (pHighlightedTab != nullptr) {
      pHighlightedTab = nullptr;
      Update();
    }
    return;
  }
  // While a close press is held, nothing is highlighted until the button is released.
  if (pTabWithPressedCloseButton != nullptr) {
    if (pTabWithHighlightedCloseButton != nullptr || pHighlightedTab != nullptr) {
      pTabWithHighlightedCloseButton = pHighlightedTab = nullptr;
      Update();
    }
    return;
  }
  if (pTabWithHighlightedCloseButton != nullptr) {
    pTabWithHighlightedCloseButton = nullptr;
    Update();
  }
  LTab* tab = MapPointToTab(x, y);
  if (tab != pHighlightedTab) {
    pHighlightedTab = tab;
    // The tooltip changes together with the highlight, and a move off the tabs clears it.
    SetTipOver(tab != nullptr ? tab->szTooltip : "");
    Update();
  }
}

void LTabBar::EvMouseOut() {
  // Worked out before the flags are cleared, to repaint only when something was highlighted.
  bool changed = bScrollButtonLeftHighlighted || bScrollButtonRightHighlighted || pHighlightedTab != nullptr ||
                 pTabWithHighlightedCloseButton != nullptr;
  bScrollButtonLeftHighlighted = bScrollButtonRightHighlighted = false;
  pHighlightedTab = pTabWithHighlightedCloseButton = nullptr;
  if (changed)
    Update();
  SetTipOver("");
}

void LTabBar::EvLButtonDown(int x, int y) {
  // The scroll buttons lie over the tabs, so they are tried first, and a click on one presses no
  // tab.
  if (IsScrollButtonLeftShown() && IsPointOverScrollButtonLeft(x, y)) {
    ScrollLeft();
    return;
  }
  if (IsScrollButtonRightShown() && IsPointOverScrollButtonRight(x, y)) {
    ScrollRight();
    return;
  }
  if (LTab* close = MapPointToTabCloseButton(x, y)) {
    pTabWithPressedCloseButton = close;
  } else if (LTab* tab = MapPointToTab(x, y)) {
    if (tab == pSelectedTab) {
      // A click on the selected tab sends no command but brings it fully into view if it is cut
      // off.
      ScrollToShowTab(tab);
    } else {
      // The parent hears of the request while the old tab is still selected, and of the result
      // once the new one is.
      SendCommandId(commandIdTabSelectRequested);
      SelectTab(tab);
      SendCommandId(commandIdTabSelected);
    }
  }
  // Looked up again, since selecting may have scrolled the row and put another tab, or none, under
  // the pointer.
  LTab* pressed = MapPointToTab(x, y);
  if (pressed == pPressedTab)
    return;
  pPressedTab = pressed;
  if (pressed != nullptr)
    SetCapture();
  Update();
}

void LTabBar::ClearPressed() {
  if (pTabWithPressedCloseButton != nullptr || pPressedTab != nullptr) {
    pTabWithPressedCloseButton = pPressedTab = nullptr;
    Update();
  }
  // Runs even when nothing was pressed, so no path through the button handlers leaves the mouse
  // captured.
  ReleaseCapture();
}

void LTabBar::EvLButtonUp(int x, int y) {
  // The request is sent only if the release is on the same close button as the press; sliding off
  // cancels it.
  if (bShowCloseButtons && pTabWithPressedCloseButton != nullptr &&
      MapPointToTabCloseButton(x, y) == pTabWithPressedCloseButton) {
    // Set before the command, so its handler can tell which tab is meant. The bar removes nothing
    // itself; that is left to the handler.
    pTabLastCloseRequested = pTabWithPressedCloseButton;
    SendCommandId(commandIdTabCloseRequested);
  }
  ClearPressed();
}

// The second of two quick presses arrives as a double click, so without this fast clicking would
// lose every other scroll step.
void LTabBar::EvDoubleClick(int x, int y) {
  if (IsScrollButtonLeftShown() && IsPointOverScrollButtonLeft(x, y))
    ScrollLeft();
  else if (IsScrollButtonRightShown() && IsPointOverScrollButtonRight(x, y))
    ScrollRight();
}

void LTabBar::EvRButtonDown(int, int) {}

void LTabBar::EvRButtonUp(int x, int y) {
  if (commandIdTabRightClicked == 0)
    return;
  if (LTab* tab = MapPointToTab(x, y)) {
    // Stored before the command, so the handler knows which tab was clicked. The selection does
    // not change.
    pTabLastRightClicked = tab;
    SendCommandId(commandIdTabRightClicked);
  }
}

void LTabBar::EvMButtonDown(int x, int y) {
  if (!bMiddleMouseButtonCloseEnabled)
    return;
  LTab* tab = MapPointToTab(x, y);
  if (tab == nullptr || tab == pTabWithPressedCloseButton)
    return;
  // Shares the left button's close state, but here the whole tab counts as the button, so a tab
  // without a close button can be closed this way too.
  pTabWithPressedCloseButton = tab;
  pHighlightedTab = nullptr;
  SetCapture();
  Update();
}

void LTabBar::EvMButtonUp(int x, int y) {
  // As with the left button, the release must be over the tab that was pressed; here anywhere on
  // it will do.
  if (bMiddleMouseButtonCloseEnabled && pTabWithPressedCloseButton != nullptr &&
      MapPointToTab(x, y) == pTabWithPressedCloseButton) {
    pTabLastCloseRequested = pTabWithPressedCloseButton;
    SendCommandId(commandIdTabCloseRequested);
  }
  ClearPressed();
}
