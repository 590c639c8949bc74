/*
 * Drives the image selection list through the window's by-id ISL calls and checks the outcome on
 * the list object that ISLGetThisProperty returns. The fixture only creates the control under
 * kList; every test starts with ISLInit, either with a table of entries or with null for an empty
 * list. Items are addressed by position from 0, and pictures by a separate image index, where -1
 * means that an item has none. The last test covers ids and positions that name nothing, where
 * calls answer 0, -1 or null, empty the caption or leave the output as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "llib/gui/image_painter.h"
#include "llib/gui/image_selection_list.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
constexpr int kList = 70;
// No control is created under this id, so by-id calls on it take the path without a list.
constexpr int kMissing = 71;

class WindowImageListTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    qmtest::ControlTest::SetUp();
    window_.AddImageSelectionList(kList, 10, 10, 300, 200);
  }
};

TEST_F(WindowImageListTest, InitAddsOneItemPerTableEntryBeforeTheEnd) {
  // An entry with image 0 adds no item even when it has a caption, so this table leaves the count
  // at 0.
  const ISLImages none[] = {{"Ignored", 0}, {nullptr, 0}};
  window_.ISLInit(kList, none, 32, 32);
  EXPECT_EQ(window_.ISLGetCount(kList), 0);

  // 302 occurs twice, yet the items get image indexes 0, 1 and 2: a repeated resource is not
  // folded into one picture.
  const ISLImages three[] = {{"Cut", 302}, {"Fade", 300}, {"Wipe", 302}, {nullptr, 0}};
  window_.ISLInit(kList, three, 32, 32);
  LImageSelectionList* list = window_.ISLGetThisProperty(kList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(window_.ISLGetCount(kList), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list->GetItemImageIndex(i), i);
    EXPECT_STREQ(list->GetItemCaption(i), three[i].caption);
  }
  EXPECT_NE(list->GetImage(0), nullptr);
  EXPECT_EQ(list->AddItem(0, "elsewhere", 0, 5), -1);  // no such group: the items went to none
  EXPECT_EQ(list->GetImageWidth(), 32);
}

TEST_F(WindowImageListTest, TheFirstBitmapFixesThePictureSize) {
  window_.ISLInit(kList, nullptr, 0, 0);
  // The painter gets a block of its own so that it is destroyed before the picture is handed to
  // the list.
  LGuiImage picture;
  { LImagePainter painter(picture, 96, 54); }
  EXPECT_EQ(window_.ISLAddWithBitmap(kList, "First", picture, 11, 96, 54, -1), 0);
  // The 160 by 90 asked for here does not change the size: the list keeps the 96 by 54 of the
  // first call.
  EXPECT_EQ(window_.ISLAddWithBitmap(kList, "Second", picture, 12, 160, 90, -1), 1);
  LImageSelectionList* list = window_.ISLGetThisProperty(kList);
  EXPECT_EQ(list->GetImageWidth(), 96);
  EXPECT_EQ(list->GetImageHeight(), 54);
  EXPECT_EQ(list->GetImageCount(), 2);
  // A picture that did not load leaves its item without one.
  EXPECT_EQ(window_.ISLAddWithBitmap(kList, "Missing", LGuiImage(), 13, 96, 54, -1), 2);
  EXPECT_EQ(list->GetItemImageIndex(2), -1);
  // The lookup by data gives a position: 12 belongs to item 1. Position 3 is past the three items
  // and reads as 0, the same answer as an item whose data is 0.
  EXPECT_EQ(window_.ISLFindItemData(kList, 12), 1);
  EXPECT_EQ(window_.ISLGetItemData(kList, 2), 13u);
  EXPECT_EQ(window_.ISLGetItemData(kList, 3), 0u);
}

TEST_F(WindowImageListTest, ABatchSharesPicturesButEachItemKeepsItsOwn) {
  window_.ISLInit(kList, nullptr, 0, 0);
  // One item stands in front of the batch, so batch entry i becomes item i + 1, and ISLAddBatch
  // answers 1, the position of the first item it added.
  window_.ISLAddWithBitmap(kList, "Before", LGuiImage(), 1, 96, 54, -1);
  // pictures[2] is not painted, so "Empty" refers to a picture without content, while "Out of
  // range" asks for index 7 of 3.
  std::vector<LGuiImage> pictures(3);
  { LImagePainter painter(pictures[0], 96, 54); }
  { LImagePainter painter(pictures[1], 48, 27); }
  const std::vector<ISLBatchItem> batch = {
      {"Shared one", 0, 10}, {"Shared two", 0, 11}, {"Other", 1, 12}, {"Empty", 2, 13}, {"Out of range", 7, 14}};
  EXPECT_EQ(window_.ISLAddBatch(kList, pictures, batch, 96, 54, -1), 1);
  LImageSelectionList* list = window_.ISLGetThisProperty(kList);
  ASSERT_EQ(list->GetCount(), 6);
  for (size_t i = 0; i < batch.size(); ++i) {
    EXPECT_STREQ(list->GetItemCaption(int(i) + 1), batch[i].caption.c_str());
    EXPECT_EQ(list->GetItemData(int(i) + 1), batch[i].data);
  }
  // Batch entries 3 and 4 are items 4 and 5. Both are kept with caption and data, only without a
  // picture.
  EXPECT_EQ(list->GetItemImageIndex(4), -1);
  EXPECT_EQ(list->GetItemImageIndex(5), -1);
  // A new picture for one of the items that shared one leaves the other as it was.
  LGuiImage replacement;
  { LImagePainter painter(replacement, 10, 10); }
  window_.ISLReplaceImage(kList, 1, replacement);
  int w = 0, h = 0;
  // GetImage takes an image index, not a position, hence the detour over GetItemImageIndex. Items
  // 1 and 2 both came from pictures[0]; item 2 must still be 96 wide while item 1 now has the 10
  // of the replacement.
  ASSERT_NE(list->GetImage(list->GetItemImageIndex(2)), nullptr);
  list->GetImage(list->GetItemImageIndex(2))->GetSize(w, h);
  EXPECT_EQ(w, 96);
  list->GetImage(list->GetItemImageIndex(1))->GetSize(w, h);
  EXPECT_EQ(w, 10);
}

TEST_F(WindowImageListTest, TheSelectedIteratorYieldsTheSelectedItemsInOrder) {
  window_.ISLInit(kList, nullptr, 0, 0);
  for (int i = 0; i < 5; ++i)
    window_.ISLAdd(kList, "item", -1, uint32_t(i), -1);
  LImageSelectionList* list = window_.ISLGetThisProperty(kList);
  // Selected as 3 and then 1, but the iterator yields 1 and then 3: it goes by position, not by
  // the order of selection.
  list->SetItemSelection(3, false, true);
  list->SetItemSelection(1, false, true);
  // A new iterator already stands on the first selected item, so IsValid and GetIndex come before
  // the first Next.
  LWindow::ISLSelectedIterator it(window_, kList);
  ASSERT_TRUE(it.IsValid());
  EXPECT_EQ(it.GetIndex(), 1);
  it.Next();
  ASSERT_TRUE(it.IsValid());
  EXPECT_EQ(it.GetIndex(), 3);
  it.Next();
  EXPECT_FALSE(it.IsValid());
  EXPECT_FALSE(LWindow::ISLSelectedIterator(window_, kMissing).IsValid());

  char caption[260] = "x";
  window_.ISLGetCurSel(kList, caption);
  EXPECT_STREQ(caption, "item");
  // Making item 4 current drops the selection of 1 and 3, which is why the count below is 1.
  window_.ISLSetCurSel(kList, 4);
  EXPECT_EQ(window_.ISLGetCurSel(kList), 4);
  EXPECT_EQ(window_.ISLGetSelCount(kList), 1);
}

TEST_F(WindowImageListTest, AnIdWithoutAListAnswersTheFallbacks) {
  window_.ISLInit(kList, nullptr, 0, 0);
  // The text put in beforehand lets the checks tell an emptied buffer from one that was not
  // written at all.
  char caption[260] = "left over";
  window_.ISLGetCurSel(kMissing, caption);
  EXPECT_STREQ(caption, "");
  std::strcpy(caption, "left over");
  window_.ISLGetCurSel(kList, caption);  // a list without a current item
  EXPECT_STREQ(caption, "");
  EXPECT_EQ(window_.ISLGetCount(kMissing), 0);
  EXPECT_EQ(window_.ISLGetSelCount(kMissing), 0);
  EXPECT_EQ(window_.ISLGetCurSel(kMissing), -1);
  EXPECT_EQ(window_.ISLFindItemData(kMissing, 1), -1);
  EXPECT_EQ(window_.ISLGetItemData(kMissing, 0), 0u);
  EXPECT_EQ(window_.ISLAdd(kMissing, "x", 0, 0, -1), -1);
  EXPECT_EQ(window_.ISLAddWithBitmap(kMissing, "x", LGuiImage(), 0, 1, 1, -1), -1);
  // Bounds differ from captions: without a list or an item nothing is written, so 1 and 4 survive
  // both calls.
  LRectangle bounds(1, 2, 3, 4);
  window_.ISLGetItemBounds(kMissing, 0, bounds);
  window_.ISLGetItemBounds(kList, 9, bounds);  // no such item
  EXPECT_EQ(bounds.left, 1);
  EXPECT_EQ(bounds.bottom, 4);
  window_.ISLDeleteItem(kMissing, 0);
  // The list is empty, so 5 names no item and the current item stays -1.
  window_.ISLSetCurSel(kList, 5);
  EXPECT_EQ(window_.ISLGetCurSel(kList), -1);

  // Destroyed with its id: the id names no list any more.
  window_.ISLDestroy(kList);
  EXPECT_EQ(window_.ISLGetThisProperty(kList), nullptr);
  EXPECT_EQ(window_.ISLAdd(kList, "x", 0, 0, -1), -1);
}

}  // namespace
