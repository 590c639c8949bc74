// Single-line inputs and multi-line edits: creation, text and selection, the character
// filters and the length limit, the keys that become the 'Edit' notification, the
// clipboard commands and their context menu, and the grey prompt.
#include <QList>
#include <QString>

#include <string>
#include <utility>
#include <vector>

#include "llib/gen/cf_string.h"
#include "llib/gen/locale_decimal_symbol.h"
#include "llib/gen/utf8_text.h"
#include "llib/gui/control_text.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/window.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/key_events.h"
#include "platform/ui/menu.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::View;
using platform::ui::Window;
namespace ui = platform::ui;

// Raised in EditTextInput while the focus-lost hook of a Tab runs and lowered right after it, so
// code called from the hook can read it.
bool LWindow::bIsApplicationSettingFocus = false;

namespace {

// On a field: the edit handler is installed.
constexpr uint32_t kTagEditHandler = FourCharCode("Edih");

// A key press as the handlers below need it; character is a code point, and modifiers is a set of
// bits.
struct Key {
  uint32_t code = 0;
  uint32_t modifiers = 0;
  char32_t character = 0;
};

Key KeyOf(const Event& event) {
  intptr_t code = 0, modifiers = 0, character = 0;
  event.GetParameter(ui::kEventParamKeyCode, ui::kTypeUInt32, &code);
  event.GetParameter(ui::kEventParamKeyModifiers, ui::kTypeUInt32, &modifiers);
  event.GetParameter(ui::kEventParamKeyUnicode, ui::kTypeUInt32, &character);
  return {static_cast<uint32_t>(code), static_cast<uint32_t>(modifiers), static_cast<char32_t>(character)};
}

// Capitals A to Z are folded first, so Shift or Caps Lock does not hide a command: Command-Shift-Z
// matches U'z', and the caller looks at Shift itself. The letter passed in must be lower case.
bool IsCommandKey(const Key& key, char32_t letter) {
  char32_t c = key.character >= U'A' && key.character <= U'Z' ? key.character - U'A' + U'a' : key.character;
  return (key.modifiers & ui::kCmdKey) != 0 && c == letter;
}

// The character class of printable characters: no control characters, no keys of the
// private area that function keys use.
bool IsPrintable(char32_t c) {
  // A key that brings no character arrives as 0 and fails the first test.
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !(c >= 0xF700 && c <= 0xF8FF) && c <= 0x10FFFF;
}

bool IsTextView(ControlRef control) { return control->GetKind() == ui::kViewKindTextView; }

// A text view counts only with the single-line tag that AddEdit sets. The answer decides whether
// Return keeps the default button and whether SetText notifies.
bool IsSingleLineField(ControlRef control) {
  uint32_t kind = control->GetKind();
  return kind == ui::kViewKindEditText || kind == kLKindClassicEditText || kind == ui::kViewKindComboBox ||
         (kind == ui::kViewKindTextView && control->HasProperty(kLPropertyCreator, kLTagSingleLine));
}

// Byte offset in UTF-8 text of a position counted in UTF-16 units.
size_t Utf8OffsetOfUnits(const std::string& text, int units) {
  // A character from U+10000 up takes two units but four bytes: in "a", U+1F600, "b", unit 3 is
  // byte 5. A position inside such a pair moves to its end, one past the text gives the text's
  // size, and a negative one gives 0. Bytes that do not decode stop the count.
  size_t at = 0;
  int counted = 0;
  while (at < text.size() && counted < units) {
    uint32_t c = 0;
    int length = LUTF8DecodeCharacter(reinterpret_cast<const unsigned char*>(text.c_str() + at), c);
    if (length <= 0)
      break;
    at += static_cast<size_t>(length);
    counted += c >= 0x10000 ? 2 : 1;
  }
  return at;
}

// Handlers of the notification may dispose of the control, so code that goes on using it tests it
// again afterwards.
void FireEdit(ControlRef control) { LWindow::CheckAndHandleControlEvent(kLNotifyEdit, control); }

// ---- The edit event handler ----

EventStatus EditTextInput(ControlRef control, Event& event) {
  // Handles one key in three stages: Tab and keys that enter no text leave early, editing commands
  // or the default handling then change the text, and at the end the change is announced. The
  // status tells the event system whether the key is used up.
  LWindow* window = LWindow::GetControlParent(control);
  if (window == nullptr)
    return EventStatus::kNotHandled;
  window->BubbleTipHide();
  Key key = KeyOf(event);
  Window* platformWindow = control->GetWindow();

  if (key.code == ui::kKeyCodeTab) {
    // In a text view Tab moves the focus on instead of entering a tab character. Other fields
    // leave the key to the default handling and then report the lost focus.
    if (IsTextView(control)) {
      platformWindow->AdvanceFocus();
      return EventStatus::kHandled;
    }
    EventStatus result = ui::CallDefaultKeyHandling(event);
    // The default handling can run other code, after which the control may be gone.
    if (View::IsValid(control)) {
      LWindow::bIsApplicationSettingFocus = true;
      LWindow::CheckAndHandleControlEvent(kLHookFocusLost, control);
      LWindow::bIsApplicationSettingFocus = false;
    }
    return result;
  }

  // These four keys edit the text although their characters are not printable, so they must bypass
  // the tests below.
  bool lineBreak = key.code == ui::kKeyCodeReturn || key.code == ui::kKeyCodeEnter;
  if (!lineBreak && key.code != ui::kKeyCodeDelete && key.code != ui::kKeyCodeForwardDelete) {
    if (IsTextView(control) && control->HasProperty(kLPropertyCreator, kLTagRichText)) {
      // Command with b, i or u toggles style bit 1, 2 or 4 on the selection: it is set if it was
      // off and cleared if it was on.
      for (auto [letter, style] : {std::pair{U'b', 1}, std::pair{U'i', 2}, std::pair{U'u', 4}}) {
        if (IsCommandKey(key, letter)) {
          LWindow::_RichEditSetSelectionStyle(control, style, !LWindow::_RichEditGetSelectionStyle(control, style));
          // Done here: the key is not passed on to the text engine beneath.
          return EventStatus::kHandled;
        }
      }
      bool arrow = key.character >= 0x1C && key.character <= 0x1F;
      bool lineEnds = (key.modifiers & ui::kControlKey) != 0 && (key.character == U'a' || key.character == U'e' ||
                                                                key.character == U'A' || key.character == U'E');
      if (arrow || lineEnds) {
        // The default handling comes first, so that the selection has already moved when the
        // notification goes out.
        ui::CallDefaultKeyHandling(event);
        LWindow::CheckAndHandleControlEvent(kLNotifySelection, control);
        return EventStatus::kNotHandled;
      }
    }
    // Keys such as Escape get their default handling but send no 'Edit' notification, as they
    // enter no text.
    if (!IsPrintable(key.character)) {
      ui::CallDefaultKeyHandling(event);
      return EventStatus::kNotHandled;
    }
  }

  // Return breaks the line in a multi-line field, whatever the default button.
  View* defaultButton = nullptr;
  // The window's default button would take the Return, so it is removed while the key is handled
  // and put back below. The pointer stays null when the window had none.
  if (lineBreak && !IsSingleLineField(control) && Window::IsValid(platformWindow)) {
    defaultButton = platformWindow->GetDefaultButton();
    platformWindow->SetDefaultButton(nullptr);
  }

  EventStatus result = EventStatus::kNotHandled;
  if (IsCommandKey(key, U'x')) {
    control->Cut();
    result = EventStatus::kHandled;
  } else if (IsCommandKey(key, U'c')) {
    control->Copy();
    result = EventStatus::kHandled;
  } else if (IsCommandKey(key, U'v')) {
    control->Paste();
    result = EventStatus::kHandled;
  } else if (IsCommandKey(key, U'a')) {
    // Selecting everything changes no text, so this leaves before the 'Edit' notification.
    control->SelectAll();
    ui::CallDefaultKeyHandling(event);
    return EventStatus::kNotHandled;
  } else if (IsTextView(control) && IsCommandKey(key, U'z')) {
    // The text engine's own undo: the key itself must not undo a second time.
    if ((key.modifiers & ui::kShiftKey) != 0)
      control->Redo();
    else
      control->Undo();
    result = EventStatus::kHandled;
  } else {
    result = ui::CallDefaultKeyHandling(event);
  }

  if (defaultButton != nullptr && Window::IsValid(platformWindow))
    platformWindow->SetDefaultButton(defaultButton);
  // Without a live control there is nothing to notify for, and its id can no longer be read.
  if (!View::IsValid(control))
    return result;
  // In an up-down pair the arrows have the id just below the edit's. Such an edit sends no
  // notification from here, but the controls are still brought up to date.
  ControlRef arrows = window->FindControlHandle(LWindow::_GetControlID(control) - 1);
  if (arrows == nullptr || arrows->GetKind() != ui::kViewKindLittleArrows)
    FireEdit(control);
  if (View::IsValid(control))
    window->EnableControls();
  return result;
}

EventStatus EditShouldChange(ControlRef control, Event& event) {
  // Both limits live in properties of the control, set by EnableEditControlFilter and
  // SetEditMaxLength. With neither set, the change goes ahead untouched.
  auto filter = reinterpret_cast<LWindow::LEditFilter>(control->GetPropertyOr(kLPropertyCreator, kLTagEditFilter, 0));
  intptr_t maximum = control->GetPropertyOr(kLPropertyCreator, kLTagEditMaxLength, 0);
  if (filter == nullptr && maximum <= 0)
    return EventStatus::kNotHandled;
  auto* candidate = event.GetPointer<const std::string>(ui::kEventParamCandidateText, ui::kTypeTextPointer);
  auto* previous = event.GetPointer<const std::string>(ui::kEventParamPreviousText, ui::kTypeTextPointer);
  LWindow* window = LWindow::GetControlParent(control);
  // Empty text is let through without asking the filter, so a field can always be cleared.
  if (candidate == nullptr || candidate->empty() || window == nullptr)
    return EventStatus::kNotHandled;
  // The filter judges the whole text as it would become, not just the typed character, so it can
  // check where a sign or a second decimal symbol stands.
  bool accepted = filter == nullptr || filter(window, candidate->c_str());
  size_t length = candidate->size();
  size_t current = previous != nullptr ? previous->size() : 0;
  // Lengths are UTF-8 bytes, and only growth is refused. With a limit of 5, going from "abcde" to
  // "abcdef" is refused and announced, while a text of 8 bytes set by the program may still shrink
  // to 7.
  if (maximum > 0 && length > current && length > static_cast<size_t>(maximum)) {
    window->CheckAndHandleWindowEvent(kLNotifyMaxLength);
    accepted = false;
  }
  // The refusal travels in the event's parameter; the status is handled for accepted and refused
  // text alike.
  if (!accepted)
    event.SetParameter(ui::kEventParamTextRefused, ui::kTypeBoolean, 1);
  return EventStatus::kHandled;
}

// Single entry for the events that InstallEditHandler asks for, split by class. The control is
// tested first because the handler holds only its address.
EventStatus EditEventHandler(ControlRef control, Event& event) {
  if (!View::IsValid(control))
    return EventStatus::kNotHandled;
  switch (event.GetClass()) {
    case ui::kEventClassTextInput:
      return EditTextInput(control, event);
    case ui::kEventClassTextField:
      return EditShouldChange(control, event);
    case ui::kEventClassKeyboard:
      // Text views tell of every key before it goes in.
      FireEdit(control);
      // Tested after the notification, whose handlers may have removed the control.
      if (LWindow* window = LWindow::GetControlParent(control); window != nullptr && View::IsValid(control))
        window->EnableControls();
      return EventStatus::kNotHandled;
    case ui::kEventClassControl: {
      LWindow* window = LWindow::GetControlParent(control);
      // The menu answers true when Cut or Paste was carried out, and only then is 'Edit' sent.
      if (window != nullptr && window->_DisplayInputOrSimpleTextContextMenu(LWindow::_GetControlID(control)) &&
          View::IsValid(control))
        FireEdit(control);
      return EventStatus::kNotHandled;
    }
    default:
      return EventStatus::kNotHandled;
  }
}

void InstallEditHandler(ControlRef control) {
  // The tag keeps a second initialisation from installing the handler again, which would send each
  // notification twice.
  if (control->HasProperty(kLPropertyCreator, kTagEditHandler))
    return;
  std::vector<ui::EventTypeSpec> types = {
      {ui::kEventClassTextInput, ui::kEventTextInputUnicodeForKeyEvent},
      {ui::kEventClassTextField, ui::kEventTextShouldChangeInRange},
      {ui::kEventClassControl, ui::kEventControlContextualMenuClick},
  };
  // Raw key events are asked for on text views only; other fields get by with the three types
  // above.
  if (IsTextView(control))
    types.push_back({ui::kEventClassKeyboard, ui::kEventRawKeyDown});
  control->InstallHandler(types, [control](Event& event) { return EditEventHandler(control, event); });
  control->SetProperty(kLPropertyCreator, kTagEditHandler, 1);
}

template <class Flags>
void InitField(LWindow& window, int id, const Flags& flags) {
  // Serves both flag types, which share the three filter members. The field is looked up by id, so
  // it must already carry its id when this runs.
  ControlRef control = window.FindControlHandle(id);
  if (control == nullptr)
    return;
  InstallEditHandler(control);
  LWindow::LEditFilter filter = nullptr;
  // One filter at most is used, and numbers win over lower case, which wins over upper case.
  if (flags.numbersOnly)
    filter = LWindow::_HandleEditNumbersOnly;
  else if (flags.lowerCaseOnly)
    filter = LWindow::_HandleEditLowerCaseOnly;
  else if (flags.upperCaseOnly)
    filter = LWindow::_HandleEditUpperCaseOnly;
  // With no flag set this stores 0, which also takes off a filter from an earlier call.
  window.EnableEditControlFilter(id, filter, filter != nullptr);
  window.EditSetLeftRightMarginsPixels(id, 4, 4);
}

// Every character passes the test; the empty text passes.
template <class Test>
bool EveryCharacter(const char* text, Test test) {
  // Decoding to whole code points keeps a character above U+FFFF from being tested as two halves.
  QString string = QString::fromUtf8(text);
  for (char32_t c : string.toUcs4()) {
    if (!test(c))
      return false;
  }
  return true;
}

LInputFlags DefaultInputFlags() {
  LInputFlags flags;
  flags.first = 1;
  flags.seventh = 1;
  return flags;
}

}  // namespace

