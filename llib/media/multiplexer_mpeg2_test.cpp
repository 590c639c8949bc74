#include "llib/media/multiplexer_mpeg2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "llib/media/dvd_sub_encoder.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/multiplexer_test_support.h"
#include "llib/media/vob_file_name.h"
#include "llib/sys/settings_store.h"

namespace {

using muxtest::Packet;

constexpr int kI = kLMediaPacketKeyFrame | kLMediaPacketIntra;
constexpr int kP = kLMediaPacketPredicted;
constexpr int kB = kLMediaPacketBidirectional;

// A program-stream walker of our own: each 2048-byte pack parsed down to its PES packets,
// which must fill it exactly; one line per pack.
const char* kWalker = R"(
import sys, struct
data = sys.stdin.buffer.read()
def stamp(b): return ((b[0] >> 1) & 7) << 30 | b[1] << 22 | (b[2] >> 1) << 15 | b[3] << 7 | b[4] >> 1
if len(data) % 2048: print('bad size', len(data))
for n in range(len(data) // 2048):
    p = data[n * 2048:(n + 1) * 2048]
    if p[:4] != b'\x00\x00\x01\xba' or p[4] >> 6 != 1:
        print('bad header', n); continue
    at = 14 + (p[13] & 7)
    line = []
    while at < 2048:
        if p[at:at + 3] != b'\x00\x00\x01':
            line.append('bad start'); break
        sid, length = p[at + 3], struct.unpack_from('>H', p, at + 4)[0]
        body, end = at + 6, at + 6 + length
        if end > 2048:
            line.append('bad length'); break
        if sid == 0xBB:
            pass
        elif sid == 0xBF and p[body] == 0:
            pci = body + 1
            line.append('nav %d %d %d %08x' % struct.unpack_from('>IxxxxxxxxIIxxxxI', p, pci))
        elif sid == 0xBF:
            dsi = body + 1
            line.append('dsi %d %d %d %d %d %d %d' % (struct.unpack_from('>IIIIIIH', p, dsi)))
            line.append('vob_e_ptm %d' % struct.unpack_from('>I', p, dsi + 48)[0])
            sri = struct.unpack_from('>42I', p, dsi + 234)
            line.append('sri %08x %08x %08x' % (sri[0], sri[20], sri[41]))
            line.append('async %d' % struct.unpack_from('>H', p, dsi + 402)[0])
        elif sid == 0xBE:
            line.append('pad %d' % length)
        elif sid in (0xE0, 0xBD):
            hl = p[body + 2]
            flags = p[body + 1] >> 6
            pts = stamp(p[body + 3:]) if flags & 2 else -1
            dts = stamp(p[body + 8:]) if flags == 3 else -1
            payload = body + 3 + hl
            if sid == 0xE0:
                line.append('video %d %d %d' % (pts, dts, end - payload))
            elif p[payload] == 0x80:
                line.append('ac3 %d %d %d %d' % (pts, p[payload + 1], struct.unpack_from('>H', p, payload + 2)[0], end - payload - 4))
            else:
                line.append('spu %x %d %d' % (p[payload], pts, end - payload - 1))
        else:
            line.append('other %x' % sid)
        at = end
    if at != 2048: line.append('bad fill')
    print(n, ' | '.join(line))
)";

std::vector<std::string> WalkPacks(const std::string& bytes) {
  if (!qmtest::RequireTool("python3")) return {};
  std::vector<std::string> lines = qmtest::PythonLines(kWalker, bytes);
  for (const std::string& l : lines) EXPECT_EQ(l.find("bad"), std::string::npos) << l;
  return lines;
}

// The pack lines holding text.
std::vector<std::string> With(const std::vector<std::string>& packs, const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& l : packs)
    if (l.find(text) != std::string::npos) out.push_back(l);
  return out;
}

// Every NAV pack is followed by the pack of its VOBU's I picture, whose PTS is the NAV
// pack's vobu_s_ptm; its sector number is its place in the title.
void ExpectNavPacksStartAtTheNextIntraPicture(const std::vector<std::string>& packs) {
  for (size_t i = 0; i + 1 < packs.size(); ++i) {
    if (packs[i].find(" nav ") == std::string::npos) continue;
    std::istringstream nav(packs[i]), video(packs[i + 1]);
    std::string n, word, kind;
    long lbn, start, pts;
    nav >> n >> word >> lbn >> start;
    video >> n >> kind >> pts;
    EXPECT_EQ(kind, "video");
    EXPECT_EQ(start, pts) << packs[i];
    EXPECT_EQ(lbn, long(i));
  }
}

