/*
 * Shows a small help window with a title and a body next to a control or at a screen point. Both
 * Show overloads, Move and TipShow lead to _Show, which replaces any earlier tip, measures the
 * texts, chooses a place on the monitor, paints the box into an image and starts the hide timer.
 * Hide and Destroy end the help window, while the texts stay in title_ and body_ for a later Move.
 * The measured sizes are shared state: DrawText relies on those that _Show has just stored.
 */
#include "llib/gui/mac_bubble_tip.h"

#include <algorithm>

#include "llib/gui/image_painter.h"
#include "llib/gui/paint_context.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/view_image.h"
#include "llib/gui/window.h"
#include "platform/ui/screen.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::Rect;
using platform::ui::View;
using platform::ui::Window;
namespace ui = platform::ui;

namespace {

constexpr LGuiColorRef kBoxColour(0xE6, 0xE6, 0xE6);
constexpr LGuiColorRef kTextColour(0x40, 0x40, 0x40);
constexpr int kTextX = 8;

// Tells _Show which controls may have the tip over their middle: data browsers, and scroll views
// that carry the image selection list property.
bool IsListLike(View* control) {
  if (!View::IsValid(control))
    return false;
  uint32_t kind = control->GetKind();
  return kind == kLKindDataBrowser ||
         (kind == ui::kViewKindScrollView && control->HasProperty(kLPropertyCreator, kLTagImageSelectionList));
}

}  // namespace

LMacBubbleTip::LMacBubbleTip() : font_(11.0f) { font_.SetColor(kTextColour); }

LMacBubbleTip::~LMacBubbleTip() {
  // The timer holds a pointer to this object, so it is stopped before anything is torn down.
  hideTimer_.TimerReset();
  Destroy();
}

void LMacBubbleTip::Show(LWindow& window, View* control, const char* title, const char* body) {
  _Show(window, control, -1, -1, title, body);
}

void LMacBubbleTip::Show(LWindow& window, int x, int y, const char* title, const char* body) {
  _Show(window, nullptr, x, y, title, body);
}

void LMacBubbleTip::Move(LWindow& window, int x, int y) {
  // The texts are copied because _Show writes into title_ and body_; passing those buffers
  // themselves would make source and destination the same memory.
  std::string title = title_, body = body_;
  Hide(false);
  _Show(window, nullptr, x, y, title.c_str(), body.c_str());
}

// Here x and y are relative to the anchor control. _Show can decline without a word, so the result
// is read from the window's real state.
bool LMacBubbleTip::TipShow(const char* body, int x, int y, const char* title) {
  if (anchorWindow_ == nullptr || !View::IsValid(anchor_))
    return false;
  int cx = 0, cy = 0;
  LWindow::GetControlAbsoluteScreenPositionPixels(anchor_, cx, cy);
  _Show(*anchorWindow_, nullptr, x + cx, y + cy, title, body);
  return IsShown();
}

// Changes the stored text alone. A tip on screen keeps its picture, and the new body appears when
// Move shows the tip again.
void LMacBubbleTip::SetText(const char* body) { LCopyTextCut(body_, sizeof body_, body != nullptr ? body : ""); }

bool LMacBubbleTip::IsShown() const { return Window::IsValid(helpWindow_) && helpWindow_->IsVisible(); }

Rect LMacBubbleTip::GetBounds() const { return Window::IsValid(helpWindow_) ? helpWindow_->GetContentBounds() : Rect{}; }

void LMacBubbleTip::MeasureTextPixels(const char* text, int& width, int& height) {
  width = height = 0;
  if (text == nullptr || *text == 0)
    return;
  LPaintContext ctx;
  ctx.SetFont(font_);
  int natural = 0, ignored = 0;
  // The first pass, with width 0, finds the natural width; the second finds the height at that
  // width. The limit is kept at 1 or more so that the second pass is never taken for an unlimited
  // one.
  LPaintSurface::_MeasureText(ctx, text, 0, natural, ignored);
  LPaintSurface::_MeasureText(ctx, text, std::max(natural, 1), width, height);
  width = natural;
}

// The wider text plus 8 pixels on each side: widths of 100 and 60 give 116.
int LMacBubbleTip::MeasureFrameWidth() const { return std::max(titleWidth, bodyWidth) + 2 * kTextX; }

