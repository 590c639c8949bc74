/*
 * Connects a window's raw keyboard events to the virtual Ev calls and turns keys into commands.
 * KeyEventHandler first updates the process-wide KeyDown and then makes the Ev calls, so an
 * override already sees the new state. An override may pass its key to MapKeyToCommand and return
 * the answer, which decides whether the event stops here or goes on. No event arrives before
 * InitKeyHandler or after DestroyKeyHandler.
 */
#include "llib/gui/key_handler.h"

#include "llib/gui/window.h"
#include "platform/ui/input_state.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
namespace ui = platform::ui;

LKey LKeyHandler::KeyDown;

namespace {

constexpr LKey kHelpKey = 0x72000000;
constexpr LKey kCommandShiftSlash = 0x3002F;
constexpr LKey kCommandW = 0x10057;
constexpr LKey kEscape = 0x35000000;
constexpr uint32_t kModifierOrder[] = {LKey::kCommand, LKey::kShift, LKey::kOption, LKey::kControl};

// A top-level window with a valid native window is listened to there, any other at its root
// control; null means there is nothing to listen on.
ui::EventTarget* KeyTargetOf(LWindow& window) {
  if (window.IsTopLevel() && ui::Window::IsValid(window.GetWindowRef()))
    return window.GetWindowRef();
  return ui::View::IsValid(window.GetRootControl()) ? window.GetRootControl() : nullptr;
}

}  // namespace

void LKeyHandler::InitKeyHandler(LWindow& window) {
  // Drops an earlier handler first, so a second call never delivers a key twice; without a target
  // the object stays unconnected.
  DestroyKeyHandler();
  EventTarget* target = KeyTargetOf(window);
  if (target == nullptr)
    return;
  window_ = &window;
  handler_ = target->InstallHandler({{ui::kEventClassKeyboard, ui::kEventRawKeyDown},
                                     {ui::kEventClassKeyboard, ui::kEventRawKeyRepeat},
                                     {ui::kEventClassKeyboard, ui::kEventRawKeyUp},
                                     {ui::kEventClassKeyboard, ui::kEventRawKeyModifiersChanged}},
                                    [this](Event& event) { return KeyEventHandler(event); });
}

void LKeyHandler::DestroyKeyHandler() {
  EventTarget::RemoveHandler(handler_);
  handler_ = 0;
  window_ = nullptr;
}

EventStatus LKeyHandler::KeyEventHandler(Event& event) {
  switch (event.GetKind()) {
    case ui::kEventRawKeyDown:
    case ui::kEventRawKeyRepeat: {
      LKey key = LKeyFromRawKeyEvent(event);
      bool down = event.GetKind() == ui::kEventRawKeyDown;
      if (down && window_ != nullptr)
        window_->BubbleTipHide();
      KeyDown = key;
      if (down ? EvKeyDown(key) : EvKeyRepeat(key))
        return EventStatus::kHandled;
      // Only Ctrl holds the character back: Meta-A (0x100041) still gives 'A', while a key with
      // just a code, such as Escape, gives 0.
      if ((key & LKey::kCommand) == 0)
        EvChar(static_cast<char>(key & 0xFF));
      return down && key == kHelpKey ? EventStatus::kHandled : EventStatus::kNotHandled;
    }
    case ui::kEventRawKeyUp: {
      LKey key = LKeyFromRawKeyEvent(event);
      // Without its modifiers the key makes UnSet remove only what was released: with 0x10057
      // down, releasing W passes 0x57 and leaves 0x10000.
      key.key &= ~LKey::kModifierMask;
      KeyDown.UnSet(key);
      return EvKeyUp(key) ? EventStatus::kHandled : EventStatus::kNotHandled;
    }
    case ui::kEventRawKeyModifiersChanged: {
      intptr_t modifiers = 0;
      event.GetParameter(ui::kEventParamKeyModifiers, ui::kTypeUInt32, &modifiers);
      // Read before KeyDown is overwritten, since the difference between old and new bits decides
      // the calls. Caps Lock stays in KeyDown but is not in kModifierOrder, so it gives no call.
      uint32_t before = KeyDown.GetModifiers();
      uint32_t now = LKeyModifierBits(static_cast<uint32_t>(modifiers), true);
      KeyDown.key = (KeyDown.key & ~LKey::kModifierMask) | now;
      for (uint32_t bit : kModifierOrder) {
        bool was = (before & bit) != 0;
        bool is = (now & bit) != 0;
        if (!was && is && EvKeyDown(bit))
          return EventStatus::kHandled;
        if (was && !is && EvKeyUp(bit))
          return EventStatus::kHandled;
      }
      return EventStatus::kNotHandled;
    }
    default:
      return EventStatus::kNotHandled;
  }
}

const LKeyToCommandMap* LKeyHandler::FindKey(LKey key, const LKeyToCommandMap* table, int count) {
  for (int i = 0; table != nullptr && i < count; ++i) {
    if (table[i].key == key)
      return &table[i];
  }
  return nullptr;
}

bool LKeyHandler::MapKeyToCommand(LWindow& window, LKey key, const LKeyToCommandMap* table, int count) {
  if (LWindow::uMenuRefCount > 0)
    return false;
  // The table comes before the standard keys, so an entry for Ctrl-W replaces the closing command.
  if (const LKeyToCommandMap* entry = FindKey(key, table, count)) {
    window.PostCommand(entry->command);
    return true;
  }
  if (key == kCommandShiftSlash) {
    window.CmHelp();
    return true;
  }
  if (key == kCommandW || (key == kEscape && window.IsModal())) {
    window.PostCommand(kLCommandCancel);
    return true;
  }
  return false;
}

bool LKeyHandler::IsKeyPressed(LKey key) {
  // Read against a copy: the modifiers last told by key events stay what a modifier change
  // is compared with, or a Shift seen here (in a click, say) would hide its next press.
  uint32_t now = LKeyModifierBits(ui::GetCurrentKeyModifiers());
  LKey down = KeyDown;
  down.key = (down.key & ~LKey::kModifierMask) | now;
  if (key == down)
    return true;
  // A modifier asked for alone counts while other keys are held: with Ctrl-N down, 0x10000 differs
  // from 0x1004E but is still answered true.
  for (uint32_t bit : kModifierOrder) {
    if (key == bit)
      return (now & bit) != 0;
  }
  return false;
}
