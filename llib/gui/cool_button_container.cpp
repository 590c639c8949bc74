/*
 * Lets a window draw over its bevel buttons and gives them press-and-hold or split behaviour by
 * way of event handlers. CoolButtonContainerInit must come first, since a button is looked up in
 * the window; each button added gets a record and a draw handler, and the two init methods add a
 * tracking handler on top. The handlers carry the button's id rather than its record and look it
 * up again through Find, so a button that has been disposed of is simply not found. They also hold
 * a pointer to the container, so the destructor has to remove them.
 */
#include "llib/gui/cool_button_container.h"

#include "llib/gui/current_command.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui = platform::ui;
using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::View;

LCoolButtonContainer::~LCoolButtonContainer() {
  // Unlinked one by one: a long chain must not recurse through the destructors.
  while (first_) {
    // A disposed button leaves its record behind with a stale pointer, so the pointer is checked
    // before its handlers are removed.
    if (View::IsValid(first_->button)) {
      ui::EventTarget::RemoveHandler(first_->handler);
      if (first_->holdHandler != 0) ui::EventTarget::RemoveHandler(first_->holdHandler);
    }
    first_ = std::move(first_->next);
  }
}

// Records of disposed buttons are passed over, so a new button made under the same id can be added
// again.
LCoolButtonContainer::Record* LCoolButtonContainer::Find(int id) const {
  for (Record* record = first_.get(); record != nullptr; record = record->next.get())
    if (record->id == id && View::IsValid(record->button)) return record;
  return nullptr;
}

bool LCoolButtonContainer::CoolButtonContainerAdd(int id) {
  if (window_ == nullptr) return false;
  ControlRef button = window_->FindControlHandle(id);
  if (button == nullptr || button->GetKind() != ui::kViewKindBevelButton) return false;
  // Adding twice succeeds without a second draw handler, which would draw over the button twice.
  if (Find(id) != nullptr) return true;
  auto record = std::make_unique<Record>();
  record->id = id;
  record->button = button;
  record->handler = button->InstallHandler({{ui::kEventClassControl, ui::kEventControlDraw}}, [this, id](Event& event) {
    auto* target = event.GetPointer<LPaintTarget>(ui::kEventParamCGContextRef, ui::kTypePointer);
    auto* region = event.GetPointer<ui::Rect>(ui::kEventParamRgnHandle, ui::kTypePointer);
    if (target != nullptr && region != nullptr) {
      LPaintContext ctx(target, {double(region->x), double(region->y), double(region->width), double(region->height)});
      ctx.view = event.GetPointer<View>(ui::kEventParamDirectObject, ui::kTypeControl);
      CoolButtonCustomDraw(ctx, id);
      // Drawn after the window's own drawing, so the arrow stays on top. The record is looked up
      // afresh because the custom draw is overridable code that has run in between.
      if (Record* drawn = Find(id); drawn != nullptr && drawn->arrowCommand != 0) DrawArrowZone(ctx, *drawn);
    }
    return EventStatus::kNotHandled;
  });
  record->next = std::move(first_);
  first_ = std::move(record);
  return true;
}

void LCoolButtonContainer::SetCoolButtonDown(int id, bool down) {
  if (Record* record = Find(id)) {
    record->button->SetValue(down ? 1 : 0);
    record->button->SetNeedsDisplay();
  }
}

bool LCoolButtonContainer::IsCoolButtonDown(int id) const {
  Record* record = Find(id);
  return record != nullptr && record->button->GetValue() != 0;
}

bool LCoolButtonContainer::CoolButtonInitUpDown(int id, int releaseCommand, int pressCommand) {
  if (!CoolButtonContainerAdd(id)) return false;
  Record* record = Find(id);
  record->releaseCommand = releaseCommand;
  record->pressCommand = pressCommand;
  // A repeated call only replaces the commands; the handler reads them from the record at each
  // event, so one handler is enough.
  if (record->holdHandler != 0) return true;
  // The press is taken as the mouse goes down; the event loop runs on until it comes up.
  record->holdHandler = record->button->InstallHandler(
      {{ui::kEventClassControl, ui::kEventControlTrack}, {ui::kEventClassControl, ui::kEventControlTrackingEnded}},
      [this, id](Event& event) {
        if (event.GetKind() == ui::kEventControlTrack)
          OnCoolButtonDown(id);
        else
          OnCoolButtonUp(id);
        return EventStatus::kHandled;
      });
  return true;
}

