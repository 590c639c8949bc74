/*
 * Runs the stereo format dialog as a user would, with mouse clicks on real controls, and checks
 * what it shows, returns and stores. Opening the dialog blocks until it closes, so each test first
 * queues its clicks with Later and then opens it; the queued code runs inside the dialog's own
 * event loop. The tests share the stored settings "StereoFormatInput" and "StereoStretchInput",
 * which SetUp resets because a stored format would keep the dialog from opening.
 */
#include "llib/gui/stereo_format_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFrame>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "llib/gui/test_control_window.h"
#include "llib/gui/window_services.h"
#include "llib/sys/user_setting_values.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using Dlg = LStereoFormatDlg;

// The modal window in front, or null when none is open, which is also how a test proves that no
// dialog appeared.
LWindow* FrontDialog() { return LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow()); }

// The items of a pull-down list as (text, data).
std::vector<std::pair<std::string, intptr_t>> Items(LWindow& window, int id) {
  // Reads row by row, so a comparison covers the order, the texts and the item data together.
  std::vector<std::pair<std::string, intptr_t>> items;
  for (int i = 0; i < window.PDLGetCount(id); ++i) {
    char text[260] = {};
    window.PDLGetText(id, i, text);
    items.emplace_back(text, window.PDLGetItemData(id, i));
  }
  return items;
}

// Opens the list's menu and clicks the row, as the user does.
void Choose(LWindow& window, int id, int row) {
  auto* box = qobject_cast<QComboBox*>(qmtest::ControlWidget(window, id));
  // The assertion leaves only this helper, not the calling test; a missing or wrong control is
  // still reported as a failure.
  ASSERT_NE(box, nullptr);
  box->showPopup();
  // The popup must be laid out before the row's rectangle is asked for.
  platform::ui::test::RunPendingEvents();
  QAbstractItemView* list = box->view();
  QRect item = list->visualRect(list->model()->index(row, 0));
  QTest::mouseMove(list->viewport(), item.center());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
  platform::ui::test::RunPendingEvents();
}

platform::ui::Rect Frame(LWindow& window, int id) {
  ControlRef control = window.FindControlHandle(id);
  // A missing control gives a frame of -1 values, which matches no expected frame, so the test
  // fails without reading through a null pointer.
  return control != nullptr ? control->GetFrame() : platform::ui::Rect{-1, -1, -1, -1};
}

// The default of -100 tells a setting that is absent from one stored as 0.
int Stored() { return LUserSettingGet<int>("Settings", "StereoFormatInput", -100); }

// Gives each test a parent window, neutral settings and a fixed font, and puts the application's
// font back afterwards.
class StereoFormatDialog : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    // Saved before the change, as the font belongs to the whole application and would carry over
    // into other tests.
    font_ = QApplication::font();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    ASSERT_TRUE(parent_.Open(800, 600));
    LUserSettingSet<int>("Settings", "StereoFormatInput", 0);
    LUserSettingSet<bool>("Settings", "StereoStretchInput", false);
    // If a click misses its control, the modal loop would run on for ever. After 30 seconds the
    // timer records a failure and cancels the front dialog, so the run goes on.
    watchdog_ = std::make_unique<QTimer>();
    watchdog_->setSingleShot(true);
    QObject::connect(watchdog_.get(), &QTimer::timeout, [] {
      ADD_FAILURE() << "the dialog did not close";
      if (LWindow* front = FrontDialog()) front->Close(kLCommandCancel);
    });
    watchdog_->start(30000);
  }
  void TearDown() override {
    // Stopped first, so it cannot fire while the window is being taken down.
    watchdog_.reset();
    // The help hook lives outside the fixture and would otherwise stay set for the next test.
    LWindowServices::Current().openHelpPage = nullptr;
    parent_.DestroyCommon();
    ModalWindowTest::TearDown();
    QApplication::setFont(font_);
  }

  qmtest::RecordingWindow parent_;
  std::unique_ptr<QTimer> watchdog_;
  QFont font_;
};

// Static storage, because the help hook is a lambda without captures and can't reach a test's
// locals. A test that uses it clears it first.
std::vector<std::string>& HelpOpened() {
  static std::vector<std::string> pages;
  return pages;
}

