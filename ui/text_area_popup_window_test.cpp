/*
 * Drives a real text pop-up over a recording parent window with keystrokes, clicks, messages and
 * timers, then reads back the area's selection style, the tool's controls, the stored settings and
 * the commands the parent received. The fixture owns the parent, the notifyee and the pop-up;
 * Open() fills the text and settings, opens the pop-up and zeroes the change count, so that a test
 * counts its own changes. The settings section, the RTF codec and the display source outlive a
 * test and have to be put back. Posted messages take effect only when events are run, so most
 * checks on them follow RunPendingEvents(). The colour picker is modal, so a timer started before
 * the click has to answer it.
 */
#include "ui/text_area_popup_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "llib/gui/font_test_support.h"
#include "llib/gui/fonts_installed.h"
#include "llib/gui/rtf_codec.h"
#include "llib/gui/screen.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/text_slant.h"
#include "testsupport/test_support.h"
#include "ui/test_dialog_support.h"

namespace {

namespace ui = platform::ui;
using Popup = QMTextAreaPopupWindow;
using Tool = QMTextToolWindow;

// The close command handed to PopupOpen. It turning up in parent_.commands shows that the pop-up
// was closed by a click outside; an empty list shows that no such close was reported.
constexpr int kReply = 2580;
constexpr int kArea = Popup::kTextArea;
constexpr const char* kSection = "TextClipSettings";

// The control panel's part: it hears every change and keeps the last text.
class Notifyee : public QMTextAreaPopupWindowNotifyee {
public:
  // Copies the text instead of keeping GetRTFText()'s reference, which is good only as long as the
  // pop-up is.
  void EvTextAreaPopupWindowTextChanged(QMTextAreaPopupWindow* popup) override {
    ++changes;
    rtf = popup->GetRTFText().GetString();
  }
  int changes = 0;
  std::string rtf;
};

// Answers the colour picker once it shows, with the colour.
void AnswerPicker(QColor colour, bool* seen) {
  // The picker runs its own event loop inside the click, so nothing after the click executes until
  // it closes. The timer therefore has to be started first, and it looks every 20 ms. The lambda
  // copies its captures because this function has returned by then; the flag behind seen must live
  // until the picker is answered.
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [=] {
    auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (picker == nullptr) return;
    // Stopped before the picker is accepted, so that no second tick answers it again. The timer is
    // freed with deleteLater because its own signal is still being delivered.
    poll->stop();
    poll->deleteLater();
    *seen = true;
    picker->setCurrentColor(colour);
    picker->accept();
  });
  poll->start();
}

std::string Setting(const char* key) {
  char value[260];
  // With "" as the default, a key that was never stored reads as an empty string, which is how the
  // tests check that nothing was written.
  LUserSettingGetText(kSection, key, "", value, sizeof value);
  return value;
}

class TextAreaPopupWindowTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(fonttest::PinFonts());
    // The RTF text given to Open() is read through this codec, so it is in place before a pop-up
    // opens. TearDown takes it out again.
    LInstallRTFCodec();
    // The stored style decides how an empty text opens, so a choice left by an earlier run would
    // change the results.
    LUserSettingDeleteSection(kSection);
    ASSERT_TRUE(parent_.Open(900, 600));
  }
  void TearDown() override {
    // Also reached when the pop-up was closed by the test or never opened. It goes before the
    // parent it lies on, and the events are run before the section is deleted, so that nothing
    // still queued can store a setting for the next test.
    popup_.PopupClose(false);
    parent_.DestroyCommon();
    ui::test::RunPendingEvents();
    LUserSettingDeleteSection(kSection);
    LSetFormattedTextRTFCodec(nullptr);
  }
  // Opened below the parent's top with the text, the first command run.
  void Open(const char* rtf = "") {
    // Text, settings and size are all set before PopupOpen, because the pop-up takes them up as it
    // opens.
    popup_.SetRTFText(rtf);
    QMRichTextSourceSettings& s = popup_.GetTextSettings();
    s.backgroundColor = LGuiColorRef(255, 255, 255);
    s.outlineScale = 0.05f;
    popup_.SetPopupSize(400, 120);
    // At 300 pixels down, the tool's 84 pixels and the gap of 5 fit above the pop-up.
    ASSERT_TRUE(popup_.PopupOpen(parent_, kReply, 40, 300, false));
    ui::test::RunPendingEvents();
    ASSERT_TRUE(popup_.IsPopupOpen());
    // Changes reported while opening are dropped here, so a later count above zero comes from what
    // the test did.
    notifyee_.changes = 0;
  }
  Tool& tool() { return popup_.GetTextTool(); }
  void Type(const QString& text) { qmtest::TypeInto(popup_, kArea, text, false); }
  // INT_MAX as the end reaches past a text of whatever length, so the whole text is selected.
  void SelectAll() { popup_.RichEditSetTextSelection(kArea, 0, INT_MAX); }
  std::string Font() {
    char family[260];
    popup_.RichEditGetSelectionFont(kArea, family);
    return family;
  }
  Qt::WindowFlags ParentFlags() { return ui::NativeWidget(parent_.GetWindowRef())->windowFlags(); }

  // Members are destroyed in reverse order: the pop-up first, while the notifyee it points to and
  // the parent beneath it still exist.
  qmtest::RecordingWindow parent_;
  Notifyee notifyee_;
  Popup popup_{&notifyee_};
};

TEST_F(TextAreaPopupWindowTest, ANewEmptyTextIsTypedInTheStyleLastChosen) {
  char desktop[260];
  LGuiFont::GetSystemFontName(desktop);
  // Without a stored face the text starts in Arial, or in the desktop's font where Arial is not
  // installed, so the expected name depends on the machine.
  const std::string arial = LFindInstalledFont("Arial") != nullptr ? "Arial" : desktop;
  struct Case {
    bool stored;
    std::string face;
    int size;
    uint8_t red;
    bool bold, italic, underline;
  } cases[] = {
      {false, arial, 10, 0, false, false, false},
      {true, "DejaVu Serif", 24, 200, true, true, true},
  };
  // The order of the cases matters: the settings written for the second stay in the section, so
  // the case with nothing stored has to run first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    if (c.stored) {
      LUserSettingSetString(kSection, "TextFace", "DejaVu Serif");
      LUserSettingSet<int>(kSection, "TextHeightPercent", 24);
      LSettingSetColor(kSection, "TextColor", LGuiColorRef(200, 0, 0));
      // Weight 700 is what the tool stores for bold, and 400 for regular; the percent value 24
      // above comes back as font size 24.
      LUserSettingSet<int>(kSection, "TextWeight", 700);
      LUserSettingSet<bool>(kSection, "TextItalic", true);
      LUserSettingSet<bool>(kSection, "TextUnderline", true);
    }
    Open();
    Type("Hello");
    SelectAll();
    EXPECT_EQ(Font(), c.face);
    EXPECT_EQ(popup_.RichEditGetSelectionFontSize(kArea), c.size);
    EXPECT_EQ(popup_.RichEditGetSelectionFontColor(kArea).GetRed(), c.red);
    EXPECT_EQ(popup_.RichEditGetSelectionBold(kArea), c.bold);
    EXPECT_EQ(popup_.RichEditGetSelectionItalic(kArea), c.italic);
    EXPECT_EQ(popup_.RichEditGetSelectionUnderline(kArea), c.underline);
    // Typing alone has to reach the notifyee, with no button of the tool clicked.
    EXPECT_GT(notifyee_.changes, 0);
    EXPECT_NE(notifyee_.rtf.find("Hello"), std::string::npos);
    EXPECT_EQ(Setting("TextFace"), c.stored ? "DejaVu Serif" : "") << "nothing stored until the user chooses";
    popup_.PopupClose(false);
    ui::test::RunPendingEvents();
  }
}

