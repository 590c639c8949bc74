/*
 * Checks the move test, the numbering and the menu built from both, on a project with one clip
 * each of video, text, blank and image. The fixture puts the video in the videos bin and the other
 * three in the images bin. AddBins is called only by tests that want sub-bins, because a new bin
 * goes to the front of the list and shifts the numbers of the bins already there. Menus are
 * compared as lines of text from MenuLines.
 */
#include "ui/move_to_bin_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/sequence.h"
#include "ui/test_menu_lines.h"

namespace {

using qmtest::MenuLines;

// Adds the handles from last to first. The move test does not depend on their order, since one
// refused item refuses the list.
QMHandleList ListOf(std::initializer_list<uint32_t> handles) {
  QMHandleList list;
  for (auto at = std::rbegin(handles); at != std::rend(handles); ++at) list.AddHandle(*at);
  return list;
}

class MoveToBin : public testing::Test {
protected:
  MoveToBin() {
    images = project.GetDefaultBin(kQMClipImage);
    videos = project.GetDefaultBin(kQMClipVideo);
    sequences = project.GetDefaultBin(kQMClipSequence);
    video = Add(new QMClipVideo, videos);
    text = Add(new QMClipText, images);
    blank = Add(new QMClipBlank, images);
    picture = Add(new QMClipImage, images);
  }
  // Returns the handle, which is what the move functions work with; the fixture does not delete
  // the clip itself.
  uint32_t Add(QMClip* clip, uint32_t bin) {
    clip->SetFolder(bin);
    project.AddClip(clip);
    return clip->handle;
  }
  // A general bin with a sub-bin, and a sub-bin of the images bin.
  void AddBins() {
    // Holiday has to come before Day 1, which needs its handle as parent. The order also fixes the
    // numbers: Stills, added last, becomes 12000, Day 1 12001 and Holiday 12002.
    holiday = project.AddFolder("Holiday", 0);
    day1 = project.AddFolder("Day 1", holiday);
    stills = project.AddFolder("Stills", images);
  }

