/*
 * Drives an image selection list inside a recording window with synthetic mouse, wheel, key and
 * timer input, and checks layout, selection, scrolling, dragging and the commands the window
 * receives. Pointer input mostly travels as Qt events to the list's pane, while keys, hovers and
 * timer ticks call the list's handlers directly, so no test waits for a delay. Item rectangles
 * come from the last layout, so a test that changes items or spacing repaints before it aims at an
 * item. Mouse buttons, modifiers and the drag runner live outside the window, and the fixture
 * resets them after each test. A test that builds several lists destroys the window and drains its
 * events between them.
 */
#include "llib/gui/image_selection_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "llib/gui/image_painter.h"
#include "llib/gui/list_view_hover_handler.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/drag.h"
#include "platform/ui/input_state.h"

namespace {

namespace ui = platform::ui;
constexpr int kList = 60;
// The widths in the tests are chosen against this pitch: 305 pixels hold three whole columns, but
// ten pixels less hold only two.
constexpr int kPitch = 100;
// Distinct ids, so that a recorded command tells which event sent it.
enum : int { kSelChanged = 901, kClicked = 902, kDoubleClicked = 903, kRightClicked = 904 };

// Returns a picture of one flat colour. Pictures from separate calls have pixel data of their own,
// which lets a test tell them apart by data pointer as well as by colour.
LGuiImage Swatch(int w, int h, LGuiColorRef colour) {
  LGuiImage image;
  LImagePainter painter(image, w, h);
  LPaintSurface::FillRect(painter.GetContext(), colour, 0, 0, w, h);
  return image;
}

// Holds one window and looks the list up through it, because a test may destroy and rebuild the
// list midway. A reference returned by Make is good only until the window's DestroyCommon.
class ImageListTest : public testing::Test {
protected:
  // Qt needs its application object before the first widget is made.
  void SetUp() override { ui::test::EnsureGuiApplication(); }
  void TearDown() override {
    // A test's drag runner may capture its locals by reference, so it has to go before a later
    // test can start a drag.
    ui::SetDragRunner({});
    ui::SetCurrentMouseButtons(0);
    ui::SetCurrentKeyModifiers(0);
    window_.DestroyCommon();
    // Runs what the closing window left queued, so that it does not reach the next test.
    ui::test::RunPendingEvents();
  }
  // A list of width x height with n items of 80 x 45 pictures in the default group.
  LImageSelectionList& Make(int width, int height, int n, bool band = true, int spacing = 60) {
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function returning
    // a reference cannot do.
    EXPECT_TRUE(window_.Open(width + 40, height + 40));
    LImageSelectionListFlags flags;
    flags.options = band ? kLISLRubberBand : 0;
    window_.AddImageSelectionList(kList, 10, 10, width, height, flags);
    window_.ISLInit(kList, nullptr, 0, 0);
    LImageSelectionList* list = window_.ISLGetThisProperty(kList);
    EXPECT_NE(list, nullptr);
    // Drops what the setup recorded. The command ids are still unset at this point, so a test sees
    // only commands sent after it sets one.
    window_.commands.clear();
    window_.enables = 0;
    LGuiImage picture = Swatch(80, 45, LGuiColorRef(30, 140, 60));
    for (int i = 0; i < n; ++i)
      window_.ISLAddWithBitmap(kList, ("Clip " + std::to_string(i)).c_str(), picture, uint32_t(i), 80, 45, -1);
    // Set before the paint, so that captions are wrapped and items placed at kPitch in the layout
    // the tests read.
    window_.ISLSetIconSpacing(kList, kPitch, spacing);
    // The first layout gives the items their rectangles; without it Centre would have no usable
    // point.
    Repaint();
    return *list;
  }
  // Dereferences without a check, so the list must already exist in the window.
  LImageSelectionList& List() { return *window_.ISLGetThisProperty(kList); }
  QWidget* Pane() { return ui::NativeWidget(List().GetView()); }
  // Handles queued resizes and updates first, then grab() paints the pane at once instead of
  // waiting for a paint event.
  QImage Repaint() {
    ui::test::RunPendingEvents();
    return Pane()->grab().toImage();
  }
  // The middle of an item's rectangle from the last layout. The tests aim with it while the list
  // is unscrolled, where content and pane coordinates agree.
  QPoint Centre(int index) {
    LRectangle r;
    List().GetItemBounds(index, r);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // The pointer comes to the point first, as the user's does.
  void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
    qmtest::MoveMouse(Pane(), at);
    // As in a real Qt press, the button appears both as the cause of the event and among the
    // buttons held.
    qmtest::SendMouse(Pane(), QEvent::MouseButtonPress, at, button, button, modifiers);
  }
  void Release(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
    // On a release the button is no longer among those held, hence NoButton.
    qmtest::SendMouse(Pane(), QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
  }
  void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Press(at, modifiers);
    Release(at, modifiers);
  }
  // Collects the selected indices through the window's iterator. They come in index order, not in
  // click order: clicking 0, 2 and then 1 gives {0, 1, 2}.
  std::vector<int> Selected() {
    std::vector<int> out;
    for (LWindow::ISLSelectedIterator it(window_, kList); it.IsValid(); it.Next())
      out.push_back(it.GetIndex());
    return out;
  }
  // The key code sits in the top byte of the key value, so 0x79 becomes 0x79000000; the cast keeps
  // the shift unsigned. The result tells whether the list took the key.
  bool Key(int code) { return List().EvKeyDown(LKey(uint32_t(code) << 24)); }