TEST_F(TextAreaPopupWindowTest, ATextWithContentKeepsItsStyleAndUnreadableTextOpensEmpty) {
  // The stored style differs from the text's own in face and weight, so either one leaking into
  // the text would show.
  LUserSettingSetString(kSection, "TextFace", "DejaVu Serif");
  LUserSettingSet<int>(kSection, "TextWeight", 700);
  Open("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs40 Hi there}");
  int start = -1, end = -1;
  popup_.RichEditGetTextSelection(kArea, start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0) << "the caret at the start, nothing selected";
  SelectAll();
  EXPECT_EQ(Font(), "DejaVu Sans");
  // RTF's \fs counts half-points, so \fs40 is size 20.
  EXPECT_EQ(popup_.RichEditGetSelectionFontSize(kArea), 20);
  EXPECT_FALSE(popup_.RichEditGetSelectionBold(kArea));
  popup_.PopupClose(false);
  ui::test::RunPendingEvents();

  // The groups are never closed, so the text cannot be read. The area stays empty and therefore
  // takes the stored serif face, unlike the readable text above.
  Open("{\\rtf1 {\\fonttbl");
  EXPECT_EQ(qmtest::ControlText(popup_, kArea), "");
  Type("ok");
  SelectAll();
  EXPECT_EQ(Font(), "DejaVu Serif") << "an empty text, styled as a new one";
}

TEST_F(TextAreaPopupWindowTest, TheToolsButtonsStyleTheSelectionAndRememberTheChoice) {
  Open();
  Type("Hello");
  SelectAll();
  // Typing has raised the count already; from here on only the button can.
  notifyee_.changes = 0;
  qmtest::ClickControl(tool(), Tool::kBold);
  EXPECT_TRUE(popup_.RichEditGetSelectionBold(kArea));
  EXPECT_EQ(Setting("TextWeight"), "700");
  EXPECT_GT(notifyee_.changes, 0);
  qmtest::ClickControl(tool(), Tool::kBold);
  EXPECT_FALSE(popup_.RichEditGetSelectionBold(kArea));
  EXPECT_EQ(Setting("TextWeight"), "400");

  // The outline switched on takes the slider's position with it.
  tool().BeginUpdate();
  // Moved between BeginUpdate and EndUpdate, the slider reports nothing. The 12 can only reach the
  // settings through the outline click, which turns it into a scale of 0.12 in place of Open()'s
  // 0.05 and stores it as "12".
  tool().TBSetPosition(Tool::kOutlineWidth, 12);
  tool().EndUpdate();
  notifyee_.changes = 0;
  qmtest::ClickControl(tool(), Tool::kOutline);
  EXPECT_TRUE(popup_.GetTextSettings().useBorder);
  EXPECT_FLOAT_EQ(popup_.GetTextSettings().outlineScale, 0.12f);
  EXPECT_EQ(Setting("TextBorder"), "1");
  EXPECT_EQ(Setting("OutlineScale"), "12");
  EXPECT_GT(notifyee_.changes, 0);

  // Each alignment group keeps exactly one button on, also when the one on is clicked.
  for (int click : {int(Tool::kAlignCentre), int(Tool::kAlignCentre), int(Tool::kAlignRight)}) {
    qmtest::ClickControl(tool(), click);
    // Relies on the three horizontal alignment ids being consecutive, from left to right.
    for (int id = Tool::kAlignLeft; id <= Tool::kAlignRight; ++id)
      EXPECT_EQ(tool().GetCheck(id), id == click) << click << " " << id;
  }
  EXPECT_EQ(popup_.GetTextSettings().alignH, 2);
  EXPECT_EQ(popup_.RichEditGetAlignmentX(kArea), 2);
  EXPECT_EQ(Setting("TextHorizontalAlign"), "2");
  // The vertical group is separate: its bottom button gives alignV 2 and leaves alignH alone.
  qmtest::ClickControl(tool(), Tool::kAlignBottom);
  EXPECT_EQ(popup_.GetTextSettings().alignV, 2);
  EXPECT_TRUE(tool().GetCheck(Tool::kAlignBottom));
  EXPECT_FALSE(tool().GetCheck(Tool::kAlignTop));

  // The list is set by a call, so the test runs the list's command itself. Mode 2 is stored as two
  // flags, both on.
  tool().PDLSetCurSel(Tool::kBackground, 2);
  tool().Command(Tool::kCmBackground, 0);
  EXPECT_EQ(popup_.GetTextSettings().backgroundMode, 2);
  EXPECT_EQ(Setting("TextBackground"), "1");
  EXPECT_EQ(Setting("TextFullBackground"), "1");
}