// ---- Creation ----

ControlRef LWindow::AddInput(int id, const LInputFlags& flags, int x, int y, int width) {
  ControlRef field = _CreateControl(ui::kViewKindEditText, id, x, y, width, 18);
  if (field == nullptr)
    return nullptr;
  field->SetPassword(flags.password != 0);
  if (flags.readOnly)
    SetTextReadOnly(id, true);
  // Finds the field by the id that _CreateControl gave it, so it cannot run earlier.
  _InputOrEditInit(id, flags);
  _SetControlFontDefault(field);
  return field;
}

ControlRef LWindow::AddInput(int id, int x, int y, int width) { return AddInput(id, DefaultInputFlags(), x, y, width); }

// Without a position the field is parked at y -300, 500 wide, for the caller to move into place.
ControlRef LWindow::AddInput(int id, const LInputFlags& flags) { return AddInput(id, flags, NextPlacementX(), -300, 500); }

void LWindow::AddInputUpDown(int id, const LInputFlags& flags, int x, int y, int width) {
  // A copy is changed because the arrows need a numeric field whatever the caller's flags say.
  LInputFlags numbers = flags;
  numbers.numbersOnly = 1;
  // The edit takes id + 1 and the arrows take id, the pairing that EditTextInput and
  // MoveControlPixels rely on. At x 10 with width 100, the edit runs from 10 to 92 and the arrows
  // from 99 to 110.
  AddInput(id + 1, numbers, x, y, width - 18);
  ControlRef arrows = _CreateControl(ui::kViewKindLittleArrows, id, x + width - 11, y, 11, 18);
  if (arrows == nullptr)
    return;
  arrows->SetMinimum(0);
  arrows->SetMaximum(32767);
  arrows->SetValue(0);
  arrows->SetIncrement(1);
}