LVideoOutputSettings VOBSettings(const char* mask = "") {
  LVideoOutputSettings settings;
  settings.SetType(kLOutputTypeVOB);
  settings.VOB.VideoCodec = 2;
  settings.VOB.VOBNumber = 1;
  snprintf(settings.VOB.VOBMask, sizeof settings.VOB.VOBMask, "%s", mask);
  return settings;
}

struct HandMade {
  explicit HandMade(const std::string& path, const char* mask = "",
                    int64_t limit = LMultiplexerMPEG2::kFileLimit)
      : stream(path.c_str()), vob(VOBSettings(mask), stream, limit) {}
  bool Write(const Packet& p, int stream) { return muxtest::Write(vob, p, stream); }
  LOutputStreamFileNotify stream;
  LMultiplexerMPEG2 vob;
};

Packet Picture(size_t size, int64_t pts, int flags) {
  // The encoder's stamps: presentation time coded time + 1, decoding time the input time.
  return muxtest::Make(size, pts + 1, 1, 25, flags, pts, 'v');
}
Packet AC3Frame(int64_t index) {
  return muxtest::Make(384, index * 1536, 1, 48000, 1, kLMediaNoTime, 'a');
}

TEST(MPEG2Multiplexer, ATitleThatBeginsWithSoundStillBeginsWithANavPack) {
  qmtest::TempDir dir;
  std::string path = dir.file("sound_first.vob");
  {
    HandMade file(path);
    EXPECT_TRUE(file.Write(AC3Frame(0), 2));
    EXPECT_TRUE(file.Write(Picture(5000, 0, kI), 1));
    EXPECT_TRUE(file.Write(muxtest::Make(10, 0, 1, 25, 1), 4)) << "accepted, not written";
    EXPECT_FALSE(file.Write(muxtest::Make(0, 0, 1, 25, 1), 1)) << "empty";
    EXPECT_TRUE(file.vob.Finish());
    EXPECT_FALSE(file.Write(Picture(100, 1, kP), 1));
  }
  auto packs = WalkPacks(qmtest::ReadFile(path));
  ASSERT_GE(packs.size(), 4u);
  EXPECT_EQ(packs[0].substr(0, 7), "0 nav 0");
  // The picture's stamps carry the offset of 25506 ticks.
  EXPECT_NE(packs[1].find("video 29106 25506 2012"), std::string::npos) << packs[1];
  // The first VOBU is also the last: its search entries mark the end.
  EXPECT_NE(packs[0].find("sri bfffffff bfffffff bfffffff"), std::string::npos) << packs[0];
  // The sound frame went out at the end in a pack stuffed to its size.
  EXPECT_EQ(With(packs, "ac3").size(), 1u);
  EXPECT_NE(With(packs, "ac3")[0].find("ac3 25506 1 1 384"), std::string::npos);
}

