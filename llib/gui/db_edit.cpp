/*
 * Turns mouse input into a whole decibel value stored in the pane, and paints bar, knob and text
 * from that stored value. DBEditInit ties an editor to its pane through a property, which
 * GetThisProperty reads back. A button press starts a drag and handles itself as the first move;
 * each move sets the level and then sends the command kept in a second property. The wheel shares
 * SetLevel but sends nothing.
 */
#include "llib/gui/db_edit.h"

#include <algorithm>
#include <cstdio>

#include "llib/gui/gui_color.h"
#include "llib/gui/window.h"
#include "platform/ui/event.h"
#include "platform/ui/view.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kTagDBEdit = FourCharCode("DBet");

LGuiColor Channels(uint16_t r, uint16_t g, uint16_t b) { return LGuiColor::FromChannels(r, g, b); }

// std::clamp is undefined when low exceeds high, so high is raised to low first; an inverted range
// yields low.
int ClampWhole(int value, int low, int high) { return std::clamp(value, low, std::max(low, high)); }

}  // namespace

LDBEdit* LDBEdit::DBEditInit(LWindow& window, int id) {
  ControlRef pane = window.FindControlHandle(id);
  if (!ui::View::IsValid(pane))
    return nullptr;
  // A second editor would paint over the first and never be deleted.
  if (LDBEdit* bound = GetThisProperty(pane))
    return bound;
  auto* edit = new LDBEdit;
  if (!edit->Init(window, id)) {
    delete edit;
    return nullptr;
  }
  pane->SetProperty(kLPropertyCreator, kTagDBEdit, reinterpret_cast<intptr_t>(edit));
  pane->SetProperty(kLPropertyCreator, kLNotifyLevelEdit, id);
  // The pane owns the editor from here on. The property is removed before the delete so that no
  // lookup can return a dead pointer, and the comparison limits the delete to the editor still
  // bound.
  pane->InstallHandler({{ui::kEventClassControl, ui::kEventControlDispose}}, [pane, edit](ui::Event&) {
    if (GetThisProperty(pane) == edit) {
      pane->RemoveProperty(kLPropertyCreator, kTagDBEdit);
      delete edit;
    }
    return ui::EventStatus::kNotHandled;
  });
  edit->SetRange(-36, 12);
  return edit;
}

LDBEdit* LDBEdit::GetThisProperty(platform::ui::View* control) {
  if (!ui::View::IsValid(control))
    return nullptr;
  return reinterpret_cast<LDBEdit*>(control->GetPropertyOr(kLPropertyCreator, kTagDBEdit, 0));
}

void LDBEdit::SetRange(const LdB<signed char>& minimum, const LdB<signed char>& maximum) {
  ControlRef pane = GetView();
  if (pane == nullptr)
    return;
  pane->SetMinimum(minimum.GetDB());
  pane->SetMaximum(maximum.GetDB());
  Update();
}

void LDBEdit::SetLevel(const LdB<signed char>& level) {
  ControlRef pane = GetView();
  if (pane == nullptr)
    return;
  pane->SetValue(ClampWhole(level.GetDB(), pane->GetMinimum(), pane->GetMaximum()));
  Update();
}

LdB<signed char> LDBEdit::GetLevel() const {
  ControlRef pane = GetView();
  // The pane holds plain ints, so the value is limited to what a signed char can carry.
  return pane != nullptr ? LdB<signed char>(std::clamp(pane->GetValue(), -127, 127)) : LdB<signed char>(kLdBSilence);
}

void LDBEdit::GetValues(int& value, int& minimum, int& maximum) const {
  value = minimum = maximum = 0;
  if (ControlRef pane = GetView()) {
    value = pane->GetValue();
    minimum = pane->GetMinimum();
    maximum = pane->GetMaximum();
  }
}

void LDBEdit::EvLButtonDown(int x, int y) {
  ControlRef pane = GetView();
  if (pane == nullptr || !pane->IsEnabled())
    return;
  // Must be set before the EvMouseMove call below, which ignores moves outside a drag. That call
  // makes a plain click jump to the pointer and send the command.
  dragging_ = true;
  SetCapture();
  EvMouseMove(x, y);
}

