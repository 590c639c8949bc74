/*
 * Drives a real window with simulated key presses and checks the keys, characters, commands and
 * unhandled events that come out. KeyWindow records the calls and maps keys through kTable, while
 * a handler on the application counts the key-downs the window let through. The fixture opens and
 * connects a new window for each test, but KeyDown, the menu count and the current modifiers are
 * process-wide, so they have to be back at rest when a test ends. The last test runs a modal
 * dialog instead.
 */
#include "llib/gui/key_handler.h"

#include <gtest/gtest.h>

#include "llib/gui/mac_key_dialog.h"
#include "llib/gui/resizable_dialog.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/window_settings_store.h"
#include "platform/ui/input_state.h"

namespace {

namespace ui = platform::ui;
using qmtest::Later;

constexpr int kNew = 100;
constexpr int kNewAgain = 200;
// Both entries have Ctrl-N (0x1004E), so a search that went on past the first match would post 200
// instead of 100.
const LKeyToCommandMap kTable[] = {{0x1004E, kNew}, {0x1004E, kNewAgain}};

// A window with keys that notes every call and maps keys through the table.
class KeyWindow : public qmtest::RecordingWindow, public LKeyHandler {
public:
  bool EvKeyDown(LKey key) override {
    downs.push_back(key);
    // A mapped key returns true, which keeps it from EvChar and from the application.
    return MapKeyToCommand(*this, key, kTable, 2);
  }
  bool EvKeyUp(LKey key) override {
    ups.push_back(key);
    return false;
  }
  bool EvChar(char c) override {
    chars.push_back(c);
    return false;
  }
  bool CmCancel() override {
    ++cancels;
    return false;
  }
  void CmHelp() override { ++helps; }

  std::vector<uint32_t> downs, ups;
  std::string chars;
  int cancels = 0;
  int helps = 0;
};

class KeyHandlerTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open());
    window_.InitKeyHandler(window_);
    // Sees just the key-downs that the window's own handler returned as not handled.
    reached_ = ui::ApplicationEventTarget().InstallHandler({{ui::kEventClassKeyboard, ui::kEventRawKeyDown}},
                                                           [this](ui::Event&) {
                                                             ++reachedApplication_;
                                                             return ui::EventStatus::kNotHandled;
                                                           });
  }
  void TearDown() override {
    // The lambda holds this fixture, so its handler goes first; the window is destroyed only once
    // its key handler is off.
    ui::EventTarget::RemoveHandler(reached_);
    window_.DestroyKeyHandler();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    qmtest::PressKey(window_, key, modifiers);
    ui::test::RunPendingEvents();
  }
  // Exactly one call must carry this key; modifiers pressed along with it arrive as other values
  // and do not count.
  bool Pressed(uint32_t key) const { return std::count(window_.downs.begin(), window_.downs.end(), key) == 1; }

  KeyWindow window_;
  ui::EventHandlerRef reached_ = 0;
  int reachedApplication_ = 0;
};

TEST_F(KeyHandlerTest, KeysBecomeLKeysAndCharacters) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    uint32_t lkey;
    const char* chars;
  };
  // Ctrl+Alt+F5 shows the packing: code 0x60 in the top byte, then 0x01 for Ctrl plus 0x08 for
  // Alt, gives 0x60090000.
  const Case cases[] = {
      {Qt::Key_A, Qt::ShiftModifier, 0x20041, "A"},
      {Qt::Key_A, Qt::NoModifier, 0x41, "A"},
      {Qt::Key_A, Qt::ControlModifier, 0x10041, ""},
      {Qt::Key_A, Qt::MetaModifier, 0x100041, "A"},
      {Qt::Key_Question, Qt::ShiftModifier, 0x2002F, "/"},  // the key's own character
      {Qt::Key_Escape, Qt::NoModifier, 0x35000000, ""},
      {Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier, 0x60090000, ""},
  };
  for (const Case& c : cases) {
    window_.downs.clear();
    window_.chars.clear();
    Press(c.key, c.modifiers);
    EXPECT_TRUE(Pressed(c.lkey)) << std::hex << c.lkey;
    // Escape's and F5's character is the control character of the low byte: none here.
    std::string printable;
    for (char ch : window_.chars)
      if (ch >= 0x20)
        printable += ch;
    EXPECT_EQ(printable, c.chars) << std::hex << c.lkey;
  }
}