// AC-3 frames of every size a DVD takes, cut across packs: each pack's time stamp is that
// of the frame its first-frame pointer names, the first whose start lies in the pack, and
// it counts the frames that start there. A frame left whole for the next pack once sat at
// its start while the stamp and pointer went to the frame after: ffmpeg then gave both the
// same time ("non monotonically increasing dts").
TEST(MPEG2Multiplexer, EachSoundPackIsStampedWithTheFirstFrameThatStartsInIt) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  for (int kbps : {96, 192, 224, 256, 384, 448}) {
    SCOPED_TRACE(kbps);
    const std::vector<Packet> sound = muxtest::EncodeAC3(48000, 2, kbps, 8);
    ASSERT_GT(sound.size(), 200u);
    qmtest::TempDir dir;
    const std::string path = dir.file("sound.vob");
    {
      HandMade file(path);
      for (const Packet& frame : sound) ASSERT_TRUE(file.Write(frame, 2));
      EXPECT_TRUE(file.vob.Finish());
    }
    // Where each frame starts in the sound's bytes, and its stamp with the offset.
    std::vector<size_t> starts;
    size_t bytes = 0;
    for (const Packet& frame : sound) {
      starts.push_back(bytes);
      bytes += frame.bytes.size();
    }
    size_t at = 0;  // sound bytes in earlier packs
    int checked = 0;
    for (const std::string& line : With(WalkPacks(qmtest::ReadFile(path)), "ac3 ")) {
      std::istringstream fields(line.substr(line.find("ac3 ") + 4));
      long long pts = 0, frames = 0, pointer = 0, size = 0;
      fields >> pts >> frames >> pointer >> size;
      const auto first = std::lower_bound(starts.begin(), starts.end(), at);
      const auto end = std::lower_bound(starts.begin(), starts.end(), at + size_t(size));
      EXPECT_EQ(frames, end - first) << line;
      if (first == end) {
        EXPECT_EQ(pts, -1) << line;
        EXPECT_EQ(pointer, 0) << line;
      } else {
        const size_t index = size_t(first - starts.begin());
        EXPECT_EQ(pointer, (long long)(*first - at + 1)) << line;
        EXPECT_EQ(pts, 25506 + std::llround(double(sound[index].pts) * sound[index].num * 90000 / sound[index].den))
            << line;
        ++checked;
      }
      at += size_t(size);
    }
    EXPECT_EQ(at, bytes);
    EXPECT_GT(checked, 40);
    EXPECT_EQ(muxtest::DecodeErrors(path), "");
  }
}

// Video bytes wait until they fill more than a pack: a sound pack shows when the
// picture's data went out.
TEST(MPEG2Multiplexer, TwoThousandTwentySevenBufferedBytesWaitAndOneMoreStartsAPack) {
  qmtest::TempDir dir;
  for (size_t size : {2027, 2028}) {
    SCOPED_TRACE(size);
    std::string path = dir.file("wait.vob");
    {
      HandMade file(path);
      EXPECT_TRUE(file.Write(Picture(2012, 0, kI), 1)) << "fills the first picture's pack";
      EXPECT_TRUE(file.Write(Picture(size, 3, kP), 1));
      for (int i = 0; i < 6; ++i) EXPECT_TRUE(file.Write(AC3Frame(i), 2));
    }
    auto packs = WalkPacks(qmtest::ReadFile(path));
    ASSERT_GE(packs.size(), 4u);
    EXPECT_NE(packs[1].find("video"), std::string::npos);
    EXPECT_NE(packs[2].find(size == 2027 ? "ac3" : "video -1 -1 2025"), std::string::npos)
        << packs[2];
  }
}

TEST(MPEG2Multiplexer, ThePackThatClosesAVOBUCarriesThePictureTailAndPadding) {
  qmtest::TempDir dir;
  std::string path = dir.file("vobu.vob");
  {
    HandMade file(path);
    EXPECT_TRUE(file.Write(Picture(3000, 0, kI), 1));
    EXPECT_TRUE(file.Write(Picture(2500, 3, kP), 1));
    EXPECT_TRUE(file.Write(Picture(700, 1, kB), 1));
    EXPECT_TRUE(file.Write(Picture(4000, 12, kI), 1));
    // The next VOBU's last pack holds a tail of 2022 bytes: too little room for a padding
    // packet.
    EXPECT_TRUE(file.Write(Picture(36, 15, kP), 1));
    EXPECT_TRUE(file.Write(Picture(2012, 24, kI), 1));
  }
  auto packs = WalkPacks(qmtest::ReadFile(path));
  auto navs = With(packs, "nav");
  ASSERT_EQ(navs.size(), 3u);
  // 6200 bytes: the I picture's pack, two continuations, and a tail of 138.
  ASSERT_GE(packs.size(), 10u);
  EXPECT_EQ(packs[4], "4 video -1 -1 138 | pad 1881");
  EXPECT_EQ(packs[5].substr(0, 7), "5 nav 5");
  EXPECT_EQ(packs[6], "6 video " + std::to_string(13 * 3600 + 25506) + " " +
                          std::to_string(12 * 3600 + 25506) + " 2014");
  EXPECT_EQ(packs[7], "7 video -1 -1 2022") << "stuffed in its PES header";
  EXPECT_EQ(packs[8].substr(0, 7), "8 nav 8");
  EXPECT_EQ(packs[9].substr(packs[9].size() - 5), " 2012") << "stuffed as well";
  // The first VOBU: ended at pack 4, its first two reference pictures ended in packs 2
  // and 3, the next VOBU 5 packs on.
  EXPECT_NE(packs[0].find("dsi 0 0 3 2 3 0 1"), std::string::npos) << packs[0];
  EXPECT_NE(packs[0].find("sri 80000005 80000005 bfffffff"), std::string::npos) << packs[0];
  ExpectNavPacksStartAtTheNextIntraPicture(packs);
}