void LMacBubbleTip::_Show(LWindow& window, View* control, int x, int y, const char* title, const char* body) {
  // This comes before Hide, so a refused call leaves an earlier tip as it was.
  if (!window.IsWindowEnabled() || LWindow::bIsUsingPopupMenu || LWindow::currentPopupMenu != nullptr)
    return;
  if (helpWindow_ != nullptr)
    Hide(false);
  if (!CreateWindow())
    return;
  LCopyTextCut(title_, sizeof title_, title != nullptr ? title : "");
  LCopyTextCut(body_, sizeof body_, body != nullptr ? body : "");
  MeasureTextPixels(title_, titleWidth, titleHeight);
  MeasureTextPixels(body_, bodyWidth, bodyHeight);
  width_ = MeasureFrameWidth();
  // With a title 14 high and a body 28 high, the body starts at 22 and the height is 22 + 28 + 4 =
  // 54. A title alone gives 22, and a body alone starts at 4 and gives 36.
  if (title_[0] != 0) {
    bodyStart_ = titleHeight + 8;
    height_ = titleHeight + 4;
  } else {
    bodyStart_ = 4;
    height_ = 4;
  }
  if (body_[0] != 0)
    height_ = bodyStart_ + bodyHeight;
  height_ += 4;

  Rect frame = Window::IsValid(window.GetWindowRef()) ? window.GetWindowRef()->GetStructureBounds() : Rect{};
  Rect monitor = ui::GetScreenBoundsForFrame(frame);
  control_ = View::IsValid(control) ? control : nullptr;
  if (control_ != nullptr) {
    int cx = 0, cy = 0, cw = 0, ch = 0;
    LWindow::GetControlAbsoluteScreenPositionPixels(control_, cx, cy);
    LWindow::_GetControlSizePixels(control_, cw, ch);
    y = cy + (ch - height_) / 2;
    // A list that is larger than the tip gets it over its middle. Other controls get it on their
    // left, or on their right when the left does not fit: a control at x = 50 with a tip 116 wide
    // would need x = -66.
    if (IsListLike(control_) && cw > width_ && ch > height_) {
      x = cx + (cw - width_) / 2;
    } else {
      x = cx - width_;
      bool fits = x >= monitor.x && y >= monitor.y && cx <= monitor.x + monitor.width &&
                  y + height_ <= monitor.y + monitor.height;
      if (!fits)
        x = cx + cw;
    }
  }
  // Moved onto the monitor, never cut.
  x = std::max(monitor.x, std::min(x, monitor.x + monitor.width - width_));
  // On a monitor from 0 to 800, a tip 54 high asked for at 780 moves to 746. If the tip is taller
  // than the monitor, the outer max wins and its top stays in view.
  y = std::max(monitor.y, std::min(y, monitor.y + monitor.height - height_));

  helpWindow_->SetContentBounds({x, y, width_, height_});
  view_->SetFrame({0, 0, width_, height_});
  view_->SetImage(Paint(width_, height_));
  helpWindow_->Show();
  hideTimer_.TimerSet(kHideMilliseconds, this);
}

bool LMacBubbleTip::CreateWindow() {
  // The size is provisional; _Show sets the real bounds once the text is measured and placed.
  helpWindow_ = Window::Create(ui::kHelpWindowClass, ui::kWindowCompositingAttribute | ui::kWindowStandardHandlerAttribute,
                               {0, 0, 350, 100});
  if (helpWindow_ == nullptr)
    return false;
  view_ = View::Create(helpWindow_->GetContentView(), ui::kViewKindImageView, {0, 0, 350, 100});
  helpWindow_->SetProperty(kLPropertyCreator, FourCharCode("Thic"), reinterpret_cast<intptr_t>(this));
  // Any click on the tip hides it; the window under it hears nothing of the click.
  helpWindow_->InstallHandler({{ui::kEventClassMouse, ui::kEventMouseDown},
                               {ui::kEventClassWindow, ui::kEventWindowGetClickActivation}},
                              [this](Event& event) {
                                if (event.GetClass() == ui::kEventClassWindow) {
                                  // The click does not take the activation from the window below.
                                  event.SetParameter(ui::kEventParamClickActivation, ui::kTypeUInt32, ui::kClickHandle);
                                  return EventStatus::kHandled;
                                }
                                Hide(false);
                                return EventStatus::kHandled;
                              });
  return view_ != nullptr;
}

void LMacBubbleTip::Destroy() {
  // The window is checked first, since it may already be gone; the pointers are cleared in either
  // case, so a second call does nothing.
  if (Window::IsValid(helpWindow_))
    helpWindow_->Dispose();
  helpWindow_ = nullptr;
  view_ = nullptr;
}

void LMacBubbleTip::Hide(bool fade) {
  hideTimer_.TimerReset();
  if (!Window::IsValid(helpWindow_)) {
    helpWindow_ = nullptr;
    view_ = nullptr;
    return;
  }
  if (fade) {
    // The fading window goes by itself; the next Show makes a new one.
    helpWindow_->FadeOutAndDispose(kFadeMilliseconds);
    // Forgetting the window at once makes IsShown answer false during the fade and keeps later
    // calls from touching it.
    helpWindow_ = nullptr;
    view_ = nullptr;
  } else {
    helpWindow_->Hide();
    Destroy();
  }
}

void LMacBubbleTip::DrawRectRoundedCorners(LPaintContext& ctx, const LGuiColorRef& colour, int x, int y, int width,
                                           int height, int radius) {
  LPaintSurface::FillRoundedBox(ctx, colour, float(x), float(y), float(width), float(height), float(radius), true, true,
                                true, true);
}

void LMacBubbleTip::DrawText(LPaintContext& ctx) {
  ctx.SetFont(font_);
  ctx.SetTextColor(kTextColour);
  if (title_[0] != 0)
    LPaintSurface::_DrawText(ctx, title_, kTextX, 4, titleWidth, titleHeight, 0, 0, 0, 0, true);
  if (body_[0] != 0)
    LPaintSurface::_DrawText(ctx, body_, kTextX, bodyStart_, bodyWidth, bodyHeight, 0, 0, 0, 0, true);
}

ui::ViewImage LMacBubbleTip::Paint(int width, int height) {
  LGuiImage image;
  {
    LImagePainter painter(image, width, height);
    LPaintContext& ctx = painter.GetContext();
    if (ctx.target == nullptr)
      return {};
    ctx.antialias = true;
    ctx.target->SetShouldAntialias(true);
    // The box is inset by one pixel on each side, so a tip 116 wide gets a box of 114.
    DrawRectRoundedCorners(ctx, kBoxColour, 1, 1, width - 2, height - 2, 1);
    DrawText(ctx);
  }
  return LViewImageOf(image.GetPicture());
}
