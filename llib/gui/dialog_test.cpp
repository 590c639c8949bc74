/*
 * Checks how dialogs open, lay out their buttons, size themselves and answer. Open blocks until
 * the dialog has closed, so the tests queue their checks and clicks with Later before opening, or
 * from InitDialog, and these run inside the modal loop. Each queued step ends by closing the
 * dialog, which lets Open return its answer. Results needed afterwards are kept in locals, globals
 * or members, since the controls are gone by then.
 */
#include "llib/gui/dialog.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QComboBox>

#include "llib/gui/application.h"
#include "llib/gui/test_control_window.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;
using platform::ui::Rect;
using platform::ui::View;

struct Geometry {
  int x, y, width, height;
  bool operator==(const Geometry&) const = default;
};

void PrintTo(const Geometry& g, std::ostream* out) {
  *out << "(" << g.x << ", " << g.y << ", " << g.width << " x " << g.height << ")";
}

Geometry GeometryOf(LWindow& window, int id) {
  // Zeroed first, so a failed lookup cannot leave random numbers in the comparison.
  Geometry g{};
  window.GetControlPixels(id, g.x, g.y, g.width, g.height);
  return g;
}

class DialogTest : public qmtest::ModalWindowTest {};

// What a layout function saw, and whether the standard buttons are among its controls.
struct LayoutCall {
  int calls = 0;
  int x = -1, y = -1;
  bool standardButtons = false;
};
// A layout function is a plain function pointer and cannot capture anything, so it reports and
// takes its settings through these globals.
LayoutCall gLayout;
bool gWithHelp = true;

void LayoutWithButtons(LDialog& dialog, int x, int y, bool standardButtons) {
  ++gLayout.calls;
  // The count is raised first and then copied into the new record, so it survives the assignment
  // while the other fields show the latest call.
  gLayout = {gLayout.calls, x, y, standardButtons};
  dialog.AddStatic(101, "Name:", x + 16, y + 16, 268);
  dialog.AddOkButton();
  dialog.AddCancelButton();
  if (gWithHelp)
    dialog.AddHelpButton();
}

TEST_F(DialogTest, ALayoutDescriptionPlacesHelpBottomLeftAndOkAndCancelBottomRight) {
  for (bool withHelp : {true, false}) {
    SCOPED_TRACE(withHelp ? "with Help" : "without Help");
    gWithHelp = withHelp;
    // Each pass starts with a cleared record, so the single call expected below belongs to this
    // dialog.
    gLayout = {};
    qmtest::RecordingWindow parent;
    ASSERT_TRUE(parent.Open());
    LDialog dialog;
    ModalWatchdog watchdog(dialog);
    LDialog::OpenGenData data{300, 200, "Rename", true, LayoutWithButtons};
    bool checked = false;
    // Queued before Open, because nothing after that call runs until the dialog has closed.
    Later([&] {
      int width = 0, height = 0;
      dialog.GetClientSize(width, height);
      EXPECT_EQ(width, 300);
      EXPECT_EQ(height, 200);
      Geometry ok = GeometryOf(dialog, kLCommandOk);
      Geometry cancel = GeometryOf(dialog, kLCommandCancel);
      // With margins of 16 and a button height of 20, the right edge is 300 - 16 = 284 and the top
      // is 200 - 16 - 20 = 164.
      EXPECT_EQ(ok, (Geometry{284 - dialog.MeasureOkButtonWidthPixels(), 164, dialog.MeasureOkButtonWidthPixels(), 20}));
      // Cancel ends 10 pixels left of OK, whatever the measured widths are.
      EXPECT_EQ(cancel.x + cancel.width, ok.x - 10);
      EXPECT_EQ(cancel.y, 164);
      EXPECT_EQ(cancel.height, 20);
      if (withHelp)
        EXPECT_EQ(GeometryOf(dialog, kLCommandHelp), (Geometry{16, 164, 20, 20}));
      else
        EXPECT_FALSE(dialog.IsControlValid(kLCommandHelp));
      char caption[64];
      dialog.GetCaption(caption, sizeof caption);
      EXPECT_STREQ(caption, "Rename");
      EXPECT_EQ(dialog.GetParent(), &parent);
      EXPECT_EQ(dialog.GetParentHandle(), parent.GetWindowRef());
      checked = true;
      // The click closes the dialog; it comes last because the controls have to exist for the
      // checks above.
      ClickControl(dialog, kLCommandOk);
    });
    EXPECT_TRUE(dialog.Open(parent, data));
    // Shows that the queued checks really ran; without it a dialog that closed early could pass
    // unnoticed.
    EXPECT_TRUE(checked);
    EXPECT_EQ(gLayout.calls, 1);
    EXPECT_EQ(gLayout.x, 0);
    EXPECT_EQ(gLayout.y, 0);
    EXPECT_TRUE(gLayout.standardButtons);
    EXPECT_FALSE(dialog.IsWindowValid());
    parent.DestroyCommon();
  }
  // The last pass leaves the flag false, and the other tests that share the layout function expect
  // Help to be there.
  gWithHelp = true;
}