TEST(MPEG2Multiplexer, TheTimeCodeOfPicture90000At25FramesIsOneHour) {
  qmtest::TempDir dir;
  std::string path = dir.file("hour.vob");
  {
    HandMade file(path);
    EXPECT_TRUE(file.Write(Picture(3000, 0, kI), 1));
    for (int i = 1; i < 90000; ++i) ASSERT_TRUE(file.Write(Picture(1, i, kB), 1));
    EXPECT_TRUE(file.Write(Picture(3000, 90000, kI), 1));
  }
  auto navs = With(WalkPacks(qmtest::ReadFile(path)), "nav");
  ASSERT_EQ(navs.size(), 2u);
  EXPECT_NE(navs[0].find(" 00000040 |"), std::string::npos) << navs[0];
  EXPECT_NE(navs[1].find(" 01000040 |"), std::string::npos) << navs[1];
}

TEST(MPEG2Multiplexer, ASubpicturePieceThatLeavesAFewBytesIsStuffed) {
  qmtest::TempDir dir;
  std::string path = dir.file("spu.vob");
  {
    HandMade file(path);
    EXPECT_TRUE(file.Write(Picture(3000, 0, kI), 1));
    EXPECT_TRUE(file.Write(muxtest::Make(2013, 40, 1, 1000, 1, kLMediaNoTime, 's'), 3));
    EXPECT_TRUE(
        file.Write(muxtest::Make(2016 + 2024 + 100, 80, 1, 1000, 1, kLMediaNoTime, 's'), 3));
  }
  auto spus = With(WalkPacks(qmtest::ReadFile(path)), "spu");
  ASSERT_EQ(spus.size(), 4u);
  EXPECT_EQ(spus[0].substr(spus[0].find("spu")), "spu 20 29106 2013") << "stuffed, no padding";
  EXPECT_EQ(spus[1].substr(spus[1].find("spu")), "spu 20 29106 2016");
  EXPECT_EQ(spus[2].substr(spus[2].find("spu")), "spu 20 -1 2024");
  EXPECT_EQ(spus[3].substr(spus[3].find("spu")), "spu 20 -1 100 | pad 1918");
}

