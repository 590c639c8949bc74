// The library writer for disc authoring: VOB mode's packs, file series and NAV records,
// and subtitle streams, checked with Python's reading of the packs and with ffprobe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_sink_test_support.h"
#include "llib/unix/file.h"

namespace {

using sinktest::Format;
using sinktest::Settings;

// These tests write short generated titles through the library writer and examine the resulting
// files from outside. DVD makes the settings, WriteTitle feeds pictures and sound and finishes
// both sinks, and the tests then assign an empty Sinks to let go of the writer before reading its
// files. Pack positions found by the Python script are compared with the NAV records, while
// ffprobe and ffmpeg judge codecs, subtitle text and decoding errors. The small file size here,
// 200 packs, makes a two-second title spread over several files.
constexpr int64_t kTestFileBytes = 200 * 2048;

// With an empty mask the title keeps the name it is opened with; otherwise the mask and the title
// set number name the files.
LVideoOutputSettings DVD(const char* mask, int titleSet, bool menu) {
  LVideoOutputSettings settings = Settings(kLOutputTypeVOB);
  settings.VOB.PAL = true;
  settings.VOB.VOBNumber = uint8_t(titleSet);
  std::snprintf(settings.VOB.VOBMask, sizeof settings.VOB.VOBMask, "%s", mask);
  settings.VOB.Menu = menu;
  return settings;
}

// frames pictures (and their sound) into the sinks, then Finish; false when any failed.
bool WriteTitle(sinktest::Sinks& s, int frames, bool withSound = true) {
  if (s.video.Error() || (withSound && s.sound.IsFailed())) return false;
  // 1920 samples at 48000 Hz last 40 ms, the length of one picture at 25 per second, so sound and
  // pictures advance together.
  std::vector<int> tone = encodertest::Tones(48000, {{440, 0.3}, {660, 0.3}}, 1920);
  bool ok = true;
  LVideoFrame frame;
  for (int i = 0; i < frames; ++i) {
    sinktest::Picture(frame, s.video.GetFormat(), i, 40 * i);
    // The write stands before "&& ok" so that it still runs after an earlier failure, which ok
    // remembers.
    ok = s.video.WriteFrame(frame) && ok;
    if (withSound) s.sound.Write(tone.data(), 1920);
  }
  if (!withSound) return s.video.Finish() && ok;
  // The sound writes above are not checked one by one; a failure among them shows here.
  ok = !s.sound.IsFailed() && ok;
  return s.video.Finish() && s.sound.Finish() && ok;
}

// Joined in order, the files give back the continuous stream, so sector numbers count from the
// start of the title and not of a file.
std::string Concatenate(const std::vector<std::string>& paths) {
  std::string all;
  for (const std::string& path : paths) all += qmtest::ReadFile(path);
  return all;
}

// Python's reading of a VOB stream: "packs N" when every pack is 2048 bytes beginning
// 00 00 01 BA, then the sector of every NAV pack (a pack whose first packet after the
// system header is private stream 2).
const char* const kPackScript = R"(
import sys
d = sys.stdin.buffer.read()
assert len(d) % 2048 == 0, 'not whole packs'
for s in range(len(d) // 2048):
    p = d[s * 2048:(s + 1) * 2048]
    assert p[:4] == b'\x00\x00\x01\xba', 'pack %d does not begin with a pack header' % s
print('packs', len(d) // 2048)
for s in range(len(d) // 2048):
    p = d[s * 2048:(s + 1) * 2048]
    at = 14 + (p[13] & 7)
    if p[at:at + 4] == b'\x00\x00\x01\xbb':
        at += 6 + (p[at + 4] << 8 | p[at + 5])
    if p[at:at + 4] == b'\x00\x00\x01\xbf':
        print('nav', s)
)";

TEST(LibraryWriterVOB, WholePacksGoIntoNumberedFilesAndEveryNavPackIsRecorded) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  qmtest::TempDir dir;
  // Two records are too few for this title, which forces the vector to grow during writing.
  LVector<NAVPackData> nav(2);
  sinktest::Sinks s =
      sinktest::OpenSinks(DVD("VTS_%02d_%d.VOB", 1, false), dir.file("title.vob"),
                          Format(720, 576, 25, {4, 3}), 48000, 2, true, kTestFileBytes, &nav);
  ASSERT_TRUE(WriteTitle(s, 50));
  s = sinktest::Sinks();

  std::vector<std::string> paths;
  // Stops at the first missing number, so a gap in the series would show up as lost data below.
  for (int part = 1; LFile::IsFile(dir.file("VTS_01_" + std::to_string(part) + ".VOB").c_str());
       ++part)
    paths.push_back(dir.file("VTS_01_" + std::to_string(part) + ".VOB"));
  ASSERT_GE(paths.size(), 2u);
  // Each file but the last must be filled to exactly 409600 bytes.
  for (size_t i = 0; i + 1 < paths.size(); ++i)
    EXPECT_EQ(LFile::GetFileSizeBytes64(paths[i].c_str()), uint64_t(kTestFileBytes)) << paths[i];
  // With a mask, the path given to OpenSinks supplies just the folder.
  EXPECT_EQ(qmtest::RunTool({"ls", dir.path()}).out.find("title.vob"), std::string::npos);

  const std::string all = Concatenate(paths);
  std::vector<int64_t> sectors;
  std::vector<std::string> lines = qmtest::PythonLines(kPackScript, all);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "packs " + std::to_string(all.size() / 2048));
  // Skips the four characters of "nav " to reach the sector number.
  for (size_t i = 1; i < lines.size(); ++i) sectors.push_back(std::atoll(lines[i].c_str() + 4));
  // One VOB unit for each group of 15 pictures.
  ASSERT_EQ(sectors.size(), 4u);
  ASSERT_EQ(sectors[0], 0);

  // Record 1 was the last of the two, so 6000 more came.
  ASSERT_EQ(nav.GetSize(), 6002u);
  for (size_t i = 0; i < sectors.size(); ++i) {
    SCOPED_TRACE(i);
    const NAVPackData& r = nav[i];
    EXPECT_EQ(r.packNumber, sectors[i]);
    // A NAV pack at sector 205 would begin at byte 419840, which is file 2 at offset 10240.
    EXPECT_EQ(r.vobNumber, 1 + sectors[i] * 2048 / kTestFileBytes);
    EXPECT_EQ(r.vobOffset, sectors[i] * 2048 % kTestFileBytes);
    EXPECT_EQ(r.startTime, -1);
    // The last of the 50 pictures starts at 49 * 40 = 1960 ms, or 176400 ticks of the 90 kHz
    // clock. The earlier records keep their -1.
    EXPECT_EQ(r.endTime, i + 1 == sectors.size() ? 49 * 40 * 90 : -1);
    // The P pictures after the unit's first picture end its references, in order.
    EXPECT_GT(r.referenceEnd[0], 0);
    // A slot still 0 is unused; used ones must rise, and the third may not be filled before the
    // second.
    EXPECT_TRUE(r.referenceEnd[1] == 0 || r.referenceEnd[1] > r.referenceEnd[0]);
    EXPECT_TRUE(r.referenceEnd[2] == 0 || r.referenceEnd[1] > 0);
  }
  // Record 4 is the first beyond the four units and must still be blank, as must the last one
  // added.
  EXPECT_EQ(nav[4].packNumber, 0);
  EXPECT_EQ(nav[6001].referenceEnd[0], 0);

  std::string joined = dir.file("joined.vob");
  ASSERT_TRUE(qmtest::WriteFile(joined, all));
  sinktest::Probe probe = sinktest::ProbeFile(joined);
  EXPECT_EQ(probe("v0", "codec_name"), "mpeg2video");
  EXPECT_EQ(probe("v0", "width"), "720");
  // 4:3 shown on 720 x 576 samples: (4/3) / (720/576) = 16/15.
  EXPECT_EQ(probe("v0", "sample_aspect_ratio"), "16:15");
  EXPECT_EQ(probe("a0", "codec_name"), "ac3");
  EXPECT_EQ(probe.errors, "");
}

// This mask has one number to fill in, and title set 3 gives VTS_03_0.VOB. Comparing the whole
// listing also shows that neither menu.vob nor a second file was made.
TEST(LibraryWriterVOB, MenusTakeTheTitleSetNumberAlone) {
  qmtest::TempDir dir;
  sinktest::Sinks s = sinktest::OpenSinks(DVD("VTS_%02d_0.VOB", 3, true), dir.file("menu.vob"),
                                          Format(720, 576, 25), 48000, 2);
  ASSERT_TRUE(WriteTitle(s, 10));
  s = sinktest::Sinks();
  EXPECT_EQ(qmtest::RunTool({"ls", dir.path()}).out, "VTS_03_0.VOB\n");
}

// A VOB file that cannot be made stops the title with an error instead of losing packs.
TEST(LibraryWriterVOB, AFileThatCannotBeMadeIsAnError) {
  qmtest::TempDir dir;
  sinktest::Sinks s = sinktest::OpenSinks(DVD("VTS_%s.VOB", 1, false), dir.file("bad.vob"),
                                          Format(720, 576, 25), 48000, 2);
  // The error may appear on opening, writing or finishing; WriteTitle turns each of these into
  // false.
  EXPECT_FALSE(WriteTitle(s, 20));
  s = sinktest::Sinks();
  // The -A option lists hidden files too, so nothing at all may be left behind.
  EXPECT_EQ(qmtest::RunTool({"ls", "-A", dir.path()}).out, "");
}

// A 720 x 100 bitmap: a frame of colour 1 around text-like bars of colour 3.
LImageBuffer* SubtitleBitmap() {
  auto* image = new LImageBuffer();
  image->AllocateNewBuffer(LImageFormat(LPF_I8, 720, 100));
  for (int y = 0; y < 100; ++y) {
    uint8_t* row = image->GetPictureRow(y);
    // Rows 0 to 3 and 96 to 99 are colour 1. In rows 31 to 69 every third block of 8 pixels is
    // colour 3: x 0 to 7, then 24 to 31, and so on. The rest is colour 0.
    for (int x = 0; x < 720; ++x)
      row[x] = (y < 4 || y >= 96) ? 1 : ((x / 8) % 3 == 0 && y > 30 && y < 70) ? 3 : 0;
  }
  return image;
}

TEST(LibraryWriterVOB, SubtitleStreamsAreWrittenWithThePictures) {
  qmtest::TempDir dir;
  for (bool vob : {true, false}) {
    SCOPED_TRACE(vob ? "VOB" : "MKV");
    LSubtitleContainer subtitles;
    LSubtitleStream* bitmaps = subtitles.AddStream(kLSubtitleBitmap, "en");
    // A clip without a bitmap is passed over; the next one goes out in the same call.
    bitmaps->AddSubtitle(0, 400, 0, 0, 0, 0, 0, 0, 0);
    LSubtitleClip* clip = bitmaps->AddSubtitle(0, 800, 0, 0, 376, 100, 0, 0, 0);
    clip->SetBitmap(SubtitleBitmap(), true);
    clip->hasBitmap = true;
    // The text streams are added for Matroska alone; the VOB run carries just the bitmap stream.
    if (!vob) {
      LSubtitleStream* text = subtitles.AddStream(kLSubtitlePlainText, "de");
      text->AddSubtitle(200, 500, 10, 10, 20, 20, 0, 0, 0)->text = "Erste Zeile\nzweite Zeile";
      text->AddSubtitle(1000, 300, 10, 10, 20, 20, 0, 0, 0)->text = "Ende";
      LSubtitleStream* ssa = subtitles.AddStream(kLSubtitleSSA, "fr");
      ssa->AddSubtitle(400, 500, 0, 0, 0, 0, 0, 0, 0)->text = "{\\i1}Bonjour{\\i0}";
    }
    // The Matroska file without sound, so that no sound encoder's priming moves the times.
    std::string path = dir.file(vob ? "subtitles.vob" : "subtitles.mkv");
    // The empty mask keeps the name subtitles.vob, so the same path can be probed in both runs.
    sinktest::Sinks s = sinktest::OpenSinks(vob ? DVD("", 1, false) : Settings(kLOutputTypeMKV),
                                            path, Format(720, 576, 25), 48000, 2, vob,
                                            LVOBFileSeries::kFileBytes, nullptr, &subtitles);
    // 40 pictures last 1.6 s, long enough to reach the clip that starts at 1000 ms.
    ASSERT_TRUE(WriteTitle(s, 40, vob));
    EXPECT_EQ(&s.video.GetSubtitles(), &subtitles);
    s = sinktest::Sinks();
    // The clip without a bitmap counts as written too, as it is marked before its bitmap is looked
    // at.
    for (LSubtitleClip& c : bitmaps->GetClips()) EXPECT_TRUE(c.written);

    sinktest::Probe probe = sinktest::ProbeFile(path);
    EXPECT_EQ(probe("s0", "codec_name"), "dvd_subtitle");
    EXPECT_EQ(probe.errors, "");
    if (vob) continue;
    // The streams come out in the order they were added: bitmap, plain text, SSA.
    EXPECT_EQ(probe("s1", "codec_name"), "subrip");
    EXPECT_EQ(probe("s2", "codec_name"), "ass");
    std::string srt = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map",
                                       "0:s:1", "-f", "srt", "-"})
                          .out;
    // Removes carriage returns so that the expected text can use plain line feeds.
    std::erase(srt, '\r');
    // A start of 200 ms and a duration of 500 give 00:00:00,700 as the end. The line break went in
    // as \N and must come back as a real one.
    EXPECT_NE(srt.find("00:00:00,200 --> 00:00:00,700\nErste Zeile\nzweite Zeile"),
              std::string::npos)
        << srt;
    EXPECT_NE(srt.find("00:00:01,000 --> 00:00:01,300\nEnde"), std::string::npos) << srt;
    std::string ass = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map",
                                       "0:s:2", "-f", "ass", "-"})
                          .out;
    // The style tags must pass through the dialogue line unchanged.
    EXPECT_NE(ass.find("{\\i1}Bonjour{\\i0}"), std::string::npos) << ass;
  }
}

TEST(LibraryWriterVOB, TheContrastOfASubpictureIsPatchedOnce) {
  // The pattern stands at offsets 2 and 8; the call may change the first and must leave the
  // second.
  std::vector<uint8_t> unit = {0x00, 0x10, 0x03, 0x03, 0x7F, 0x04, 0xF0,
                               0x00, 0x03, 0x03, 0x7F, 0x04, 0xF0, 0x00};
  EXPECT_TRUE(LPatchSubpictureContrast(unit.data(), int(unit.size())));
  EXPECT_EQ(unit, (std::vector<uint8_t>{0x00, 0x10, 0x03, 0x03, 0x7F, 0x04, 0xF8, 0x80, 0x03, 0x03,
                                        0x7F, 0x04, 0xF0, 0x00}));
  // The first four bytes agree and the last two do not, which is no match.
  std::vector<uint8_t> other = {0x03, 0x03, 0x7F, 0x04, 0xFF, 0xFF};
  EXPECT_FALSE(LPatchSubpictureContrast(other.data(), int(other.size())));
  // A match at offset 2 would need eight bytes and the second one starts at 8, so neither fits
  // within a size of 7.
  EXPECT_FALSE(LPatchSubpictureContrast(unit.data(), 7));
}

}  // namespace