TEST_F(DialogTest, OkAnswersTrueAndCancelOrTheCloseBoxFalse) {
  enum class How { kOk, kCancel, kEscape, kCloseBox };
  struct Case {
    How how;
    bool result;
  };
  // Only OK answers true; the other three ways of closing all count as a cancel.
  for (const Case& c : {Case{How::kOk, true}, Case{How::kCancel, false}, Case{How::kEscape, false},
                        Case{How::kCloseBox, false}}) {
    SCOPED_TRACE(static_cast<int>(c.how));
    LDialog dialog;
    ModalWatchdog watchdog(dialog);
    LDialog::OpenGenData data{300, 200, "Answer", true, LayoutWithButtons};
    Later([&] {
      switch (c.how) {
        case How::kOk:
          ClickControl(dialog, kLCommandOk);
          break;
        case How::kCancel:
          ClickControl(dialog, kLCommandCancel);
          break;
        case How::kEscape:
          qmtest::PressKey(dialog, Qt::Key_Escape);
          break;
        case How::kCloseBox: {
          QCloseEvent close;
          // The event goes to the native window and not to the widget, the way a click on the
          // close box arrives.
          QCoreApplication::sendEvent(platform::ui::NativeWidget(dialog.GetWindowRef())->windowHandle(), &close);
          break;
        }
      }
    });
    EXPECT_EQ(dialog.Open(static_cast<WindowRef>(nullptr), data), c.result);
  }
}

class ExtraButtonDialog : public LDialog {
public:
  const char* extraText = "Go";
  Geometry extra{}, cancel{};
  void InitDialog() override {
    AddOkButton();
    AddCancelButton();
    AddButton(150, extraText);
    LayoutOkCancelHelpSpecial(150, 0, 0, 500, 200);
    // The positions are copied into members because the test compares them after the dialog has
    // closed.
    extra = GeometryOf(*this, 150);
    cancel = GeometryOf(*this, kLCommandCancel);
    // Closes from within InitDialog, so this dialog needs no queued click.
    Close(kLCommandCancel);
  }
};

TEST_F(DialogTest, AnExtraButtonGoesLeftOfCancelAtLeastAHundredPixelsWide) {
  const char* longText = "Restore the settings that came with the program";
  for (const char* text : {"Go", longText}) {
    SCOPED_TRACE(text);
    ExtraButtonDialog dialog;
    dialog.extraText = text;
    // 250 by 100 is doubled to 500 by 200, the size InitDialog passes to the layout.
    dialog.OpenBlankNonResizable(static_cast<WindowRef>(nullptr), 250, 100);
    int expectedWidth = std::max(100, LWindow::MeasureButtonWidthPixels(text));
    // The button ends 10 pixels left of Cancel, so its x is Cancel's x minus 10 minus its own
    // width.
    EXPECT_EQ(dialog.extra, (Geometry{dialog.cancel.x - 10 - expectedWidth, 164, expectedWidth, 20}));
  }
  // These two make sure that the texts lie on either side of the 100 pixel minimum, so that both
  // the minimum and the measured width are tested.
  EXPECT_GT(LWindow::MeasureButtonWidthPixels(longText), 100);
  EXPECT_LT(LWindow::MeasureButtonWidthPixels("Go"), 100);
}