  qmtest::RecordingWindow window_;
};

// Columns are counted in two ways that may differ. At 305 pixels painting gets 305 / 100 = 3
// columns, but navigation gets 295 / 100 = 2, and so three rows for six items.
TEST_F(ImageListTest, PaintingDividesTheWidthAndNavigationTheWidthLessTen) {
  struct Case {
    int width, items;
    int paintColumns, navColumns, navRows;
  };
  // In the last case the bar leaves 194 pixels, so painting shows one column. Navigation would
  // then need 300 rows; held to 124 rows it needs 300 / 124, rounded up, which is 3 columns.
  const Case cases[] = {
      {80, 3, 1, 1, 3},         // narrower than one pitch: one column
      {305, 6, 3, 2, 3},        // the odd ten pixels: painting shows one column more
      {350, 6, 3, 3, 2},
      {350, 2, 3, 2, 1},        // fewer items than columns: one row of them
      {210, 300, 1, 3, 124},    // a bar takes 16: 300 rows would be too many, spread over 124
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.items));
    // The height of 2000 keeps the short lists free of a scroll bar, which would take width from
    // the columns; only the 300 items overflow it.
    LImageSelectionList& list = Make(c.width, 2000, c.items);
    std::set<int> lefts;
    for (int i = 0; i < list.GetCount(); ++i) {
      LRectangle r;
      list.GetItemBounds(i, r);
      lefts.insert(r.left);
    }
    // Each painted column gives one left edge, but a row that is not full shows fewer: two items
    // in three columns give two edges.
    EXPECT_EQ(int(lefts.size()), std::min(c.paintColumns, c.items));
    EXPECT_EQ(list.GetMaxNumberOfColumns(false), c.paintColumns);
    int columns = 0, rows = 0;
    // -1 is the key of the default group, where Make puts its items.
    list.GetNumberOfColumnsAndRows(columns, rows, -1);
    EXPECT_EQ(columns, c.navColumns);
    EXPECT_EQ(rows, c.navRows);
    window_.DestroyCommon();
    // The next pass opens the same window again, so the old one's pending events have to be done
    // first.
    ui::test::RunPendingEvents();
  }
}

// A list made narrower (the bins' divider moved) wraps its items to the new width: the
// width it had before is no part of its content, so no horizontal scroll bar appears.
TEST_F(ImageListTest, ANarrowerListWrapsToItsNewWidth) {
  // At this pitch 422 pixels hold four columns and 398 only three, so the move below really forces
  // a new wrap.
  LImageSelectionList& list = Make(422, 300, 6);
  EXPECT_EQ(list.contentWidth, 422);
  window_.ISLMovePixels(kList, 10, 10, 398, 300);
  Repaint();
  EXPECT_EQ(list.contentWidth, 398);
  EXPECT_EQ(list.GetPageWidthPixels(), 398);
  EXPECT_EQ(list.GetMaxNumberOfColumns(true), 3);
  // Growing has to work as well: 520 pixels give five columns, and the content width follows the
  // list up again.
  window_.ISLMovePixels(kList, 10, 10, 520, 300);
  Repaint();
  EXPECT_EQ(list.contentWidth, 520);
  EXPECT_EQ(list.GetMaxNumberOfColumns(true), 5);
}

