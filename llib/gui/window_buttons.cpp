// The simple controls of dialogs: push, bevel and help buttons (OK, Cancel and Help among
// them), check boxes and radio buttons with the shared click handler that runs the
// control's id as a command, static texts, lines and frames, icons and pictures, and links.
#include <algorithm>
#include <cstring>
#include <string>

#include "llib/gui/control_text.h"
#include "llib/gui/current_command.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/window.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/view_image.h"
#include "llib/sys/cf_url.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::View;
using platform::ui::Window;
namespace ui = platform::ui;

namespace {

// Radio buttons outside a radio group exclude the ones beside them up to the first
// control without an id.
void UncheckSiblingRadios(View* control) {
  View* container = control->GetSuperview();
  if (container == nullptr)
    return;
  const auto& siblings = container->GetSubviews();
  auto at = std::find(siblings.begin(), siblings.end(), control);
  // The control's own position splits the siblings into two runs, so nothing can be done if it
  // isn't in the list.
  if (at == siblings.end())
    return;
  // With sibling ids 5, 6, -1, 7, 8 and a click on 7, this loop clears 8, and the backward loop
  // stops at the -1 at once, so 5 and 6 keep their values. A control of another kind that has an
  // id is passed over without ending the run.
  for (auto it = at + 1; it != siblings.end() && LWindow::_GetControlID(*it) != -1; ++it) {
    if ((*it)->GetKind() == ui::kViewKindRadioButton)
      (*it)->SetValue(0);
  }
  control->SetValue(1);
  // A reverse iterator made from a position refers to the element before it, so this walk starts
  // at the left neighbour and leaves the clicked control's new value alone.
  for (auto it = std::make_reverse_iterator(at); it != siblings.rend() && LWindow::_GetControlID(*it) != -1; ++it) {
    if ((*it)->GetKind() == ui::kViewKindRadioButton)
      (*it)->SetValue(0);
  }
}

// The kinds whose hit runs a command in SharedHitHandler. Radio buttons are left out on purpose of
// the handler's flow: their hit changes values and goes no further.
bool IsCommandButtonKind(uint32_t kind) {
  return kind == ui::kViewKindPushButton || kind == kLKindPictureButton || kind == ui::kViewKindRoundButton ||
         kind == ui::kViewKindBevelButton || kind == ui::kViewKindCheckBox;
}

// Finds the window object from the control at the time of the hit, so one function serves all
// controls it is installed on. A control without a window object is left to others.
EventStatus SharedHitHandler(Event& event) {
  auto* control = event.GetPointer<View>(ui::kEventParamDirectObject, ui::kTypeControl);
  LWindow* window = LWindow::GetControlParent(control);
  if (window == nullptr)
    return EventStatus::kNotHandled;
  int id = LWindow::_GetControlID(control);
  window->SetFocusHasChangedToControl(control);
  uint32_t kind = control->GetKind();
  // A radio group as direct superview is taken to do its own exclusion; the sibling walk is for
  // radio buttons placed straight into some other container.
  bool inRadioGroup = control->GetSuperview() != nullptr && control->GetSuperview()->GetKind() == ui::kViewKindRadioGroup;
  if (kind == ui::kViewKindRadioButton && !inRadioGroup)
    UncheckSiblingRadios(control);
  // Radio buttons end here with their values settled and no command run. The same goes for any
  // kind not listed in IsCommandButtonKind.
  if (kind == ui::kViewKindRadioButton || !IsCommandButtonKind(kind))
    return EventStatus::kNotHandled;
  // The tip and the keyboard focus are dealt with before the command starts, and EnableControls
  // follows once it has returned. The window object is used again after RunCommand, so it has to
  // outlive the command.
  window->_BubbleTipHideAndClearFocus();
  window->RunCommand(id);
  window->EnableControls();
  return EventStatus::kHandled;
}

// Null is accepted, so callers can pass the result of a lookup by id directly. The handler
// reference is stored as a property of the control, where it can be found again from the control
// alone.
void InstallSharedHitHandler(ControlRef control) {
  if (control == nullptr)
    return;
  ui::EventHandlerRef handler =
      control->InstallHandler({{ui::kEventClassControl, ui::kEventControlHit}}, SharedHitHandler);
  control->SetProperty(kLPropertyCreator, kLTagHandler, static_cast<intptr_t>(handler));
}

// Exactly 1 counts as checked. A missing control, or one with any other value, reads as false.
bool ValueIsOne(ControlRef control) { return control != nullptr && control->GetValue() == 1; }

// Line ends of the form "\r\n" become "\n", so "a\r\nb" turns into "a\nb". A lone "\r" disappears
// without leaving a break.
std::string WithoutCarriageReturns(const char* text) {
  std::string result = LValidUTF8Prefix(text);
  std::erase(result, '\r');
  return result;
}

// Values other than 1 and 2 change nothing, so the control keeps the alignment or truncation it
// already has.
void ApplyStaticFlags(ControlRef control, const LStaticFlags& flags) {
  if (flags.alignment == 1)
    control->SetTextAlignment(ui::TextAlignment::kCentre);
  else if (flags.alignment == 2)
    control->SetTextAlignment(ui::TextAlignment::kRight);
  if (flags.truncation == 1)
    control->SetTruncation(ui::TextTruncation::kMiddle);
  else if (flags.truncation == 2)
    control->SetTruncation(ui::TextTruncation::kEnd);
}

// The link's address, kept with the control.
struct LinkTarget {
  LStringShortTemplate<char> address;
};

// The property holds the pointer as an integer. The fallback of 0 makes this null for a control
// that HLInit hasn't prepared or whose target is already deleted.
LinkTarget* LinkOf(ControlRef control) {
  return reinterpret_cast<LinkTarget*>(control->GetPropertyOr(kLPropertyCreator, kLTagLinkTarget, 0));
}

EventStatus HyperLinkClick(Event& event) {
  auto* control = event.GetPointer<View>(ui::kEventParamDirectObject, ui::kTypeControl);
  LWindow* window = LWindow::GetControlParent(control);
  // The enabled state is checked here, so a disabled link neither opens its address nor runs its
  // command.
  if (window == nullptr || !control->IsEnabled())
    return EventStatus::kNotHandled;
  LinkTarget* link = LinkOf(control);
  // An address takes precedence over the id: a link with both opens the address and runs no
  // command. The id is used when the address is empty.
  if (link != nullptr && link->address.GetLength() > 0) {
    LCFURL::GotoURL(link->address.GetString());
    return EventStatus::kHandled;
  }
  int id = LWindow::_GetControlID(control);
  // Ids of 0 and below aren't commands; this includes -1, which marks a control without an id.
  if (id <= 0)
    return EventStatus::kNotHandled;
  window->RunCommand(id);
  return EventStatus::kHandled;
}

}  // namespace