// A real title: MPEG-2 at 720 x 576, AC-3 and one subpicture, read by ffprobe, ffmpeg and
// spuunmux.
TEST(MPEG2Multiplexer, DVDPlayersToolsReadATitleOfAllThreeStreams) {
  std::vector<Packet> video = muxtest::EncodeMPEG2DVD(40);
  std::vector<Packet> sound = muxtest::EncodeAC3(48000, 2, 192, 1.6);
  ASSERT_FALSE(video.empty());
  ASSERT_FALSE(sound.empty());
  std::vector<uint8_t> pixels(200 * 40);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i / 7) % 3);
  AVSubtitleRect rect = {};
  rect.w = 200;
  rect.h = 40;
  rect.x = 60;
  rect.y = 400;
  rect.type = SUBTITLE_BITMAP;
  rect.data[0] = pixels.data();
  rect.linesize[0] = 200;
  AVSubtitleRect* rects[1] = {&rect};
  AVSubtitle subtitle = {};
  subtitle.num_rects = 1;
  subtitle.rects = rects;
  subtitle.end_display_time = UINT32_MAX;
  std::vector<uint8_t> unit(65536);
  int size = LDVDSubEncoder::Encode(unit.data(), int(unit.size()), &subtitle);
  ASSERT_GT(size, 0);
  // Colours and contrast as the authoring sets them later: the encoder's unit is
  // transparent, which spuunmux would pass over.
  const uint8_t transparent[6] = {0x03, 0x00, 0x00, 0x04, 0x00, 0x00};
  auto colours = std::search(unit.begin(), unit.begin() + size, transparent, transparent + 6);
  ASSERT_NE(colours, unit.begin() + size);
  const uint8_t opaque[6] = {0x03, 0x32, 0x10, 0x04, 0xFF, 0xF0};
  std::copy(opaque, opaque + 6, colours);
  std::vector<Packet> subpictures = {
      {200, kLMediaNoTime, 1, 1000, 1,
       std::string(reinterpret_cast<char*>(unit.data()), size_t(size))}};

  qmtest::TempDir dir;
  std::string path = dir.file("title.vob");
  {
    LOutputStreamFileNotify stream(path.c_str());
    LMultiplexerMPEG2 vob(VOBSettings(), stream);
    EXPECT_TRUE(vob.Init());
    EXPECT_EQ(muxtest::WriteAndFinish(
                  vob, muxtest::Interleave({{1, &video}, {2, &sound}, {3, &subpictures}})),
              muxtest::kWritten);
  }
  auto packs = WalkPacks(qmtest::ReadFile(path));
  auto navs = With(packs, " nav ");
  EXPECT_GE(navs.size(), 3u) << "a VOBU per GOP";
  EXPECT_EQ(packs[0].substr(0, 7), "0 nav 0");
  ExpectNavPacksStartAtTheNextIntraPicture(packs);

  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  auto streams = muxtest::ProbeStreams(path);
  std::map<std::string, std::string> codecs;
  for (auto& s : streams) codecs[s["id"]] = s["codec_name"];
  EXPECT_EQ(codecs["0x1e0"], "mpeg2video");
  EXPECT_EQ(codecs["0x80"], "ac3");
  EXPECT_EQ(codecs["0x20"], "dvd_subtitle");
  for (auto& s : streams) {
    if (s["codec_name"] == "mpeg2video") {
      EXPECT_EQ(s["nb_read_packets"], std::to_string(video.size()));
    }
  }
  EXPECT_EQ(muxtest::DecodeErrors(path), "");

  ASSERT_TRUE(qmtest::RequireTool("spuunmux"));
  qmtest::ToolResult r = qmtest::RunTool({"spuunmux", "-F", "PAL", "-o", dir.file("sub"), path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string xml = qmtest::ReadFile(dir.file("sub.xml"));
  EXPECT_NE(xml.find("sub00000.png\" start=\"00:00:00.24\" xoffset=\"60\" yoffset=\"400\""),
            std::string::npos)
      << xml;
  // The picture has the rectangle's size (PNG's IHDR: width and height, big-endian).
  std::string png = qmtest::ReadFile(dir.file("sub00000.png"));
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(qmtest::Hex(png.substr(16, 8)), "000000c800000028");
}

// The folder's file names, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class MPEG2MultiplexerFiles : public ::testing::Test {
protected:
  void SetUp() override { LUserSettingSetString("Settings", "VOBFolder", dir.path().c_str()); }
  void TearDown() override { LUserSettingDeleteItem("Settings", "VOBFolder"); }

  // Pictures of 20000 bytes, an I picture every 5.
  static void WriteTitle(HandMade& file, int pictures) {
    for (int i = 0; i < pictures; ++i)
      if (!file.Write(Picture(20000, i, i % 5 == 0 ? kI : kP), 1)) return;
  }
  qmtest::TempDir dir;
};

TEST_F(MPEG2MultiplexerFiles, PastTheLimitTheTitleGoesOnInTheNextPart) {
  {
    HandMade file(dir.file("VTS_01_1.VOB"), "VTS_%02d_%d.VOB", 250000);
    EXPECT_STREQ(file.vob.GetFileName(), "VTS_01_1.VOB");
    WriteTitle(file, 30);
    EXPECT_EQ(file.vob.GetFilePart(), 2);
    EXPECT_STREQ(file.vob.GetFileName(), "VTS_01_2.VOB");
    EXPECT_TRUE(file.vob.Finish());
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"VTS_01_1.VOB", "VTS_01_2.VOB"}));
  std::string first = qmtest::ReadFile(dir.file("VTS_01_1.VOB"));
  std::string second = qmtest::ReadFile(dir.file("VTS_01_2.VOB"));
  EXPECT_GT(first.size(), 250000u);
  EXPECT_LT(first.size(), 400000u);
  // Each file's NAV packs end with its own last time; sectors count through the title.
  for (const std::string* file : {&first, &second}) {
    auto ends = With(WalkPacks(*file), "vob_e_ptm");
    ASSERT_FALSE(ends.empty());
    std::string end = ends[0].substr(ends[0].find("vob_e_ptm"), 20);
    for (const std::string& l : ends) EXPECT_NE(l.find(end), std::string::npos) << l;
  }
  auto all = WalkPacks(first + second);
  for (size_t i = 0; i < all.size(); ++i) {
    std::istringstream pack(all[i]);
    std::string n, kind;
    long lbn = -1;
    pack >> n >> kind >> lbn;
    if (kind == "nav") { EXPECT_EQ(lbn, long(i)); }
  }
}

