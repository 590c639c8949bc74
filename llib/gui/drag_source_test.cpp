/*
 * Checks that InitDragSource makes drag sources of the two list kinds only, and that releasing
 * undoes it. The fixture opens a window with a list view, an image selection list and a plain
 * control. ListHandler and ImageHandler ask the controls which handler they hold, so the tests see
 * the registration itself and not just the number of holders.
 */
#include "llib/gui/drag_source.h"

#include <gtest/gtest.h>

#include "llib/gui/list_view.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
// No control is ever made with kMissing; it stands for an id that the window does not know.
constexpr int kList = 60, kImages = 61, kButton = 62, kMissing = 63;

class DragSourceTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(700, 400));
    window_.AddList(kList, 10, 10, 300, 150, {});
    window_.LVInit(kList, nullptr, nullptr);
    window_.AddImageSelectionList(kImages, 320, 10, 300, 300, LImageSelectionListFlags{});
    window_.ISLInit(kImages, nullptr, 0, 0);
    window_.AddPaintControl(kButton, 10, 200, 80, 24);
  }
  void TearDown() override {
    // Holders refer to the window and its controls, so they are released before the window is
    // destroyed.
    source_.ReleaseDragSource();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // The list view keeps its handler's address as an integer property; 0 means none is registered.
  intptr_t ListHandler() {
    return window_.FindControlHandle(kList)->GetPropertyOr(kLPropertyCreator, kLTagListDragHandler, 0);
  }
  LImageSelectionListDragHandler* ImageHandler() {
    return LImageSelectionList::GetImageSelectionList(window_, kImages)->GetDragHandler();
  }

  qmtest::RecordingWindow window_;
  LDragSource source_;
};

TEST_F(DragSourceTest, ListsBecomeSourcesAndOtherControlsDoNot) {
  EXPECT_TRUE(window_.IsControlListView(kList));
  EXPECT_TRUE(LIsControlImageSelectionList(window_, kImages));
  EXPECT_FALSE(LIsControlImageSelectionList(window_, kList));
  EXPECT_FALSE(LIsControlImageSelectionList(window_, kButton));

  source_.InitDragSource(window_, kButton, "button");
  source_.InitDragSource(window_, kMissing, "nothing there");
  EXPECT_EQ(source_.GetDragSourceCount(), 0);

  source_.InitDragSource(window_, kList, "clips");
  source_.InitDragSource(window_, kImages, "clip pictures");
  ASSERT_EQ(source_.GetDragSourceCount(), 2);
  // The newest holder heads the list, and each is its control's drag handler.
  auto* images = dynamic_cast<const LDragSourceHolderImageSelectionList*>(source_.GetDragSourceHolder(0));
  auto* list = dynamic_cast<const LDragSourceHolderListView*>(source_.GetDragSourceHolder(1));
  ASSERT_NE(images, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageHandler(), static_cast<const LImageSelectionListDragHandler*>(images));
  // The cast to the handler base matters: a holder has two bases, and the handler part does not
  // start where the holder does, so the holder's own address would not match the stored one.
  EXPECT_EQ(ListHandler(), reinterpret_cast<intptr_t>(static_cast<const LListViewDragHandler*>(list)));
  EXPECT_EQ(images->dragControlId, kImages);
  EXPECT_EQ(list->dragControlId, kList);
}

TEST_F(DragSourceTest, ReleasingUndoesEveryRegistrationAndTwiceIsHarmless) {
  source_.InitDragSource(window_, kList, "");
  source_.InitDragSource(window_, kImages, "");
  source_.ReleaseDragSource();
  EXPECT_EQ(source_.GetDragSourceCount(), 0);
  // The count alone would not show a handler left behind on a control, so both controls are asked
  // as well.
  EXPECT_EQ(ListHandler(), 0);
  EXPECT_EQ(ImageHandler(), nullptr);
  source_.ReleaseDragSource();
  EXPECT_EQ(source_.GetDragSourceCount(), 0);

  // The mix-in's end releases whatever is left.
  {
    LDragSource scoped;
    scoped.InitDragSource(window_, kImages, "");
    EXPECT_NE(ImageHandler(), nullptr);
  }
  EXPECT_EQ(ImageHandler(), nullptr);
}

}  // namespace
