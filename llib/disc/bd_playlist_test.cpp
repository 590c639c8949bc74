// The Blu-ray playlist's inputs: the clip information as our stream writer leaves it,
// read back whole and refused when cut short; the chapter marks; the templates' fills.
#include "llib/disc/bd_playlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/disc/bd_navigation_templates.h"
#include "llib/media/multiplexer_ts.h"
#include "llib/unix/file.h"
#include "testsupport/test_support.h"

namespace {

// The writer's clip information of 10 s at 25 fps, a key frame each second.
std::vector<uint8_t> WrittenClipInfo(const qmtest::TempDir& dir) {
  const std::string stream = dir.file("00000.m2ts");
  LVideoOutputSettings settings;
  settings.SetType(kLOutputTypeM2TS);
  settings.M2TS.BDAV = true;
  settings.M2TS.WideScreen = true;
  settings.EditOutput.Framerate = 25;
  snprintf(settings.M2TS.Path, sizeof settings.M2TS.Path, "%s", stream.c_str());
  {
    LOutputStreamFileNotify out(stream.c_str());
    LMultiplexerTS ts(out, settings);
    EXPECT_TRUE(ts.Init());
    const unsigned char picture[8] = {0, 0, 0, 1, 0x65, 1, 2, 3};
    for (int i = 0; i < 250; ++i) {
      LMediaPacket p;
      p.SetPayload(picture, sizeof picture);
      p.pts = p.dts = i;
      p.timeBaseNum = 1;
      p.timeBaseDen = 25;
      p.flags = i % 25 == 0 ? kLMediaPacketKeyFrame : 0;
      EXPECT_TRUE(ts.WritePacket(p, 1));
    }
    EXPECT_TRUE(ts.Finish());
  }
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(LBDReadWholeFile(dir.file("00000.clpi"), bytes));
  return bytes;
}

TEST(BDClipInfo, TheWritersFileIsReadAndEveryCutOfItRefused) {
  qmtest::TempDir dir;
  const std::vector<uint8_t> bytes = WrittenClipInfo(dir);
  LBDClipInfo clip;
  ASSERT_TRUE(LBDReadClipInfo(bytes, clip));
  EXPECT_EQ(clip.start, 27000000u);  // the writer's 600 s offset
  EXPECT_NEAR(double(clip.end - clip.start) / 45000, 10.0, 0.6);
  ASSERT_EQ(clip.streams.size(), 2u);
  ASSERT_NE(clip.Video(), nullptr);
  EXPECT_EQ(clip.Video()->pid, 0x1011);
  EXPECT_EQ(clip.Video()->formatRate, 0x43);  // 1080i, 25 Hz
  EXPECT_EQ(clip.streams[1].codingType, 0x80);
  EXPECT_EQ(std::string(clip.streams[1].language, 3), "eng");
  // Cut anywhere before the end of its stream list, the file is refused, never overread.
  for (size_t size = 0; size < 300; ++size) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(size));
    EXPECT_FALSE(LBDReadClipInfo(cut, clip)) << size;
  }
  std::vector<uint8_t> other = bytes;
  other[0] = 'X';
  EXPECT_FALSE(LBDReadClipInfo(other, clip));
}

TEST(BDPlaylist, ChapterMarksKeepTheTitlesOwnPointsOnce) {
  LBDClipInfo clip;
  clip.start = 27000000;
  clip.end = 27000000 + 45000 * 60;
  struct Case {
    const char* name;
    std::vector<int64_t> chapters;
    std::vector<uint32_t> seconds;  // from the start
  } cases[] = {
      {"none", {}, {0}},
      {"start only", {0}, {0}},
      {"in order", {0, 10000, 20500}, {0, 10, 20}},
      {"repeated", {0, 10000, 10000}, {0, 10}},
      {"past the end", {0, 59000, 60000, 90000}, {0, 59}},
      {"negative", {-5, 0}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> marks = LBDChapterMarks(clip, c.chapters);
    std::vector<uint32_t> seconds;
    for (uint32_t m : marks) seconds.push_back((m - clip.start) / 45000);
    EXPECT_EQ(seconds, c.seconds);
  }
  EXPECT_EQ(LBDChapterMarks(clip, {0, 20500})[1], clip.start + 20500 * 45);
}

// With the clip's frame rate known, a mark is the stamp of the frame shown at its time (the
// 90 kHz stamp the stream gives it, halved and rounded up): 20.5 s falls in frame 512 at 25
// frames a second, which starts at 20.48 s; a second chapter in the same frame is left out.
TEST(BDPlaylist, ChapterMarksStartOnTheFrameShownAtTheirTime) {
  LBDClipInfo clip;
  clip.start = 27000000;
  clip.end = 27000000 + 45000 * 60;
  struct Case {
    int rateCode;
    uint32_t mark;  // 45 kHz from the start
  } cases[] = {
      {1, 921546},  // frame 491 at 1001/24000 s: 1843091.25 at 90 kHz, stamped 1843091
      {2, 922500},  // frame 492 at 1/24 s: 20.5 s exactly
      {3, 921600},  // frame 512 at 1/25 s
      {4, 921921},  // frame 614 at 1001/30000 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rateCode);
    clip.streams = {LBDClipStream{0x1011, 0x1B, uint8_t(0x60 | c.rateCode)}};
    const std::vector<uint32_t> marks = LBDChapterMarks(clip, {0, 20500, 20510});
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], clip.start);
    EXPECT_EQ(marks[1] - clip.start, c.mark);
  }
}

TEST(BDNavigationTemplates, FillsRefuseWhatIsNoTemplate) {
  struct Case {
    const char* name;
    std::string bytes;
    bool index, objects;
  } cases[] = {
      {"empty", "", false, false},
      {"magic only", "MOBJ0200", false, false},
      {"index as movie objects",
       std::string("INDX0200") + std::string(32, '\0') + std::string("\0\0\0\x22", 4) +
           std::string(40, '\0'),
       true, false},
      {"objects playing nothing",
       std::string("MOBJ0200") + std::string(32, '\0') + std::string("\0\0\0\x0a\0\0\0\0\0\x01\x80\0\0\0", 14),
       false, false},
      {"object count past the end",
       std::string("MOBJ0200") + std::string(32, '\0') + std::string("\0\0\0\x06\0\0\0\0\0\x09", 10),
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> a(c.bytes.begin(), c.bytes.end()), b = a;
    EXPECT_EQ(LBDFillIndex(a, 0x63), c.index);
    EXPECT_EQ(LBDFillMovieObjects(b, 0), c.objects);
  }
}

}  // namespace