// ---- Buttons ----

ControlRef LWindow::AddButton(int id, const char* text, const LButtonFlags& flags, int x, int y, int width,
                              int height) {
  // The help button has a fixed size and a help icon, so the text, flags, width and height given
  // here are dropped.
  if (id == kLCommandHelp)
    return AddHelpButton(x, y);
  ControlRef button = nullptr;
  // A toggling button has to be a bevel button even with style 0, because the push button branch
  // doesn't apply the toggle flag.
  if (flags.style == 1 || flags.style == 2 || flags.toggles != 0) {
    button = AddCoolButton(id, text, flags, x, y, width, height);
  } else {
    // The bevel look of a push button is the theme's; Qt's push button is the nearest.
    button = _CreateControl(ui::kViewKindPushButton, id, x, y, width, height);
    if (button != nullptr)
      button->SetTitle(LValidUTF8Prefix(text));
  }
  if (button == nullptr)
    return nullptr;
  // OK and Cancel get their role from the window in place of the shared hit handler. Each other id
  // gets the handler, which runs it as a command.
  if (id == kLCommandOk)
    _SetButtonStyleOk(button);
  else if (id == kLCommandCancel)
    _SetButtonStyleCancel(button);
  else
    InstallSharedHitHandler(button);
  return button;
}