void LWindow::AddInputUpDown(int id, int x, int y, int width) { AddInputUpDown(id, DefaultInputFlags(), x, y, width); }

void LWindow::AddInputUpDown(int id, const LInputFlags& flags) {
  (void)flags;  // parked up-down inputs take the default flags
  AddInputUpDown(id, NextPlacementX(), -300, 500);
}

ControlRef LWindow::AddEdit(int id, const LEditFlags& flags, int x, int y, int width, int height) {
  // Either scroll bar puts the text view inside a scroll view of the same size. The id goes to the
  // text view, not the scroller, so text calls reach it directly and geometry calls step out
  // through _GetContainingControlHandle.
  bool scrolls = flags.horizontalScrollBar != 0 || flags.verticalScrollBar != 0;
  ControlRef view = nullptr;
  if (scrolls) {
    ControlRef scroller = AddScrollView(flags.horizontalScrollBar != 0,
                                        flags.verticalScrollBar != 0, x, y, width, height);
    view = View::Create(scroller, ui::kViewKindTextView, {0, 0, width, height});
    _SetControlID(view, id);
  } else {
    view = _CreateControl(ui::kViewKindTextView, id, x, y, width, height);
  }
  if (view == nullptr)
    return nullptr;
  view->SetTextViewOptions(flags.horizontalScrollBar != 0, flags.verticalScrollBar != 0, flags.singleLineOnly != 0);
  // IsSingleLineField reads this tag, since the kind alone does not tell a one-line text view from
  // a larger one.
  if (flags.singleLineOnly)
    view->SetProperty(kLPropertyCreator, kLTagSingleLine, 1);
  if (flags.richText) {
    // EditTextInput and IsRichEditControlFocus look for the tag; the call after it switches the
    // view itself.
    view->SetProperty(kLPropertyCreator, kLTagRichText, 1);
    view->SetRichText(true);
  }
  view->SetSelection(0, 0);
  view->SetVisible(true);
  // Any alignment other than 0 or 1 becomes 2, right. The call also sends the 'Edit' and selection
  // notifications, so handlers can hear of the control before AddEdit returns.
  EditSetAlignmentX(id, flags.alignment == 0 ? 0 : flags.alignment == 1 ? 1 : 2);
  _InputOrEditInit(id, flags);
  if (flags.readOnly)
    view->SetReadOnly(true);
  PostCommand(id);
  return view;
}

