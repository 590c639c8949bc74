/*
 * Builds a small project with two sequences, one clip that gets placed and one that does not, then
 * checks the handle list, the item list and the pop-up menu against it. The handle list shows the
 * raw order of the walk; the item list and menu show the sorted order with numbers that still tell
 * the walk's order. The remaining cases cover a clip without places, handles that no clip has, and
 * the limits on count and text length.
 */
#include "ui/jump_to_sequence_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gen/utf8_text.h"
#include "project/clip_video.h"
#include "project/sequence.h"
#include "project/text_values.h"
#include "ui/test_menu_lines.h"

namespace {

using qmtest::MenuLines;

// Expected times go through the same conversion as the menu's, so the tests do not fix its format.
std::string TimeText(int position) {
  char text[260];
  return QMPositionToText(position, text);
}

class JumpToSequence : public testing::Test {
protected:
  JumpToSequence() {
    first = project.GetSequence();
    first->SetName("Holiday");
    clip->SetName("Beach");
    project.AddClip(clip);
    project.AddClip(unused);
    second = project.AddSequence();
    second->SetName("Best of");
  }
  // Puts the shared clip on the sequence's track of that type at index 0 and returns the new track
  // clip's handle, which is what the lists should report.
  uint32_t Place(QMSequence& sequence, int trackType, int offset) {
    uint32_t track = sequence.GetTrackAtIndex(0, trackType, false);
    return sequence.AddClipToTrack(*clip, track, offset);
  }

  QMProject project{true};
  QMSequence* first = nullptr;
  QMSequence* second = nullptr;
  QMClipVideo* clip = new QMClipVideo;
  QMClipVideo* unused = new QMClipVideo;
};

TEST_F(JumpToSequence, PlacesInProjectOrderListedByTheBytesOfTheirTexts) {
  // Sequences in the project's order, tracks in order (the audio track comes first), each
  // track's clips by offset.
  uint32_t tenHours = Place(*first, kQMTrackVideo, 36000000);
  // Placed after the ten-hour clip but at a smaller offset, so the walk meets it first.
  uint32_t nineHours = Place(*first, kQMTrackVideo, 32400000);
  uint32_t fiveSeconds = Place(*second, kQMTrackVideo, 5000);
  // Placed last of the four, yet it gets the first number, 13000, because its track is walked
  // first. It shares sequence and offset with the ten-hour clip, which gives two equal texts.
  uint32_t onAudio = Place(*first, kQMTrackAudio, 36000000);
  QMHandleList handles;
  // A handle already in the list must stay in front, which shows that the function appends and
  // does not clear.
  handles.AddHandle(77);
  QMGetJumpToSequenceHandleList(handles, project, clip->handle);
  std::vector<uint32_t> order;
  for (const QMHandle& node : handles) order.push_back(node.handle);
  EXPECT_EQ(order, (std::vector<uint32_t>{77, onAudio, nineHours, tenHours, fiveSeconds}));

  LList<QMJumpToSequencePopupItemData> list;
  QMGetJumpToSequencePopupItemList(list, project, clip->handle);
  std::vector<std::string> lines;
  for (const auto& item : list)
    lines.push_back(std::to_string(item.id) + " " + std::to_string(item.trackClip) + " " +
                    item.text);
  auto line = [](int id, uint32_t handle, const char* sequence, int position) {
    return std::to_string(id) + " " + std::to_string(handle) + " " + sequence + " " +
           TimeText(position);
  };
  // "10:..." sorts before "9:..." by bytes; the two places of one text keep the reverse of
  // the order they were found in.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       line(13003, fiveSeconds, "Best of", 5000),
                       line(13002, tenHours, "Holiday", 36000000),
                       line(13000, onAudio, "Holiday", 36000000),
                       line(13001, nineHours, "Holiday", 32400000),
                   }));

  // The menu builds its own list from the project, so it has to arrive at the same numbers and
  // order as the list above.
  LPopupMenu menu;
  EXPECT_TRUE(QMGetJumpToSequencePopup(menu, project, clip->handle));
  EXPECT_EQ(MenuLines(*menu.GetMenuRef()), (std::vector<std::string>{
                                               "13003 Best of " + TimeText(5000),
                                               "13002 Holiday " + TimeText(36000000),
                                               "13000 Holiday " + TimeText(36000000),
                                               "13001 Holiday " + TimeText(32400000),
                                           }));
}

// The two refusals differ in what the user sees: a known clip without places gets a disabled line,
// while an unknown handle or 0 adds nothing to the menu.
TEST_F(JumpToSequence, AClipUsedNowhereOrNoClipAtAll) {
  LPopupMenu menu;
  EXPECT_FALSE(QMGetJumpToSequencePopup(menu, project, unused->handle));
  EXPECT_EQ(MenuLines(*menu.GetMenuRef()), std::vector<std::string>{"13000 Not Found (disabled)"});
  LPopupMenu untouched;
  EXPECT_FALSE(QMGetJumpToSequencePopup(untouched, project, QMHandle::New()));
  EXPECT_FALSE(QMGetJumpToSequencePopup(untouched, project, 0));
  EXPECT_EQ(untouched.GetNumberOfItems(), 0);
}

TEST_F(JumpToSequence, AThousandPlacesAtMostAndTextsCutAtACharacter) {
  std::string name;
  // With the space that follows the name the text is 259 bytes, exactly what an item holds, so the
  // time is cut off completely and all texts come out equal.
  for (int i = 0; i < 129; ++i) name += "\xC3\xA9";  // 258 bytes
  first->SetName(name.c_str());
  // One place more than there are numbers: 13000 to 13999 covers 1,000, so the last place found is
  // left out.
  for (int i = 0; i < 1001; ++i) Place(*first, kQMTrackVideo, i * 1000);
  LList<QMJumpToSequencePopupItemData> list;
  QMGetJumpToSequencePopupItemList(list, project, clip->handle);
  EXPECT_EQ(list.GetCount(), 1000u);
  uint32_t highest = 0;
  for (const auto& item : list) {
    highest = std::max(highest, item.id);
    ASSERT_EQ(item.text, name + " ");
  }
  EXPECT_EQ(highest, kQMJumpToSequenceLastId);
}

}  // namespace