TEST_F(TextAreaPopupWindowTest, WhileTheToolIsFilledNothingGoesBackToTheText) {
  // The text reads "ab cd", so the selection from 3 to 5 covers just the bold "cd"; \fs30 is size
  // 15.
  Open("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs30 ab {\\b cd}}");
  // The selection's style reaches the tool without a message or a setting.
  popup_.RichEditSetTextSelection(kArea, 3, 5);
  EXPECT_TRUE(tool().GetCheck(Tool::kBold));
  EXPECT_EQ(qmtest::ControlText(tool(), Tool::kSize), "15");
  EXPECT_EQ(Setting("TextWeight"), "");
  // The selection is bold at this point, so a click that got through would switch it off and store
  // "400". The text still being bold, with no change counted and no weight stored, shows that the
  // click was held back.
  tool().BeginUpdate();
  notifyee_.changes = 0;
  qmtest::ClickControl(tool(), Tool::kBold);
  tool().UpdateFontSize(0);
  tool().EndUpdate();
  EXPECT_TRUE(popup_.RichEditGetSelectionBold(kArea));
  EXPECT_EQ(notifyee_.changes, 0);
  EXPECT_EQ(Setting("TextWeight"), "");
  EXPECT_EQ(qmtest::ControlText(tool(), Tool::kSize), "") << "size 0 empties the field";
  tool().UpdateFont("");
  char shown[260];
  tool().PDLGetText(Tool::kFont, shown);
  EXPECT_STREQ(shown, "DejaVu Sans") << "an empty name leaves the list";
}

// The pointers of 6000 and 6005 are only good while they are sent.
TEST_F(TextAreaPopupWindowTest, FontAndColourMessagesAreTakenOnlyWhenSent) {
  Open();
  Type("Hello");
  SelectAll();
  // Both values are static, so the pointers stay good even while posted. A posted message that was
  // taken would then show as a changed style and not as a bad read.
  static const char serif[] = "DejaVu Serif";
  static const LGuiColorRef green(0, 160, 0);
  LWindow::PostInterWinMessage(popup_.GetWindowRef(), Tool::kMsgFont, reinterpret_cast<intptr_t>(serif), 0);
  LWindow::PostInterWinMessage(popup_.GetWindowRef(), Tool::kMsgColour, reinterpret_cast<intptr_t>(&green), 0);
  ui::test::RunPendingEvents();
  EXPECT_NE(Font(), serif);
  // New text is black, so green 0 means the posted colour was ignored.
  EXPECT_EQ(popup_.RichEditGetSelectionFontColor(kArea).GetGreen(), 0);
  // Sending runs the handler before it returns, so no events need to be run before the checks.
  LWindow::SendInterWinMessage(popup_.GetWindowRef(), Tool::kMsgFont, reinterpret_cast<intptr_t>(serif), 0);
  LWindow::SendInterWinMessage(popup_.GetWindowRef(), Tool::kMsgColour, reinterpret_cast<intptr_t>(&green), 0);
  EXPECT_EQ(Font(), serif);
  EXPECT_EQ(popup_.RichEditGetSelectionFontColor(kArea).GetGreen(), 160);
}