ControlRef LWindow::AddEdit(int id, int x, int y, int width, int height) {
  LEditFlags flags;
  flags.first = 1;
  flags.sixth = 1;
  // The vertical scroll bar means that this default edit is placed in a scroll view.
  flags.verticalScrollBar = 1;
  return AddEdit(id, flags, x, y, width, height);
}

ControlRef LWindow::AddEdit(int id) { return AddEdit(id, NextPlacementX(), -300, 500, 30); }

ControlRef LWindow::AddEdit(int id, const LEditFlags& flags) { return AddEdit(id, flags, NextPlacementX(), -300, 500, 30); }

ControlRef LWindow::AddRichEdit(int id, const LEditFlags& flags) {
  LEditFlags rich = flags;
  rich.richText = 1;
  return AddEdit(id, rich);
}

ControlRef LWindow::AddEditReadOnly(int id, int x, int y, int width, int height) {
  LEditFlags flags;
  flags.first = 1;
  flags.readOnly = 1;
  flags.sixth = 1;
  flags.verticalScrollBar = 1;
  return AddEdit(id, flags, x, y, width, height);
}

ControlRef LWindow::AddEditReadOnly(int id) { return AddEditReadOnly(id, NextPlacementX(), -300, 500, 30); }

void LWindow::_InputOrEditInit(int id, const LInputFlags& flags) { InitField(*this, id, flags); }
void LWindow::_InputOrEditInit(int id, const LEditFlags& flags) { InitField(*this, id, flags); }