// The steps build on each other, each starting from the selection the last one left. A press and
// its release do separate work: the press may select an item, and a release with Ctrl takes off an
// item that was selected before that press.
TEST_F(ImageListTest, ClicksWithShiftOrCtrlAddAndRemoveAndAPlainClickKeepsAMultipleSelection) {
  Make(400, 300, 6);
  window_.HandleISLSelChange(kList, kSelChanged);
  Click(Centre(0));
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
  Click(Centre(2), Qt::ControlModifier);  // pressed item: its release keeps it
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
  Click(Centre(1), Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
  Click(Centre(0));  // so that the selection can be dragged
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
  // The plain click leaves the other items selected, yet the clicked one is the current item.
  EXPECT_EQ(window_.ISLGetCurSel(kList), 0);
  Click(Centre(0), Qt::ControlModifier);  // released with Ctrl on a selected item: off
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
  EXPECT_EQ(window_.ISLGetCurSel(kList), 1);  // the next selected after it
  // This point lies in the margin before the first item, so it hits nothing.
  Click(QPoint(3, 3));  // empty space
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(window_.ISLGetCurSel(kList), -1);
}

// The band covers items 0, 1 and 2 while only 1 is selected. The flip turns 0 and 2 on and 1 off,
// which leaves {0, 2}.
TEST_F(ImageListTest, ARubberBandFlipsEveryItemItCoversOnRelease) {
  LImageSelectionList& list = Make(400, 300, 6);
  Click(Centre(1));
  QPoint from(3, 3);
  QPoint to = Centre(2) + QPoint(0, 0);
  // Shift keeps the existing selection at the press. A plain press on empty space would clear item
  // 1 first, and the flip would then select all three.
  Press(from, Qt::ShiftModifier);
  qmtest::MoveMouse(Pane(), to, Qt::LeftButton);
  EXPECT_TRUE(list.IsRubberBandActive());
  EXPECT_EQ(Selected(), (std::vector<int>{1}));  // shown flipped, not yet changed
  Release(to, Qt::ShiftModifier);
  EXPECT_FALSE(list.IsRubberBandActive());
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
  // Item 1, current until now, was flipped off, so the current index has to move to an item that
  // is still selected.
  EXPECT_EQ(window_.ISLGetCurSel(kList), 0);

  // Without the option a press on empty space only clears the selection.
  window_.DestroyCommon();
  ui::test::RunPendingEvents();
  LImageSelectionList& plain = Make(400, 300, 6, false);
  Press(from);
  qmtest::MoveMouse(Pane(), Centre(2), Qt::LeftButton);
  EXPECT_FALSE(plain.IsRubberBandActive());
  // The button goes up over item 2, which must not select it, as the press was on empty space.
  Release(Centre(2));
  EXPECT_TRUE(Selected().empty());
}

// With 2 and 4 selected, the removed item lies before both, is the current one itself, or lies
// after both. Indices run on without gaps, so a removal moves later items down, and a kept index 4
// could then mean what used to be item 5.
TEST_F(ImageListTest, RemovingAnyItemClearsTheSelection) {
  for (int removed : {0, 2, 5}) {
    SCOPED_TRACE(removed);
    Make(400, 300, 6);
    window_.HandleISLSelChange(kList, kSelChanged);
    window_.ISLSetCurSel(kList, 2);
    List().SetItemSelection(4, false, true);
    // Forgets the commands of the two selection calls, so that the one expected below can only
    // come from the removal.
    window_.commands.clear();
    window_.ISLDeleteItem(kList, removed);
    EXPECT_EQ(window_.ISLGetSelCount(kList), 0);
    EXPECT_EQ(window_.ISLGetCurSel(kList), -1);
    EXPECT_EQ(window_.ISLGetCount(kList), 5);
    // One command for the whole change, though two items lost their selection.
    EXPECT_EQ(window_.commands, (std::vector<int>{kSelChanged}));
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
}

TEST_F(ImageListTest, AnEmptyListShowsItsTextAndTheWatermarkOnly) {
  Make(400, 300, 0);
  window_.ISLSetStyleDefaultText(kList, "Drop media files here");
  window_.ISLSetBkWatermark(kList, 321);
  // Without a loaded watermark the pixel count in the corner would have nothing to find.
  ASSERT_TRUE(List().HasWatermark());
  QImage shot = Repaint();
  // Matches neutral pixels darker than 200, as text gives them; the white background and the green
  // swatch both fail the test.
  auto isGrey = [](QColor c) { return c.red() == c.green() && c.green() == c.blue() && c.red() < 200; };
  int grey = 0, coloured = 0;
  for (int y = 25; y < 60; ++y)
    for (int x = 0; x < shot.width(); ++x)
      grey += isGrey(shot.pixelColor(x, y)) ? 1 : 0;
  for (int y = shot.height() / 2; y < shot.height(); ++y)
    for (int x = shot.width() / 2; x < shot.width(); ++x)
      coloured += shot.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
  // A loose lower bound, because the exact number of glyph pixels depends on the font and its
  // smoothing.
  EXPECT_GT(grey, 20);
  EXPECT_GT(coloured, 20);  // the watermark in its corner
  // Neither the text nor the watermark counts as content, so an empty list has nothing to scroll.
  EXPECT_EQ(List().GetContentHeight(), 0);

  // With items the text goes, the watermark stays.
  LGuiImage picture = Swatch(80, 45, LGuiColorRef(30, 140, 60));
  window_.ISLAddWithBitmap(kList, "One", picture, 1, 80, 45, -1);
  shot = Repaint();
  grey = 0;
  // Starts at x = 150, to the right of the single item, whose own caption would otherwise count as
  // grey.
  for (int y = 25; y < 60; ++y)
    for (int x = 150; x < shot.width(); ++x)
      grey += isGrey(shot.pixelColor(x, y)) ? 1 : 0;
  EXPECT_EQ(grey, 0);
}

// A list that fits still takes the keys but stays at offset 0. A taller one moves by whole pages
// or to an end, and its offset stays between 0 and the content height less one page.
TEST_F(ImageListTest, PageKeysScrollOnlyWhenTheContentDoesNotFit) {
  LImageSelectionList& fits = Make(400, 300, 3);
  // The list takes keys only while its view has the focus.
  LWindow::_SetFocus(fits.GetView());
  for (int code : {0x73, 0x77, 0x74, 0x79}) {
    EXPECT_TRUE(Key(code));
    EXPECT_EQ(fits.GetScrollOffset(), 0);
  }
  window_.DestroyCommon();
  ui::test::RunPendingEvents();

  LImageSelectionList& tall = Make(400, 300, 60);
  LWindow::_SetFocus(tall.GetView());
  int page = tall.GetPageHeight();
  // The greatest offset, at which the last page of the content fills the view.
  int most = tall.contentHeight - page;
  ASSERT_GT(most, page);
  struct Step {
    int code, offset;
  };
  // 0x79 goes one page on and 0x74 one back, 0x77 to the end and 0x73 to the start. The repeated
  // 0x79 at the end and the last 0x74 at the start show that a step past the range changes
  // nothing.
  for (Step s : {Step{0x79, page}, Step{0x79, 2 * page}, Step{0x77, most}, Step{0x79, most}, Step{0x74, most - page},
                 Step{0x73, 0}, Step{0x74, 0}}) {
    Key(s.code);
    EXPECT_EQ(tall.GetScrollOffset(), s.offset) << s.code;
  }
  EXPECT_EQ(tall.GetCurrentSelection(), -1);  // the selection stays

  // A wheel notch over the page scrolls by its delta, held to the range.
  qmtest::TurnWheel(Pane(), QPoint(50, 50), QPoint(0, -120));
  EXPECT_EQ(tall.GetScrollOffset(), 120);
  // From offset 120, a turn of 600 back would lead to -480, so the offset stops at 0.
  qmtest::TurnWheel(Pane(), QPoint(50, 50), QPoint(0, 600));
  EXPECT_EQ(tall.GetScrollOffset(), 0);

  // Without the keyboard focus the list takes no keys.
  LWindow::_SetFocus(nullptr);
  window_.GetWindowRef()->ClearFocus();
  EXPECT_FALSE(Key(0x79));
}

TEST_F(ImageListTest, ArrowsStopAtRowEndsAndCrossGroups) {
  // Built by hand and not with Make, which puts its items in the default group; here the groups
  // have to exist before items are added under their keys.
  ASSERT_TRUE(window_.Open(360, 400));
  window_.AddImageSelectionList(kList, 10, 10, 320, 380);
  window_.ISLInit(kList, nullptr, 0, 0);
  window_.ISLAddGroup(kList, 7, "Video");
  window_.ISLAddGroup(kList, 8, "");
  window_.ISLEnableGroups(kList);
  LGuiImage picture = Swatch(80, 45, LGuiColorRef(200, 40, 40));
  for (int i = 0; i < 5; ++i)
    window_.ISLAddWithBitmap(kList, "A", picture, 0, 80, 45, 7);
  for (int i = 0; i < 3; ++i)
    window_.ISLAddWithBitmap(kList, "B", picture, 0, 80, 45, 8);
  // At 320 pixels wide, navigation has (320 - 10) / 100 = 3 columns, which gives the rows sketched
  // below.
  window_.ISLSetIconSpacing(kList, kPitch, 60);
  Repaint();
  LWindow::_SetFocus(List().GetView());
  // Group 7: [0 1 2] [3 4]; group 8: [5 6 7].
  struct Case {
    int from, code, to;
  };
  // Up and Down keep the column across a group's border: item 4 is second in its row, and so is
  // item 6 in the next group.
  const Case cases[] = {
      {-1, 0x7C, 0},  // nothing current: the first item
      {2, 0x7C, 2},   // Right at the end of a row
      {3, 0x7B, 3},   // Left at its start
      {4, 0x7C, 4},   // Right past the last item of a short row
      {1, 0x7C, 2},
      {4, 0x7D, 6},   // Down into the next group
      {6, 0x7E, 4},   // and Up back
      {0, 0x7D, 3},
      {6, 0x7D, 6},   // below the last group: nothing
      {1, 0x7E, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.code));
    // Each case sets its own starting item, so the cases do not depend on their order; -1 leaves
    // nothing current.
    List().SetCurrentSelection(c.from);
    // An arrow that cannot move the selection is still taken.
    EXPECT_TRUE(Key(c.code));
    EXPECT_EQ(List().GetCurrentSelection(), c.to);
  }
}

// The same gestures run five times: first with no command set, then with exactly one of the four.
// Only the id that was set may reach the window.
TEST_F(ImageListTest, EachCommandGoesOutOnlyWhenSet) {
  const int ids[] = {kSelChanged, kClicked, kDoubleClicked, kRightClicked};
  auto setCommand = [this](int which, int command) {
    switch (which) {
      case 0: window_.HandleISLSelChange(kList, command); break;
      case 1: window_.HandleISLClick(kList, command); break;
      case 2: window_.HandleISLDoubleClick(kList, command); break;
      default: window_.HandleISLRightClick(kList, command); break;
    }
  };
  for (int set = -1; set < 4; ++set) {
    SCOPED_TRACE(set);
    Make(400, 300, 4);
    if (set >= 0)
      setCommand(set, ids[set]);
    Click(Centre(1));
    // Qt sends a double click in place of the second press, so only a release follows it.
    qmtest::SendMouse(Pane(), QEvent::MouseButtonDblClick, Centre(1), Qt::LeftButton, Qt::LeftButton);
    qmtest::SendMouse(Pane(), QEvent::MouseButtonRelease, Centre(1), Qt::LeftButton, Qt::NoButton);
    Press(Centre(2), Qt::NoModifier, Qt::RightButton);
    Release(Centre(2), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(window_.ISLGetCurSel(kList), 2);  // the right button selected its item
    // A set, because one command may go out several times: the selection changes at item 1 and
    // again at item 2.
    std::set<int> seen(window_.commands.begin(), window_.commands.end());
    EXPECT_EQ(seen, set < 0 ? std::set<int>{} : std::set<int>{ids[set]});
    // The window's controls are updated even in the round where no command is set.
    EXPECT_GT(window_.enables, 0);
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
}

TEST_F(ImageListTest, ACutCaptionShowsItsWholeTextInABubble) {
  Make(400, 300, 0);
  LGuiImage picture = Swatch(80, 45, LGuiColorRef(30, 140, 60));
  const std::string longCaption = "A very long caption of an interview take that wraps past two lines of the item";
  window_.ISLAddWithBitmap(kList, "Short", picture, 0, 80, 45, -1);
  window_.ISLAddWithBitmap(kList, longCaption.c_str(), picture, 1, 80, 45, -1);
  Repaint();
  LImageSelectionList& list = List();
  // The test rests on one caption that fits and one that does not; if either were otherwise, the
  // hovers below would prove nothing.
  ASSERT_FALSE(list.IsItemCaptionCut(0));
  ASSERT_TRUE(list.IsItemCaptionCut(1));
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    // Hides any earlier bubble, so that one found afterwards belongs to this hover.
    window_.BubbleTipHide();
    LRectangle item;
    list.GetItemBounds(index, item);
    list.EvMouseHover((item.left + item.right) / 2, item.bottom - 3);  // over the caption
    EXPECT_EQ(window_.BubbleTipHasActiveBubble(), index == 1);
    if (index == 1) {
      EXPECT_EQ(window_.GetBubbleTip().GetBody(), longCaption);
    }
  }
  // With the built-in tip off, the same hover over the same cut caption must show nothing.
  list.DisableBuiltInToolTip();
  window_.BubbleTipHide();
  LRectangle item;
  list.GetItemBounds(1, item);
  list.EvMouseHover((item.left + item.right) / 2, item.bottom - 3);
  EXPECT_FALSE(window_.BubbleTipHasActiveBubble());
}

// Caption sizes are kept by text across a refill (a bin reloaded after each edit): the
// sizes follow the captions to their new items, a renamed item takes its new caption's
// size, and a new pitch measures every caption again at the new wrap width.
TEST_F(ImageListTest, KeptCaptionSizesFollowTheTextAndThePitch) {
  Make(450, 300, 0);
  LGuiImage picture = Swatch(80, 45, LGuiColorRef(30, 140, 60));
  const std::string shortCaption = "Short";
  const std::string longCaption = "A very long caption of an interview take that wraps past two lines of the item";
  // Clears the list and adds new items, so a size can only carry over through the caption's text,
  // not through an item or its index.
  auto fill = [&](const std::vector<std::string>& captions) {
    window_.ISLClear(kList);
    for (size_t i = 0; i < captions.size(); ++i)
      window_.ISLAddWithBitmap(kList, captions[i].c_str(), picture, uint32_t(i), 80, 45, -1);
    Repaint();
  };
  auto height = [&](int index) {
    LRectangle r;
    List().GetItemBounds(index, r);
    return r.bottom - r.top;
  };
  fill({shortCaption, longCaption});
  const int shortHeight = height(0), longHeight = height(1);
  // The two heights must differ, or the comparisons below could not tell one caption's size from
  // the other's.
  ASSERT_LT(shortHeight, longHeight);
  ASSERT_TRUE(List().IsItemCaptionCut(1));

  // The order is swapped and the long caption appears twice, so sizes kept by position would give
  // item 0 the short height.
  fill({longCaption, shortCaption, longCaption});
  EXPECT_EQ(height(0), longHeight);
  EXPECT_EQ(height(1), shortHeight);
  EXPECT_EQ(height(2), longHeight);
  EXPECT_TRUE(List().IsItemCaptionCut(0));
  EXPECT_FALSE(List().IsItemCaptionCut(1));

  // Renames in both directions, so one item has to shrink and the other to grow.
  window_.ISLSetString(kList, 0, shortCaption.c_str());
  window_.ISLSetString(kList, 1, longCaption.c_str());
  Repaint();
  EXPECT_EQ(height(0), shortHeight);
  EXPECT_FALSE(List().IsItemCaptionCut(0));
  EXPECT_EQ(height(1), longHeight);
  EXPECT_TRUE(List().IsItemCaptionCut(1));

  // Four times as wide: the long caption fits in its lines.
  window_.ISLSetIconSpacing(kList, 4 * kPitch, 60);
  Repaint();
  EXPECT_FALSE(List().IsItemCaptionCut(1));
  // The short caption takes one line at either pitch, so its item keeps its height.
  EXPECT_EQ(height(0), shortHeight);
}

// A refill with the same items in the same order changes only what differs: a new caption
// is measured again, a new picture shows, the rest keep their pictures; any other refill
// makes the items and the pool again from the entries alone. Either way the selection goes.
TEST_F(ImageListTest, SetItemsChangesOnlyWhatDiffersAndRebuildsOtherwise) {
  Make(450, 300, 0);
  window_.HandleISLSelChange(kList, kSelChanged);
  const LGuiImage green = Swatch(80, 45, LGuiColorRef(30, 140, 60));
  const LGuiImage red = Swatch(80, 45, LGuiColorRef(200, 20, 20));
  const std::string longCaption = "A very long caption of an interview take that wraps past two lines of the item";
  auto entries = [](std::vector<std::tuple<std::string, LGuiImage, uint32_t>> items) {
    std::vector<LImageSelectionListEntry> out;
    for (auto& [caption, picture, data] : items) out.push_back({caption, picture, data});
    return out;
  };
  // Identifies an item's picture by its pixel data, which shows whether the pool holds the very
  // picture that was given. An item without a picture gives null.
  auto shows = [&](int index) -> const void* {
    const LGuiImage* picture = List().GetImage(List().GetItemImageIndex(index));
    return picture != nullptr ? picture->GetPicture().GetData() : nullptr;
  };
  auto height = [&](int index) {
    LRectangle r;
    List().GetItemBounds(index, r);
    return r.bottom - r.top;
  };
  List().SetItems(entries({{"a", green, 1}, {"b", green, 2}, {"c", LGuiImage(), 3}}), -1);
  List().Update();
  Repaint();
  ASSERT_EQ(window_.ISLGetCount(kList), 3);
  // Three entries but two pictures: the empty one takes no place in the pool.
  EXPECT_EQ(List().GetImageCount(), 2);
  EXPECT_EQ(shows(0), green.GetPicture().GetData());
  EXPECT_EQ(shows(2), nullptr);
  const int shortHeight = height(1);

  window_.ISLSetCurSel(kList, 1);
  List().SetItemSelection(2, false, true);
  window_.commands.clear();
  // The data 1, 2, 3 come in the same order as before, so the items are changed in place: "a"
  // stays, "b" gets a new caption and picture, and "c" gets its first picture.
  List().SetItems(entries({{"a", green, 1}, {longCaption, red, 2}, {"c", red, 3}}), -1);
  List().Update();
  Repaint();
  EXPECT_EQ(window_.ISLGetSelCount(kList), 0);
  EXPECT_EQ(window_.ISLGetCurSel(kList), -1);
  EXPECT_EQ(window_.commands, (std::vector<int>{kSelChanged}));
  EXPECT_STREQ(List().GetItemCaption(1), longCaption.c_str());
  EXPECT_GT(height(1), shortHeight);
  EXPECT_TRUE(List().IsItemCaptionCut(1));
  EXPECT_EQ(shows(0), green.GetPicture().GetData());
  EXPECT_EQ(shows(1), red.GetPicture().GetData());
  EXPECT_EQ(shows(2), red.GetPicture().GetData());
  // "b" replaced its own entry and "c" added one, so the pool grew from 2 to 3. Both show the same
  // red picture, yet each has its own entry.
  EXPECT_EQ(List().GetImageCount(), 3);
  // The same again: nothing grows.
  List().SetItems(entries({{"a", green, 1}, {longCaption, red, 2}, {"c", red, 3}}), -1);
  EXPECT_EQ(List().GetImageCount(), 3);

  // Another order, one item gone and one new: made again, the pool only the new pictures.
  List().SetItems(entries({{"c", green, 3}, {"d", red, 4}, {"a", LGuiImage(), 1}}), -1);
  List().Update();
  Repaint();
  ASSERT_EQ(window_.ISLGetCount(kList), 3);
  // The pool holds just the two pictures of the new entries; added to the three old ones they
  // would make five.
  EXPECT_EQ(List().GetImageCount(), 2);
  std::vector<std::string> captions;
  // Joins data and caption, so that a caption paired with the wrong item's data would show.
  for (int i = 0; i < 3; ++i) captions.push_back(std::to_string(List().GetItemData(i)) + List().GetItemCaption(i));
  EXPECT_EQ(captions, (std::vector<std::string>{"3c", "4d", "1a"}));
  EXPECT_EQ(shows(0), green.GetPicture().GetData());
  EXPECT_EQ(shows(1), red.GetPicture().GetData());
  EXPECT_EQ(shows(2), nullptr);
  EXPECT_EQ(height(1), shortHeight);
  // An empty refill empties both the items and the pool.
  List().SetItems({}, -1);
  EXPECT_EQ(window_.ISLGetCount(kList), 0);
  EXPECT_EQ(List().GetImageCount(), 0);
}

TEST_F(ImageListTest, TheHoverHandlerHearsOfItemsEmptySpaceAndTheExit) {
  struct Hover : LListviewMouseHoverHandler {
    // Items of this list are reported with their running index as the row and with column 0.
    void EvLVMouseHoverRow(int position, int column, LPoint&) override {
      log.push_back("row " + std::to_string(position) + " " + std::to_string(column));
    }
    void EvLVMouseHoverListView() override { log.push_back("list"); }
    void EvLVMouseHoverExit() override { log.push_back("exit"); }
    std::vector<std::string> log;
  } hover;
  LImageSelectionList& list = Make(400, 300, 3);
  list.InstallHoverHandler(&hover);
  QPoint one = Centre(1);
  list.EvMouseHover(one.x(), one.y());
  list.EvMouseHover(one.x() + 1, one.y());  // the same item: told once
  list.EvMouseHover(3, 3);
  list.EvMouseOut();
  EXPECT_EQ(hover.log, (std::vector<std::string>{"row 1 0", "list", "exit"}));
  // Cuts the handler off, so the hover that follows adds nothing to the log. The list holds a
  // plain pointer, and this handler is a local that is gone before the fixture closes the window.
  list.InvalidateHoverHandler();
  list.EvMouseHover(one.x(), one.y());
  EXPECT_EQ(hover.log.size(), 3u);
}

TEST_F(ImageListTest, ABandHeldBelowTheListScrollsOnItsTimerAndEndsOnAReleaseOutside) {
  LImageSelectionList& list = Make(400, 300, 60);
  window_.HandleISLClick(kList, kClicked);
  // Starts in the left margin, because only a press on empty space begins a band.
  Press(QPoint(3, 20));
  qmtest::MoveMouse(Pane(), QPoint(250, 200), Qt::LeftButton);
  ASSERT_TRUE(list.IsRubberBandActive());
  // Leaving the list with a band active arms the autoscroll timer.
  list.EvMouseOut();
  EXPECT_TRUE(list.IsTimerArmed(kLISLAutoscrollTimer));

  // The pointer rests 30 pixels below the page, the button held.
  int page = list.GetPageHeight();
  QPoint below = Pane()->mapToGlobal(QPoint(250, page + 30));
  // A timer tick carries no position, so the pointer and the buttons are placed where the list can
  // read them when the tick comes.
  ui::SetCurrentMouseLocation({below.x(), below.y()});
  ui::SetCurrentMouseButtons(ui::kMouseButtonLeftBit);
  for (int step = 1; step <= 3; ++step) {
    list.EvTimer(kLISLAutoscrollTimer);
    // Each tick scrolls by the pointer's distance outside the page: 30 pixels below gives 30, 60
    // and then 90.
    EXPECT_EQ(list.GetScrollOffset(), 30 * step);
    EXPECT_TRUE(list.IsTimerArmed(kLISLAutoscrollTimer));
    // The band grows with the scroll, since its free corner stays under the resting pointer in
    // content coordinates. Its bottom edge is exclusive, hence the extra 1.
    EXPECT_EQ(list.GetRubberBand().bottom, list.GetScrollOffset() + page + 30 + 1);
  }
  // The click command waits for the button to go up, however long the band scrolls.
  EXPECT_TRUE(window_.commands.empty());

  // Released out there: the band ends as on a release and the click goes out.
  ui::SetCurrentMouseButtons(0);
  // No release event reaches the list from outside; this tick finds the button up and ends the
  // band.
  list.EvTimer(kLISLAutoscrollTimer);
  EXPECT_FALSE(list.IsRubberBandActive());
  EXPECT_FALSE(list.IsTimerArmed(kLISLAutoscrollTimer));
  EXPECT_EQ(window_.commands, (std::vector<int>{kClicked}));
  EXPECT_GT(window_.ISLGetSelCount(kList), 3);
}

TEST_F(ImageListTest, ADragOfThreeItemsOfALongListCarriesTheirBoxOnly) {
  LImageSelectionList& list = Make(600, 400, 2000);
  LImageSelectionListDragHandler handler;
  handler.ISLDragInit(window_, kList);
  for (int index : {7, 8, 13})
    list.SetItemSelection(index, false, true);
  // Starts inside out, so that the first item's edges replace all four values.
  LRectangle box(1 << 30, 1 << 30, -(1 << 30), -(1 << 30));
  for (int index : {7, 8, 13}) {
    LRectangle r;
    list.GetItemBounds(index, r);
    box = LRectangle(std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                     std::max(box.bottom, r.bottom));
  }
  int drags = 0;
  ui::DragStart seen;
  // Records the drag in place of running one, so the test goes on at once.
  ui::SetDragRunner([&](ui::View*, const ui::DragStart& drag) {
    ++drags;
    seen = drag;
  });
  QPoint at = Centre(8);
  // Item 8 is already selected, so the plain press keeps all three and arms the drag.
  Press(at);
  qmtest::MoveMouse(Pane(), at + QPoint(4, 4), Qt::LeftButton);
  // The drag began with the move before; this one must not start another, which the count below
  // checks.
  qmtest::MoveMouse(Pane(), at + QPoint(8, 8), Qt::LeftButton);
  Release(at);
  ASSERT_EQ(drags, 1);
  ASSERT_EQ(seen.flavors.size(), 1u);
  EXPECT_EQ(seen.flavors[0].first, "isds");
  // The drag carries a token and not the items; looking it up must lead back to this live list.
  EXPECT_EQ(LDragSourceList::FindByDragToken(seen.flavors[0].second), &list);
  EXPECT_EQ(seen.image.GetWidth(), box.right - box.left);
  EXPECT_EQ(seen.image.GetHeight(), box.bottom - box.top);
  // The picture keeps its place under the pointer.
  QPoint moved = at + QPoint(4, 4);
  // The offset runs from the pointer to the picture's corner, measured at the move that began the
  // drag and not at the press.
  EXPECT_EQ(moved.x() + seen.offset.x, box.left);
  EXPECT_EQ(moved.y() + seen.offset.y, box.top);
  EXPECT_EQ(Selected(), (std::vector<int>{7, 8, 13}));

  // The whole list selected still makes a bounded picture.
  window_.ISLSelectAll(kList);
  LGuiImage image;
  int ox = 0, oy = 0;
  ASSERT_TRUE(list.MakeDragImage(image, 50, 50, ox, oy));
  int w = 0, h = 0;
  image.GetSize(w, h);
  EXPECT_LE(w, kLISLMaxDragImageSide);
  // The full list is far taller than the limit, so the height is cut to exactly 2048. The width
  // stays within the list's 600 pixels and needs only the upper bound.
  EXPECT_EQ(h, kLISLMaxDragImageSide);
  EXPECT_LE(ox, 0);
  EXPECT_LE(oy, 0);
}

TEST_F(ImageListTest, AScreenshotShowsGroupsAndARubberBand) {
  // The tool reads the saved file's size later on, so the test cannot do without it.
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  ASSERT_TRUE(window_.Open(460, 340));
  LImageSelectionListFlags flags;
  flags.options = kLISLRubberBand;
  window_.AddImageSelectionList(kList, 10, 10, 440, 320, flags);
  window_.ISLInit(kList, nullptr, 0, 0);
  window_.ISLAddGroup(kList, 1, "Video");
  window_.ISLAddGroup(kList, 2, "Stills");
  window_.ISLEnableGroups(kList);
  const LGuiColorRef colours[] = {{200, 60, 60}, {60, 120, 200}, {60, 170, 90}, {220, 170, 40}};
  for (int i = 0; i < 7; ++i)
    window_.ISLAddWithBitmap(kList, ("Take " + std::to_string(i + 1)).c_str(), Swatch(80, 45, colours[i % 4]),
                             uint32_t(i), 80, 45, i < 4 ? 1 : 2);
  window_.ISLSetIconSpacing(kList, kPitch, 60);
  window_.ISLSetCurSel(kList, 1);
  Repaint();
  // Shift keeps item 1 selected while the band is drawn, so the picture shows both states.
  Press(QPoint(4, 40), Qt::ShiftModifier);
  qmtest::MoveMouse(Pane(), Centre(5), Qt::LeftButton);
  ASSERT_TRUE(List().IsRubberBandActive());
  // Paints once more with the band active, before the window is saved.
  Repaint();
  std::string path = (std::filesystem::path(qmtest::ArtifactsFolder()) / "image_selection_list.png").string();
  ASSERT_TRUE(window_.GetWindowRef()->SaveImage(path));
  qmtest::ToolResult size = qmtest::RunTool({"identify", "-format", "%w %h", path});
  ASSERT_EQ(size.exitCode, 0) << size.err;
  int w = 0, h = 0;
  ASSERT_EQ(std::sscanf(size.out.c_str(), "%d %d", &w, &h), 2);
  // Compares w / 460 with h / 340 without dividing: at a pixel ratio of 2, 920 * 340 and 680 * 460
  // are both 312800.
  EXPECT_EQ(w * 340, h * 460);  // the window's shape at any pixel ratio
  EXPECT_GE(w, 460);
  // Ends the band before the fixture closes the window.
  Release(Centre(5));
}

}  // namespace