void LDBEdit::EvMouseMove(int x, int y) {
  (void)y;
  ControlRef pane = GetView();
  if (!dragging_ || pane == nullptr || !pane->IsEnabled())
    return;
  int minimum = pane->GetMinimum();
  int maximum = pane->GetMaximum();
  int span = std::max(1, surfaceWidth - 4);
  // The track runs from x = 2 to two pixels before the right edge. Half the span is added away
  // from zero to round the division: at width 200 and x = 100, 48 * 98 = 4704, plus 98, over 196
  // gives 24, so -36 becomes -12.
  long long scaled = static_cast<long long>(maximum - minimum) * (x - 2);
  scaled += scaled < 0 ? -span / 2 : span / 2;
  int value = minimum + static_cast<int>(scaled / span);
  value = std::clamp(ClampWhole(value, minimum, maximum), -127, 127);
  SetLevel(value);
  // A stored command of 0 means that nothing is sent.
  int command = static_cast<int>(pane->GetPropertyOr(kLPropertyCreator, kLNotifyLevelEdit, 0));
  if (command != 0 && GetOwnerWindow() != nullptr)
    GetOwnerWindow()->Command(command, 0);
}

void LDBEdit::StopDragging() {
  dragging_ = false;
  ReleaseCapture();
}

void LDBEdit::EvLButtonUp(int x, int y) {
  (void)x, (void)y;
  StopDragging();
}

void LDBEdit::EvMouseOut() { StopDragging(); }

void LDBEdit::EvMouseWheel(int x, int y, int delta) {
  (void)x, (void)y;
  ControlRef pane = GetView();
  if (pane == nullptr)
    return;
  int minimum = pane->GetMinimum();
  int maximum = pane->GetMaximum();
  // The range -36 to 12 gives 24 * 0.1, cut to 2 dB; a range of 2 dB would give 0, so the step is
  // at least 1.
  int step = std::max(1, static_cast<int>((maximum - minimum) / 2 * 0.1));
  SetLevel(ClampWhole(pane->GetValue() + std::clamp(delta, -step, step), minimum, maximum));
}

void LDBEdit::Paint(LPaintContext& ctx) {
  ControlRef pane = GetView();
  if (pane == nullptr)
    return;
  int value = pane->GetValue();
  int minimum = pane->GetMinimum();
  int maximum = pane->GetMaximum();
  int h = surfaceHeight;
  int w = surfaceWidth - 10;

  LGuiColor highlight = LGuiColor::GetSysHighlightColor();
  LGuiColor knobInner = highlight;
  // Capped because the sum could exceed 16 bits and wrap to a dark blue.
  knobInner.blue = static_cast<uint16_t>(std::min(0xFFFF, highlight.blue + 8000));

  // Pixels per decibel, at least 1, with no division when the range is empty. At width 200 and -36
  // to 12 it is 190 / 48, about 3.96, which puts 0 dB at 142.5.
  float scale = std::max(1.0f, maximum > minimum ? float(w) / float(maximum - minimum) : 1.0f);
  float zero = -float(minimum) * scale;
  float pos = float(value) * scale;

  // A bar squeezed to nothing is left out rather than drawn inside out.
  auto fill = [&ctx](const LGuiColor& c, int x, int y, int width, int height) {
    if (width > 0 && height > 0)
      FillRect(ctx, c, x, y, width, height);
  };
  Clear(ctx, Channels(0xA700, 0xAE00, 0xA600));
  const LGuiColor belowOuter = Channels(0x6600, 0x9900, 0x3300);
  const LGuiColor belowInner = Channels(0x9900, 0xCC00, 0x6600);
  int knob = 2;
  if (value <= 0) {
    if (value > minimum) {
      int bar = int(zero + pos);
      fill(belowOuter, 2, 2, bar, h - 4);
      fill(belowInner, 4, 4, bar - 2, h - 8);
      knob = bar + 2;
    }
  } else {
    fill(belowOuter, 2, 2, int(zero), h - 4);
    fill(belowInner, 4, 4, int(zero) - 4, h - 8);
    // The red part starts at 0 dB and runs two pixels past the level, under the knob: +6 dB covers
    // 142 to 166, with the knob at 166.
    fill(Channels(0x8700, 0x0A00, 0x1600), int(zero), 2, int(pos) + 2, h - 4);
    fill(Channels(0xC000, 0x0000, 0x5500), int(zero) + 2, 4, int(pos) - 2, h - 8);
    knob = int(zero + pos);
  }
  // Keeps the 8-pixel knob two pixels inside the right edge, even where the minimum scale makes
  // the bar wider than the control.
  knob = std::min(knob, w);
  fill(highlight, knob, 2, 8, h - 4);
  fill(knobInner, knob + 2, 4, 4, h - 8);

  char text[32];
  std::snprintf(text, sizeof text, "%ddB", value);
  ctx.SetTextColor(LGuiColor(0, 0, 0));
  _DrawText(ctx, text, 12, (h - 4) / 4, w, h, kLAlignLeft, kLAlignTop, 0, 0, true);
}