// Combo boxes are not edits here, although IsSingleLineField accepts them. A null or dead handle
// answers false, so callers need not test first.
bool LWindow::IsControlEdit(ControlRef control) {
  if (!View::IsValid(control))
    return false;
  uint32_t kind = control->GetKind();
  return kind == ui::kViewKindEditText || kind == kLKindClassicEditText || kind == ui::kViewKindTextView;
}

// ---- Text ----

void LWindow::GetText(int id, char* buffer, int size) {
  // Makes the result empty text before the lookup, provided the buffer has room for the
  // terminator.
  if (buffer != nullptr && size > 0)
    buffer[0] = 0;
  _GetControlText(FindControlHandle(id), buffer, size);
}

void LWindow::GetText(int id, LStringLongTemplate<char>& text) {
  ControlRef control = FindControlHandle(id);
  text = control != nullptr ? control->GetTitle().c_str() : "";
}

// Gives room to reserve, not the exact length: six bytes for each UTF-16 unit, where UTF-8 needs
// three at most. "abc" answers 18, and a missing control 0.
int LWindow::GetTextLength(int id) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr)
    return 0;
  LUnicodeString units(control->GetTitle().c_str());
  return static_cast<int>(units.GetLength()) * 6;
}

void LWindow::SetText(int id, const char* text) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr)
    return;
  std::string value = LValidUTF8Prefix(text);
  // Must be worked out before SetTitle replaces the old text. The comparison ignores case, so
  // going from "ABC" to "abc" changes the field without a notification, and multi-line edits send
  // none at all.
  bool fires = IsSingleLineField(control) &&
               QString::compare(QString::fromStdString(control->GetTitle()), QString::fromStdString(value),
                                Qt::CaseInsensitive) != 0;
  control->SetTitle(value);
  if (fires)
    FireEdit(control);
}

