/*
 * Checks the stream layout against real encodes, hand-built bytes and a second decoder. The
 * fixture makes two WAVE inputs once, and Lame turns them into MP3 files that tests share by name.
 * Frames builds streams with chosen bit rates, where the right offsets and counts can be worked
 * out by hand. Walk lists frame offsets one after another and is the reference for seeking and
 * counting. The header parser and the frame cache have tests of their own that need no files.
 */
#include "llib/media/mp3_stream.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "testsupport/test_support.h"

namespace {

// Fixtures made once for the binary by sox and lame.
class MP3Stream : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<qmtest::TempDir>();
    ASSERT_TRUE(qmtest::RequireTool("sox") && qmtest::RequireTool("lame") && qmtest::RequireTool("mpg123"));
    // Repeatable: dither and noise would otherwise give every run other bytes, and a
    // Layer II file then now and then holds what looks like a Layer III frame chain.
    Tool({"sox", "-R", "-n", "-r", "44100", "-b", "16", "-c", "2", In("tone"), "synth", "2", "sine", "300-3000",
          "gain", "-3"});
    // The tremolo swings the loudness three times a second, so a variable-bit-rate encode of this
    // input has changing demands to follow.
    Tool({"sox", "-R", "-n", "-r", "44100", "-b", "16", "-c", "2", In("noise"), "synth", "6", "pinknoise", "tremolo",
          "3", "80", "gain", "-6"});
  }
  static void TearDownTestSuite() { dir_.reset(); }

  static std::string In(const std::string& name) { return dir_->file(name + ".wav"); }
  static std::string Path(const std::string& name) { return dir_->file(name + ".mp3"); }
  // A failed ASSERT leaves just this function, not its caller: a test goes on after a tool has
  // failed and then reports the missing output as well.
  static void Tool(const std::vector<std::string>& argv) {
    qmtest::ToolResult r = qmtest::RunTool(argv);
    ASSERT_EQ(r.exitCode, 0) << argv[0] << ": " << r.err;
  }
  // An MP3 made by lame from one of the inputs, once per name.
  static std::string Lame(const std::string& name, const std::string& input, std::vector<std::string> args) {
    // The name alone is the key: a second call with the same name gets the first file, whatever
    // its input and arguments. A new set of arguments therefore needs a new name.
    std::string path = Path(name);
    if (made_.count(name)) return path;
    std::vector<std::string> argv = {"lame", "--quiet"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(In(input));
    argv.push_back(path);
    Tool(argv);
    made_[name] = true;
    return path;
  }
  // Samples per channel that mpg123 decodes.
  static int64_t Mpg123Samples(const std::string& path, bool gapless, int channels) {
    qmtest::ToolResult r =
        qmtest::RunTool({"mpg123", "-q", gapless ? "--gapless" : "--no-gapless", "-s", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // mpg123 -s writes raw 16-bit samples to its standard output, so 352800 bytes of stereo are
    // 88200 samples per channel.
    return int64_t(r.out.size()) / 2 / channels;
  }
  static std::string Write(const std::string& name, const std::string& bytes) {
    // Unlike In and Path, this takes the whole file name with its extension. Writing the same name
    // again replaces the file, which the loops below do for their cases.
    std::string path = dir_->file(name);
    EXPECT_TRUE(qmtest::WriteFile(path, bytes));
    return path;
  }

  static std::unique_ptr<qmtest::TempDir> dir_;
  static std::map<std::string, bool> made_;
};

std::unique_ptr<qmtest::TempDir> MP3Stream::dir_;
std::map<std::string, bool> MP3Stream::made_;

// Every frame's header offset, walking from the start.
std::vector<int64_t> Walk(LMP3Stream& stream) {
  std::vector<int64_t> offsets;
  stream.MoveToFrame(0);
  LMP3ReadFile& file = stream.GetFile();
  while (true) {
    int64_t at = file.GetPosition();
    // On a file that ends at a frame boundary the walk stops here, and DecodeHeader does not call
    // DataEnded. The frame count then stays what the tag, the measure or the refinement made it,
    // so comparing it with the walk is a real check.
    if (!stream.DecodeHeader()) break;
    int64_t offset = stream.GetFrameOffset();
    // SkipFrame runs its own header search, so the file has to go back to before this frame;
    // otherwise the search would start behind its header and miss it.
    file.SetPosition(at);
    if (!stream.SkipFrame()) break;
    // Added only after SkipFrame succeeded, so a last frame cut by the data end is not listed.
    offsets.push_back(offset);
  }
  return offsets;
}

// MPEG-1 44.1 kHz stereo frames of the given bit-rate indices; the bodies are no tag.
std::string Frames(const std::vector<int>& bitRateIndices, bool padding = false) {
  std::string out;
  for (int index : bitRateIndices) {
    LMP3Header h;
    // The third byte has the bit-rate index in its upper half, 0 for 44100 Hz in the next two
    // bits, then the padding bit. Index 9 gives 0x90, which is 128 kbit/s and a frame of 417
    // bytes.
    unsigned char bytes[4] = {0xFF, 0xFB, (unsigned char)(index << 4 | (padding ? 2 : 0)), 0x00};
    EXPECT_TRUE(h.Parse(bytes));
    out += std::string(reinterpret_cast<char*>(bytes), 4);
    // The filler is not zero, so the side information counts as used and the first frame is taken
    // as sound. It also holds no 0xFF that could start a sync word.
    out += std::string(h.GetFrameLength() - 4, '\x11');
  }
  return out;
}

TEST(MP3Header, AcceptsLayerIIIOnlyAndMeasuresFrames) {
  struct Case {
    unsigned char b[4];
    bool accepted;
    int version, sampleRate, frameLength, sideInfo;
  };
  // The accepted lengths follow from the bit rate: 144 * 128000 / 44100 = 417 plus 1 of padding,
  // 144 * 320000 / 48000 = 960, 72 * 64000 / 22050 = 208 and 72 * 8000 / 8000 = 72. The rejected
  // headers each break one field of an otherwise valid one.
  const Case cases[] = {
      {{0xFF, 0xFB, 0x92, 0x44}, true, 0, 44100, 418, 32},   // 128 kbit/s, padded, joint stereo
      {{0xFF, 0xFB, 0xE4, 0xC0}, true, 0, 48000, 960, 17},   // 320 kbit/s, single channel
      {{0xFF, 0xF3, 0x80, 0x00}, true, 1, 22050, 208, 17},   // MPEG-2 64 kbit/s
      {{0xFF, 0xE3, 0x18, 0xC0}, true, 2, 8000, 72, 9},      // MPEG-2.5 8 kbit/s at 8 kHz
      {{0xFF, 0xFD, 0x90, 0x00}, false, 0, 0, 0, 0},         // Layer II
      {{0xFF, 0xFB, 0x00, 0x00}, false, 0, 0, 0, 0},         // free format
      {{0xFF, 0xFB, 0xF0, 0x00}, false, 0, 0, 0, 0},         // bit-rate index 15
      {{0xFF, 0xFB, 0x9C, 0x00}, false, 0, 0, 0, 0},         // sample-rate index 3
      {{0xFF, 0xEB, 0x90, 0x00}, false, 0, 0, 0, 0},         // reserved version
      {{0xFF, 0xDB, 0x90, 0x00}, false, 0, 0, 0, 0},         // no sync
  };
  for (const Case& c : cases) {
    LMP3Header h;
    ASSERT_EQ(h.Parse(c.b), c.accepted) << std::hex << int(c.b[1]) << int(c.b[2]);
    // The zeros in the rejected cases are fillers and are not compared.
    if (!c.accepted) continue;
    EXPECT_EQ(h.version, c.version);
    EXPECT_EQ(h.GetSampleRate(), c.sampleRate);
    EXPECT_EQ(h.GetFrameLength(), c.frameLength);
    EXPECT_EQ(h.GetSideInfoLength(), c.sideInfo);
  }
}

TEST_F(MP3Stream, LengthsMatchMpg123WithAndWithoutGaplessTrimming) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int sampleRate, channels;
    bool variable;
  };
  // The sample rates cover the three MPEG versions, and with them both frame sizes. The -p cases
  // add a CRC: if its two bytes were not allowed for, the tag would be missed and the encoder
  // delay would stay 0 instead of 576.
  const Case cases[] = {
      {"v5", {"-V5"}, 44100, 2, true},
      {"v0_48", {"-V0", "--resample", "48"}, 48000, 2, true},
      {"cbr128", {"-b", "128"}, 44100, 2, false},
      {"cbr320_crc", {"-b", "320", "-p", "--resample", "32"}, 32000, 2, false},
      {"v9_mono_22", {"-V9", "-m", "m", "--resample", "22.05"}, 22050, 1, true},
      {"cbr64_16", {"-b", "64", "-m", "j", "--resample", "16"}, 16000, 2, false},
      {"cbr64_8_crc", {"-b", "64", "-p", "--resample", "8"}, 8000, 2, false},
      {"v5_11", {"-V5", "--resample", "11.025"}, 11025, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Lame(c.name, "tone", c.args);
    LMP3Stream trimmed;
    ASSERT_EQ(trimmed.Open(path.c_str(), false, true), 0);
    EXPECT_EQ(trimmed.GetSampleRate(), c.sampleRate);
    EXPECT_EQ(trimmed.GetChannels(), c.channels);
    EXPECT_EQ(trimmed.IsVariableBitRate(), c.variable);
    EXPECT_EQ(trimmed.GetEncoderDelay(), 576);
    // The input lasts two seconds at whatever rate it was resampled to, so 88200 samples at 44100
    // Hz and 64000 at 32000 Hz. Delay and padding must cancel out exactly.
    EXPECT_EQ(trimmed.GetEndSample(), 2 * c.sampleRate);
    EXPECT_EQ(trimmed.GetEndSample(), Mpg123Samples(path, true, c.channels));
    // Position 0 is the first sample the encoder was given.
    EXPECT_EQ(trimmed.ToDecodedSample(0), 576 + 529);
    // Without trimming, delay and padding count as sound, and the length is whole frames.
    LMP3Stream whole;
    ASSERT_EQ(whole.Open(path.c_str(), false, false), 0);
    EXPECT_EQ(whole.GetEndSample(), Mpg123Samples(path, false, c.channels));
    EXPECT_EQ(whole.GetEndSample(), whole.GetDecodedLength());
    EXPECT_EQ(int64_t(Walk(whole).size()), whole.GetFrameCount());
  }
}

TEST_F(MP3Stream, MovingToAFrameFindsWhatALinearWalkFinds) {
  // The three files take different ways to a frame: the constant rate computes an offset from the
  // average length, while the other two ask the frame cache, one with a count from its tag and one
  // with an estimate.
  const std::string files[] = {Lame("noise_cbr", "noise", {"-b", "160"}),
                               Lame("noise_vbr", "noise", {"-V2"}),
                               Lame("noise_vbr_untagged", "noise", {"-V2", "-t"})};
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    LMP3Stream stream;
    ASSERT_EQ(stream.Open(path.c_str(), false, true), 0);
    // A second stream does the walking, so the cache of the first one starts with just the frames
    // read by Open and has to find the others through MoveToFrame.
    LMP3Stream walked;
    ASSERT_EQ(walked.Open(path.c_str(), false, true), 0);
    std::vector<int64_t> offsets = Walk(walked);
    ASSERT_GT(offsets.size(), 200u);
    EXPECT_EQ(walked.GetFrameCount(), int64_t(offsets.size()));
    // The fixed seed gives the same targets in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<int64_t> targets = {0, int64_t(offsets.size()) - 1};
    for (int i = 0; i < 200; ++i) targets.push_back(int64_t(random() % offsets.size()));
    for (int64_t frame : targets) {
      ASSERT_TRUE(stream.MoveToFrame(frame)) << frame;
      // MoveToFrame leaves the file before the target frame, so this search must find the target
      // itself and not the one after it.
      ASSERT_TRUE(stream.DecodeHeader());
      EXPECT_EQ(stream.GetFrameOffset(), offsets[size_t(frame)]) << frame;
    }
    // An untagged estimate may be high: moving past the end corrects it.
    EXPECT_FALSE(stream.MoveToFrame(int64_t(offsets.size())));
    EXPECT_EQ(stream.GetFrameCount(), int64_t(offsets.size()));
  }
}