TEST_F(TextAreaPopupWindowTest, TheToolFloatsAboveAndTheWindowsBeneathLoseTheirButtonsWhileOpen) {
  const Qt::WindowFlags buttons =
      Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
  // The three buttons are switched on and checked first; otherwise their absence while the pop-up
  // is open would prove nothing.
  parent_.SetWindowMinimizeButton(true);
  parent_.SetWindowMaximizeButton(true);
  parent_.SetWindowCloseButton(true);
  ASSERT_EQ(ParentFlags() & buttons, buttons);
  Open();
  EXPECT_EQ(ParentFlags() & buttons, Qt::WindowFlags());
  const ui::Rect at = popup_.GetWindowRef()->GetContentBounds();
  const ui::Rect placed = tool().GetWindowRef()->GetContentBounds();
  EXPECT_EQ(placed.width, Tool::kWidth);
  EXPECT_EQ(placed.height, Tool::kHeight);
  // The tool's bottom edge lies exactly kToolGap pixels above the pop-up's top edge.
  EXPECT_EQ(placed.y + placed.height, at.y - Popup::kToolGap);
  EXPECT_TRUE(tool().IsWindowVisible());
  EXPECT_EQ(tool().GetWindowRef()->GetActivationScope(), ui::ActivationScope::kIndependent);
  EXPECT_TRUE(ui::NativeWidget(tool().GetWindowRef())->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
  EXPECT_TRUE(ui::IsTextItalic(tool().FindControlHandle(Tool::kItalic)));
  EXPECT_FALSE(ui::IsTextItalic(tool().FindControlHandle(Tool::kBold)));
  EXPECT_FALSE(qmtest::KeepScreenshot(tool(), "text_tool").empty());

  // The colour picker opened from the tool closes nothing; its colour goes to the text.
  Type("Hi");
  SelectAll();
  bool seen = false;
  // Armed before the click, since the picker holds up the code below until it is closed.
  AnswerPicker(QColor(30, 60, 90), &seen);
  qmtest::ClickControl(tool(), Tool::kTextColour);
  ui::test::RunPendingEvents();  // the picker opens just after the click
  ASSERT_TRUE(seen);
  ASSERT_TRUE(popup_.IsPopupOpen());
  EXPECT_EQ(popup_.RichEditGetSelectionFontColor(kArea).GetBlue(), 90);
  // A colour is stored by its parts; blue alone is checked, as 90 differs from the other two.
  EXPECT_EQ(Setting("TextColorBlue"), "90");

  // A click outside both, with the tool active, closes the pop-up with its command.
  tool().GetWindowRef()->Select();
  // Runs whatever the change of active window posted, so that a close caused by moving to the tool
  // would show in the next check.
  ui::test::RunPendingEvents();
  ASSERT_TRUE(popup_.IsPopupOpen()) << "the tool is one of the pop-up's own";
  parent_.GetWindowRef()->Select();
  // The tool posts the close, and the parent's title buttons come back before the close
  // command reaches it: each takes the desktop a moment.
  for (int i = 0; i < 200 && parent_.commands.empty(); ++i) QTest::qWait(10);
  EXPECT_FALSE(popup_.IsPopupOpen());
  EXPECT_FALSE(tool().IsWindowValid());
  // Comparing the whole list also rules out the command being sent twice.
  EXPECT_EQ(parent_.commands, std::vector<int>{kReply});
  EXPECT_EQ(ParentFlags() & buttons, buttons);
}

// The program losing the focus while the tool's colour picker is up closes nothing: the
// picker is the active window then, which is neither the pop-up nor the tool.
TEST_F(TextAreaPopupWindowTest, TheProgramLosingTheFocusToThePickerClosesNothing) {
  Open();
  bool deactivated = false;
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [&, poll] {
    auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (picker == nullptr) return;
    poll->stop();
    poll->deleteLater();
    // The event is sent and the queue run while the picker is still up, so a close that it posted
    // would be carried out before the picker goes.
    ui::Event event(ui::kEventClassApplication, ui::kEventAppDeactivated);
    ui::ApplicationEventTarget().Send(event);
    ui::test::RunPendingEvents();
    deactivated = true;
    // Ends the picker's event loop; the code after the click runs only then.
    picker->reject();
  });
  poll->start();
  qmtest::ClickControl(tool(), Tool::kOutlineColour);
  ui::test::RunPendingEvents();  // the picker opens just after the click
  ASSERT_TRUE(deactivated);
  // Gives a close that arrives late, after the picker has gone, time to show itself.
  QTest::qWait(50);
  EXPECT_TRUE(popup_.IsPopupOpen());
  EXPECT_TRUE(parent_.commands.empty());
  EXPECT_TRUE(popup_.IsAutoCloseOnFocusLost()) << "on again after the picker";
}

