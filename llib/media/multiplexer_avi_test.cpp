/*
 * Writes small AVI files and takes them apart again with a Python walker, ffprobe, ffmpeg and the
 * library's own header probe. The fixture tests share one encoding of real H.264 and MP3 and
 * shrink the limits to force several RIFF parts; the chunk tests send packets of chosen sizes and
 * times through HandMade and compare the resulting chunk list. The walker turns a file into text
 * lines about its lists, indexes and movie chunks, from which Walk picks by prefix or id. A file
 * has to be finished before it is walked, since its sizes are filled in last.
 */
#include "llib/media/multiplexer_avi.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "llib/media/avi_format_probe.h"
#include "llib/media/multiplexer_test_support.h"
#include "llib/media/sound_encoder_mp3.h"
#include "llib/sys/components.h"

namespace {

using muxtest::Packet;

// A RIFF walker of our own, independent of the writer: every chunk with its nesting,
// the super indexes, and whether idx1, the super indexes and the standard indexes
// point at chunks of the ids and sizes they claim.
const char* kWalker = R"(
import sys, struct
data = sys.stdin.buffer.read()
def u32(at): return struct.unpack_from('<I', data, at)[0]
def cid(at): return data[at:at + 4].decode('latin1').replace(' ', '_')
chunks = {}
riff = -1
def walk(start, end, movi):
    global riff
    at = start
    while at + 8 <= end:
        name, size = cid(at), u32(at + 4)
        body = at + 8
        if body + size > end:
            print('error overrun', name, at); return
        if name in ('RIFF', 'LIST'):
            form = cid(body)
            if name == 'RIFF':
                riff += 1
                print('riff', form, size)
            else:
                print('list', riff, form, size)
            walk(body + 4, body + size, form == 'movi')
        else:
            chunks[at] = (name, size)
            if size == 16024 and not movi:
                print('super', name, u32(body + 4), cid(body + 8))
                if name == 'indx':
                    for i in range(u32(body + 4)):
                        off, sz = struct.unpack_from('<QI', data, body + 24 + 16 * i)
                        ix = cid(off)
                        if not ix.startswith('ix') or u32(off + 4) + 8 != sz:
                            print('error super entry', i)
                        base = struct.unpack_from('<Q', data, off + 20)[0]
                        for k in range(u32(off + 12)):
                            o, s = struct.unpack_from('<II', data, off + 32 + 8 * k)
                            at2 = base + o - 8
                            if cid(at2) != cid(off + 16) or u32(at2 + 4) != s & 0x7FFFFFFF:
                                print('error standard entry', ix, k)
            elif name == 'idx1':
                print('idx1', size // 16)
                for i in range(size // 16):
                    c, flags, off, sz = struct.unpack_from('<4sIII', data, body + 16 * i)
                    if data[off:off + 4] != c or u32(off + 4) != sz:
                        print('error idx1 entry', i)
            elif movi:
                print('chunk', riff, name, size)
        if size & 1 and data[body + size] != 0:
            print('error pad', at)
        at = body + size + (size & 1)
    if at != end:
        print('error gap', at, end)
walk(0, len(data), False)
)";

// Holds the walker's output in file order. A line starts with its kind, such as riff, list, super,
// idx1, chunk or error.
struct Walk {
  std::vector<std::string> lines;
  std::vector<std::string> Matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // The chunk lines ("chunk <riff> <id> <size>") of that id, as "<riff> <size>".
  std::vector<std::string> Chunks(const std::string& id) const {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
      // Lines of other kinds are split as well; fields they lack stay empty, and the test of kind
      // drops them.
      std::istringstream in(l);
      std::string kind, riff, name, size;
      in >> kind >> riff >> name >> size;
      if (kind == "chunk" && name == id) out.push_back(riff + " " + size);
    }
    return out;
  }
};

Walk WalkRiff(const std::string& path) {
  Walk w;
  // Without python3 the walk stays empty, so a comparison with a list of expected chunks fails.
  if (!qmtest::RequireTool("python3")) return w;
  w.lines = qmtest::PythonLines(kWalker, qmtest::ReadFile(path));
  // The message is evaluated just when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(w.Matching("error").empty()) << w.Matching("error").front();
  return w;
}

LMultiplexerAVI::BitmapInfoHeader H264Header(int width, int height) {
  LMultiplexerAVI::BitmapInfoHeader header;
  header.width = width;
  header.height = height;
  header.bitCount = 12;
  header.compression = LAviFourCC("H264");
  header.sizeImage = uint32_t(width * height * 4);
  return header;
}

LMp3EncodeSettings ConstantMP3(int kbps) {
  LMp3EncodeSettings settings;
  settings.constantBitrate = true;
  settings.constantBitrateKbps = kbps;
  return settings;
}

class AVIMultiplexer : public ::testing::Test {
protected:
  void SetUp() override { LComponentSetBundlesComponentsFolderForTesting(QM_LAMEBRIDGE_FOLDER); }
  void TearDown() override { LComponentSetBundlesComponentsFolderForTesting(nullptr); }