TEST_F(StereoFormatDialog, TheSecondListFollowsTheFormatAndKeepsTheHalfChoice) {
  HelpOpened().clear();
  LWindowServices::Current().openHelpPage = [](const char* page, platform::ui::Window*) {
    HelpOpened().push_back(page);
  };
  using Items_t = std::vector<std::pair<std::string, intptr_t>>;
  const Items_t widths{{"Full Width", 0}, {"Half Width", 1}}, heights{{"Full Height", 0}, {"Half Height", 1}};
  // Set inside the queued code. Without it the test could pass although none of the checks in
  // there ran.
  bool seen = false;
  // Capturing by reference works here because the dialog opens and closes within this test, while
  // the locals still exist.
  Later([&] {
    LWindow* dialog = FrontDialog();
    ASSERT_NE(dialog, nullptr);
    seen = true;
    char caption[260] = {};
    dialog->GetCaption(caption, sizeof caption);
    EXPECT_STREQ(caption, "Stereoscopic Input Format");
    int width = 0, height = 0;
    dialog->GetClientSize(width, height);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 116);
    EXPECT_EQ(Items(*dialog, Dlg::kFormatList),
              (Items_t{{"Side by Side, Left Image First", 3},
                       {"Side by Side, Right Image First", 2},
                       {"Over / Under, Left Image Top", 5},
                       {"Over / Under, Right Image Top", 4},
                       {"Anaglyph Image, Red-Cyan", 7},
                       {"Anaglyph Image, Cyan-Red", 6}}));
    EXPECT_EQ(dialog->PDLGetCurSel(Dlg::kFormatList), 0);
    EXPECT_EQ(Items(*dialog, Dlg::kHalfList), widths);
    EXPECT_EQ(dialog->PDLGetCurSel(Dlg::kHalfList), 0);
    EXPECT_TRUE(dialog->IsControlEnabled(Dlg::kHalfList));
    EXPECT_FALSE(dialog->GetCheck(Dlg::kAlwaysBox));
    // Lets the pending painting finish before the picture is saved.
    platform::ui::test::RunPendingEvents();
    EXPECT_TRUE(dialog->GetWindowRef()->SaveImage(qmtest::ArtifactsFolder() + "/stereo_format_dialog.png"));

    // Picks half width while side by side is still selected, so the next step can show that the
    // choice moves over to the other pair.
    Choose(*dialog, Dlg::kHalfList, 1);
    Choose(*dialog, Dlg::kFormatList, 2);  // over/under: the half choice carries over
    EXPECT_EQ(Items(*dialog, Dlg::kHalfList), heights);
    EXPECT_EQ(dialog->PDLGetCurSel(Dlg::kHalfList), 1);
    Choose(*dialog, Dlg::kFormatList, 4);  // anaglyph
    // An anaglyph has one row and a disabled list, yet the half choice must return when row 2 is
    // picked again.
    EXPECT_EQ(Items(*dialog, Dlg::kHalfList), (Items_t{{"Full Width", 0}}));
    EXPECT_FALSE(dialog->IsControlEnabled(Dlg::kHalfList));
    Choose(*dialog, Dlg::kFormatList, 2);
    EXPECT_EQ(dialog->PDLGetCurSel(Dlg::kHalfList), 1) << "an anaglyph does not forget the half choice";
    EXPECT_TRUE(dialog->IsControlEnabled(Dlg::kHalfList));
    ClickControl(*dialog, Dlg::kAlwaysBox);
    // Help leaves the dialog open, so OK can still be clicked after it.
    ClickControl(*dialog, kLCommandHelp);
    ClickControl(*dialog, kLCommandOk);
  });
  // No format is -1, so a format that was never written would show.
  stereoformat_t format = -1;
  bool stretch = false;
  EXPECT_TRUE(QMOpenStereoFormatDialog(parent_, format, stretch));
  EXPECT_TRUE(seen);
  // Row 2 of the format list carries item data 5. That number is returned and, as the box is
  // ticked, also stored.
  EXPECT_EQ(format, 5);
  EXPECT_TRUE(stretch);
  EXPECT_EQ(Stored(), 5);
  EXPECT_EQ(HelpOpened(), std::vector<std::string>{"content_3d"});

  // Stored: the next add asks nothing and keeps the caller's stretch flag.
  format = -1;
  stretch = false;
  EXPECT_TRUE(QMOpenStereoFormatDialog(parent_, format, stretch));
  EXPECT_EQ(format, 5);
  EXPECT_FALSE(stretch);
  // The stored 5 answered the second call, so no dialog is left waiting for clicks.
  EXPECT_EQ(FrontDialog(), nullptr);
}