  QMProject project{true};
  uint32_t images = 0, videos = 0, sequences = 0, holiday = 0, day1 = 0, stills = 0;
  uint32_t video = 0, text = 0, blank = 0, picture = 0;
};

TEST_F(MoveToBin, TheMoveTest) {
  AddBins();
  uint32_t lost = project.AddFolder("Lost", 987654);  // a sub-bin whose bin is gone
  // A handle given out by the track rather than the bin list. Its case below passes only if the
  // project finds a clip for such a handle.
  uint32_t onTrack = project.GetSequence()->AddClipToTrack(
      *project.GetProjectClip(video),
      project.GetSequence()->GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  struct Case {
    const char* what;
    QMHandleList items;
    uint32_t target;
    bool movable;
  };
  // Clips are judged by kind and present bin, bins by depth and by their own type. So Day 1 may go
  // into the images bin although a video may not, and Holiday may not go into Stills, which is
  // itself a sub-bin. The last case is true because no item is there to refuse the target.
  Case cases[] = {
      {"a video into the images bin", ListOf({video}), images, false},
      {"a video into a sub-bin of the images bin", ListOf({video}), stills, false},
      {"a text clip into the images bin", ListOf({text}), stills, true},
      {"a blank clip into the images bin", ListOf({blank}), stills, true},
      {"a video into a general bin", ListOf({video}), holiday, true},
      {"a video into a general sub-bin", ListOf({video}), day1, true},
      {"a video into the sequences bin", ListOf({video}), sequences, false},
      {"a clip already in the target", ListOf({video}), videos, false},
      {"a picture already in the target", ListOf({picture}), images, false},
      {"two clips into a general bin", ListOf({text, video}), holiday, true},
      {"one clip of several does not fit the images bin", ListOf({text, video}), images, false},
      {"a track clip goes as its clip", ListOf({onTrack}), holiday, true},
      {"a bin into a sub-bin", ListOf({holiday}), stills, false},
      {"a sub-bin into the bin that holds it", ListOf({day1}), holiday, false},
      {"a sub-bin into another top-level bin", ListOf({day1}), images, true},
      {"a general bin into a typed top-level bin", ListOf({holiday}), images, true},
      {"a typed bin", ListOf({images}), holiday, false},
      {"the target itself", ListOf({holiday}), holiday, false},
      {"a handle of nothing", ListOf({QMHandle::New()}), holiday, false},
      {"into no bin", ListOf({video}), QMHandle::New(), false},
      {"into a sub-bin whose bin is gone", ListOf({video}), lost, false},
      {"nothing listed", ListOf({}), holiday, true},
  };
  for (const Case& c : cases) {
    // The case's description is printed on failure, since the handles alone would not tell which
    // case broke.
    EXPECT_EQ(QMCanHandleListBeMovedToFolderWithHandle(c.target, project, c.items), c.movable)
        << c.what;
  }
}

TEST_F(MoveToBin, BinsWithoutSubBinsArePlainItemsOldestFirst) {
  // Holiday goes to the front and takes 12000, which moves the four default bins to 12001 up to
  // 12004.
  uint32_t general = project.AddFolder("Holiday", 0);
  LPopupMenu menu;
  // False although five items are added: the result tells only whether a sub-menu was made.
  // Holiday alone is enabled, since it takes any kind; Video Files already holds the video and the
  // other bins are of another kind.
  EXPECT_FALSE(QMGetMoveToBinPopup(menu, project, ListOf({video})));
  // The bin list is newest first: Holiday, Images, Audio Files, Video Files, Sequences.
  EXPECT_EQ(MenuLines(*menu.GetMenuRef()), (std::vector<std::string>{
                                               "12004 Sequences (disabled)",
                                               "12003 Video Files (disabled)",
                                               "12002 Audio Files (disabled)",
                                               "12001 Images (disabled)",
                                               "12000 Holiday",
                                           }));
  LMap<unsigned, unsigned> map;
  QMGetMoveToBinMap(map, project, ListOf({video}));
  EXPECT_EQ(map.GetCount(), 5u);
  unsigned none = 0;
  EXPECT_EQ(map.GetValue(12000u, none), general);
  EXPECT_EQ(map.GetValue(12004u, none), sequences);
  LMap<unsigned, unsigned> reverse;
  QMGetMoveToBinReverseMap(reverse, project, ListOf({video}));
  // The same pairing seen from the other side: Video Files is fourth in the list, so 12000 + 3.
  EXPECT_EQ(reverse.GetValue(videos, none), 12003u);
}

TEST_F(MoveToBin, BinsWithSubBinsBecomeSubMenus) {
  AddBins();
  LPopupMenu menu;
  // The text clip already lies in Images, so that bin is disabled, but Stills below it is enabled
  // because it takes the kinds that Images takes. A sub-menu's title shows 0, and the bin's number
  // is on its first item.
  EXPECT_TRUE(QMGetMoveToBinPopup(menu, project, ListOf({text})));
  // Newest first: Stills, Day 1, Holiday, Images, Audio Files, Video Files, Sequences.
  EXPECT_EQ(MenuLines(*menu.GetMenuRef()),
            (std::vector<std::string>{
                "12006 Sequences (disabled)",
                "12005 Video Files (disabled)",
                "12004 Audio Files (disabled)",
                "0 Images [12003 Move to this Bin (disabled); -; 12000 Stills; ]",
                "0 Holiday [12002 Move to this Bin; -; 12001 Day 1; ]",
            }));
}

TEST_F(MoveToBin, NothingSelectedGivesOneDisabledItemAndNoMaps) {
  LPopupMenu menu;
  EXPECT_FALSE(QMGetMoveToBinPopup(menu, project, QMHandleList()));
  EXPECT_EQ(MenuLines(*menu.GetMenuRef()),
            std::vector<std::string>{"12000 No Clips Selected (disabled)"});
  LMap<unsigned, unsigned> map;
  // An entry put in beforehand shows that the map is emptied even when nothing is listed.
  map.SetValue(1u, 2u);
  QMGetMoveToBinMap(map, project, QMHandleList());
  EXPECT_TRUE(map.IsEmpty());
}

TEST_F(MoveToBin, SevenHundredFiftyBinsAreNumberedAndOneMoreGetsNoNumbers) {
  QMProjectData& data = *project.GetCurrentData();
  // Four default bins are there already, so 746 are added to reach 750. The assertion ends the
  // test if a bin is refused, as the count would then stop growing and the loop would not end.
  while (data.bins.GetCount() < QMFolder::kMaxPerSnapshot)
    ASSERT_NE(project.AddFolder("Bin", 0), 0u);
  EXPECT_TRUE(project.IsFoldersLimitReached());
  LMap<unsigned, unsigned> map, reverse;
  QMGetMoveToBinMap(map, project, ListOf({video}));
  QMGetMoveToBinReverseMap(reverse, project, ListOf({video}));
  EXPECT_EQ(map.GetCount(), 750u);
  unsigned none = 0;
  // The last of 750 bins gets 12000 + 749.
  EXPECT_EQ(map.GetValue(12749u, none), sequences) << "the oldest bin, last in the list";
  EXPECT_EQ(reverse.GetValue(sequences, none), 12749u);

  // The project refuses a 751st bin; one that came by another road ends the numbering.
  data.bins.AddTop(new QMFolder("One too many", 0));
  // Both maps still hold the 750 entries from above, so finding them empty shows that old numbers
  // are cleared as well as no new ones given.
  QMGetMoveToBinMap(map, project, ListOf({video}));
  QMGetMoveToBinReverseMap(reverse, project, ListOf({video}));
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_TRUE(reverse.IsEmpty());
  LPopupMenu menu;
  EXPECT_FALSE(QMGetMoveToBinPopup(menu, project, ListOf({video})));
  // A clip is listed here, so not even the "No Clips Selected" item appears.
  EXPECT_EQ(menu.GetNumberOfItems(), 0);
}

}  // namespace