// The pop-up closed, or freed as the panel does, while the tool's picker is up: the picker
// goes with it and the tool touches nothing that went.
TEST_F(TextAreaPopupWindowTest, ThePopupClosedUnderThePickerTakesThePickerAlong) {
  for (bool freed : {false, true}) {
    SCOPED_TRACE(freed ? "freed" : "closed");
    // A pop-up of the round's own, because the second round destroys it while the fixture's has to
    // last until TearDown.
    auto popup = std::make_unique<Popup>(&notifyee_);
    popup->SetPopupSize(400, 120);
    ASSERT_TRUE(popup->PopupOpen(parent_, kReply, 40, 300, false));
    ui::test::RunPendingEvents();
    bool closed = false, outlived = false;
    QObject scope;  // ends the late check with this round
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      if (qobject_cast<QColorDialog*>(QApplication::activeModalWidget()) == nullptr) return;
      poll->stop();
      poll->deleteLater();
      // Runs inside the picker's event loop, so the pop-up and its tool go while the tool's call
      // that opened the picker has yet to return.
      if (freed)
        popup.reset();
      else
        popup->PopupClose(false);
      closed = true;
      // A picker left over its closed pop-up is answered, so that the test ends either way.
      QTimer::singleShot(3000, &scope, [&] {
        // A picker that stayed would keep the events below from finishing. After 3 seconds it is
        // rejected and outlived is set, which turns a hang into a failed check.
        if (auto* left = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
          outlived = true;
          left->reject();
        }
      });
    });
    poll->start();
    qmtest::ClickControl(popup->GetTextTool(), Tool::kTextColour);
    ui::test::RunPendingEvents();  // the picker opens just after the click
    ASSERT_TRUE(closed);
    EXPECT_FALSE(outlived) << "the picker went with its pop-up";
    // In the freed round there is no pop-up left to ask; reaching this line is the result.
    if (!freed) {
      EXPECT_FALSE(popup->IsPopupOpen());
      EXPECT_FALSE(popup->GetTextTool().IsWindowValid());
      EXPECT_FALSE(popup->GetTextTool().IsColorPickerOpen());
    }
    EXPECT_EQ(Setting("TextColorBlue"), "") << "nothing was chosen";
  }
}