TEST_F(StereoFormatDialog, TheButtonsAndTheBoxDecideWhatIsReturnedAndStored) {
  // One round of clicks and its outcome. A row of -1 leaves that list untouched.
  struct Case {
    const char* name;
    int formatRow;  // -1 leaves the first
    int halfRow;
    bool tick;
    int button;
    bool result;
    stereoformat_t format;
    bool stretch;
    int stored;
  };
  // In the first case half is picked, then row 2, which is format 5: the result is 5 with stretch,
  // and 0 is stored as the box is unticked. Cancel after the same picks gives format 1 and no
  // stretch. Row 5 is format 6, an anaglyph.
  const Case cases[] = {
      {"OK unticked stores 0", 2, 1, false, kLCommandOk, true, 5, true, 0},
      {"Cancel returns format 1", 2, 1, true, kLCommandCancel, false, 1, false, 0},
      {"an anaglyph never stretches", 5, -1, true, kLCommandOk, true, 6, false, 6},
      {"full width side by side", -1, -1, false, kLCommandOk, true, 3, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset in each round, since the anaglyph case stores 6 and the next round would then get no
    // dialog.
    LUserSettingSet<int>("Settings", "StereoFormatInput", 0);
    Later([&] {
      LWindow* dialog = FrontDialog();
      ASSERT_NE(dialog, nullptr);
      // The half row is picked before the format, so it has to survive the rebuild of its list.
      if (c.halfRow >= 0) Choose(*dialog, Dlg::kHalfList, c.halfRow);
      if (c.formatRow >= 0) Choose(*dialog, Dlg::kFormatList, c.formatRow);
      if (c.tick) ClickControl(*dialog, Dlg::kAlwaysBox);
      ClickControl(*dialog, c.button);
    });
    stereoformat_t format = -1;
    // Starts as the opposite of the expected value, so the test fails if the flag is not written.
    bool stretch = !c.stretch;
    EXPECT_EQ(QMOpenStereoFormatDialog(parent_, format, stretch), c.result);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(stretch, c.stretch);
    EXPECT_EQ(Stored(), c.stored);
  }
}

// A damaged setting asks again rather than handing on a layout that cannot be split.
TEST_F(StereoFormatDialog, AStoredValueOutsideTheLayoutsOpensTheDialogUnticked) {
  // The layouts on offer run from 2 to 7: 8 and 9 lie above them, 1 and -3 below.
  for (int stored : {9, 1, 8, -3}) {
    SCOPED_TRACE(stored);
    LUserSettingSet<int>("Settings", "StereoFormatInput", stored);
    // Both flags start with the wrong value, so they are right only if the queued code ran and set
    // them.
    bool shown = false, ticked = true;
    int selected = -1;
    Later([&] {
      LWindow* dialog = FrontDialog();
      ASSERT_NE(dialog, nullptr);
      shown = true;
      ticked = dialog->GetCheck(Dlg::kAlwaysBox);
      selected = dialog->PDLGetCurSel(Dlg::kFormatList);
      ClickControl(*dialog, kLCommandCancel);
    });
    stereoformat_t format = -1;
    bool stretch = false;
    EXPECT_FALSE(QMOpenStereoFormatDialog(parent_, format, stretch));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ticked);
    EXPECT_EQ(selected, 0);
    // The damaged number is not handed on; Cancel returns the dialog's starting format.
    EXPECT_EQ(format, 1);
  }
}