ControlRef LWindow::AddButton(int id, const char* text, bool asBevel, int x, int y, int width, int height) {
  LButtonFlags flags;
  flags.style = asBevel ? 1 : 0;
  return AddButton(id, text, flags, x, y, width, height);
}

ControlRef LWindow::AddButton(int id, const char* text) {
  return AddButton(id, text, false, NextPlacementX(), -300, 500, 30);
}

ControlRef LWindow::AddButton(int id, const LButtonFlags& flags) { return AddButton(id, "", flags); }

ControlRef LWindow::AddButton(int id, const char* text, const LButtonFlags& flags) {
  return AddButton(id, text, flags, NextPlacementX(), -300, 500, 30);
}

// Builds the bevel button without any hit handler. AddButton adds the handler or role afterwards,
// while AddStaticFrame relies on there being none.
ControlRef LWindow::AddCoolButton(int id, const char* text, const LButtonFlags& flags, int x, int y, int width,
                                  int height) {
  ControlRef button = _CreateControl(ui::kViewKindBevelButton, id, x, y, width, height);
  if (button == nullptr)
    return nullptr;
  button->SetToggles(flags.toggles != 0);
  // The content is placed only if the caller asks for it with applyLayout and the style is 1 or 2.
  // A button that came here just for its toggle flag, with style 0, keeps its default placement.
  bool layout = (flags.style == 1 || flags.style == 2) && flags.applyLayout != 0;
  if (layout)
    button->SetButtonContent(flags.layout == 2 ? ui::ButtonContent::kBelow : ui::ButtonContent::kBeside);
  button->SetTitle(LValidUTF8Prefix(text));
  _SetControlFontDefault(button);
  return button;
}

ControlRef LWindow::AddButtonIconText(int id, const char* text, bool vertical, int x, int y, int width, int height) {
  LButtonFlags flags;
  flags.style = 1;
  flags.applyLayout = 1;
  // AddCoolButton reads 2 as text below the icon, and any other value as text beside it.
  flags.layout = vertical ? 2 : 0;
  return AddButton(id, text, flags, x, y, width, height);
}

ControlRef LWindow::AddCoolButtonIconText(int id, const char* text, bool vertical, int x, int y, int width,
                                          int height) {
  return AddButtonIconText(id, text, vertical, x, y, width, height);
}

ControlRef LWindow::AddCoolButtonIconText(int id, const char* text) {
  return AddCoolButtonIconText(id, text, false, NextPlacementX(), -300, 500, 30);
}

ControlRef LWindow::AddCoolButtonIconTextVertical(int id, const char* text) {
  return AddCoolButtonIconText(id, text, true, NextPlacementX(), -300, 500, 30);
}

// Leaves applyLayout unset, so AddCoolButton doesn't touch the content placement.
ControlRef LWindow::AddCoolButtonIconOnly(int id, int x, int y) {
  LButtonFlags flags;
  flags.style = 1;
  return AddButton(id, "", flags, x, y, 500, 30);
}

ControlRef LWindow::AddCoolButtonIconOnly(int id) { return AddCoolButtonIconOnly(id, NextPlacementX(), -300); }

ControlRef LWindow::AddCoolButtonIconOnlyDropDown(int id, int x, int y) {
  LButtonFlags flags;
  flags.style = 1;
  flags.plainLook = 1;
  ControlRef button = AddButton(id, "", flags, x, y, 500, 30);
  // Has to follow AddButton: applyLayout isn't set in the flags, so the placement isn't chosen
  // during creation and is set here instead.
  if (button != nullptr)
    button->SetButtonContent(ui::ButtonContent::kCentred);
  return button;
}

ControlRef LWindow::AddCoolButtonIconOnlyDropDown(int id) {
  return AddCoolButtonIconOnlyDropDown(id, NextPlacementX(), -300);
}

ControlRef LWindow::AddCoolButtonIconTextDropDownVertical(int id, const char* text) {
  LButtonFlags flags;
  flags.style = 1;
  flags.applyLayout = 1;
  flags.layout = 2;
  flags.plainLook = 1;
  ControlRef button = AddButton(id, text, flags, 0, 0, 500, 30);
  // The title's measured width is stored with the button at creation. Setting another title
  // through SetButtonText in this file doesn't update the stored value.
  if (button != nullptr)
    button->SetProperty(kLPropertyCreator, kLTagDropDownTitleWidth, MeasureTextWidth(id, text));
  return button;
}

