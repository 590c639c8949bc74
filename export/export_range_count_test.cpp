// The number of ranges an export is encoded in, from its output and the machine; and
// where the ranges start.
#include "export/export_range_count.h"

#include <gtest/gtest.h>

#include <vector>

#include "export/export_in_ranges.h"

namespace {

// As built here the input passes each refusal in QMChooseExportRanges, so only idle processors and
// length decide the count: Mp4(600, 15) gives min(15 / 7, 600 / 6) = 2.
QMExportRangeInput Mp4(double seconds, int processors, double busy = 0) {
  QMExportRangeInput in;
  in.formatName = "mp4";
  in.frameRate = 30;
  in.seconds = seconds;
  in.processors = processors;
  in.busy = busy;
  return in;
}

TEST(ExportRangeCount, RangesOnlyWherePaidForByIdleProcessorsAndLength) {
  struct Case {
    const char* name;
    QMExportRangeInput input;
    int ranges;
  };
  // The variants all start from an input that gives 2 ranges, so a result of 1 can come only from
  // the one field changed below. QuickTime keeps its 2 and shows that a change of name alone does
  // not refuse.
  QMExportRangeInput bitRate = Mp4(600, 15), rateChange = Mp4(600, 15), avi = Mp4(600, 15), odd = Mp4(600, 15),
                     flv = Mp4(600, 15), mov = Mp4(600, 15), mkv = Mp4(600, 15);
  bitRate.bitRate = true;
  rateChange.rateChange = true;
  avi.formatName = nullptr;
  flv.formatName = "flv";
  // A frame of 33.3331 ms: no small number of frames adds up to whole milliseconds, so LRangeGrain
  // has to return 0 for it.
  odd.frameRate = 1000.0 / 33.3331;
  mov.formatName = "mov";
  mkv.formatName = "matroska";
  // Both quotients are rounded down and the smaller wins: 18 s on 32 processors is min(4, 3) = 3,
  // and 64 processors give 9, cut to 8. With 9 of 15 busy, 6 / 7 rounds to 0 and the clamp lifts
  // it to 1.
  const Case cases[] = {
      {"15 idle processors, 18 s", Mp4(18, 15), 2},
      {"15 idle processors, 10 min", Mp4(600, 15), 2},
      {"32 idle processors, 10 min", Mp4(600, 32), 4},
      {"64 idle processors: at most eight", Mp4(600, 64), kQMMostRanges},
      {"32 processors, 10 s: two ranges of 5 s would not pay", Mp4(10, 32), 1},
      {"32 processors, 18 s", Mp4(18, 32), 3},
      {"8 processors: one encoder fills them", Mp4(600, 8), 1},
      {"15 processors, 9 busy", Mp4(600, 15, 9), 1},
      {"15 processors, 1 busy", Mp4(600, 15, 1), 2},
      {"more busy than there are", Mp4(600, 15, 40), 1},
      {"an average bit rate", bitRate, 1},
      {"resampled to another rate", rateChange, 1},
      {"another writer than the library's", avi, 1},
      {"Flash video", flv, 1},
      {"a rate without whole milliseconds", odd, 1},
      {"QuickTime", mov, 2},
      {"Matroska", mkv, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(QMChooseExportRanges(c.input), c.ranges) << c.name;
}

// Relies on fresh settings naming H.264 with AAC or no sound for MP4 and QuickTime; with other
// codecs QMExportRangeInputFor returns before it sets the format name.
TEST(ExportRangeCount, TheOutputSettingsSayWhatCanBeJoined) {
  struct Case {
    const char* name;
    int type;
    bool averageRate, customRate;
    const char* format;
    bool bitRate;
  };
  const Case cases[] = {
      {"MP4 at a quality", kLOutputTypeMP4, false, false, "mp4", false},
      {"MP4 at an average rate", kLOutputTypeMP4, true, false, "mp4", true},
      {"MP4 at a custom rate", kLOutputTypeMP4, false, true, "mp4", true},
      {"QuickTime at a quality", kLOutputTypeMOV, false, false, "mov", false},
      {"AVI", kLOutputTypeAVI, false, false, nullptr, false},
  };
  for (const Case& c : cases) {
    LVideoOutputSettings s;
    s.SetType(c.type);
    s.MP4.QTV.UseAverageBitrate = s.MOV.QTV.UseAverageBitrate = c.averageRate;
    // The rates are above zero in all cases, since a flag counts only together with a positive
    // rate; the quality cases show that a rate without its flag is ignored.
    s.MP4.QTV.AverageBitrate = s.MOV.QTV.AverageBitrate = 8000;
    s.MP4.CustomBitrate = s.MOV.CustomBitrate = c.customRate;
    s.MP4.AverageBitrate = s.MOV.AverageBitrate = 8000;
    const QMExportRangeInput in = QMExportRangeInputFor(s);
    if (c.format == nullptr) {
      EXPECT_EQ(in.formatName, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(in.formatName, nullptr) << c.name;
    EXPECT_STREQ(in.formatName, c.format) << c.name;
    EXPECT_EQ(in.bitRate, c.bitRate) << c.name;
  }
}

// The starts lie on frames whose times are whole milliseconds, spread evenly.
TEST(ExportRangeCount, RangesStartOnWholeMillisecondFrames) {
  struct Case {
    int64_t frames;
    int ranges;
    double rate;
    std::vector<int64_t> starts;
  };
  // At 30 frames a second only each third frame falls on a whole millisecond (3 frames are 100
  // ms), so half of 100 frames moves from 50 to 51, at 1700 ms. At 30000/1001 the step is 30
  // frames (1001 ms), and 500 becomes 510.
  const Case cases[] = {
      {540, 2, 30, {270}},
      {540, 3, 30, {180, 360}},
      {100, 2, 30, {51}},
      {1000, 2, 30000.0 / 1001, {510}},
      {150, 3, 25, {50, 100}},
      {4, 8, 25, {}},
      {540, 1, 30, {}},
      {540, 2, 1000.0 / 33.3331, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QMExportRangeStarts(c.frames, c.ranges, c.rate), c.starts) << c.frames << " in " << c.ranges;
}

}  // namespace