TEST_F(StereoFormatDialog, ASavedFormatIsSelectedTickedAndOffersItsOwnPair) {
  LUserSettingSet<int>("Settings", "StereoFormatInput", 4);
  LUserSettingSet<bool>("Settings", "StereoStretchInput", true);
  // Opened directly, because QMOpenStereoFormatDialog would return the stored 4 without showing
  // anything.
  Dlg dialog;
  std::vector<std::pair<std::string, intptr_t>> half;
  bool ticked = false;
  int selected = -1;
  Later([&] {
    selected = dialog.PDLGetCurSel(Dlg::kFormatList);
    ticked = dialog.GetCheck(Dlg::kAlwaysBox);
    half = Items(dialog, Dlg::kHalfList);
    ClickControl(dialog, kLCommandCancel);
  });
  EXPECT_FALSE(dialog.Open(parent_, LDialog::OpenGenData{540, 116, "Stereo", false, DlgGendlgSTEREOFORMAT}));
  // Format 4 sits in row 3, as the list runs 3, 2, 5, 4.
  EXPECT_EQ(selected, 3);
  EXPECT_TRUE(ticked);
  // Format 4 is an over/under layout, so the height pair must replace the width pair that row 0
  // filled in first.
  EXPECT_EQ(half, (std::vector<std::pair<std::string, intptr_t>>{{"Full Height", 0}, {"Half Height", 1}}));
  EXPECT_EQ(dialog.chosenFormat, 1);
  EXPECT_TRUE(dialog.chosenStretch) << "the stored stretch flag is the dialog's start";
}

TEST_F(StereoFormatDialog, TheLayoutPlacesItsControlsFromTheGivenCorner) {
  struct Placed {
    int id;
    platform::ui::Rect frame;
  };
  LDialog dialog;
  // Created without a layout function, so the controls come only from the call below with its own
  // corner.
  ASSERT_TRUE(dialog.CreateFromLXA(LDialog::OpenGenData{600, 200, "Layout", false, nullptr}));
  DlgGendlgSTEREOFORMAT(dialog, 7, 5, true);
  // Each frame is the layout's offset plus the corner (7, 5): the format list at 18 and 14 lands
  // on 25 and 19, the half list at 342 on 349.
  for (Placed p : {Placed{Dlg::kFormatList, {25, 19, 318, 20}}, Placed{Dlg::kHalfList, {349, 19, 180, 20}},
                   Placed{Dlg::kAlwaysBox, {25, 49, 504, 20}}, Placed{kLCommandHelp, {25, 85, 20, 20}},
                   Placed{kLCommandCancel, {315, 85, 100, 20}}, Placed{kLCommandOk, {429, 85, 100, 20}}}) {
    platform::ui::Rect frame = Frame(dialog, p.id);
    EXPECT_EQ(frame.x, p.frame.x) << p.id;
    EXPECT_EQ(frame.y, p.frame.y) << p.id;
    EXPECT_EQ(frame.width, p.frame.width) << p.id;
    EXPECT_EQ(frame.height, p.frame.height) << p.id;
  }
  // The line has no id of its own to find it by.
  QWidget* top = platform::ui::NativeWidget(dialog.GetWindowRef());
  ASSERT_NE(top, nullptr);
  QFrame* line = nullptr;
  for (QFrame* frame : top->findChildren<QFrame*>())
    if (frame->frameShape() == QFrame::HLine) line = frame;
  ASSERT_NE(line, nullptr);
  // A widget's position is relative to its parent, so it is mapped to the top window before being
  // compared.
  QRect placed(line->mapTo(top, QPoint(0, 0)), line->size());
  EXPECT_EQ(placed.x(), 25);
  // The corner's 5 plus the line's offset of 70.
  EXPECT_EQ(placed.y(), 75);
  EXPECT_EQ(placed.width(), 504);
  char text[260] = {};
  dialog.GetText(Dlg::kAlwaysBox, text, sizeof text);
  EXPECT_STREQ(text, "Use this format for all 3D files I load");
  dialog.DestroyCommon();

  LDialog bare;
  ASSERT_TRUE(bare.CreateFromLXA(LDialog::OpenGenData{600, 200, "Layout", false, nullptr}));
  // Without standard buttons the dialog keeps its own controls but gets no OK, Cancel or Help.
  DlgGendlgSTEREOFORMAT(bare, 0, 0, false);
  EXPECT_TRUE(bare.IsControlValid(Dlg::kAlwaysBox));
  EXPECT_FALSE(bare.IsControlValid(kLCommandOk));
  EXPECT_FALSE(bare.IsControlValid(kLCommandCancel));
  EXPECT_FALSE(bare.IsControlValid(kLCommandHelp));
  bare.DestroyCommon();
}

}  // namespace