ControlRef LWindow::AddOkButton(int x, int y, int width) { return AddCustomOkButton(kLCommandOk, "OK", x, y, width); }

ControlRef LWindow::AddOkButton(const char* text, int x, int y, int width) {
  return AddCustomOkButton(kLCommandOk, text, x, y, width);
}

ControlRef LWindow::AddOkButton(const char* text) {
  return AddCustomOkButton(kLCommandOk, text, NextPlacementX(), -300, 500);
}

ControlRef LWindow::AddOkButton() { return AddOkButton("OK"); }

// Gives the default button role to whatever id is passed, not just kLCommandOk. It creates the
// push button directly, so AddButton's choice of style and handler is not involved.
ControlRef LWindow::AddCustomOkButton(int id, const char* text, int x, int y, int width) {
  ControlRef button = _CreateControl(ui::kViewKindPushButton, id, x, y, width, 20);
  if (button == nullptr)
    return nullptr;
  button->SetTitle(LValidUTF8Prefix(text));
  _SetButtonStyleOk(button);
  return button;
}

ControlRef LWindow::AddCancelButton(const char* text, int x, int y, int width) {
  ControlRef button = _CreateControl(ui::kViewKindPushButton, kLCommandCancel, x, y, width, 20);
  if (button == nullptr)
    return nullptr;
  button->SetTitle(LValidUTF8Prefix(text));
  _SetButtonStyleCancel(button);
  return button;
}

ControlRef LWindow::AddCancelButton(int x, int y, int width) { return AddCancelButton("Cancel", x, y, width); }

ControlRef LWindow::AddCancelButton(const char* text) { return AddCancelButton(text, NextPlacementX(), -300, 500); }

ControlRef LWindow::AddCancelButton() { return AddCancelButton("Cancel"); }

ControlRef LWindow::AddSpecialButton(int id, const char* text, int x, int y, int width) {
  ControlRef button = _CreateControl(ui::kViewKindPushButton, id, x, y, width, 20);
  // Null alone selects the standard title; an empty string is taken as the caller's text. The
  // shared hit handler isn't attached here; ButtonInit can do that by id.
  if (button != nullptr)
    button->SetTitle(text != nullptr ? LValidUTF8Prefix(text) : std::string("Restore Defaults"));
  return button;
}

ControlRef LWindow::AddSpecialButton(int id, const char* text) {
  return AddSpecialButton(id, text, NextPlacementX(), -300, 500);
}

ControlRef LWindow::AddHelpButton(int x, int y) {
  ControlRef button = _CreateControl(ui::kViewKindRoundButton, kLCommandHelp, x, y, 20, 20);
  if (button != nullptr)
    button->SetHelpIcon();
  return button;
}

ControlRef LWindow::AddHelpButton() { return AddHelpButton(NextPlacementX(), -300); }

void LWindow::AddOkCancelHelp(int ignored, int y, int right) {
  (void)ignored;
  AddHelpButton(20, y);
  // Both buttons are 100 wide and placed from the right value. With right = 500, Cancel covers 304
  // to 404 and OK covers 418 to 518, which leaves a gap of 14 between them. Help stays at x 20
  // whatever the value is.
  AddCancelButton(right - 196, y, 100);
  AddOkButton("OK", right - 82, y, 100);
}

void LWindow::AddOkCancelHelp() { AddOkCancelHelp(0, -300, NextPlacementX()); }

void LWindow::AddOkCancelHelp(const char* okText) {
  AddOkCancelHelp();
  // The title is replaced through a lookup by id, so the row has to exist first.
  SetButtonText(kLCommandOk, okText);
}

void LWindow::AddOk() { AddOkButton(); }
void LWindow::AddOk(const char* text) { AddOkButton(text); }
void LWindow::AddCancel() { AddCancelButton(); }
void LWindow::AddCancel(const char* text) { AddCancelButton(text); }

