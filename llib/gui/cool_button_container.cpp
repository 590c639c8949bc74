#include "llib/gui/cool_button_container.h"

#include "platform/ui/view.h"

namespace ui = platform::ui;
using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::View;

LCoolButtonContainer::~LCoolButtonContainer() {
  // Unlinked one by one: a long chain must not recurse through the destructors.
  while (first_) {
    if (View::IsValid(first_->button)) {
      ui::EventTarget::RemoveHandler(first_->handler);
      if (first_->holdHandler != 0) ui::EventTarget::RemoveHandler(first_->holdHandler);
    }
    first_ = std::move(first_->next);
  }
}

LCoolButtonContainer::Record* LCoolButtonContainer::Find(int id) const {
  for (Record* record = first_.get(); record != nullptr; record = record->next.get())
    if (record->id == id && View::IsValid(record->button)) return record;
  return nullptr;
}

bool LCoolButtonContainer::CoolButtonContainerAdd(int id) {
  if (window_ == nullptr) return false;
  ControlRef button = window_->FindControlHandle(id);
  if (button == nullptr || button->GetKind() != ui::kViewKindBevelButton) return false;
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
  if ((record = Find(id)) == nullptr) return;
  record->button->SetValue(1);
  window_->EnableControls();
}

void LCoolButtonContainer::OnCoolButtonUp(int id) {
  Record* record = Find(id);
  if (record == nullptr || window_ == nullptr) return;
  record->button->SetValue(0);
  if (record->releaseCommand > 0) window_->Command(record->releaseCommand, 0);
  window_->EnableControls();
}
