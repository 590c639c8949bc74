// The window operations on the bubble tip: each top-level window object owns one, and an
// embedded window uses the one of the window object it lives in.
#include "llib/gui/control_text.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/window.h"

using platform::ui::Window;

// Works from any window object: a top-level one uses itself, an embedded one asks the property on
// window_ for its host. If that gives null or an object that isn't top-level, the tip is kept here
// instead, so there is a bubble to return in each case. The first call creates it.
LMacBubbleTip& LWindow::GetBubbleTip() {
  LWindow* top = topLevel_ ? this : GetThisProperty(window_);
  if (top == nullptr || !top->topLevel_)
    top = this;
  if (!top->bubble_)
    top->bubble_ = std::make_unique<LMacBubbleTip>();
  return *top->bubble_;
}

void LWindow::_BubbleTipRun(ControlRef control, const char* text, int x, int y, int unused, const char* title) {
  (void)unused;
  // The window object the control lives in wins over this one; without a control or a parent, this
  // object shows the tip.
  LWindow* owner = control != nullptr ? GetControlParent(control) : nullptr;
  if (owner == nullptr)
    owner = this;
  std::string body = LValidUTF8Prefix(text);
  std::string headline = LValidUTF8Prefix(title);
  // One negative coordinate is enough to point at the control: (-1, 40) ignores the 40.
  // BubbleTipRun passes -1, -1 for this reason.
  if (x < 0 || y < 0)
    owner->GetBubbleTip().Show(*owner, control, headline.c_str(), body.c_str());
  else
    owner->GetBubbleTip().Show(*owner, x, y, headline.c_str(), body.c_str());
}

void LWindow::BubbleTipShow(LToolTip& tip, int id, const char* text, int x, int y, int option, const char* title) {
  (void)tip;
  _BubbleTipRun(FindControlHandle(id), text, x, y, option, title);
}

void LWindow::TrackableTipShow(LToolTip& tip, int id, const char* text, int x, int y, const char* title) {
  BubbleTipShow(tip, id, text, x, y, 0, title);
}

void LWindow::BubbleTipRun(int id, const char* text, int kind, const char* title) {
  ControlRef control = FindControlHandle(id);
  // An unknown id shows nothing here, whereas BubbleTipShow passes the null control on.
  if (control != nullptr)
    _BubbleTipRun(control, text, -1, -1, kind, title);
}

void LWindow::BubbleTipMove(int x, int y) { GetBubbleTip().Move(*this, x, y); }

void LWindow::BubbleTipSetText(const char* text) { GetBubbleTip().SetText(LValidUTF8Prefix(text).c_str()); }

void LWindow::BubbleTipHide() {
  // Nothing to hide before the first tip.
  LWindow* top = topLevel_ ? this : GetThisProperty(window_);
  // Goes around GetBubbleTip, which would create a bubble just to hide it.
  if (top != nullptr && top->bubble_)
    top->bubble_->Hide(true);
}

void LWindow::_BubbleTipHideAndClearFocus() {
  BubbleTipHide();
  if (Window* focus = Window::GetUserFocusWindow())
    focus->ClearFocus();
}

bool LWindow::BubbleTipHasActiveBubble() {
  LWindow* top = topLevel_ ? this : GetThisProperty(window_);
  return top != nullptr && top->bubble_ && top->bubble_->IsShown();
}