void LWindow::AddOkCancel(const char* okText) {
  AddCancelButton("Cancel", NextPlacementX(), -300, 20);
  AddOkButton("OK", NextPlacementX(), -300, 20);
  // Replaces the provisional "OK" title, so this must come after the button has been created.
  SetButtonText(kLCommandOk, okText);
}

void LWindow::_SetButtonStyleOk(int id) { _SetButtonStyleOk(FindControlHandle(id)); }

void LWindow::_SetButtonStyleOk(ControlRef control) {
  // The role is recorded on the control's window, so both must be valid. A null control or one
  // that isn't in a valid window is passed over without an error.
  if (View::IsValid(control) && Window::IsValid(control->GetWindow()))
    control->GetWindow()->SetDefaultButton(control);
}

void LWindow::_SetButtonStyleCancel(int id) { _SetButtonStyleCancel(FindControlHandle(id)); }

void LWindow::_SetButtonStyleCancel(ControlRef control) {
  // Same conditions as for the OK style: no valid control and window, no role.
  if (View::IsValid(control) && Window::IsValid(control->GetWindow()))
    control->GetWindow()->SetCancelButton(control);
}

// For controls that exist already and are found by id. An unknown id has no effect, because the
// installer ignores null.
void LWindow::ButtonInit(int id) { InstallSharedHitHandler(FindControlHandle(id)); }
void LWindow::CheckBoxInit(int id) { InstallSharedHitHandler(FindControlHandle(id)); }
void LWindow::RadioButtonInit(int id) { InstallSharedHitHandler(FindControlHandle(id)); }

void LWindow::SetButtonText(int id, const char* text) { _SetControlText(FindControlHandle(id), text); }

void LWindow::GetButtonText(int id, char* buffer, int size) { _GetControlText(FindControlHandle(id), buffer, size); }

// Sets the value of this one control and leaves its neighbours alone; SetRadioItem is the call
// that keeps a range of radio buttons exclusive.
void LWindow::SetButtonCheck(int id, bool on) {
  if (ControlRef control = FindControlHandle(id))
    control->SetValue(on ? 1 : 0);
}

void LWindow::SetCheck(int id, bool on) { SetButtonCheck(id, on); }
void LWindow::SetRadioCheck(int id, bool on) { SetButtonCheck(id, on); }
bool LWindow::GetButtonCheck(int id) { return ValueIsOne(FindControlHandle(id)); }
bool LWindow::GetCheck(int id) { return GetButtonCheck(id); }
bool LWindow::GetRadioCheck(int id) { return GetButtonCheck(id); }

// Both ends are included. SetRadioItem(10, 12, 11) sets 10 to 0, 11 to 1 and 12 to 0. A selected
// id outside the range clears the whole range, and ids without a control are skipped.
void LWindow::SetRadioItem(int first, int last, int selected) {
  for (int id = first; id <= last; ++id)
    SetButtonCheck(id, id == selected);
}

ControlRef LWindow::AddCheckBox(int id, const char* text, int x, int y, int width, int height) {
  ControlRef box = _CreateControl(ui::kViewKindCheckBox, id, x, y, width, height);
  if (box == nullptr)
    return nullptr;
  box->SetTitle(LValidUTF8Prefix(text));
  // A new check box starts unchecked; SetButtonCheck sets another state afterwards.
  box->SetValue(0);
  InstallSharedHitHandler(box);
  return box;
}

ControlRef LWindow::AddCheckBox(int id, const char* text) {
  return AddCheckBox(id, text, NextPlacementX(), -300, 500, 30);
}

ControlRef LWindow::AddRadioButton(int id, const char* text, int x, int y, int width, int height, int groupId) {
  // The group id decides where the button is created. If its superview turns out to be a radio
  // group, SharedHitHandler skips its own exclusion of siblings.
  ControlRef radio = _CreateRadioControl(ui::kViewKindRadioButton, id, x, y, width, height, groupId);
  if (radio == nullptr)
    return nullptr;
  radio->SetTitle(LValidUTF8Prefix(text));
  radio->SetValue(0);
  InstallSharedHitHandler(radio);
  return radio;
}

