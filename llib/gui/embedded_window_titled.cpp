/*
 * Paints a panel's title bar, tracks the pointer over its zones and turns clicks into messages.
 * InitDialog ties the bar to its panel and registers the panel for the three message ids. A click
 * then goes from the bar to the panel, whose EvInterWinMessage passes it to the parent with the
 * title bar's id. That handler leaves the collapsed flag alone; the flag changes through
 * SetCollapsed. The bar reads the panel's public flags afresh when it paints or handles the
 * pointer, so a flag set directly shows after the next repaint.
 */
#include "llib/gui/embedded_window_titled.h"

#include "llib/gui/gui_cursor.h"
#include "llib/gui/paint_context.h"

namespace {

constexpr int kIconSide = 14;
constexpr int kThemeCursorArrow = 0;
constexpr int kThemeCursorPointingHand = 10;
// Icon resources by use, from 308.
enum Icon : int {
  kArrowExpanded,
  kArrowCollapsed,
  kDelete,
  kArrowExpandedOver,
  kArrowCollapsedOver,
  kDeleteOver,
  kUp,
  kDown,
  kUpOver,
  kDownOver,
  kUpDisabled,
  kDownDisabled,
};
// The enumerators count from 0, so icon i is resource 308 + i: kDelete is 310 and kDownDisabled
// 319. Their order must follow the resources, and a new one also needs a larger icons_ array and
// loop bound.
constexpr int kFirstIcon = 308;

}  // namespace

// ---- The title bar ----

LEmbeddedWindowTitleBar::LEmbeddedWindowTitleBar(bool bold) : font_(13, bold ? 700 : 400, 0, false, false, nullptr) {
  for (int i = 0; i < 12; ++i)
    icons_[i].LoadFromResource(kFirstIcon + i);
}

// panel_ stays null when the base Init fails; Paint and the mouse handlers return early on that.
bool LEmbeddedWindowTitleBar::Init(LEmbeddedWindowTitled& panel, int id) {
  if (!LPaintControl::Init(panel, id))
    return false;
  panel_ = &panel;
  id_ = id;
  tip_.InitToolTipHandler(panel, id);
  GetView()->SetOpaque(false);
  LoadPicture();
  return true;
}

// Zeroing the kept size makes the next Paint see a mismatch and stretch the new picture, even when
// the bar's size is the same.
void LEmbeddedWindowTitleBar::LoadPicture() {
  picture_.Release();
  picture_.LoadFromResource(highlighted_ ? highlightedPicture_ : normalPicture_);
  stretched_.Release();
  stretchedWidth_ = stretchedHeight_ = 0;
  LPaintControl::Update();
}

// Reloads only when the normal picture is the one shown; otherwise the new id waits for
// SetHighlighted(false).
void LEmbeddedWindowTitleBar::SetTitleBarBitmap(int picture) {
  normalPicture_ = picture;
  if (!highlighted_)
    LoadPicture();
}

void LEmbeddedWindowTitleBar::SetHighlightedTitleBarBitmap(int picture) {
  highlightedPicture_ = picture;
  if (highlighted_)
    LoadPicture();
}

void LEmbeddedWindowTitleBar::SetHighlighted(bool on) {
  highlighted_ = on;
  LoadPicture();
}

void LEmbeddedWindowTitleBar::SetTitleColor(const LGuiColor& colour) {
  titleColour_ = colour;
  LPaintControl::Update();
}

int LEmbeddedWindowTitleBar::Width() const {
  ControlRef view = GetView();
  return view != nullptr ? view->GetFrame().width : 0;
}