// On the monitors that hold the pop-up; with no monitor known (offscreen), inside the
// parent's window rather than nowhere.
TEST_F(TextAreaPopupWindowTest, TheToolStaysOnThePopupsMonitorOrElseInsideTheParent) {
  // Puts the display source back through a destructor, so that an ASSERT leaving the test early
  // cannot pass the made-up monitors on to later tests.
  struct Reset {
    ~Reset() { LScreen::SetDisplaySource({}); }
  } reset;
  const ui::Rect parent = parent_.GetWindowRef()->GetContentBounds();
  // Two monitors of 1000 pixels side by side, meeting at x = 1000.
  LScreen::SetDisplaySource([] {
    return std::vector<ui::DisplayInfo>{{{0, 0, 1000, 800}, 24}, {{1000, 0, 1000, 800}, 24}};
  });
  popup_.SetPopupSize(400, 120);
  // PopupOpen takes a position relative to the parent, so subtracting the parent's origin puts the
  // pop-up at (500, 300) on the screen. It covers 500 to 900, on the first monitor only. The tool
  // is 794 wide and would end at 1294, so it is moved left to end at 1000.
  ASSERT_TRUE(popup_.PopupOpen(parent_, kReply, 500 - parent.x, 300 - parent.y, false));
  ui::Rect placed = tool().GetWindowRef()->GetContentBounds();
  EXPECT_EQ(placed.x + placed.width, 1000) << "held on the pop-up's monitor";
  // 89 is the tool's height of 84 plus the gap of 5.
  EXPECT_EQ(placed.y, 300 - 89);
  EXPECT_EQ(placed.width, Tool::kWidth);
  popup_.PopupClose(false);
  ui::test::RunPendingEvents();

  LScreen::SetDisplaySource([] { return std::vector<ui::DisplayInfo>{}; });
  // Only 30 pixels below the parent's top, the tool would start 59 pixels above it (30 - 89), so
  // it is moved down to the parent's edge.
  ASSERT_TRUE(popup_.PopupOpen(parent_, kReply, 40, 30, false));
  placed = tool().GetWindowRef()->GetContentBounds();
  EXPECT_EQ(placed.y, parent.y) << "moved down into the parent";
  // The tool keeps the pop-up's left edge unless its width would then pass the parent's right
  // edge.
  EXPECT_EQ(placed.x, std::min(parent.x + 40, parent.x + parent.width - Tool::kWidth));
  EXPECT_EQ(placed.width, Tool::kWidth);
  EXPECT_EQ(placed.height, Tool::kHeight);
}

TEST_F(TextAreaPopupWindowTest, TheToolIsKeptInsideTheBounds) {
  const LRectangle screen(0, 0, 1920, 1080);
  // The tool is 794 by 84. For (100, 500) the top is 500 - 5 - 84 = 411 and the right edge 100 +
  // 794 = 894. At x = 1500 it would end at 2294, so it starts at 1920 - 794 = 1126. At (-40, 30)
  // both coordinates come out negative and become 0.
  struct Case {
    int x, y;
    LRectangle bounds, expected;
  } cases[] = {
      {100, 500, screen, {100, 411, 894, 495}},
      {1500, 500, screen, {1126, 411, 1920, 495}},  // held at the right edge
      {-40, 30, screen, {0, 0, 794, 84}},            // above the top: moved down, on the pop-up
      {100, 500, {}, {100, 411, 894, 495}},          // no bounds known: where it belongs
  };
  for (const Case& c : cases)
    EXPECT_EQ(Popup::ToolRectangle(c.x, c.y, c.bounds), c.expected) << c.x << "," << c.y;
}

// What the control panel stores must be readable by another RTF reader.
TEST_F(TextAreaPopupWindowTest, TheTextIsRTFThatUnrtfReads) {
  // On a machine without the tool the test ends here.
  if (!qmtest::RequireTool("unrtf")) return;
  Open();
  Type("Hello");
  SelectAll();
  qmtest::ClickControl(tool(), Tool::kBold);
  qmtest::TypeInto(tool(), Tool::kSize, "24");
  // Selected again, so that the size is read for the whole text whatever typing in the tool did to
  // the selection.
  SelectAll();
  EXPECT_EQ(popup_.RichEditGetSelectionFontSize(kArea), 24);
  EXPECT_EQ(Setting("TextHeightPercent"), "24");
  qmtest::TempDir dir;
  // Writes what the notifyee was last told and not what the area holds, so the reporting is tested
  // along with the RTF.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("text.rtf"), notifyee_.rtf));
  const qmtest::ToolResult text = qmtest::RunTool({"unrtf", "--text", dir.file("text.rtf")});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("Hello"), std::string::npos) << text.out;
  EXPECT_NE(notifyee_.rtf.find("\\b"), std::string::npos);
  // Size 24 is written in half-points, hence 48.
  EXPECT_NE(notifyee_.rtf.find("\\fs48"), std::string::npos);
}

}  // namespace