ControlRef LWindow::AddRadioButton(int id, const char* text) {
  return AddRadioButton(id, text, NextPlacementX(), -300, 500, 30);
}

// ---- Static texts, lines and frames ----

ControlRef LWindow::AddStatic(int id, const char* text, int x, int y, int width, int height) {
  ControlRef label = _CreateControl(ui::kViewKindStaticText, id, x, y, width, height);
  if (label != nullptr)
    label->SetTitle(WithoutCarriageReturns(text));
  return label;
}

ControlRef LWindow::AddStatic(int id, const char* text, const LStaticFlags& flags, int x, int y, int width,
                              int height) {
  ControlRef label = AddStatic(id, text, x, y, width, height);
  // Flags are applied to the finished label, so the plain overload stays the single place that
  // creates static texts.
  if (label != nullptr)
    ApplyStaticFlags(label, flags);
  return label;
}

ControlRef LWindow::AddStatic(int id, const char* text) { return AddStatic(id, text, NextPlacementX(), -300, 500, 30); }

ControlRef LWindow::AddStatic(int id, const char* text, const LStaticFlags& flags) {
  return AddStatic(id, text, flags, NextPlacementX(), -300, 500, 30);
}

ControlRef LWindow::AddStatic(int id) { return AddStatic(id, ""); }

ControlRef LWindow::AddStatic(int id, const LStaticFlags& flags) { return AddStatic(id, "", flags); }

ControlRef LWindow::AddStaticBold(int id, const char* text, int x, int y, int width) {
  ControlRef label = AddStatic(id, text, x, y, width, 18);
  if (label != nullptr) {
    // Starts from the label's current style and changes one attribute, so font size and colour are
    // kept. The height is fixed at 18.
    ui::TextStyle style = label->GetTextStyle();
    style.bold = true;
    label->SetTextStyle(style);
  }
  return label;
}

ControlRef LWindow::AddStaticSmall(int id, const char* text, int x, int y, int width) {
  ControlRef label = AddStatic(id, text, x, y, width, 18);
  if (label != nullptr) {
    // As with the bold variant, the rest of the current style is carried over.
    ui::TextStyle style = label->GetTextStyle();
    style.small = true;
    label->SetTextStyle(style);
  }
  return label;
}

ControlRef LWindow::AddStaticFrame(int id) {
  // A disabled bevel button without a title serves as the frame. Calling AddCoolButton rather than
  // AddButton keeps the hit handler and the special OK, Cancel and Help treatment away from it.
  ControlRef frame = AddCoolButton(id, "", LButtonFlags(), NextPlacementX(), -300, 500, 30);
  if (frame != nullptr)
    frame->SetEnabled(false);
  return frame;
}

ControlRef LWindow::AddHLine(int id, int x, int y, int width) {
  return _CreateControl(ui::kViewKindSeparator, id, x, y, width, 1);
}

ControlRef LWindow::AddHLine(int id) { return AddHLine(id, NextPlacementX(), -300, 500); }

ControlRef LWindow::AddVLine(int id, int x, int y, int height) {
  return _CreateControl(ui::kViewKindSeparator, id, x, y, 1, height);
}

ControlRef LWindow::AddVLine(int id) { return AddVLine(id, NextPlacementX(), -300, 30); }

void LWindow::SetStaticText(int id, const char* text) {
  ControlRef label = FindControlHandle(id);
  // Text that isn't valid UTF-8 leaves the old title in place, where most setters here would show
  // the valid beginning. Carriage returns aren't removed on this path, unlike in AddStatic.
  if (label != nullptr && LIsValidUTF8(text))
    label->SetTitle(text);
}

void LWindow::GetStaticText(int id, char* buffer, int size) {
  // Emptied before the lookup, so a buffer with room holds a terminated string even if no text is
  // copied for a missing control. A null buffer or a size of 0 is left untouched.
  if (buffer != nullptr && size > 0)
    buffer[0] = 0;
  _GetControlText(FindControlHandle(id), buffer, size);
}