  // 3 s of 160 x 120 H.264 at 25 fps and 128 kbit/s MP3 at 44100 Hz, made once.
  static void Encode() {
    // video_ doubles as the mark that encoding has been done; being static, it carries over to the
    // next fixture test. The assertion below leaves this function alone, not its caller.
    if (!video_.empty()) return;
    video_ = muxtest::EncodeH264(160, 120, 75, 25);
    bool failed = true;
    LSoundEncoderMP3 mp3(44100, 2, 128, ConstantMP3(128), failed);
    ASSERT_FALSE(failed);
    sound_ = muxtest::EncodeSound(mp3, 44100, 2, 3.0);
  }

  // The streams into a file; the multiplexer's answers all true.
  void WriteFile(const std::string& path, const LMultiplexerAVI::Limits& limits) {
    Encode();
    // Declared before avi so that it is destroyed after it: the multiplexer's destructor calls
    // Finish, which works on this stream.
    LOutputStreamFileNotify stream(path.c_str());
    LMultiplexerAVI avi(stream, limits);
    ASSERT_EQ(avi.AddVideoStream(H264Header(160, 120), 25), LMultiplexerAVI::kStreamVideo);
    std::vector<uint8_t> format = LMultiplexerAVI::MakeMP3WaveFormat(2, 44100, 128);
    ASSERT_EQ(avi.AddSoundStream(format.data(), format.size()), LMultiplexerAVI::kStreamSound);
    ASSERT_TRUE(avi.Init());
    EXPECT_TRUE(
        muxtest::WriteAll(avi, muxtest::Interleave({{LMultiplexerAVI::kStreamVideo, &video_},
                                                    {LMultiplexerAVI::kStreamSound, &sound_}})));
    EXPECT_TRUE(avi.Finish());
    EXPECT_FALSE(stream.IsOpen());
  }

  // ffprobe counts every picture and reads both streams; ffmpeg decodes them cleanly.
  void ExpectPlayable(const std::string& path) {
    ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
    auto streams = muxtest::ProbeStreams(path);
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0]["codec_name"], "h264");
    EXPECT_EQ(streams[0]["nb_read_packets"], std::to_string(video_.size()));
    EXPECT_EQ(streams[0]["width"], "160");
    EXPECT_EQ(streams[0]["r_frame_rate"], "25/1");
    EXPECT_EQ(streams[1]["codec_name"], "mp3");
    EXPECT_EQ(streams[1]["sample_rate"], "44100");
    EXPECT_EQ(muxtest::DecodeErrors(path), "");
    // Our own probe of the header agrees.
    LAviFormat format;
    ASSERT_TRUE(LGetAviFormat(format, path.c_str()));
    // At 25 fps a picture lasts 400000 units of 100 ns, and the header stores a tenth of that.
    EXPECT_EQ(format.microSecondsPerFrame, 40000u);
    EXPECT_EQ(format.videoHandler, LAviFourCC("H264"));
    // The header's length counts video chunks, filler included, so equality also shows that no
    // empty chunk was put between the evenly spaced pictures.
    EXPECT_EQ(format.length, uint32_t(video_.size()));
  }

  qmtest::TempDir dir;
  static std::vector<Packet> video_, sound_;
};
std::vector<Packet> AVIMultiplexer::video_, AVIMultiplexer::sound_;