void LWindow::SetText(int id, const LStringLongTemplate<char>& text) {
  SetText(id, text.GetLength() > 0 ? text.GetString() : "");
}

void LWindow::EditTextClear(int id) {
  // With the title emptied first, SetText finds old and new text equal and sends no 'Edit'
  // notification.
  if (ControlRef control = FindControlHandle(id))
    control->SetTitle("");
  SetText(id, "");
}

void LWindow::GetTextSelection(int id, int& start, int& end) {
  start = end = 0;
  if (ControlRef control = FindControlHandle(id))
    control->GetSelection(&start, &end);
}

// Equal ends make an empty selection, that is, a caret at the position.
void LWindow::SetTextSelection(int id, int position) { SetTextSelection(id, position, position); }

void LWindow::SetTextSelection(int id, int start, int end) {
  if (ControlRef control = FindControlHandle(id))
    control->SetSelection(start, end);
}

void LWindow::SetTextSelectionAll(int id) {
  if (ControlRef control = FindControlHandle(id))
    control->SelectAll();
}

void LWindow::_InputOrEditGetTextSelected(ControlRef control, LStringLongTemplate<char>& text,
                                          LStringLongTemplate<char>& selected, int& start, int& end) {
  // The outputs are reset first, so an invalid control answers empty texts and 0, 0.
  start = end = 0;
  text = "";
  selected = "";
  if (!View::IsValid(control))
    return;
  std::string whole = control->GetTitle();
  control->GetSelection(&start, &end);
  // The selection is counted in UTF-16 units while the title is UTF-8, so both ends are converted
  // before cutting. start and end go back to the caller still in units.
  size_t from = Utf8OffsetOfUnits(whole, start);
  size_t to = Utf8OffsetOfUnits(whole, end);
  text = whole.c_str();
  selected = whole.substr(from, to > from ? to - from : 0).c_str();
}

bool LWindow::IsTextReadOnly(int id) {
  ControlRef control = FindControlHandle(id);
  return control != nullptr && control->IsReadOnly();
}

void LWindow::SetTextReadOnly(int id, bool on) {
  if (ControlRef control = FindControlHandle(id))
    control->SetReadOnly(on);
}

void LWindow::EditSetLeftRightMarginsPixels(int id, int left, int right) {
  if (ControlRef control = FindControlHandle(id))
    control->SetTextMargins(left, 1, right, 1);
}

// -1 means that the id names no edit; 0, 1 and 2 are left, centre and right, the same numbers
// EditSetAlignmentX takes.
int LWindow::EditGetAlignmentX(int id) {
  ControlRef control = FindControlHandle(id);
  if (!IsControlEdit(control))
    return -1;
  switch (control->GetTextAlignment()) {
    case ui::TextAlignment::kCentre:
      return 1;
    case ui::TextAlignment::kRight:
      return 2;
    default:
      return 0;
  }
}