void LCoolButtonContainer::OnCoolButtonDown(int id) {
  Record* record = Find(id);
  if (record == nullptr || window_ == nullptr) return;
  if (record->pressCommand > 0) window_->Command(record->pressCommand, 0);
  // The press command may have disposed of the button, so it is looked up again before its value
  // is set.
  if ((record = Find(id)) == nullptr) return;
  record->button->SetValue(1);
  window_->EnableControls();
}

void LCoolButtonContainer::OnCoolButtonUp(int id) {
  Record* record = Find(id);
  if (record == nullptr || window_ == nullptr) return;
  // Put up before the release command runs, so that the command already finds the button up.
  record->button->SetValue(0);
  if (record->releaseCommand > 0) window_->Command(record->releaseCommand, 0);
  window_->EnableControls();
}

bool LCoolButtonContainer::CoolButtonInitDropDown(int id, int arrowCommand) {
  if (!CoolButtonContainerAdd(id)) return false;
  Record* record = Find(id);
  record->arrowCommand = arrowCommand;
  if (record->holdHandler != 0) return true;
  record->holdHandler = record->button->InstallHandler(
      {{ui::kEventClassControl, ui::kEventControlTrack}, {ui::kEventClassControl, ui::kEventControlTrackingEnded}},
      [this, id](Event& event) {
        Record* pressed = Find(id);
        if (pressed == nullptr || window_ == nullptr) return EventStatus::kNotHandled;
        if (event.GetKind() == ui::kEventControlTrack) {
          ui::Point mouse{0, 0};
          event.GetPoint(ui::kEventParamMouseLocation, &mouse);
          // The mouse position is compared with the button's left edge, made up of its place in
          // the content and the content's own place. With the content at 100 and an 80-pixel
          // button at 10, left is 110 and the arrow zone starts at 173, since 80 - 17 = 63.
          int left = pressed->button->GetOriginInContent().x;
          if (ui::Window* window = pressed->button->GetWindow()) left += window->GetContentBounds().x;
          // The part is settled at the press and kept until the release, so moving the mouse in
          // between does not change which command runs.
          pressed->arrowPressed = mouse.x - left >= pressed->button->GetFrame().width - kArrowZoneWidth;
          pressed->button->SetValue(1);
          return EventStatus::kHandled;
        }
        pressed->button->SetValue(0);
        int command = pressed->arrowPressed ? pressed->arrowCommand : id;
        if (command == kLCommandOk) {
          // As the window's own OK: the focused edit commits first, and the window decides.
          LCurrentCommandScope current(command);
          if (ui::Window* focus = ui::Window::GetUserFocusWindow()) focus->ClearFocus();
          // When CmOk refuses, the window stays open and its controls are refreshed below; when it
          // agrees, the window is closing and that step is left out.
          if (window_->CmOk()) {
            window_->Close(kLCommandOk);
            return EventStatus::kHandled;
          }
        } else {
          window_->Command(command, 0);
        }
        window_->EnableControls();
        return EventStatus::kHandled;
      });
  return true;
}

// Coordinates count from the button's own corner, so only the size of its frame is used. A
// disabled button gets the same shapes at about half opacity (alpha 127).
void LCoolButtonContainer::DrawArrowZone(LPaintContext& ctx, const Record& record) {
  ui::Rect frame = record.button->GetFrame();
  int w = frame.width, h = frame.height;
  bool enabled = record.button->IsEnabled();
  float opacity = enabled ? 1.0f : 0.5f;
  LGuiColor border = LGuiColor::GetSysActiveBorderColor();
  LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiColorAlpha(border, uint8_t(255 * opacity))), w - kArrowZoneWidth, 1, 1,
                          h - 2);
  // The triangle points down with its tip at y. Up to a height of 26 it sits near the middle,
  // above that 12 pixels from the bottom: a height of 20 gives max(11, 8) = 11, a height of 30
  // gives max(16, 18) = 18.
  int y = std::max((h + 4) / 2 - 1, h - 12);
  LPoint points[3] = {{w - 12, y - 3}, {w - 6, y - 3}, {w - 9, y}};
  LPaintSurface::FillPolygon(ctx, LGuiSolidBrush(LGuiColorAlpha(LGuiColor(0, 0, 0), uint8_t(255 * opacity))), points, 3);
}