// Three seconds stay far below the default limits, so legacyActive_ is still set when Finish runs.
// That selects the single-RIFF form, with the index ids in the header and in the movie data
// replaced by JUNK.
TEST_F(AVIMultiplexer, ASmallFileIsOneRiffWithItsLegacyIndexAndFillerForOpenDML) {
  std::string path = dir.file("small.avi");
  WriteFile(path, {});
  Walk walk = WalkRiff(path);
  EXPECT_EQ(
      walk.Matching("riff"),
      std::vector<std::string>{"riff AVI_ " + std::to_string(qmtest::ReadFile(path).size() - 8)});
  // The 1 is the count of super index entries, which survives the renaming: Finish wrote one
  // standard index per stream.
  EXPECT_EQ(walk.Matching("super"),
            (std::vector<std::string>{"super JUNK 1 00dc", "super JUNK 1 01wb"}));
  EXPECT_EQ(walk.Matching("idx1").size(), 1u);
  EXPECT_TRUE(walk.Chunks("ix00").empty());
  EXPECT_EQ(walk.Chunks("JUNK").size(), 2u) << "the standard indexes became filler";
  EXPECT_EQ(walk.Chunks("00dc").size(), video_.size());
  // The movie list begins where the header reservation ends.
  EXPECT_EQ(walk.Matching("list 0 movi").size(), 1u);
  std::string bytes = qmtest::ReadFile(path);
  // 32402 is the header's length with a 30-byte sound format. Its last 12 bytes are the head of
  // the movi list, hence LIST at 32390 and the form type at 32398.
  ASSERT_GT(bytes.size(), 32402u);
  EXPECT_EQ(bytes.substr(32390, 4), "LIST");
  EXPECT_EQ(bytes.substr(32398, 4), "movi");
  ExpectPlayable(path);
}

TEST_F(AVIMultiplexer, PastTheLegacyLimitTheFileGoesOnInOpenDMLParts) {
  std::string path = dir.file("opendml.avi");
  LMultiplexerAVI::Limits limits;
  // The header alone takes 32402 bytes, which leaves 7598 for chunks and idx1 in the first RIFF.
  // Sound at 16000 bytes a second comes to about 48000 bytes, enough for two further parts of
  // 20000. At 20 entries an index, the 75 pictures need at least four standard indexes.
  limits.legacyIndexBytes = 40000;
  limits.riffBytes = 20000;
  limits.standardIndexEntries = 20;
  WriteFile(path, limits);
  Walk walk = WalkRiff(path);
  auto riffs = walk.Matching("riff");
  ASSERT_GE(riffs.size(), 3u) << "the first RIFF and at least two AVIX parts, of "
                              << qmtest::ReadFile(path).size();
  EXPECT_EQ(riffs[0].substr(0, 9), "riff AVI_");
  for (size_t i = 1; i < riffs.size(); ++i) EXPECT_EQ(riffs[i].substr(0, 9), "riff AVIX");
  auto supers = walk.Matching("super");
  ASSERT_EQ(supers.size(), 2u);
  EXPECT_EQ(supers[0].substr(0, 10), "super indx");
  EXPECT_EQ(supers[1].substr(0, 10), "super indx");
  EXPECT_EQ(supers[0].substr(supers[0].size() - 4), "00dc");
  EXPECT_EQ(supers[1].substr(supers[1].size() - 4), "01wb");
  // idx1 closes the first RIFF only and indexes what it holds.
  auto lines = walk.lines;
  auto idx1 =
      std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("idx1", 0) == 0; });
  ASSERT_NE(idx1, lines.end());
  // As the lines follow the file's order, an AVIX part on the next line means that nothing stands
  // behind idx1 in the first RIFF.
  EXPECT_EQ(std::next(idx1)->substr(0, 9), "riff AVIX");
  EXPECT_FALSE(walk.Chunks("ix00").empty());
  EXPECT_FALSE(walk.Chunks("ix01").empty());
  // Once there are several parts the standard indexes are in use and keep their ids.
  EXPECT_TRUE(walk.Chunks("JUNK").empty());
  ExpectPlayable(path);
}