void LEmbeddedWindowTitleBar::Paint(LPaintContext& ctx) {
  if (panel_ == nullptr || ctx.target == nullptr)
    return;
  ControlRef view = GetView();
  const int w = view->GetFrame().width, h = view->GetFrame().height;
  if (w != stretchedWidth_ || h != stretchedHeight_) {
    // Stretched once per size; repaints at the same size draw the copy kept.
    stretched_.Release();
    if (!picture_.IsEmpty())
      stretched_.AssignAndRetain(picture_.GetPicture().Scaled(w, h));
    // The size is recorded even when the picture is empty, so repaints at that size do not try
    // again.
    stretchedWidth_ = w;
    stretchedHeight_ = h;
    ++stretches;
  }
  if (!stretched_.IsEmpty())
    stretched_.Draw(ctx.target, 0, 0);
  const int iconY = (h - kIconSide) / 2;
  // In a bar 300 wide and 28 high the icons start at y 7, with Delete at x 278, Up at 248 and Down
  // at 226. EvMouseMove and EvLButtonUp use the same offsets, so change them together.
  if (panel_->deleteButton)
    icons_[overDelete_ ? kDeleteOver : kDelete].DrawIcon(ctx.target, w - 22, iconY, kIconSide, kIconSide);
  if (panel_->moveButtons) {
    int up = !panel_->moveUpEnabled ? kUpDisabled : overUp_ ? kUpOver : kUp;
    int down = !panel_->moveDownEnabled ? kDownDisabled : overDown_ ? kDownOver : kDown;
    icons_[up].DrawIcon(ctx.target, w - 52, iconY, kIconSide, kIconSide);
    icons_[down].DrawIcon(ctx.target, w - 74, iconY, kIconSide, kIconSide);
  }
  if (panel_->collapseEnabled) {
    int arrow = panel_->collapsed ? (overCollapse_ ? kArrowCollapsedOver : kArrowCollapsed)
                                  : (overCollapse_ ? kArrowExpandedOver : kArrowExpanded);
    icons_[arrow].DrawIcon(ctx.target, 8, iconY, kIconSide, kIconSide);
  }
  ctx.SetTextColor(titleColour_);
  ctx.SetFont(font_);
  const char* title = panel_->GetTitle().c_str();
  int tw = 0, th = 0;
  _MeasureText(ctx, title, 0, tw, th);
  // The arrow covers x 8 to 22, so the title starts at 30 beside it, or at 8 without it.
  int x = panel_->collapseEnabled ? 30 : 8;
  _DrawText(ctx, title, x, (h - th) / 2, tw + 1, th, kLAlignLeft, kLAlignTop, kLTextNoWrap, kLTextNoTrimming, true);
  ctx.RestoreDefaultFont(font_);
}

// True when the step is done: the flag changed, or the pointer is over its zone.
bool LEmbeddedWindowTitleBar::Hover(bool& flag, bool over, const char* tip) {
  if (flag != over) {
    flag = over;
    LPaintControl::Update();
    if (over)
      tip_.SetToolTip(tip);
    return true;
  }
  // Nothing changed: a pointer still inside ends the caller's search, one still outside lets it
  // try the next zone.
  return over;
}

void LEmbeddedWindowTitleBar::EvMouseMove(int x, int) {
  if (panel_ == nullptr)
    return;
  const int w = Width();
  if (panel_->deleteButton) {
    LGuiCursor::SetCursor(kThemeCursorPointingHand);
    if (Hover(overDelete_, x > w - 22, panel_->tipDelete.c_str()))
      return;
  }
  // The collapse zone takes in the title as well as the arrow; in a bar 300 wide it is x 9 to 225.
  if (panel_->collapseEnabled && Hover(overCollapse_, x > 8 && x < w - 74, panel_->tipCollapse.c_str()))
    return;
  if (panel_->moveButtons) {
    if (panel_->moveUpEnabled && Hover(overUp_, x > w - 52 && x < w - 38, panel_->tipMoveUp.c_str()))
      return;
    if (panel_->moveDownEnabled && Hover(overDown_, x > w - 74 && x < w - 60, panel_->tipMoveDown.c_str()))
      return;
  }
  tip_.SetToolTip("");
}

void LEmbeddedWindowTitleBar::EvMouseOut() {
  LGuiCursor::SetCursor(kThemeCursorArrow);
  overCollapse_ = overDelete_ = overUp_ = overDown_ = false;
  LPaintControl::Update();
  tip_.SetToolTip("");
}