void LWindow::EditSetAlignmentX(int id, int alignment) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr)
    return;
  control->SetTextAlignment(alignment == 1   ? ui::TextAlignment::kCentre
                            : alignment == 2 ? ui::TextAlignment::kRight
                                             : ui::TextAlignment::kLeft);
  // Sends two notifications, and handlers of the first may dispose of the control, hence the test
  // before the second.
  FireEdit(control);
  if (View::IsValid(control))
    CheckAndHandleControlEvent(kLNotifySelection, control);
}

void LWindow::TextCut(int id) {
  if (ControlRef control = FindControlHandle(id))
    control->Cut();
}

void LWindow::TextCopy(int id) {
  if (ControlRef control = FindControlHandle(id))
    control->Copy();
}

void LWindow::TextPaste(int id) {
  if (ControlRef control = FindControlHandle(id))
    control->Paste();
}

void LWindow::TextPromptSet(int id, const char* prompt) {
  if (ControlRef control = FindControlHandle(id))
    control->SetPrompt(LValidUTF8Prefix(prompt));
}

void LWindow::EnableEditControlFilter(int id, LEditFilter filter, bool on) {
  // The function's address is kept as an integer, and EditShouldChange casts it back. Switching
  // off stores 0, which it reads as no filter.
  if (ControlRef control = FindControlHandle(id))
    control->SetProperty(kLPropertyCreator, kLTagEditFilter, on ? reinterpret_cast<intptr_t>(filter) : 0);
}

void LWindow::SetEditMaxLength(int id, int bytes) {
  // The limit counts UTF-8 bytes, so a letter such as é uses two. Zero or a negative number lifts
  // the limit.
  if (ControlRef control = FindControlHandle(id))
    control->SetProperty(kLPropertyCreator, kLTagEditMaxLength, bytes > 0 ? bytes : 0);
}

// Accepts digits, a sign in first place and one decimal symbol of the locale. With "." as the
// symbol, "-1.5" passes while "1-" and "1.2.3" do not. A lone "-" passes too, as it must for a
// negative number to be typed from the left.
bool LWindow::_HandleEditNumbersOnly(LWindow* window, const char* text) {
  (void)window;
  if (text == nullptr)
    return true;
  char decimal[8];
  LGetLocaleDecimalSymbol(decimal);
  bool seenDecimal = false;
  for (const char* p = text; *p != 0; ++p) {
    char c = *p;
    if (c >= '0' && c <= '9')
      continue;
    if (p == text && (c == '+' || c == '-'))
      continue;
    if (c == decimal[0] && !seenDecimal) {
      seenDecimal = true;
      continue;
    }
    return false;
  }
  return true;
}

bool LWindow::_HandleEditUpperCaseOnly(LWindow* window, const char* text) {
  (void)window;
  // Every character must be an upper-case letter, so digits and spaces are refused as well: "AB"
  // passes, "A1" does not.
  return text == nullptr || EveryCharacter(text, [](char32_t c) { return QChar::isUpper(c); });
}

bool LWindow::_HandleEditLowerCaseOnly(LWindow* window, const char* text) {
  (void)window;
  // The counterpart for lower case, just as strict about digits and spaces.
  return text == nullptr || EveryCharacter(text, [](char32_t c) { return QChar::isLower(c); });
}

void LWindow::HandleEditTextSelectionChange(int id, int command) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr)
    return;
  // Reports the selection once straight away; the handler installed next reports it again on every
  // hit and every text change.
  HandleControlEvent(kLNotifySelection, id, command);
  control->InstallHandler({{ui::kEventClassControl, ui::kEventControlHit},
                           {ui::kEventClassTextField, ui::kEventTextDidChange}},
                          [control](Event&) {
                            CheckAndHandleControlEvent(kLNotifySelection, control);
                            // Not handled, so that the event goes on to its usual handling.
                            return EventStatus::kNotHandled;
                          });
}

bool LWindow::IsEditControlFocus() { return IsControlEdit(GetFocus()); }

