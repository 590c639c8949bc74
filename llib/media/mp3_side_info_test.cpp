/*
 * Checks the side information parser, the main data reservoir and the shared lookup tables. The
 * first test encodes generated noise with lame at several rates and walks the resulting frames in
 * order, as each may borrow bytes from those before it. The second drives the reservoir directly
 * with a plain file of 4000 bytes. The last asks for the tables from four threads at once.
 */
#include "llib/media/mp3_shared_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "llib/media/mp3_lookup_tables.h"
#include "llib/media/mp3_stream.h"
#include "testsupport/test_support.h"

namespace {

// A failed ASSERT leaves only this helper; the calling test runs on.
void Tool(const std::vector<std::string>& argv) {
  qmtest::ToolResult r = qmtest::RunTool(argv);
  ASSERT_EQ(r.exitCode, 0) << argv[0] << ": " << r.err;
}

// loaded falls short of frames by those whose main data could not be loaded.
struct Walked {
  int frames = 0;
  int loaded = 0;
  int blockTypes[4] = {};
  bool mixed = false;
};

// Loads every frame from `first` on, checking each granule against its reservoir.
Walked WalkFrames(LMP3Stream& stream, int64_t first) {
  Walked w;
  // Lives outside the loop because the reservoir must carry over from frame to frame.
  LMP3SharedData data;
  EXPECT_TRUE(stream.MoveToFrame(first));
  while (stream.DecodeHeader()) {
    // Must be set before the side information is decoded, which takes its length and layout from
    // this header.
    data.header = stream.GetCurrentHeader();
    ++w.frames;
    if (LMP3DecodeSideInformation(data, stream.GetFile())) {
      ++w.loaded;
      int bits = 0;
      const int granules = data.header.version == 0 ? 2 : 1;
      const int channels = data.header.IsSingleChannel() ? 1 : 2;
      for (int gr = 0; gr < granules; ++gr)
        for (int ch = 0; ch < channels; ++ch) {
          const LMP3SideInfo& s = data.sideInfo.granules[gr][ch];
          bits += s.part2_3_length;
          EXPECT_LE(s.big_values, 288);
          ++w.blockTypes[s.block_type];
          w.mixed = w.mixed || s.mixed_block_flag;
        }
      EXPECT_LE(bits, data.mainData.count * 8) << "frame " << w.frames;
      EXPECT_TRUE(LMP3DecodeFrameScaleFactors(data)) << "frame " << w.frames;
    }
    // Goes to the next frame by its offset, so a frame that failed to load does not upset the
    // walk.
    stream.GetFile().SetPosition(stream.GetNextFrameOffset());
  }
  return w;
}

TEST(MP3SideInfo, EveryFrameOfEncodedFilesFitsItsReservoir) {
  ASSERT_TRUE(qmtest::RequireTool("sox") && qmtest::RequireTool("lame"));
  qmtest::TempDir dir;
  // Clicks and noise make the encoder switch to short blocks.
  Tool({"sox", "-n", "-r", "44100", "-b", "16", "-c", "2", dir.file("in.wav"), "synth", "3", "pinknoise",
        "tremolo", "7", "100", "gain", "-3"});
  const std::vector<std::vector<std::string>> variants = {
      {"-V0"}, {"-b", "320", "-p"}, {"-V5", "-m", "m", "--resample", "22.05"},
      {"-b", "64", "-m", "j", "--resample", "16"}, {"-V9", "--resample", "8"}, {"-b", "32", "--resample", "11.025"}};
  for (const auto& args : variants) {
    std::vector<std::string> argv = {"lame", "--quiet"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(dir.file("in.wav"));
    argv.push_back(dir.file("out.mp3"));
    Tool(argv);
    SCOPED_TRACE(argv[2] + " " + argv[argv.size() - 3]);
    LMP3Stream stream;
    ASSERT_EQ(stream.Open(dir.file("out.mp3").c_str(), false, true), 0);
    Walked all = WalkFrames(stream, 0);
    EXPECT_EQ(all.loaded, all.frames);
    EXPECT_EQ(all.frames, stream.GetFrameCount());
    EXPECT_GT(all.blockTypes[2], 0);
    // After a reposition the frames borrowing from the reservoir cannot be decoded until
    // it holds enough again.
    Walked later = WalkFrames(stream, 20);
    // At least one frame from 20 on must fail, which shows that the encoder borrows, and at most
    // three may, which bounds the recovery.
    EXPECT_LT(later.loaded, later.frames);
    EXPECT_GE(later.loaded, later.frames - 3);
  }
}

TEST(MP3MainData, RefusesOversizedFramesAndBorrowingBeyondItsBytes) {
  qmtest::TempDir dir;
  ASSERT_TRUE(qmtest::WriteFile(dir.file("bytes"), std::string(4000, '\x5A')));
  LMP3ReadFile file;
  ASSERT_TRUE(file.OpenData(dir.file("bytes").c_str()));
  LMP3MainData data;
  EXPECT_TRUE(data.Load(file, 0, 1000));
  EXPECT_EQ(data.count, 1000);
  // 513 bytes back is refused although 1000 are held, while 512 passes below and leaves 512 + 100
  // = 612.
  EXPECT_FALSE(data.Load(file, 513, 100));
  EXPECT_FALSE(data.Load(file, 0, 1440));
  // Neither refusal consumed input or changed the reservoir: both still stand at 1000.
  EXPECT_EQ(file.GetPosition(), 1000);
  EXPECT_EQ(data.count, 1000);
  EXPECT_TRUE(data.Load(file, 512, 100));
  EXPECT_EQ(data.count, 612);
  data.Clear();
  // Nothing is left to borrow, so the load fails, yet its 100 bytes are kept, as the 800 bits
  // below show. That is how the reservoir refills after a reposition.
  EXPECT_FALSE(data.Load(file, 10, 100));
  // The reader never leaves the valid bytes, whatever a granule claims.
  LMP3MainDataBits bits(data, 0, 1 << 20);
  EXPECT_EQ(bits.GetEnd(), 100 * 8);
  // Leaves 10 of the 4000 bytes, too few for a load of 100.
  file.SetPosition(3990);
  EXPECT_FALSE(data.Load(file, 0, 100));  // cut by the file's end
}

TEST(MP3LookupTables, BuiltOnceForThreadsOpeningAtOnce) {
  std::vector<const LMP3LookupTables*> seen(4);
  std::vector<std::thread> threads;
  // Each thread writes its own element, so the vector needs no lock.
  for (int i = 0; i < 4; ++i) threads.emplace_back([&seen, i] { seen[size_t(i)] = &GetMp3LookUpTable(); });
  for (std::thread& t : threads) t.join();
  for (const LMP3LookupTables* t : seen) EXPECT_EQ(t, seen[0]);
  const LMP3LookupTables& t = *seen[0];
  // Four steps of global gain double the value: 210 gives 1 and 214 gives 2.
  EXPECT_FLOAT_EQ(t.globalGain[210], 1.0f);
  EXPECT_FLOAT_EQ(t.globalGain[214], 2.0f);
  EXPECT_FLOAT_EQ(t.scalefactor[2], 0.5f);
  EXPECT_EQ(t.power43[0], 0.0f);
  // The entry is the index to the power 4/3: 8 gives 2 to the 4th, or 16.
  EXPECT_FLOAT_EQ(t.power43[8], 16.0f);
  EXPECT_FLOAT_EQ(t.power43[8206], float(std::pow(8206.0, 4.0 / 3.0)));
  EXPECT_FLOAT_EQ(t.matrix[0][0], float(std::cos(16 * std::acos(-1.0) / 64) * 0x80000));
  // The cosine here is zero in theory; the tolerance allows for a rounding residue enlarged by the
  // 0x80000 scale.
  EXPECT_NEAR(t.matrix[16][5], 0.0f, 1e-1f);
}

}  // namespace