// Adds its controls in InitDialog and notes the window's size there.
class BlankDialog : public LDialog {
public:
  int width = 0, height = 0;
  void InitDialog() override {
    GetClientSize(width, height);
    AddOkButton();
    AddCancelButton();
    LayoutOkCancelHelp(0, 0, width, height);
    // The click is queued from InitDialog and runs once the modal loop handles events.
    Later([this] { ClickControl(*this, kLCommandCancel); });
  }
};

TEST_F(DialogTest, ABlankDialogIsTwiceTheSizeItAsksFor) {
  qmtest::RecordingWindow parent;
  ASSERT_TRUE(parent.Open());
  BlankDialog dialog;
  ModalWatchdog watchdog(dialog);
  // False because the dialog was cancelled; the sizes noted in InitDialog below show that it did
  // open.
  EXPECT_FALSE(dialog.OpenBlankNonResizable(parent, 200, 150));
  EXPECT_EQ(dialog.width, 400);
  EXPECT_EQ(dialog.height, 300);
  parent.DestroyCommon();
}

TEST_F(DialogTest, ABlankPopupIsAModalWindowOfNoSizeThatTheDialogSizes) {
  class Popup : public LDialog {
  public:
    // Starting at -1 lets a measured size of 0 be told from a size that was never read.
    int width = -1, height = -1;
    bool modalOnTop = false;
    void InitDialog() override {
      // The size is read before SizeWindowPixels changes it, since the test is about the size the
      // popup is created with.
      GetClientSize(width, height);
      SizeWindowPixels(220, 90);
      AddOkButton();
      LayoutOkCancelHelp(0, 0, 220, 90);
      Later([this] {
        // Asked inside the loop, as the popup is the front modal window only while it is up.
        modalOnTop = LApplication::GetFrontMostModalWindow() == GetWindowRef();
        ClickControl(*this, kLCommandOk);
      });
    }
  };
  for (bool noShadow : {false, true}) {
    Popup popup;
    ModalWatchdog watchdog(popup);
    EXPECT_TRUE(noShadow ? popup.OpenBlankPopupNoShadow(nullptr) : popup.OpenBlankPopup(nullptr));
    EXPECT_EQ(popup.width, 0);
    EXPECT_EQ(popup.height, 0);
    EXPECT_TRUE(popup.modalOnTop);
  }
}