// Hand-made packets: what the writer does with them is visible chunk by chunk.
struct HandMade {
  // The stream is constructed before the multiplexer and outlives it. Tests that do not call
  // Finish keep this object in a block of its own: its destructor completes the file, which is
  // walked after the block.
  explicit HandMade(const std::string& path, bool withSound = false)
      : stream(path.c_str()), avi(stream) {
    EXPECT_EQ(avi.AddVideoStream(H264Header(64, 48), 25), 0);
    if (withSound) {
      std::vector<uint8_t> format = LMultiplexerAVI::MakeMP3WaveFormat(2, 44100, 128);
      // 128 * 144000 / 44100 is 417.96, cut to 417, and stored little-endian at offset 24.
      EXPECT_EQ(format[24] | format[25] << 8, 417) << "nBlockSize";
      EXPECT_EQ(avi.AddSoundStream(format.data(), format.size()), 1);
    }
    EXPECT_TRUE(avi.Init());
  }
  bool Write(const Packet& p, int stream) { return muxtest::Write(avi, p, stream); }
  LOutputStreamFileNotify stream;
  LMultiplexerAVI avi;
};

TEST(AVIMultiplexerChunks, ALateFrameFollowsEmptyChunksAndOddChunksArePadded) {
  qmtest::TempDir dir;
  std::string path = dir.file("late.avi");
  {
    HandMade file(path);
    EXPECT_TRUE(file.Write(muxtest::Make(101, 0, 1, 25, kLMediaPacketKeyFrame), 0));
    EXPECT_TRUE(file.Write(muxtest::Make(60, 1, 1, 25, 0), 0));
    // This packet leaves the chunk count at 2. The next picture, at 160 ms, belongs in slot 4 and
    // therefore brings two empty chunks with it.
    EXPECT_TRUE(file.Write(muxtest::Make(0, 2, 1, 25, 0), 0)) << "nothing to write, accepted";
    // Two slots skipped; a time base of milliseconds is rescaled.
    EXPECT_TRUE(file.Write(muxtest::Make(33, 160, 1, 1000, 0), 0));
    // Both refusals come before any output, so no chunk of 10 bytes turns up in the list below.
    EXPECT_FALSE(file.Write(muxtest::Make(10, 5, 1, 25, 0), 1)) << "no sound stream";
    EXPECT_FALSE(file.Write(muxtest::Make(10, 5, 1, 25, 0), 2));
    EXPECT_TRUE(file.avi.Finish());
    EXPECT_FALSE(file.Write(muxtest::Make(10, 6, 1, 25, 0), 0)) << "finished";
  }
  Walk walk = WalkRiff(path);
  EXPECT_EQ(walk.Chunks("00dc"), (std::vector<std::string>{"0 101", "0 60", "0 0", "0 0", "0 33"}));
  // The two empty chunks have index entries too, which makes five.
  EXPECT_EQ(walk.Matching("idx1"), std::vector<std::string>{"idx1 5"});
  // idx1 keeps the unpadded sizes and flags the key frame only.
  std::string bytes = qmtest::ReadFile(path);
  // Searched from the end, because idx1 is the last chunk of a single-RIFF file.
  size_t idx1 = bytes.rfind("idx1");
  ASSERT_NE(idx1, std::string::npos);
  // The casts to uint8_t matter where char is signed: a byte of 0x80 or more would otherwise
  // spread its sign over the higher bytes.
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
  };
  // An entry is 16 bytes: id, flags, offset and size. The first starts at idx1 + 8 and the second
  // at idx1 + 24.
  EXPECT_EQ(u32(idx1 + 8 + 4), 0x10u);
  EXPECT_EQ(u32(idx1 + 8 + 12), 101u);
  EXPECT_EQ(u32(idx1 + 24 + 4), 0u);
  EXPECT_EQ(u32(idx1 + 8 + 8), 16256u) << "the first chunk lands at the end of the header";
  EXPECT_EQ(bytes.substr(16256, 4), "00dc");
  EXPECT_EQ(bytes[16256 + 8 + 101], '\0') << "the pad byte";
}

