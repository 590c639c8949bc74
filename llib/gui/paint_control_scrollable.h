// LPaintControlScrollableTemplate: a paint control whose content is larger than what
// shows, inside a scroll view. Init turns the window's user pane into the scrolled
// content: the scroll view takes the pane's id and place, and the pane moves to the first
// free id from id + 18000. The concrete control measures and paints its content in
// PaintScrolled; LPaintControlScrollable is the template over the plain paint control.
#pragma once

#include <algorithm>

#include "llib/gui/paint_control.h"
#include "llib/gui/scroll_view.h"
#include "llib/gui/window_codes.h"

inline constexpr int kLScrollablePaneIdOffset = 18000;
// The room a scroll bar takes from the visible area.
inline constexpr int kLScrollBarRoom = 16;

template <typename PaintBase> class LPaintControlScrollableTemplate : public LScrollView, public PaintBase {
public:
  using PaintBase::Update;

  // The pane draws from the scroll position; its mouse points stay in view pixels, since a
  // bounds origin moves what a view shows, not where the view is.
  void UpdateScroll() override {
    LScrollView::UpdateScroll();
    this->paintOriginX = scrollX;
    this->paintOriginY = scrollY;
    PaintBase::Update();
  }
  // Paints (or, measureOnly, only measures) the content; answers its size.
  virtual void PaintScrolled(LPaintContext& ctx, int& height, int& width, bool measureOnly) = 0;
  virtual void AddDerivedThisPointerToControl() = 0;

  bool Init(LWindow& window, int id) {
    ControlRef pane = window.FindControlHandle(id);
    if (pane == nullptr) return false;
    int paneId = id + kLScrollablePaneIdOffset;
    while (window.FindControlHandle(paneId) != nullptr) ++paneId;
    platform::ui::ControlID cid = pane->GetControlID();
    cid.id = paneId;
    pane->SetControlID(cid);
    hasVerticalBar = hasHorizontalBar = true;
    LScrollView::Init(window, id, 0, 0);
    EmbedSubControl(paneId);
    if (!PaintBase::Init(window, paneId)) return false;
    this->sizeFromSuperview = true;
    this->UpdateSize();
    id_ = id;
    AddDerivedThisPointerToControl();
    Remeasure();
    return true;
  }

  void MoveControlPixels(int x, int y, int width, int height) {
    this->surfaceWidth = width;
    this->surfaceHeight = height;
    int w = 0, h = 0;
    Measure(w, h);
    w = std::max(w, width);
    h = std::max(h, height);
    MoveScrollViewPixels(x, y, width, height);
    if (w > 0 && h > 0) {
      SetContentSize(w, h);
      if (content != nullptr) content->SetFrame({0, 0, w, h});
    }
  }

  void SetScrollOffsetY(int y) { ScrollToPixels(scrollX, std::clamp(y, 0, GetVScrollbarMaxPosition())); }

  int GetWidthPixels() const {
    auto* self = const_cast<LPaintControlScrollableTemplate*>(this);
    return this->surfaceWidth - (contentHeight > self->GetPageHeightPixels() ? kLScrollBarRoom : 0);
  }
  int GetHeightPixels() const {
    auto* self = const_cast<LPaintControlScrollableTemplate*>(this);
    return this->surfaceHeight - (contentWidth > self->GetPageWidthPixels() ? kLScrollBarRoom : 0);
  }
  bool IsKeyboardFocused() const { return content != nullptr && this->GetFocusPart() != 0; }
  int GetId() const { return id_; }

protected:
  void Measure(int& width, int& height) {
    LPaintContext scratch;
    PaintScrolled(scratch, height, width, true);
  }
  void Remeasure() {
    int w = 0, h = 0;
    Measure(w, h);
    if (w > 0 && h > 0) SetContentSize(w, h);
  }

  int id_ = -1;
};

class LPaintControlScrollable : public LPaintControlScrollableTemplate<LPaintControl> {
public:
  void AddDerivedThisPointerToControl() override {
    if (ControlRef pane = GetView())
      pane->SetProperty(kLPropertyCreator, platform::ui::FourCharCode("PaiS"), reinterpret_cast<intptr_t>(this));
  }
  static LPaintControlScrollable* GetScrollableProperty(ControlRef pane) {
    if (!platform::ui::View::IsValid(pane)) return nullptr;
    return reinterpret_cast<LPaintControlScrollable*>(
        pane->GetPropertyOr(kLPropertyCreator, platform::ui::FourCharCode("PaiS"), 0));
  }
  // Measures the content again, takes its size and repaints.
  void Update() {
    Remeasure();
    LScrollView::Update();
    LPaintControl::Update();
  }
  void Paint(LPaintContext& ctx) override {
    int width = int(ctx.updateWidth) - (contentHeight > GetPageHeightPixels() ? kLScrollBarRoom : 0);
    int height = int(ctx.updateHeight) - (contentWidth > GetPageWidthPixels() ? kLScrollBarRoom : 0);
    LPaintSurfaceCTMRestoreScope keep(ctx);
    TransformTranslate(ctx, float(scrollX), float(scrollY));
    PaintScrolled(ctx, height, width, false);
  }
};