// A title given up on the way leaves none of its later parts, and a part of an earlier
// title under the same name stays as it was; the first file is the caller's to remove.
TEST_F(MPEG2MultiplexerFiles, AnAbandonedTitleLeavesNoPartBehind) {
  ASSERT_TRUE(qmtest::WriteFile(dir.file("VTS_01_2.VOB"), "an earlier title's"));
  {
    HandMade file(dir.file("VTS_01_1.VOB"), "VTS_%02d_%d.VOB", 100000);
    WriteTitle(file, 40);
    EXPECT_GE(file.vob.GetFilePart(), 3);
    file.vob.Abandon();
    EXPECT_FALSE(file.vob.Finish());
    EXPECT_FALSE(file.Write(Picture(20000, 41, kP), 1));
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"VTS_01_1.VOB", "VTS_01_2.VOB"}));
  EXPECT_EQ(qmtest::ReadFile(dir.file("VTS_01_2.VOB")), "an earlier title's");
}

TEST_F(MPEG2MultiplexerFiles, AMaskThatNamesNoPartStopsRatherThanOverwrite) {
  std::string path = dir.file("TITLE.VOB");
  bool refused = false;
  {
    HandMade file(path, "TITLE.VOB", 100000);
    for (int i = 0; i < 30 && !refused; ++i)
      refused = !file.Write(Picture(20000, i, i % 5 == 0 ? kI : kP), 1);
    EXPECT_FALSE(file.vob.Finish());
  }
  EXPECT_TRUE(refused);
  std::string bytes = qmtest::ReadFile(path);
  EXPECT_GT(bytes.size(), 100000u) << "the first part is kept";
  WalkPacks(bytes);
}

TEST(VOBFileName, TheMaskIsAPatternOfNumbersOnly) {
  struct Case {
    const char* mask;
    const char* name;  // null: refused
  } cases[] = {{"VTS_%02d_%d.VOB", "VTS_01_2.VOB"},
               {"VTS_%02d_0.VOB", "VTS_01_0.VOB"},
               {"%x-%X%%", "1-2%"},
               {"%-3d|%3d", "1  |  2"},
               {"%ld_%hd", "1_2"},
               {"plain.VOB", "plain.VOB"},
               {"%s", nullptr},
               {"%n", nullptr},
               {"%d%d%d", nullptr},
               {"%999d", nullptr},
               {"%.40d", nullptr},
               {"../VTS_%d", nullptr},
               {"a\\%d", nullptr},
               {"", nullptr},
               {"%", nullptr}};
  for (const Case& c : cases) {
    LFilePathBuffer out;
    EXPECT_EQ(LFormatVOBFileName(out, c.mask, {1, 2}), c.name != nullptr) << c.mask;
    EXPECT_STREQ(out, c.name ? c.name : "") << c.mask;
  }
}

TEST(MPEG2Multiplexer, AFullDiskFailsAPacketOrTheFinish) {
  qmtest::TempDir dir;
  std::string path = dir.file("full.vob");
  std::vector<Packet> pictures;
  for (int i = 0; i < 60; ++i) pictures.push_back(Picture(9000, i, i % 12 == 0 ? kI : kP));
  auto timed = muxtest::Interleave({{1, &pictures}});
  auto write = [&](LOutputStreamFileNotify& stream) {
    LMultiplexerMPEG2 vob(VOBSettings(), stream);
    return muxtest::WriteAndFinish(vob, timed);
  };
  EXPECT_EQ(muxtest::RunUnderFileSizeLimit(path, 1 << 30, write), muxtest::kWritten);
  const size_t size = qmtest::ReadFile(path).size();
  EXPECT_EQ(size % 2048, 0u);
  EXPECT_EQ(muxtest::RunUnderFileSizeLimit(path, size - 2048, write), muxtest::kFinishFailed);
  EXPECT_EQ(muxtest::RunUnderFileSizeLimit(path, 100000, write), muxtest::kPacketFailed);
}

}  // namespace