TEST_F(KeyHandlerTest, ModifiersAloneGiveDownAndUp) {
  Press(Qt::Key_Shift);
  // Braces around one number make a vector of that single element, so an extra call fails the test
  // too.
  EXPECT_EQ(window_.downs, std::vector<uint32_t>{0x20000});
  EXPECT_EQ(window_.ups, std::vector<uint32_t>{0x20000});
  EXPECT_EQ(reachedApplication_, 0);  // no raw key-down for a modifier
}

TEST_F(KeyHandlerTest, StandardKeysAndTheTable) {
  Press(Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(window_.cancels, 1);
  Press(Qt::Key_Escape);  // not modal
  EXPECT_EQ(window_.cancels, 1);
  window_.SetModal();
  Press(Qt::Key_Escape);
  EXPECT_EQ(window_.cancels, 2);
  window_.SetModeless();
  Press(Qt::Key_Slash, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window_.helps, 1);
  Press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(window_.commands, std::vector<int>{kNew});  // the first entry wins

  // The count is static: left at 1, it would stop the key mapping in later tests as well.
  LWindow::uMenuRefCount = 1;
  Press(Qt::Key_W, Qt::ControlModifier);
  Press(Qt::Key_N, Qt::ControlModifier);
  LWindow::uMenuRefCount = 0;
  EXPECT_EQ(window_.cancels, 2);
  EXPECT_EQ(window_.commands, std::vector<int>{kNew});
}

TEST_F(KeyHandlerTest, HelpIsSwallowedOtherKeysGoOn) {
  // Help matches no table entry and EvKeyDown returns false, yet the event must stop at the
  // window.
  Press(Qt::Key_Help);
  EXPECT_TRUE(Pressed(0x72000000));
  EXPECT_EQ(reachedApplication_, 0);
  Press(Qt::Key_F6);
  EXPECT_EQ(reachedApplication_, 1);
}

TEST_F(KeyHandlerTest, IsKeyPressedFollowsTheModifiers) {
  QWidget* top = ui::NativeWidget(window_.GetWindowRef());
  // Press sends the release as well, so the two halves are sent apart to ask while Alt is still
  // down.
  QTest::keyPress(top, Qt::Key_Alt);
  EXPECT_TRUE(LKeyHandler::IsKeyPressed(LKey::kOption));
  EXPECT_FALSE(LKeyHandler::IsKeyPressed(LKey::kShift));
  QTest::keyRelease(top, Qt::Key_Alt);
  EXPECT_FALSE(LKeyHandler::IsKeyPressed(LKey::kOption));
}

// A Shift read while it was held with no key event of its own (a Shift+click) does not
// count as told: the next press of Shift still gives its key-down.
TEST_F(KeyHandlerTest, AShiftSeenOnlyByAQueryDoesNotHideItsNextPress) {
  ui::SetCurrentKeyModifiers(ui::kShiftKey);
  EXPECT_TRUE(LKeyHandler::IsKeyPressed(LKey::kShift));
  ui::SetCurrentKeyModifiers(0);
  Press(Qt::Key_Shift);
  EXPECT_EQ(window_.downs, std::vector<uint32_t>{0x20000});
}

class KeyResizableDialog : public LResizableDialog {
public:
  // Put off with Later, since the key has to arrive once Open is waiting for an answer.
  void InitDialog() override { Later([this] { qmtest::PressKey(*this, Qt::Key_Escape); }); }
  void LayoutControls(int, int) override {}
  void DestroyDialog() override { ResizableDialogDestroy(); }
};

class KeyDialogTest : public qmtest::ModalWindowTest {};

TEST_F(KeyDialogTest, EscapeCancelsAModalResizableDialog) {
  LWindowSettingsStoreMemory store;
  // The store lives in this function, so the current pointer is cleared before it goes.
  LWindowSettingsStore::SetCurrent(&store);
  KeyResizableDialog dialog;
  qmtest::ModalWatchdog watchdog(dialog, 10000);
  EXPECT_FALSE(dialog.Open(nullptr, "KeyDialog", 30, 10, 20, 5, 300));
  EXPECT_FALSE(dialog.IsWindowValid());
  LWindowSettingsStore::SetCurrent(nullptr);
}

}  // namespace
