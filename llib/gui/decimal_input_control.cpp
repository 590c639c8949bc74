/*
 * Ties a number field to an up-down control and the edit control whose id is one higher. Init
 * stores the addresses of the object and its window on the up-down control, and both event paths
 * find the object again through that property. An arrow click goes through UpDownHandler to
 * AdjustAmount, which reads the text, steps and clamps the number, writes it back and calls the
 * listener. A key goes through InputEventHandler, which calls the listener and then runs the edit
 * control's command.
 */
#include "llib/gui/decimal_input_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "llib/gen/number_text.h"
#include "llib/gui/key.h"
#include "platform/ui/event.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/key_events.h"
#include "platform/ui/view.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kTagDecimalInput = FourCharCode("dict");
constexpr uint32_t kTagWindow = FourCharCode("wcid");

// Null when the control is no longer valid or the destructor has removed the property, so callers
// test the result before use.
LDecimalInputControl* DecimalInputOf(ControlRef arrows) {
  if (!ui::View::IsValid(arrows))
    return nullptr;
  return reinterpret_cast<LDecimalInputControl*>(arrows->GetPropertyOr(kLPropertyCreator, kTagDecimalInput, 0));
}

// Does no validity check of its own, so the control must have passed DecimalInputOf first.
LWindow* WindowOf(ControlRef arrows) {
  return reinterpret_cast<LWindow*>(arrows->GetPropertyOr(kLPropertyCreator, kTagWindow, 0));
}