// With reordered pictures each picture's slot follows its decoding time.
TEST(AVIMultiplexerChunks, ReorderedPicturesTakeTheirSlotsByDecodingTime) {
  qmtest::TempDir dir;
  std::string path = dir.file("reordered.avi");
  {
    HandMade file(path);
    // I0 P3 B1 B2 P6 B4 B5 then a picture one slot late (P10 instead of P9).
    const int64_t pts[] = {0, 3, 1, 2, 6, 4, 5, 10};
    // The first picture sets the delay to 0 - (-2) = 2, so the slots are 0 to 6 and then 8. Seven
    // chunks exist when the last picture arrives, and one empty chunk fills slot 7.
    const int64_t dts[] = {-2, -1, 0, 1, 2, 3, 4, 6};
    // Sizes from 20 to 34 in steps of 2 identify the pictures in the walk and need no pad byte.
    for (int i = 0; i < 8; ++i)
      EXPECT_TRUE(file.Write(muxtest::Make(20 + 2 * i, pts[i], 1, 25, i == 0, dts[i]), 0));
  }
  EXPECT_EQ(WalkRiff(path).Chunks("00dc"),
            (std::vector<std::string>{"0 20", "0 22", "0 24", "0 26", "0 28", "0 30", "0 32", "0 0",
                                      "0 34"}));
}

TEST(AVIMultiplexerChunks, MP3FramesAreRecutIntoBlocksOfTheirNominalSize) {
  qmtest::TempDir dir;
  std::string path = dir.file("mp3.avi");
  {
    HandMade file(path, true);
    EXPECT_TRUE(file.Write(muxtest::Make(500, 0, 1, 25, kLMediaPacketKeyFrame), 0));
    int64_t at = 0;
    // The bytes carried over after these frames are 0, 1, 2, 2 and 3. The last 3 wait in the
    // multiplexer until its destructor runs Finish.
    for (size_t size : {417, 418, 418, 417, 418}) {
      EXPECT_TRUE(file.Write(muxtest::Make(size, at, 1, 44100, kLMediaPacketKeyFrame), 1));
      // Sound times count samples here, 1152 for an MP3 frame at this rate.
      at += 1152;
    }
  }
  // 2088 bytes: five blocks of 417, and the last 3 bytes at the end.
  EXPECT_EQ(WalkRiff(path).Chunks("01wb"),
            (std::vector<std::string>{"0 417", "0 417", "0 417", "0 417", "0 417", "0 3"}));
}

// The conversion loop may hand in pictures and sound from two threads.
TEST(AVIMultiplexerChunks, VideoAndSoundMayComeFromTwoThreads) {
  qmtest::TempDir dir;
  std::string path = dir.file("threads.avi");
  {
    HandMade file(path, true);
    std::thread sound([&] {
      for (int i = 0; i < 300; ++i)
        EXPECT_TRUE(file.Write(muxtest::Make(417, i * 1152, 1, 44100, 1), 1));
    });
    for (int i = 0; i < 200; ++i)
      EXPECT_TRUE(file.Write(muxtest::Make(999, i, 1, 25, i % 10 == 0), 0));
    // Joined inside the block, because the closing brace destroys file while the sound thread
    // would still be using it.
    sound.join();
  }
  Walk walk = WalkRiff(path);
  // Counts are compared and not the order, since the two threads interleave differently from run
  // to run. The pictures arrive in slot order from a single thread, so no filler adds to the 200.
  EXPECT_EQ(walk.Chunks("00dc").size(), 200u);
  EXPECT_EQ(walk.Chunks("01wb").size(), 300u);
  EXPECT_EQ(walk.Matching("idx1"), std::vector<std::string>{"idx1 500"});
}