void LWindow::SetStaticTextColor(int id, const LGuiColorRef& colour) {
  ControlRef label = FindControlHandle(id);
  if (label == nullptr)
    return;
  ui::TextStyle style = label->GetTextStyle();
  style.hasColour = true;
  // Packs the colour as 0xRRGGBB: red 255, green 128 and blue 0 give 0xFF8000. Each component has
  // to fit in 8 bits, or it would spill into its neighbour.
  style.rgb = (uint32_t(colour.GetRed()) << 16) | (uint32_t(colour.GetGreen()) << 8) | colour.GetBlue();
  label->SetTextStyle(style);
}

void LWindow::SetStaticTextSize(int id, int size) {
  ControlRef label = FindControlHandle(id);
  if (label == nullptr)
    return;
  ui::TextStyle style = label->GetTextStyle();
  // Just the point size changes; bold, colour and the other attributes are read first and written
  // back.
  style.pointSize = size;
  label->SetTextStyle(style);
}

// ---- Icons and pictures ----

ControlRef LWindow::AddIcon(int id, int x, int y, int width, int height) {
  ControlRef icon = _CreateControl(ui::kViewKindIcon, id, x, y, width, height);
  if (icon != nullptr && id > 0)
    InstallSharedHitHandler(icon);
  return icon;
}

ControlRef LWindow::AddIcon(int id, int icon, int x, int y, int width, int height) {
  ControlRef control = AddIcon(id, x, y, width, height);
  // SetImageIcon looks the control up by id, so the icon can be set only after the control has
  // been created.
  if (control != nullptr)
    SetImageIcon(id, icon);
  return control;
}

ControlRef LWindow::AddIcon(int id, int icon) { return AddIcon(id, icon, NextPlacementX(), -300, 500, 30); }

ControlRef LWindow::AddBitmap(int id, int x, int y, int width, int height) {
  ControlRef view = _CreateControl(ui::kViewKindImageView, id, x, y, width, height);
  if (view != nullptr)
    view->SetVisible(true);
  return view;
}

void LWindow::_SetControlIcon(int id, const LGuiIcon& icon) {
  ControlRef control = FindControlHandle(id);
  // An icon object without an image leaves the control's present picture alone instead of clearing
  // it.
  if (control == nullptr || !icon.HasIcon())
    return;
  // The size is refreshed only on controls that already carry this property; its presence is the
  // mark, so it isn't added to others. This happens before the kind is checked.
  if (control->HasProperty(kLPropertyCreator, kLTagDropDownIconSize))
    control->SetProperty(kLPropertyCreator, kLTagDropDownIconSize, icon.GetLargestSize());
  // Kinds outside this list, such as check boxes and static texts, keep their look: the call
  // returns without setting an image.
  switch (control->GetKind()) {
    case ui::kViewKindPushButton:
    case kLKindPictureButton:
    case ui::kViewKindRoundButton:
    case ui::kViewKindBevelButton:
    case ui::kViewKindIcon:
    case ui::kViewKindImageView:
      control->SetImage(LViewImageOf(icon.CreateCGImageRef()));
      break;
    default:
      break;
  }
}

void LWindow::_SetPictureImage(int id, const LGuiJPG& picture) {
  ControlRef control = FindControlHandle(id);
  ui::ViewImage image = LViewImageOf(picture.GetPicture());
  // An empty picture changes neither image nor size, so a number that yields no picture can't
  // shrink the control to nothing.
  if (control == nullptr || image.IsEmpty())
    return;
  control->SetImage(image);
  int width = 0, height = 0;
  picture.GetSize(width, height);
  // The control takes on the picture's own size, which replaces the width and height it was
  // created with.
  SetControlSize(id, width, height);
}

// The temporary icon object lives until the call returns, long enough for the image to be made
// from it.
void LWindow::SetImageIcon(int id, int number) { _SetControlIcon(id, LGuiIcon(number)); }

void LWindow::SetPictureImage(int id, int number) { _SetPictureImage(id, LGuiJPG(number)); }

// ---- Links ----