// The field shows '.' whatever the locale and reads ',' too, so the user may type either;
// the numbers-only filter of the input knows the locale's separator alone.
bool DecimalTextOnly(LWindow* window, const char* text) {
  (void)window;
  if (text == nullptr)
    return true;
  bool separator = false;
  for (const char* p = text; *p != 0; ++p) {
    const char c = *p;
    // A sign counts only as the first character: "-1,5" passes, "1-" does not. Empty text and a
    // lone "-" pass too, or a negative number could not be typed key by key.
    if ((c >= '0' && c <= '9') || (p == text && (c == '+' || c == '-')))
      continue;
    if ((c == '.' || c == ',') && !separator) {
      separator = true;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

bool LDecimalInputControl::ParseNumber(const char* text, double& value) {
  double read = 0;
  // On failure value keeps what the caller put there, and AdjustAmount relies on that. Infinities
  // and NaN count as failures, so they never reach the clamping.
  if (text == nullptr || !LScanDecimal(text, read) || !std::isfinite(read))
    return false;
  value = read;
  return true;
}

ControlRef LDecimalInputControl::GetEdit(const LWindow& window) const {
  if (window_ == nullptr)
    return nullptr;
  return const_cast<LWindow&>(window).FindControlHandle(id_ + 1);
}

LDecimalInputControl::~LDecimalInputControl() {
  // If another input has since been bound to the same control, the property holds that one's
  // address and has to stay.
  if (DecimalInputOf(arrows_) == this)
    arrows_->RemoveProperty(kLPropertyCreator, kTagDecimalInput);
}

void LDecimalInputControl::Init(LWindow& window, int id) {
  window_ = &window;
  id_ = id;
  ControlRef arrows = window.FindControlHandle(id);
  arrows_ = arrows;
  if (arrows != nullptr) {
    arrows->SetMinimum(-65535);
    arrows->SetMaximum(65535);
    arrows->SetIncrement(1);
    arrows->SetProperty(kLPropertyCreator, kTagDecimalInput, reinterpret_cast<intptr_t>(this));
    arrows->SetProperty(kLPropertyCreator, kTagWindow, reinterpret_cast<intptr_t>(&window));
    arrows->SetLiveAction(UpDownHandler);
  }
  // The text input follows the raw key down; its default handling is what inserts the key.
  if (window.FindControlHandle(id + 1) != nullptr)
    window.EnableEditControlFilter(id + 1, DecimalTextOnly, true);
  // The handler captures the edit control and not this object, so each key looks the object up
  // afresh and may find none.
  if (ControlRef edit = window.FindControlHandle(id + 1))
    edit->InstallHandler({{ui::kEventClassTextInput, ui::kEventTextInputUnicodeForKeyEvent}},
                         [edit](ui::Event& event) { return InputEventHandler(edit, event); });
}

double LDecimalInputControl::GetValue(const LWindow& window) const {
  ControlRef edit = GetEdit(window);
  double value = minimum;
  if (edit == nullptr || !ParseNumber(edit->GetTitle().c_str(), value))
    return minimum;
  // std::clamp needs ordered bounds; a maximum set below the minimum is raised to it, and the
  // result is then the minimum.
  return std::clamp(value, minimum, std::max(minimum, maximum));
}

void LDecimalInputControl::ConvertValueToString(double value, char* buffer) const {
  ftotl(buffer, value, std::min<int>(decimals, 17));
}

void LDecimalInputControl::SetValue(LWindow& window, double value) {
  if (GetEdit(window) == nullptr)
    return;
  char text[260];
  ConvertValueToString(value, text);
  window.SetText(id_ + 1, text);
}

void LDecimalInputControl::AdjustAmount(LWindow& window, int direction) {
  ControlRef edit = GetEdit(window);
  if (edit == nullptr)
    return;
  std::string text = edit->GetTitle();
  if (text.empty())
    return;
  // Text that is no number, such as "-", leaves old at the minimum, so the step starts from there.
  double old = minimum;
  ParseNumber(text.c_str(), old);
  // The up direction is -1, hence the subtraction: 0 - (-1) * 0.1 gives 0.1, while down from 0
  // gives -0.1, clamped to 0.002 with the default range.
  double changed = std::clamp(old - direction * step, minimum, std::max(minimum, maximum));
  if (changed == old)
    return;
  SetValue(window, changed);
  if (listener != nullptr)
    listener->dinChanged();
}

void LDecimalInputControl::HandleChange(LWindow& window, int id) { window.HandleUDChange(id_, id); }

void LDecimalInputControl::UpDownHandler(ControlRef control, int part) {
  LDecimalInputControl* input = DecimalInputOf(control);
  if (input == nullptr)
    return;
  LWindow* window = WindowOf(control);
  if (window == nullptr)
    return;
  if (ControlRef edit = input->GetEdit(*window))
    LWindow::_SetFocus(edit);
  int direction = part == ui::kControlUpButtonPart ? -1 : part == ui::kControlDownButtonPart ? 1 : 0;
  input->AdjustAmount(*window, direction);
}

ui::EventStatus LDecimalInputControl::InputEventHandler(ControlRef edit, ui::Event& event) {
  ControlRef arrows = nullptr;
  int editId = 0, arrowsId = 0;
  if (!LWindow::_EditUpDownGetHandles(edit, arrows, editId, arrowsId))
    return ui::EventStatus::kNotHandled;
  LDecimalInputControl* input = DecimalInputOf(arrows);
  // The default handling runs first so that the title read below already contains the effect of
  // the key. It also runs when no input is bound, which keeps the edit control usable.
  ui::EventStatus result = ui::CallDefaultKeyHandling(event);
  if (input == nullptr || !ui::View::IsValid(edit))
    return result;
  intptr_t code = 0;
  event.GetParameter(ui::kEventParamKeyCode, ui::kTypeUInt32, &code);
  bool isReturn = code == ui::kKeyCodeReturn;
  bool counts = isReturn || code == ui::kKeyCodeDelete || code == ui::kKeyCodeForwardDelete ||
                LKeyFromRawKeyEvent(event).IsPrintable();
  // A lone minus is the start of a number, so neither the listener nor the command hears of it.
  if (!counts || edit->GetTitle() == "-")
    return result;
  LWindow* window = LWindow::GetControlParent(edit);
  // Return reports a change first and the enter second.
  if (input->listener != nullptr) {
    input->listener->dinChanged();
    if (isReturn)
      input->listener->dinEnter();
  }
  // A command of 0 means none was set for this edit control.
  int command = static_cast<int>(edit->GetPropertyOr(kLPropertyCreator, kLNotifyEdit, 0));
  if (window != nullptr && command != 0 && ui::View::IsValid(edit))
    window->Command(command, 0);
  return result;
}