TEST(AVIMultiplexerChunks, StreamsAndInitAreCheckedBeforeWriting) {
  qmtest::TempDir dir;
  LOutputStreamFileNotify stream(dir.file("refused.avi").c_str());
  LMultiplexerAVI avi(stream);
  // A refused Init leaves the object as it was, so streams can still be added and Init called
  // again below.
  EXPECT_FALSE(avi.Init()) << "no video stream";
  EXPECT_EQ(avi.AddVideoStream(H264Header(64, 48), 0.001), -1);
  EXPECT_EQ(avi.AddVideoStream(H264Header(64, 48), 30000.0 / 1001), 0);
  EXPECT_EQ(avi.AddVideoStream(H264Header(64, 48), 25), -1) << "one video stream";
  // Bytes 16 and 17 hold a cbSize of 12, which asks for 30 bytes where 20 are given.
  uint8_t shortFormat[20] = {0x55, 0, 2, 0, 0x44, 0xAC, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12, 0};
  EXPECT_EQ(avi.AddSoundStream(shortFormat, sizeof shortFormat), -1) << "cbSize runs past the end";
  LMediaPacket packet;
  muxtest::Make(10, 0, 1, 25, 1).To(packet);
  EXPECT_FALSE(avi.WritePacket(packet, 0)) << "before Init";
  EXPECT_TRUE(avi.Init());
  EXPECT_FALSE(avi.Init()) << "once";
  EXPECT_TRUE(avi.WritePacket(packet, 0));
  EXPECT_TRUE(avi.Finish());
  EXPECT_TRUE(avi.Finish()) << "the same answer again";
  LAviFormat format;
  ASSERT_TRUE(LGetAviFormat(format, dir.file("refused.avi").c_str()));
  EXPECT_EQ(format.scale, 1001u);
  EXPECT_EQ(format.rate, 30000u);
  // 1001 / 30000 s is 33366.67 microseconds, and the integer division drops the fraction.
  EXPECT_EQ(format.microSecondsPerFrame, 33366u);
}

TEST(AVIMultiplexerChunks, AFullDiskFailsAPacketOrTheFinish) {
  qmtest::TempDir dir;
  std::string path = dir.file("full.avi");
  std::vector<Packet> pictures;
  // A picture of 3001 bytes takes 3010 in the file: 8 of head, the data and a pad byte.
  for (int i = 0; i < 100; ++i) pictures.push_back(muxtest::Make(3001, i, 1, 25, i % 10 == 0));
  auto timed = muxtest::Interleave({{0, &pictures}});
  auto write = [&](LOutputStreamFileNotify& stream) {
    LMultiplexerAVI avi(stream);
    if (avi.AddVideoStream(H264Header(64, 48), 25) != 0 || !avi.Init())
      return muxtest::kPacketFailed;
    return muxtest::WriteAndFinish(avi, timed);
  };
  // A limit well above the need comes first, to learn the size of the complete file.
  EXPECT_EQ(muxtest::RunUnderFileSizeLimit(path, 1 << 30, write), muxtest::kWritten);
  const size_t size = qmtest::ReadFile(path).size();
  // Walked before the runs below write to the same path again.
  EXPECT_EQ(WalkRiff(path).Chunks("00dc").size(), 100u);
  // With 100 entries idx1 takes 1608 bytes at the very end of the file, so a limit 100 bytes short
  // cuts into it after the pictures have gone in.
  EXPECT_EQ(muxtest::RunUnderFileSizeLimit(path, size - 100, write), muxtest::kFinishFailed)
      << "the legacy index did not fit";
  // Behind the header of 16256 bytes, 27 pictures end at 97526; the 28th would reach 100536, so
  // the limit is met while packets are still being written.
  EXPECT_EQ(muxtest::RunUnderFileSizeLimit(path, 100000, write), muxtest::kPacketFailed);
}

}  // namespace