TEST_F(MP3Stream, UntaggedVariableRateIsEstimatedThenExactWhenScanned) {
  std::string path = Lame("noise_vbr_untagged", "noise", {"-V2", "-t"});
  // The file has no tag frame and nothing is trimmed, so the decoded samples divided by 1152 are
  // the number of frames.
  int64_t exact = Mpg123Samples(path, false, 2) / 1152;
  LMP3Stream estimated;
  ASSERT_EQ(estimated.Open(path.c_str(), false, true), 0);
  EXPECT_TRUE(estimated.IsVariableBitRate());
  EXPECT_FALSE(estimated.IsCountFromTag());
  // Without a scan the count rests on the average bit rate of the first frames, hence the
  // tolerance of a tenth. The scan below reaches the end and must be exact.
  EXPECT_NEAR(double(estimated.GetFrameCount()), double(exact), exact * 0.1);
  LMP3Stream scanned;
  ASSERT_EQ(scanned.Open(path.c_str(), true, true), 0);
  EXPECT_EQ(scanned.GetFrameCount(), exact);
}

TEST_F(MP3Stream, XingTagWithoutCountIsMeasuredAndNotDecoded) {
  std::string tagged = qmtest::ReadFile(Lame("noise_vbr", "noise", {"-V2"}));
  size_t xing = tagged.find("Xing");
  ASSERT_NE(xing, std::string::npos);
  std::string edited = tagged;
  // The flags are the four big-endian bytes behind the name, so the lowest bit of the last one
  // says that a frame count follows. Clearing it leaves the rest of the tag in place.
  edited[xing + 7] = char(edited[xing + 7] & ~1);
  std::string path = Write("nocount.mp3", edited);
  LMP3Stream stream;
  ASSERT_EQ(stream.Open(path.c_str(), true, true), 0);
  EXPECT_FALSE(stream.IsCountFromTag());
  EXPECT_TRUE(stream.IsVariableBitRate());
  LMP3Header first;
  ASSERT_TRUE(first.Parse(reinterpret_cast<const unsigned char*>(tagged.data())));
  // The side information of the tag frame is all zeros, so the data must start one frame later
  // even though the tag gave no count.
  EXPECT_EQ(stream.GetFile().dataStart, first.GetFrameLength());
  LMP3Stream counted;
  ASSERT_EQ(counted.Open(Path("noise_vbr").c_str(), false, true), 0);
  EXPECT_EQ(stream.GetFrameCount(), counted.GetFrameCount());
  // Equal end samples show that the LAME delay and padding are still read from a tag without a
  // count.
  EXPECT_EQ(stream.GetEndSample(), counted.GetEndSample());
}