ControlRef LWindow::AddHyperLinkWithStyle(int id, const char* text, const char* link, int align, int x, int y,
                                          int width, int height) {
  ControlRef label = AddStatic(id, text, x, y, width, height);
  if (label == nullptr)
    return nullptr;
  // Starts from a fresh style rather than the label's current one, so attributes not set here go
  // back to their defaults. The colour uses the same 0xRRGGBB order as SetStaticTextColor, which
  // makes it pure blue.
  ui::TextStyle style;
  style.underline = true;
  style.hasColour = true;
  style.rgb = 0x0000FF;
  label->SetTextStyle(style);
  if (align == 1)
    label->SetTextAlignment(ui::TextAlignment::kCentre);
  else if (align == 2)
    label->SetTextAlignment(ui::TextAlignment::kRight);
  // Without an address the label looks like a link but has no click handler yet; a later HLInit
  // adds it. The label has to exist by now, since HLInit finds it by id.
  if (link != nullptr && *link != 0)
    HLInit(id, link);
  return label;
}

ControlRef LWindow::AddHyperLinkWithStyle(int id, const char* text, const char* link, int align, int x, int y,
                                          int width) {
  (void)link;  // the target comes with HLInit
  return AddHyperLinkWithStyle(id, text, "", align, x, y, width, 16);
}

ControlRef LWindow::AddHyperLink(int id, const char* text, int x, int y, int width, int height) {
  // Passes no address, so the caller completes the link with HLInit.
  return AddHyperLinkWithStyle(id, text, "", 0, x, y, width, height);
}

ControlRef LWindow::AddHyperLink(int id, const char* text, const char* link, int x, int y, int width) {
  return AddHyperLinkWithStyle(id, text, link, 0, x, y, width, 16);
}

ControlRef LWindow::AddHyperLink(int id, const char* text) {
  return AddHyperLink(id, text, NextPlacementX(), -300, 500, 30);
}

// Can be called repeatedly for the same label. The first call installs the handlers, even when the
// address is empty, in which case a click runs the label's id as a command. Later calls just
// replace the address, and a null or empty one keeps the address set before.
void LWindow::HLInit(int id, const char* link) {
  ControlRef label = FindControlHandle(id);
  if (label == nullptr)
    return;
  // This mark prevents a second set of handlers, which would react twice to one click, and a
  // second LinkTarget, which would leave the first without an owner.
  if (!label->HasProperty(kLPropertyCreator, kLTagLinkInstalled)) {
    label->SetProperty(kLPropertyCreator, kLTagLinkTarget, reinterpret_cast<intptr_t>(new LinkTarget));
    label->InstallHandler({{ui::kEventClassControl, ui::kEventControlClick}}, HyperLinkClick);
    // The control owns its LinkTarget through a raw pointer in the property, so it is deleted when
    // the control is disposed of. Removing the property makes LinkOf return null afterwards
    // instead of a dangling pointer. Reporting the event as not handled leaves the disposal itself
    // to go on.
    label->InstallHandler({{ui::kEventClassControl, ui::kEventControlDispose}}, [label](Event&) {
      delete LinkOf(label);
      label->RemoveProperty(kLPropertyCreator, kLTagLinkTarget);
      return EventStatus::kNotHandled;
    });
    label->SetCursor(ui::CursorShape::kPointingHand);
    label->SetProperty(kLPropertyCreator, kLTagLinkInstalled, 1);
  }
  if (link == nullptr || *link == 0)
    return;
  // Can't be null here: the block above stored a target, in this call or an earlier one.
  LinkTarget* target = LinkOf(label);
  // The address goes into a buffer of fixed size, so kSize bounds the copy. The help tag is taken
  // from the stored copy and therefore shows the same address a click will open.
  LCopyTextCut(target->address.GetBuffer(), LStringShortTemplate<char>::kSize, LValidUTF8Prefix(link));
  label->SetHelpTag(target->address.GetString());
}

// Changes the visible title alone; the stored address and the help tag stay as HLInit set them.
void LWindow::HLSetText(int id, const char* text) {
  if (ControlRef label = FindControlHandle(id))
    label->SetTitle(LValidUTF8Prefix(text));
}
