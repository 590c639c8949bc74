// Command links: large buttons with a title in a 20-point font and a note wrapped below;
// a click posts the button's id to the window as a command.
#include <algorithm>
#include <string>

#include "llib/gui/control_text.h"
#include "llib/gui/window.h"
#include "platform/ui/theme_font.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::View;
namespace ui = platform::ui;

// Created at a parking place above the window's area, with a provisional size;
// MeasureCommandLinkButtonSizePixels tells the size its texts need.
ControlRef LWindow::AddCommandLink(int id, const char* text, const char* note) {
  ControlRef control = _CreateControl(ui::kViewKindCommandLink, id, NextPlacementX(), -300, 500, 30);
  if (control == nullptr)
    return nullptr;
  control->SetTitle(LValidUTF8Prefix(text));
  control->SetDescription(LValidUTF8Prefix(note));
  control->InstallHandler({{ui::kEventClassControl, ui::kEventControlHit}}, [](Event& event) {
    // The control is taken from the event, so the handler captures nothing.
    auto* hit = event.GetPointer<View>(ui::kEventParamDirectObject, ui::kTypeControl);
    LWindow* window = GetControlParent(hit);
    if (window == nullptr)
      return EventStatus::kNotHandled;
    window->PostCommand(_GetControlID(hit));
    return EventStatus::kHandled;
  });
  return control;
}

void LWindow::MeasureCommandLinkButtonSizePixels(int id, int& width, int& height) {
  // A missing command link leaves both sizes at 0.
  width = height = 0;
  ControlRef control = _FindControlOfKind(id, ui::kViewKindCommandLink);
  if (control == nullptr)
    return;
  int titleWidth = 0, titleHeight = 0;
  ui::MeasureThemeTextAtSize(ui::kThemeSystemFont, 20, control->GetTitle(), 0, &titleWidth, &titleHeight);
  std::string note = control->GetDescription();
  int noteWidth = 0, noteHeight = 0;
  if (!note.empty()) {
    control->MeasureText(note, 0, &noteWidth, nullptr);
    // The width must be settled before the height, which depends on the wrapping. A note 200 wide
    // gets 212; one 600 wide is held to 500 and wraps.
    noteWidth = std::min(noteWidth + 12, 500);
    control->MeasureText(note, noteWidth, nullptr, &noteHeight);
  }
  // Without a note the height is the title's plus 30. The width follows the wider of the two
  // texts, plus 58; the title is not held to 500.
  height = 6 + titleHeight + 17 + noteHeight + 7;
  width = std::max(noteWidth, titleWidth) + 58;
}