void LEmbeddedWindowTitleBar::EvLButtonUp(int x, int) {
  if (panel_ == nullptr)
    return;
  const int w = Width();
  if (panel_->deleteButton && x > w - 22) {
    panel_->SendInterWinMessage(kLPanelMessageDelete, 0, 0);
    return;
  }
  if (panel_->collapseEnabled && x > 8 && x < w - 74)
    panel_->SendInterWinMessage(kLPanelMessageCollapse, 0, 0);
  if (panel_->moveUpEnabled && x > w - 52 && x < w - 38)
    panel_->SendInterWinMessage(kLPanelMessageMove, 1, 0);
  else if (panel_->moveDownEnabled && x > w - 74 && x < w - 60)
    panel_->SendInterWinMessage(kLPanelMessageMove, 0, 0);
  // Also reached after a collapse or move message, but not after Delete, which has returned above.
  panel_->EvTitleClicked();
}

// ---- The panel ----

LEmbeddedWindowTitled::LEmbeddedWindowTitled(int titleBarId, const char* title, bool horizontalScroll,
                                             bool verticalScroll, bool flag, bool boldTitle)
    : LEmbeddedWindow(horizontalScroll, verticalScroll, flag),
      title_(title != nullptr ? title : ""),
      titleBar_(boldTitle),
      titleBarId_(titleBarId) {}

void LEmbeddedWindowTitled::InitDialog() {
  AddPaintControl(titleBarId_);
  titleBar_.Init(*this, titleBarId_);
  InitPanel();
  for (int id : {kLPanelMessageCollapse, kLPanelMessageDelete, kLPanelMessageMove})
    HandleInterWinMessage(*this, id);
}

void LEmbeddedWindowTitled::LayoutControls(int x, int y, int width, int height) {
  int barWidth = width;
  if (IsScrolling()) {
    int contentWidth = 0, contentHeight = 0;
    GetContentSize(contentWidth, contentHeight);
    // A scrolling panel 200 wide with content 320 wide gets a bar of 320, so the bar spans the
    // whole content. The derived panel is still given 200.
    if (contentWidth > width)
      barWidth = contentWidth;
  }
  MoveControlPixels(titleBarId_, x, y, barWidth, kTitleHeight);
  LayoutPanelControls(x, y + kTitleHeight, width, height - kTitleHeight);
}

void LEmbeddedWindowTitled::DestroyDialog() {
  titleBar_.DestroyPaintControl();
  DestroyPanel();
}

void LEmbeddedWindowTitled::SetTitle(const char* text) {
  title_ = text != nullptr ? text : "";
  titleBar_.LPaintControl::Update();
}

// Moves and hides nothing itself; GetTotalHeightPixels follows the flag and gives the new height.
void LEmbeddedWindowTitled::SetCollapsed(bool on) {
  collapsed = on;
  titleBar_.LPaintControl::Update();
}

// A collapsed panel is opened first, because without the arrow the user could not open it again.
void LEmbeddedWindowTitled::EnableCollapse(bool on) {
  collapseEnabled = on;
  if (!on && collapsed)
    SetCollapsed(false);
}

void LEmbeddedWindowTitled::EvInterWinMessage(int id, intptr_t value1, intptr_t) {
  switch (id) {
    case kLPanelMessageCollapse:
      // Asks for the opposite of the present state: 0 when collapsed, 1 when expanded.
      SendParentInterWinMessage(kLPanelMessageCollapse, titleBarId_, collapsed ? 0 : 1);
      break;
    case kLPanelMessageDelete:
      SendParentInterWinMessage(kLPanelMessageDelete, titleBarId_, 0);
      break;
    case kLPanelMessageMove:
      SendParentInterWinMessage(kLPanelMessageMove, titleBarId_, value1 != 0 ? 1 : 0);
      break;
    default:
      break;
  }
}
