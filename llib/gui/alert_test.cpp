/*
 * Runs real alerts and plays the user who answers them. Since a Display call blocks until its
 * alert closes, each test first queues a step with WhenAlertShows or Do; the step runs inside the
 * alert's own loop, examines the window and closes it. What the step finds is kept in locals that
 * are checked after the call returns. The fixture then confirms that the quit counter and the menu
 * bar are back to normal. The last part does the same for the alert with a check box.
 */
#include "llib/gui/alert.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <functional>
#include <string>

#include "llib/gui/alert_with_check_box.h"
#include "llib/gui/application.h"
#include "llib/gui/main_menu.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/standard_alert.h"
#include "testsupport/test_support.h"

namespace {

using platform::ui::View;
using platform::ui::Window;
using qmtest::Later;
namespace ui = platform::ui;

// An alert is taken to be whatever modal window is in front; null when there is none.
Window* FrontAlert() { return LApplication::GetFrontMostModalWindow(); }

// Depth first, with a view before its children, so the order follows the window's view tree.
void CollectViews(View* view, std::vector<View*>& out) {
  for (View* child : view->GetSubviews()) {
    out.push_back(child);
    CollectViews(child, out);
  }
}

std::vector<View*> ViewsOf(Window* window) {
  std::vector<View*> views;
  CollectViews(window->GetContentView(), views);
  return views;
}

// The number is also the answer the button gives: 1 default, 2 cancel, 3 other. Null means that
// the alert was built without that button. The signature is compared too, as other views may use
// the same id.
View* AlertButton(Window* alert, int number) {
  for (View* view : ViewsOf(alert)) {
    ui::ControlID id = view->GetControlID();
    if (id.signature == ui::kAlertControlSignature && id.id == number)
      return view;
  }
  return nullptr;
}

// The texts come in view order, which the tests rely on to find the headline before the message.
std::vector<std::string> TextsOf(Window* alert, uint32_t kind) {
  std::vector<std::string> texts;
  for (View* view : ViewsOf(alert)) {
    if (view->GetKind() == kind)
      texts.push_back(view->GetTitle());
  }
  return texts;
}

// The first three click a button, the last two press a key.
enum class Act { kDefault, kCancel, kOther, kReturn, kEscape };

// What the user does with the alert in front once it shows.
void WhenAlertShows(std::function<void(Window*)> step) {
  // Must be called before the Display function, which does not return until the step has closed
  // the alert.
  Later([step = std::move(step)] {
    // The job may run before the window is up, so it waits up to 10 seconds for a visible one.
    ASSERT_TRUE(ui::test::RunMainLoopUntil([] { return FrontAlert() != nullptr && FrontAlert()->IsVisible(); }, 10000));
    step(FrontAlert());
  });
}

void Do(Act act) {
  WhenAlertShows([act](Window* alert) {
    QWidget* top = ui::NativeWidget(alert);
    switch (act) {
      case Act::kReturn:
        // Keys go to the widget with the focus, as real typing would, or to the window itself when
        // none has it.
        QTest::keyClick(top->focusWidget() != nullptr ? top->focusWidget() : top, Qt::Key_Return);
        return;
      case Act::kEscape:
        QTest::keyClick(top->focusWidget() != nullptr ? top->focusWidget() : top, Qt::Key_Escape);
        return;
      default:
        break;
    }
    // Only the three button acts get here; the key acts have returned above.
    int number = act == Act::kDefault ? 1 : act == Act::kCancel ? 2 : 3;
    View* button = AlertButton(alert, number);
    ASSERT_NE(button, nullptr) << "no button " << number;
    QWidget* widget = ui::NativeWidget(button);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
  });
}

class AlertTest : public qmtest::ModalWindowTest {
protected:
  // The base class cleans up first. A counter above 0 afterwards would mean a BeginAlert without
  // its EndAlert, which would also leave the menus off for later tests.
  void TearDown() override {
    ModalWindowTest::TearDown();
    EXPECT_EQ(LApplication::iDontQuitCounter, 0);
    EXPECT_FALSE(LMainMenu::AreMenusDisabled());
  }
};

TEST_F(AlertTest, EachDisplayFunctionAnswersTheButtonPressed) {
  using Display = std::function<int()>;
  // Returning int lets the yes/no functions, whose bool becomes 1 or 0, share one table with the
  // three-button function, which answers 1, 2 or 3.
  const Display yesNo = [] { return LAlertWithButtonText::DisplayYesNo(nullptr, "Keep?", "Question", "Yes", "No"); };
  const Display yesNoWarning = [] {
    return LAlertWithButtonText::DisplayYesNoWarning(nullptr, "Delete?", "Careful", "Delete", "Keep");
  };
  const Display okCancel = [] {
    return LAlertWithButtonText::DisplayOkCancel(nullptr, "Go on?", "Question", "Go", "Stop");
  };
  const Display yesNoCancel = [] {
    return LAlertWithButtonText::DisplayYesNoCancel(nullptr, "Save?", "Unsaved", "Save", "Don't Save", "Cancel");
  };
  struct Case {
    const char* what;
    // A reference to one of the functions above, which outlive the table.
    const Display& display;
    Act act;
    int answer;
  };
  const Case cases[] = {
      {"yes", yesNo, Act::kDefault, true},
      {"no", yesNo, Act::kCancel, false},
      {"Return is yes", yesNo, Act::kReturn, true},
      {"Escape is no", yesNo, Act::kEscape, false},
      {"a caution's Return is no", yesNoWarning, Act::kReturn, false},
      {"a caution's yes", yesNoWarning, Act::kDefault, true},
      {"ok", okCancel, Act::kDefault, true},
      {"cancel", okCancel, Act::kCancel, false},
      {"save", yesNoCancel, Act::kDefault, 1},
      {"don't save", yesNoCancel, Act::kOther, 3},
      {"cancel of three", yesNoCancel, Act::kCancel, 2},
      {"Escape of three", yesNoCancel, Act::kEscape, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Queued first, as the display call on the next line blocks until this act has been carried
    // out.
    Do(c.act);
    EXPECT_EQ(c.display(), c.answer);
  }
}

TEST_F(AlertTest, AnAlertShowsItsTextsOnTheModalStackOverItsParent) {
  qmtest::RecordingWindow parent;
  ASSERT_TRUE(parent.Open(600, 400));
  // Longer than the headline's 260-byte buffer, so 259 letters and the closing zero should remain.
  std::string longHeadline(300, 'h');
  bool checked = false;
  WhenAlertShows([&](Window* alert) {
    std::vector<std::string> texts = TextsOf(alert, ui::kViewKindStaticText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string(259, 'h'));
    EXPECT_EQ(texts[1], "Line one\nLine two");  // carriage returns go, line feeds stay
    EXPECT_EQ(AlertButton(alert, 1)->GetTitle(), "Continue");
    // DisplayOkError gives no cancel or other text, so those buttons must not exist at all.
    EXPECT_EQ(AlertButton(alert, 2), nullptr);
    EXPECT_EQ(AlertButton(alert, 3), nullptr);
    EXPECT_EQ(LApplication::iDontQuitCounter, 1);
    EXPECT_TRUE(LMainMenu::AreMenusDisabled());
    // Centred on the parent.
    ui::Rect a = alert->GetStructureBounds(), p = parent.GetWindowRef()->GetStructureBounds();
    // One pixel of slack covers the rounding when odd widths are halved: 601 / 2 is 300.
    EXPECT_LE(std::abs((a.x + a.width / 2) - (p.x + p.width / 2)), 1);
    // Other windows take no clicks while it is up.
    EXPECT_FALSE(LApplication::IsModalWindowAvailable(parent.GetWindowRef()));
    // A failed ASSERT leaves only this step and not the test, so the flag shows that every check
    // above was reached.
    checked = true;
    QTest::keyClick(ui::NativeWidget(alert), Qt::Key_Return);
  });
  LAlertWithButtonText::DisplayOkError(parent.GetWindowRef(), "Line one\r\nLine two\r", longHeadline.c_str(),
                                       "Continue");
  EXPECT_TRUE(checked);
  parent.DestroyCommon();
}

// The icon the alert shows, and the one the style draws for a kind of alert.
QImage IconOf(Window* alert) {
  // The first label of the icon kind wins; an alert without one gives a null image, which the
  // caller tests for.
  for (View* view : ViewsOf(alert)) {
    if (auto* label = qobject_cast<QLabel*>(ui::NativeWidget(view));
        label != nullptr && view->GetKind() == ui::kViewKindIcon)
      return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  }
  return {};
}

// Icons smaller than the alert's are drawn enlarged.
QImage StyleIcon(QStyle::StandardPixmap which, QSize size) {
  // The style may return a smaller pixmap than was asked for, so a second step enlarges it to the
  // size found in the alert. Both images end in the same pixel format, as they are compared pixel
  // by pixel.
  QPixmap icon = QApplication::style()->standardIcon(which).pixmap(size);
  if (icon.size() != size) icon = icon.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return icon.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(AlertTest, AWindowsPopupBoxesAreOkAlertsOfTheirKindOverIt) {
  qmtest::RecordingWindow parent;
  ASSERT_TRUE(parent.Open(600, 400));
  struct Case {
    std::function<void()> show;
    std::vector<std::string> texts;  // headline, message
    QStyle::StandardPixmap icon;
  };
  // The error box is called without a headline, so its case expects the one that the window fills
  // in.
  const Case cases[] = {
      {[&] { parent.PopupBoxInfo("The export is finished.", "Export"); },
       {"Export", "The export is finished."},
       QStyle::SP_MessageBoxInformation},
      {[&] { parent.PopupBoxWarning("The disc is almost full.", "Burn"); },
       {"Burn", "The disc is almost full."},
       QStyle::SP_MessageBoxWarning},
      {[&] { parent.PopupBoxError("The file could not be opened."); },
       {"Qumara", "The file could not be opened."},
       QStyle::SP_MessageBoxCritical},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[0]);
    // Guards against a box that returns without ever showing an alert, in which case none of the
    // checks in the step would run.
    bool shown = false;
    WhenAlertShows([&](Window* alert) {
      shown = true;
      EXPECT_EQ(TextsOf(alert, ui::kViewKindStaticText), c.texts);
      ASSERT_NE(AlertButton(alert, 1), nullptr);
      EXPECT_EQ(AlertButton(alert, 1)->GetTitle(), "OK");
      EXPECT_EQ(AlertButton(alert, 2), nullptr);
      QImage icon = IconOf(alert);
      EXPECT_FALSE(icon.isNull());
      // The style's icon is drawn at the size the alert uses, so the comparison holds for any icon
      // size the style chooses.
      EXPECT_TRUE(icon == StyleIcon(c.icon, icon.size()));
      ui::Rect a = alert->GetStructureBounds(), p = parent.GetWindowRef()->GetStructureBounds();
      EXPECT_LE(std::abs((a.x + a.width / 2) - (p.x + p.width / 2)), 1);
      EXPECT_FALSE(LApplication::IsModalWindowAvailable(parent.GetWindowRef()));
      QTest::keyClick(ui::NativeWidget(alert), Qt::Key_Return);
    });
    c.show();
    EXPECT_TRUE(shown);
  }
  parent.DestroyCommon();
}

TEST_F(AlertTest, NestedAlertsKeepTheMenuBarOffUntilTheLastCloses) {
  bool offAfterInner = false;
  int counterAfterInner = -1;
  WhenAlertShows([&](Window* outer) {
    // Queued from within the outer alert's step, so it finds the inner alert, which is in front by
    // the time it is visible.
    WhenAlertShows([&, outer](Window* inner) {
      EXPECT_NE(inner, outer);
      EXPECT_EQ(LApplication::iDontQuitCounter, 2);
      QTest::keyClick(ui::NativeWidget(inner), Qt::Key_Escape);
    });
    // Blocks here, inside the outer alert's loop, until the inner step presses Escape.
    LAlert::DisplayOkWarning(outer, "The second one", "Inner");
    // Read while the outer alert is still up: the inner EndAlert has taken the counter from 2 to
    // 1, so the menus must still be off.
    offAfterInner = LMainMenu::AreMenusDisabled();
    counterAfterInner = LApplication::iDontQuitCounter;
    // Escape closes an alert that has only an OK button as well.
    QTest::keyClick(ui::NativeWidget(outer), Qt::Key_Escape);
  });
  LAlert::DisplayOkInfo(nullptr, "The first one", "Outer");
  EXPECT_TRUE(offAfterInner);
  EXPECT_EQ(counterAfterInner, 1);
}

TEST_F(AlertTest, AScreenshotOfAnErrorAlertIsKept) {
  std::string path = qmtest::ArtifactsFolder() + "/error_alert.png";
  // A picture left by an earlier run must not satisfy the check below.
  std::remove(path.c_str());
  ui::Rect size{};
  WhenAlertShows([&](Window* alert) {
    // Lets pending layout and painting finish, so that the size read and the picture saved belong
    // to the same state.
    ui::test::RunPendingEvents();
    size = alert->GetContentBounds();
    EXPECT_TRUE(alert->SaveImage(path));
    QTest::keyClick(ui::NativeWidget(alert), Qt::Key_Return);
  });
  LAlert::DisplayOkError(nullptr,
                         "The file \"Holiday.mp4\" could not be read: it is damaged or not a movie. Choose another "
                         "file and try again.",
                         "The movie cannot be opened");
  // PngSize answers the size as one text, so a picture of 400 by 150 pixels gives "400 150".
  EXPECT_EQ(qmtest::PngSize(path),
            std::vector<std::string>{std::to_string(size.width) + " " + std::to_string(size.height)});
}

TEST_F(AlertTest, ButtonsAreSizedToTheirTextsAndNeverCoverEachOther) {
  std::string path = qmtest::ArtifactsFolder() + "/open_project_alert.png";
  std::remove(path.c_str());
  // A button's text, its place in the window and the width its text needs in the button's own
  // font.
  struct Box {
    std::string text;
    QRect frame;
    int wanted;
  };
  std::vector<Box> boxes;
  int width = 0;
  WhenAlertShows([&](Window* alert) {
    ui::test::RunPendingEvents();
    width = alert->GetContentBounds().width;
    for (int number = 1; number <= 3; ++number) {
      View* button = AlertButton(alert, number);
      ASSERT_NE(button, nullptr) << number;
      QWidget* widget = ui::NativeWidget(button);
      boxes.push_back({button->GetTitle(), widget->geometry(), widget->fontMetrics().horizontalAdvance(
                                                                   QString::fromStdString(button->GetTitle()))});
    }
    EXPECT_TRUE(alert->SaveImage(path));
    // The answer does not matter here; Escape only closes the alert.
    QTest::keyClick(ui::NativeWidget(alert), Qt::Key_Escape);
  });
  LAlertWithButtonText::DisplayYesNoCancel(nullptr,
                                           "An Autosave project file exists in addition to the specified project.\n\n"
                                           "Which project would you like to try to open?",
                                           "Open Project", "Open Autosave", "Open k20k.qmj", "Cancel");
  // If a button was missing, the ASSERT in the step ended that step alone, so the count is tested
  // again before the boxes are used.
  ASSERT_EQ(boxes.size(), 3u);
  for (size_t i = 0; i < boxes.size(); ++i) {
    // The frame must leave at least 12 pixels beyond the text: a text 80 pixels wide needs a
    // button of 92 or more.
    EXPECT_GE(boxes[i].frame.width(), boxes[i].wanted + 12) << boxes[i].text;
    EXPECT_GE(boxes[i].frame.left(), 0) << boxes[i].text;
    EXPECT_LE(boxes[i].frame.right(), width) << boxes[i].text;
    // Starting at i + 1 compares each pair once: 0 with 1, 0 with 2, 1 with 2.
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(boxes[i].frame.intersects(boxes[j].frame)) << boxes[i].text << " and " << boxes[j].text;
  }
}

// ---- The alert with a check box ----

class CheckBoxAlertTest : public AlertTest {
protected:
  // Goes from the front window to the object that owns it; null when that window is not a check
  // box alert.
  static LAlertWithButtonTextAndCheckBox* FrontObject() {
    return dynamic_cast<LAlertWithButtonTextAndCheckBox*>(LWindow::GetThisProperty(FrontAlert()));
  }
};

TEST_F(CheckBoxAlertTest, TheBoxIsReportedWhicheverButtonIsPressed) {
  struct Case {
    const char* what;
    bool tick;
    int button;  // control id clicked
    int answer;
  };
  const Case cases[] = {
      {"cancel with the box ticked", true, kLCommandCancel, 2},
      {"yes without the box", false, kLCommandOk, 1},
      {"no with the box", true, LAlertWithButtonTextAndCheckBox::kThirdButtonId, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WhenAlertShows([&](Window*) {
      LAlertWithButtonTextAndCheckBox* alert = FrontObject();
      ASSERT_NE(alert, nullptr);
      // The box starts unticked whatever the caller's variable held: the second case passes in
      // true and still finds it clear.
      EXPECT_FALSE(alert->GetCheck(LAlertWithButtonTextAndCheckBox::kCheckBoxId));
      if (c.tick)
        qmtest::ClickControl(*alert, LAlertWithButtonTextAndCheckBox::kCheckBoxId);
      ui::test::RunPendingEvents();
      qmtest::ClickControl(*alert, c.button);
    });
    // Starts as the opposite of the expected result, so the check after the call passes only if
    // the call wrote to it.
    bool box = !c.tick;
    short answer = LAlertWithButtonTextAndCheckBox::DisplayYesNoCancel(nullptr, "Replace the clip?", "Replace",
                                                                        "Do not ask again", box, "Replace", "Keep",
                                                                        "Cancel");
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(box, c.tick);
  }
  // The two-button form answers a bool, yet the tick must come back through box even when the
  // alert is cancelled.
  bool box = false;
  WhenAlertShows([&](Window*) {
    qmtest::ClickControl(*FrontObject(), LAlertWithButtonTextAndCheckBox::kCheckBoxId);
    qmtest::ClickControl(*FrontObject(), kLCommandCancel);
  });
  EXPECT_FALSE(
      LAlertWithButtonTextAndCheckBox::DisplayOkCancel(nullptr, "Go on?", "Question", "Remember", box, "Go", "Stop"));
  EXPECT_TRUE(box);
}

TEST_F(CheckBoxAlertTest, LongButtonsWidenTheWindowAndTheTextsWrapInsideIt) {
  const char* yes = "Replace every clip in the project with the new file";
  const char* no = "Keep the clips that are there and add the new file";
  const char* cancel = "Leave the project as it is and close this question";
  std::string message(600, 'x');
  // A space at every eighth place makes 75 words of seven letters, which gives the text places to
  // wrap.
  for (size_t i = 7; i < message.size(); i += 8)
    message[i] = ' ';
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // Sizes are copied out while the window exists and compared after the call, when the window has
  // closed.
  int width = 0;
  Box text, box, ok;
  WhenAlertShows([&](Window*) {
    LAlertWithButtonTextAndCheckBox* alert = FrontObject();
    int height = 0;
    alert->GetClientSize(width, height);
    auto get = [&](int id, Box& b) { alert->GetControlPixels(id, b.x, b.y, b.width, b.height); };
    get(LAlertWithButtonTextAndCheckBox::kMessageId, text);
    get(LAlertWithButtonTextAndCheckBox::kCheckBoxId, box);
    get(kLCommandOk, ok);
    qmtest::ClickControl(*alert, kLCommandOk);
  });
  bool ticked = false;
  EXPECT_EQ(LAlertWithButtonTextAndCheckBox::DisplayYesNoCancel(nullptr, message.c_str(), "A long question",
                                                                "Do not ask again", ticked, yes, no, cancel),
            1);
  // Repeats the expected layout sum: each button takes its measured width, but at least 100, plus
  // a gap of 10.
  int buttons = 0;
  for (const char* button : {yes, no, cancel})
    buttons += std::max(100, LWindow::MeasureButtonWidthPixels(button)) + 10;
  EXPECT_GT(width, 474);
  // With buttons of 300, 310 and 320 pixels the sum is 960, and the window must be 1056 wide.
  EXPECT_EQ(width, buttons + 96);
  EXPECT_EQ(text.x, 90);
  // The message grows with the window and keeps 38 pixels free on its right: at a width of 1056 it
  // runs from 90 for 928 pixels and ends at 1018.
  EXPECT_EQ(text.width, width - 128);
  EXPECT_GT(text.height, 40);  // wrapped onto lines
  // The check box follows the wrapped message, so its place depends on the height the text was
  // given.
  EXPECT_EQ(box.y, text.y + text.height + 10);
  // The OK button is the rightmost, ending 16 pixels from the window's edge.
  EXPECT_EQ(ok.x + ok.width, width - 16);
  EXPECT_GT(ok.y, box.y + box.height);
}

}  // namespace