TEST_F(MP3Stream, VariableRateNeedsAChangeFromTheFifthFrame) {
  struct Case {
    std::vector<int> rates;
    bool variable;
  };
  std::vector<int> steady(30, 9);
  std::vector<int> fifthDiffers = steady, thirdDiffers = steady, lastDiffers = steady;
  // Index 4 is the fifth measured frame, here 192 kbit/s after 128, and it counts as a change.
  // With index 2 the rate rises at the third frame and falls back at the fourth, both too early to
  // count; the fifth equals the fourth.
  fifthDiffers[4] = 11;
  thirdDiffers[2] = 11;
  lastDiffers[29] = 5;
  const Case cases[] = {{steady, false}, {fifthDiffers, true}, {thirdDiffers, false}, {lastDiffers, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    // The measure starts behind the first frame.
    std::vector<int> frames = {9};
    frames.insert(frames.end(), c.rates.begin(), c.rates.end());
    std::string path = Write("rates.mp3", Frames(frames));
    LMP3Stream stream;
    ASSERT_EQ(stream.Open(path.c_str(), true, true), 0);
    EXPECT_EQ(stream.IsVariableBitRate(), c.variable);
    // A constant rate is measured from the first frame's; a variable one is walked.
    if (c.variable) {
      // The constant case with one longer frame could not pass this: 30 * 417 + 626 = 13136 bytes
      // over 417 is 31.5, rounded to 32, while 31 frames are there.
      EXPECT_EQ(stream.GetFrameCount(), int64_t(frames.size()));
    }
  }
}

TEST_F(MP3Stream, TagsAroundTheFramesAreNotAudio) {
  std::string frames = Frames(std::vector<int>(40, 9));
  // The lengths are spelled out because the literals contain zero bytes, at which a plain
  // conversion would stop. The tag size has 7 bits per byte, so 0 0 1 0 means 128, and with the
  // 10-byte header the frames begin at 138.
  std::string id3v2 = std::string("ID3\x03\x00\x00\x00\x00\x01\x00", 10) + std::string(128, 'x');
  // A size byte of 0x80 or more: not a tag we can measure, scanned for a sync word.
  std::string badSize = std::string("ID3\x03\x00\x00\x00\x00\x80\x00", 10);
  // These 128 bytes carry a valid frame header right behind the name, so a search that ran on into
  // the tag would find one there.
  std::string id3v1 = "TAG" + std::string("\xFF\xFB\x90\x00", 4) + std::string(121, '\x11');
  struct Case {
    std::string bytes;
    int64_t dataStart;
  };
  const Case cases[] = {{id3v2 + frames, 138}, {badSize + frames, 10}, {frames + id3v1, 0},
                        {id3v2 + frames + id3v1, 138}};
  for (const Case& c : cases) {
    std::string path = Write("tags.mp3", c.bytes);
    LMP3Stream stream;
    ASSERT_EQ(stream.Open(path.c_str(), true, false), 0);
    EXPECT_EQ(stream.GetFile().dataStart, c.dataStart);
    EXPECT_EQ(stream.GetFrameCount(), 40);
    EXPECT_EQ(int64_t(Walk(stream).size()), 40);
  }
}

TEST_F(MP3Stream, VbriTagGivesTheCountAndIsNotAudio) {
  std::string frames = Frames(std::vector<int>(30, 9));
  std::string tag = Frames({9});
  const unsigned char vbri[18] = {'V', 'B', 'R', 'I', 0, 1, 4, 0x50, 0, 75, 0, 0, 0x30, 0, 0, 0, 0, 30};
  // The tag goes 36 bytes into the frame, behind 4 of header and 32 of side information. That side
  // information is not zero, so it is the tag's name alone that keeps this frame out of the sound.
  tag.replace(36, 18, reinterpret_cast<const char*>(vbri), 18);
  std::string path = Write("vbri.mp3", tag + frames);
  LMP3Stream stream;
  ASSERT_EQ(stream.Open(path.c_str(), false, true), 0);
  EXPECT_TRUE(stream.IsVariableBitRate());
  EXPECT_TRUE(stream.IsCountFromTag());
  // The count is the tag's last four bytes, 30, and leaves out the tag frame itself.
  EXPECT_EQ(stream.GetFrameCount(), 30);
  EXPECT_EQ(stream.GetFile().dataStart, int64_t(tag.size()));
  EXPECT_EQ(int64_t(Walk(stream).size()), 30);
}

// Two 32 kbit/s Layer III headers, a frame apart, at `at`: what a false sync in another
// layer's data may look like.
std::string PlantLayerIII(std::string bytes, size_t at) {
  const char header[4] = {'\xFF', '\xFB', '\x10', '\xC4'};
  // A 32 kbit/s frame at 44100 Hz is 104 bytes long, so the second header lies exactly where the
  // first one says the next frame begins.
  for (size_t offset : {at, at + 104}) bytes.replace(offset, 4, header, 4);
  return bytes;
}

TEST_F(MP3Stream, BadFilesFailWithTheirCodes) {
  std::string one = Frames({9});
  std::string freeFormat = Frames(std::vector<int>(20, 9));
  // Clears the bit-rate index in the third byte of each 417-byte frame, which marks it as free
  // format.
  for (size_t at = 0; at < freeFormat.size(); at += 417) freeFormat[at + 2] = 0x00;
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  std::string layer2 = dir_->file("layer2.mp3"), layer2Low = dir_->file("layer2_22.mp3");
  Tool({"ffmpeg", "-v", "error", "-y", "-i", In("tone"), "-c:a", "mp2", "-f", "mp2", layer2});
  Tool({"ffmpeg", "-v", "error", "-y", "-i", In("tone"), "-ar", "22050", "-c:a", "mp2", "-b:a", "64k", "-f", "mp2",
        layer2Low});
  // Layer I, 288 kbit/s at 44.1 kHz: 312-byte frames of silence.
  std::string layer1;
  for (int i = 0; i < 20; ++i) layer1 += std::string("\xFF\xFF\x90\x00", 4) + std::string(308, '\0');
  struct Case {
    std::string path;
    unsigned char error;
  };
  // The files are written while this array is built, before the loop opens the first of them, so
  // each needs a name of its own. The single frame fails because the measure must find at least
  // one more frame behind the first.
  const Case cases[] = {{dir_->file("missing.mp3"), 4},
                        {dir_->file(""), 4},  // a folder
                        {Write("empty.mp3", ""), 3},
                        {Write("text.mp3", std::string(70000, 'a')), 3},
                        {Write("one.mp3", one), 3},
                        {Write("free.mp3", freeFormat), 3},
                        {layer2, 3},
                        {layer2Low, 3},
                        {Write("layer1.mp3", layer1), 3},
                        // Layer III headers inside the first frame of another layer.
                        {Write("layer2_planted.mp3", PlantLayerIII(qmtest::ReadFile(layer2), 40)), 3},
                        {Write("layer2_22_planted.mp3", PlantLayerIII(qmtest::ReadFile(layer2Low), 40)), 3},
                        {Write("layer1_planted.mp3", PlantLayerIII(layer1, 30)), 3}};
  for (const Case& c : cases) {
    LMP3Stream stream;
    EXPECT_EQ(stream.Open(c.path.c_str(), false, true), c.error) << c.path;
  }
  // A lone Layer II header in the junk before a Layer III stream is no reason to refuse it.
  std::string junk = std::string(300, '\x11');
  junk.replace(10, 4, "\xFF\xFD\x90\x00", 4);
  LMP3Stream stream;
  ASSERT_EQ(stream.Open(Write("junk_first.mp3", junk + qmtest::ReadFile(Lame("cbr128", "tone", {"-b", "128"}))).c_str(),
                        false, true),
            0);
  LMP3Stream plain;
  ASSERT_EQ(plain.Open(Path("cbr128").c_str(), false, true), 0);
  // Equal counts show that the junk in front was left out of the length from which the frames are
  // computed.
  EXPECT_EQ(stream.GetFrameCount(), plain.GetFrameCount());
}

TEST_F(MP3Stream, TruncatedFileEndsAtItsLastWholeFrame) {
  std::string bytes = qmtest::ReadFile(Lame("cbr128", "tone", {"-b", "128"}));
  LMP3Stream whole;
  ASSERT_EQ(whole.Open(Path("cbr128").c_str(), false, false), 0);
  std::vector<int64_t> offsets = Walk(whole);
  // The cut falls 100 bytes into frame 40, counted from 0. Its header can still be read but its
  // end lies behind the data, so frames 0 to 39 remain.
  std::string path = Write("cut.mp3", bytes.substr(0, size_t(offsets[40] + 100)));
  LMP3Stream cut;
  ASSERT_EQ(cut.Open(path.c_str(), false, false), 0);
  // A reposition to frame 45 walks from 23 frames before it.
  ASSERT_TRUE(cut.MoveToFrame(22));
  while (cut.GetFrameIndex() < 45 && cut.SkipFrame()) {
  }
  // SkipFrame failed on the cut frame without counting it, so the index stays at 40, which is also
  // the number of whole frames.
  EXPECT_EQ(cut.GetFrameIndex(), 40);
  EXPECT_EQ(cut.GetFrameCount(), 40);
}

TEST(MP3FrameCache, SizedByTheDataAndGrowingAsFramesAreFound) {
  LMP3FrameCache cache;
  cache.Init(1000 * 1152, 1152);
  EXPECT_EQ(cache.GetEntries(), 1000u);
  LMP3FramePosition found;
  EXPECT_FALSE(cache.GetNearestPreviousFrame(10, found));
  EXPECT_TRUE(cache.FrameFound(10, 5000));
  // A frame that is already known is refused and keeps its first offset: the lookup further down
  // still answers 5000, not 6000.
  EXPECT_FALSE(cache.FrameFound(10, 6000));
  EXPECT_TRUE(cache.FrameFound(5000, 99999));
  // Frame 5000 lies beyond the 1000 entries asked for, and holding it takes at least 5001.
  EXPECT_GE(cache.GetEntries(), 5001u);
  ASSERT_TRUE(cache.GetNearestPreviousFrame(4999, found));
  EXPECT_EQ(found.frame, 10);
  EXPECT_EQ(found.offset, 5000);
  ASSERT_TRUE(cache.GetNearestPreviousFrame(6000, found));
  EXPECT_EQ(found.frame, 5000);

  // Entries shared by several frames never answer with a later frame.
  cache.Init((LMP3FrameCache::kMaxEntries * 3) * int64_t(576), 576);
  EXPECT_EQ(cache.GetEntries(), size_t(LMP3FrameCache::kMaxEntries));
  EXPECT_TRUE(cache.FrameFound(7, 700));
  EXPECT_TRUE(cache.FrameFound(3, 300));
  ASSERT_TRUE(cache.GetNearestPreviousFrame(8, found));
  EXPECT_EQ(found.frame, 7);
  // Frame 7 is known but comes after 6, so the answer has to go back to 3. Starting at 7 would
  // make a forward walk miss its target.
  ASSERT_TRUE(cache.GetNearestPreviousFrame(6, found));
  EXPECT_EQ(found.frame, 3);
}

TEST_F(MP3Stream, HugeTagCountAsksOnlyForWhatTheFileCanHold) {
  std::string bytes = qmtest::ReadFile(Lame("v5", "tone", {"-V5"}));
  size_t xing = bytes.find("Xing");
  ASSERT_NE(xing, std::string::npos);
  // The count follows the name and the flags, so it starts at byte 8. Four bytes of 0xFF read as
  // 4294967295.
  for (int i = 0; i < 4; ++i) bytes[xing + 8 + i] = '\xFF';
  std::string path = Write("huge.mp3", bytes);
  LMP3Stream stream;
  ASSERT_EQ(stream.Open(path.c_str(), false, true), 0);
  EXPECT_EQ(stream.GetFrameCount(), 4294967295);
  // No frame at 44100 Hz is shorter than 104 bytes, so the size of the file limits the table and
  // not the tag's count.
  EXPECT_LE(stream.GetFrameCache().GetEntries(), bytes.size() / 104 + 1);
  // Moving past the real end finds the real count.
  LMP3Stream real;
  ASSERT_EQ(real.Open(Path("v5").c_str(), false, true), 0);
  // Two seconds hold far fewer than 1000 frames, so the walk runs out of data and the count
  // becomes the number of frames passed.
  EXPECT_FALSE(stream.MoveToFrame(1000));
  EXPECT_EQ(stream.GetFrameCount(), real.GetFrameCount());
}

}  // namespace