TEST_F(DialogTest, OpeningADialogThatIsUpShowsItAndAnswersFalse) {
  LDialog dialog;
  ModalWatchdog watchdog(dialog);
  LDialog::OpenGenData data{300, 200, "Once", false, LayoutWithButtons};
  gLayout = {};
  // Starts as true, so the false expected at the end can only come from the second Open.
  bool second = true;
  Later([&] {
    // Opens the dialog again from inside its own loop. CreateFromLXA finds the window, shows it
    // and returns false, so no second loop starts and the layout function has still been called
    // only once.
    second = dialog.Open(static_cast<WindowRef>(nullptr), data);
    EXPECT_TRUE(dialog.IsWindowVisible());
    // This click ends the first Open, which answers true although the second answered false.
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(static_cast<WindowRef>(nullptr), data));
  EXPECT_FALSE(second);
  EXPECT_EQ(gLayout.calls, 1);
}

// ---- Windows of interface files ----

class InterfaceDialog : public LDialog {
public:
  std::function<void(InterfaceDialog&)> check;
  void InitDialog() override {
    // The check is put off until the loop runs, so it sees the window after InitDialog has
    // returned. A dialog without a check queues nothing.
    if (check)
      Later([this] { check(*this); });
  }
};

TEST_F(DialogTest, AWindowOfAnInterfaceFileComesWithItsControlsIdsAndPlace) {
  InterfaceDialog dialog;
  ModalWatchdog watchdog(dialog);
  bool checked = false;
  dialog.check = [&](InterfaceDialog& d) {
    Rect content = d.GetWindowRef()->GetContentBounds();
    // The content is 380 by 250, which fits the buttons below: OK ends at 264 + 100 = 364 and 214
    // + 20 = 234, leaving margins of 16.
    EXPECT_EQ(content, (Rect{200, 150, 380, 250}));
    char caption[64];
    d.GetCaption(caption, sizeof caption);
    EXPECT_STREQ(caption, "Export Settings");
    struct Expected {
      int id;
      uint32_t kind;
      Geometry geometry;  // in window pixels
    };
    const Expected controls[] = {
        {101, platform::ui::kViewKindStaticText, {16, 16, 348, 18}},
        {102, platform::ui::kViewKindEditText, {16, 40, 348, 22}},
        {110, platform::ui::kViewKindGroupBox, {16, 72, 348, 90}},
        {111, platform::ui::kViewKindRadioGroup, {24, 92, 200, 60}},
        {113, platform::ui::kViewKindRadioButton, {24, 118, 200, 22}},
        {120, platform::ui::kViewKindPopupButton, {16, 172, 160, 24}},
        {130, platform::ui::kViewKindCheckBox, {190, 172, 174, 24}},
        {kLCommandHelp, platform::ui::kViewKindRoundButton, {16, 214, 20, 20}},
        {kLCommandCancel, platform::ui::kViewKindPushButton, {154, 214, 100, 20}},
        {kLCommandOk, platform::ui::kViewKindPushButton, {264, 214, 100, 20}},
    };
    for (const Expected& e : controls) {
      SCOPED_TRACE(e.id);
      // An assertion, because the kind and place of a missing control would say nothing useful.
      ASSERT_TRUE(d.IsControlValid(e.id));
      EXPECT_EQ(d.GetControlKind(e.id), e.kind);
      EXPECT_EQ(GeometryOf(d, e.id), e.geometry);
    }
    // Nesting as in the file: the radio buttons sit in the radio group in the group box.
    View* best = d.FindControlHandle(112);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetSuperview(), d.FindControlHandle(111));
    EXPECT_EQ(best->GetSuperview()->GetSuperview(), d.FindControlHandle(110));
    EXPECT_TRUE(d.GetRadioCheck(112));
    EXPECT_FALSE(d.GetRadioCheck(113));
    EXPECT_TRUE(d.GetCheck(130));
    char text[260];
    d.GetText(102, text, sizeof text);
    EXPECT_STREQ(text, "Holiday & Friends.mp4");
    auto* formats = qobject_cast<QComboBox*>(qmtest::ControlWidget(d, 120));
    ASSERT_NE(formats, nullptr);
    // The separator still takes a row in the native combo box, so the second choice, MKV, has
    // index 2 there.
    EXPECT_EQ(d.PDLGetCount(120), 2);  // the separator is no choice
    EXPECT_EQ(formats->itemText(0), "MP4");
    EXPECT_EQ(formats->itemText(2), "MKV");
    // The user ticks the box off and confirms with Return, the default button.
    ClickControl(d, 130);
    EXPECT_FALSE(d.GetCheck(130));
    checked = true;
    // Return presses the default button, OK, which is why Open answers true below.
    qmtest::PressKey(d, Qt::Key_Return);
  };
  EXPECT_TRUE(dialog.Open(nullptr, "format_example", "LFormatExample"));
  EXPECT_TRUE(checked);
}

TEST_F(DialogTest, EscapeInAnInterfaceFileWindowPressesItsCancelButton) {
  InterfaceDialog dialog;
  ModalWatchdog watchdog(dialog);
  // Nothing is compared here; the key alone has to end the loop, and the answer of Open tells
  // which button it pressed.
  dialog.check = [](InterfaceDialog& d) { qmtest::PressKey(d, Qt::Key_Escape); };
  EXPECT_FALSE(dialog.Open(nullptr, "format_example", "LFormatExample"));
  EXPECT_FALSE(dialog.IsWindowValid());
}

TEST_F(DialogTest, AMissingInterfaceFileOrWindowOpensNothing) {
  struct Case {
    const char* file;
    const char* window;
  };
  // The first case names a window that the file lacks, the second a file that does not exist. Both
  // fail before the modal loop, so no queued click is needed to get out.
  for (const Case& c : {Case{"format_example", "LNoSuchWindow"}, Case{"no_such_file", "LFormatExample"}}) {
    SCOPED_TRACE(c.file);
    LDialog dialog;
    EXPECT_FALSE(dialog.Open(nullptr, c.file, c.window));
    EXPECT_FALSE(dialog.IsWindowValid());
  }
}

}  // namespace