bool LWindow::IsRichEditControlFocus() {
  ControlRef focus = GetFocus();
  // The first test also rules out a null focus, so HasProperty is reached only with a live
  // control.
  return IsControlEdit(focus) && focus->HasProperty(kLPropertyCreator, kLTagRichText);
}

void LWindow::PopupControlDataInvalid(int id, const char* text, const char* title) {
  // The focus goes to the field first, so the user can correct it at once; the next key typed in
  // an edit with the handler hides the tip again.
  SetFocus(id);
  BubbleTipRun(id, text, 0, title);
}

// ---- The context menu ----

bool LWindow::_DisplayInputOrSimpleTextContextMenu(int id) {
  // Answers true when Cut or Paste was carried out, and the caller then sends 'Edit'. Copy, a
  // dismissed menu and a disabled control answer false.
  ControlRef control = FindControlHandle(id);
  if (control == nullptr || !control->IsEnabled())
    return false;
  if (GetFocus() != control)
    _SetFocus(control);
  LStringLongTemplate<char> text, selected;
  int start = 0, end = 0;
  // Text and selection are read before the menu opens, as they decide which items are enabled and
  // where a combo box's text is cut later.
  _InputOrEditGetTextSelected(control, text, selected, start, end);
  bool readOnly = control->IsReadOnly();
  bool empty = start == end;
  enum { kCut = 1, kCopy = 2, kPaste = 3 };
  ui::Menu* menu = ui::Menu::Create();
  menu->SetItemEnabled(menu->AppendItem("Cut", kCut), !readOnly && !empty);
  menu->SetItemEnabled(menu->AppendItem("Copy", kCopy), !empty);
  menu->SetItemEnabled(menu->AppendItem("Paste", kPaste), !readOnly && ui::ClipboardHasText());
  // Raised just while the menu is open; PopUp returns once the user has chosen or dismissed it.
  bIsUsingPopupMenu = true;
  idPopupMenuItemSelected = static_cast<int>(menu->PopUp(ui::GetMouseScreenPosition()));
  bIsUsingPopupMenu = false;
  menu->Dispose();
  // Taken into a local and cleared at once, so the shared member holds no old choice on any way
  // out below.
  int chosen = idPopupMenuItemSelected;
  idPopupMenuItemSelected = 0;
  // 0 means nothing was chosen. The control may also have gone while the menu was open.
  if (chosen == 0 || !View::IsValid(control))
    return false;
  // Copy is the only item enabled on a read-only field, and here it takes the whole text, not just
  // the selection.
  if (readOnly) {
    ui::SetClipboardText(text.GetString());
    return false;
  }
  // A combo box's text is edited here by joining strings and calling SetText; other fields use
  // their own clipboard commands.
  bool combo = control->GetKind() == ui::kViewKindComboBox;
  std::string whole = text.GetString();
  size_t from = Utf8OffsetOfUnits(whole, start);
  size_t to = Utf8OffsetOfUnits(whole, end);
  switch (chosen) {
    case kCopy:
      if (combo && selected.GetLength() > 0)
        ui::SetClipboardText(selected.GetString());
      else if (!combo)
        control->Copy();
      return false;
    case kPaste: {
      // A handler that takes the paste notification has done the paste itself, so nothing is
      // inserted here and no 'Edit' follows.
      if (CheckAndHandleControlEvent(kLNotifyPaste, control))
        return false;
      if (!combo) {
        control->Paste();
        return true;
      }
      std::string pasted = ui::GetClipboardText();
      // The pasted text replaces the selection: "abcdef" with 2 to 4 selected and "XY" on the
      // clipboard becomes "abXYef".
      if (!pasted.empty())
        SetText(id, (whole.substr(0, from) + pasted + whole.substr(to)).c_str());
      return true;
    }
    case kCut:
      if (!combo) {
        control->Cut();
        return true;
      }
      if (selected.GetLength() > 0) {
        ui::SetClipboardText(selected.GetString());
        // Joins what stood before and after the selection: "abcdef" with 2 to 4 selected leaves
        // "abef".
        SetText(id, (whole.substr(0, from) + whole.substr(to)).c_str());
      }
      return true;
    default:
      return false;
  }
}
