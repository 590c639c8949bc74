/*
 * Checks the motion blur source against its formula, worked out a second time on plain bytes.
 * Frames plays a list of pictures and counts its use, Open puts an LMotionBlurSource on top, and
 * the tests read through the handle and compare the outputs with what Expected makes of the clip.
 * The rule they hold it to: every second frame is stored once it has been shown, and later outputs
 * mix the stored ones. The order of reads and seeks matters, since history and count carry over
 * from one read to the next.
 */
#include "llib/effects/motion_blur_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "llib/effects/effect_render_test_support.h"
#include "llib/gen/cpu_features.h"
#include "llib/graphics/pixel_classes.h"

namespace {

using effecttest::Bytes;
using effecttest::FromBytes;

// Frame i of a clip: random bytes (alpha too), or all of one alpha.
LImageBuffer Picture(int i, int width = 21, int height = 5, int alpha = -1) {
  LImageBuffer image = FromBytes(qmtest::RandomBytes(size_t(width) * height * 4, unsigned(100 + i)), width, height);
  if (alpha >= 0)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.GetPictureRowAs<LPFB8G8R8A8>(y)[x].a = uint8_t(alpha);
  return image;
}

// Counts its reads and seeks; frame i shows pictures[i] at times[i]. A read of index
// failAt fails; a stop asked before a read is seen there too.
class Frames : public LVideoSourceBase {
public:
  Frames(std::vector<LImageBuffer> pictures, double rate) : pictures_(std::move(pictures)) {
    format = LVideoFormat(pictures_[0].GetFormat(), rate);
    length = int(pictures_.size() * 1000 / rate);
    // Times are cut to whole milliseconds, at 60 frames a second 0, 16, 33, 50. The tests work out
    // positions and seek targets by the same expression, so they match exactly.
    for (size_t i = 0; i < pictures_.size(); ++i) times_.push_back(int(i * 1000.0 / rate));
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    ++reads;
    // A failure leaves next_ where it is, so the same frame can be read once failAt is reset; the
    // attempt still counts in reads.
    if (next_ >= pictures_.size() || int(next_) == failAt) return false;
    frame.SetFrame(pictures_[next_].GetFormat(), times_[next_]);
    LImageBufferCopy(frame.image, pictures_[next_]);
    position = times_[next_++];
    return true;
  }
  // Lands on the first frame whose time is not below target: at 25 frames a second 200 gives frame
  // 5 and 201 gives frame 6. A target past the last time leaves the source at its end.
  bool Seek(int target) override {
    ++seeks;
    next_ = 0;
    while (next_ < times_.size() && times_[next_] < target) ++next_;
    return true;
  }
  bool IsEnd() override { return next_ >= pictures_.size(); }

  int reads = 0, seeks = 0, failAt = -1;

private:
  std::vector<LImageBuffer> pictures_;
  std::vector<int> times_;
  size_t next_ = 0;
};

// The formula, written again: D mixed with E at weight w.
void Mix(std::string& d, const std::string& e, float w) {
  for (size_t p = 0; p < d.size(); p += 4) {
    // The earlier pixel's own alpha scales the weight: at w = 0.8 an alpha of 255 gives k = 0.8,
    // an alpha of 0 gives k = 0.
    const float k = float(uint8_t(e[p + 3])) / 255.0f * w;
    // Both products are cut to whole numbers before they are added: 201 over 101 at k = 0.8 gives
    // 160 + 20 = 180, not 181. Cutting the sum instead would break the byte for byte comparisons.
    for (size_t c = 0; c < 3; ++c)
      d[p + c] = char(int(float(uint8_t(e[p + c])) * k) + int(float(uint8_t(d[p + c])) * (1.0f - k)));
    // Alpha is taken over, not mixed, so after several calls d carries the alpha of the last e.
    d[p + 3] = e[p + 3];
  }
}

// The earlier frames come oldest first, and the oldest gets the largest weight: three of them mix
// at 0.8, 0.6 and 0.4. The closing mix with f brings the current frame and its alpha back on top.
std::string Expected(const std::string& f, const std::vector<std::string>& earlier) {
  if (earlier.empty()) return f;
  std::string out = f;
  const float step = 0.6f / float(earlier.size());
  float w = 0.8f;
  for (const std::string& e : earlier) Mix(out, e, w), w -= step;
  Mix(out, f, 0.4f);
  return out;
}

LEffectMotionBlur Blur(double ms) {
  LEffectMotionBlur item;
  item.SetConstant(ms);
  return item;
}

// The two plain pointers let a test look at the read counts and the history; they are good only
// while handle lives.
struct Blurred {
  Frames* frames;
  LMotionBlurSource* blur;
  LVideoSource handle;
};

Blurred Open(std::vector<LImageBuffer> pictures, double rate, const LEffectMotionBlur& item) {
  auto* frames = new Frames(std::move(pictures), rate);
  const LVideoFormat format = frames->GetFormat();
  auto* blur = new LMotionBlurSource(LVideoSource(frames), item, format);
  return {frames, blur, LVideoSource(blur)};
}

// The bytes stay with the test as the reference, because Open takes the images over; Pictures
// makes images of them again.
std::vector<std::string> Clip(int count, int width = 21, int height = 5) {
  std::vector<std::string> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(Bytes(Picture(i, width, height)));
  return bytes;
}

std::vector<LImageBuffer> Pictures(const std::vector<std::string>& bytes, int width = 21, int height = 5) {
  std::vector<LImageBuffer> out;
  for (const std::string& b : bytes) out.push_back(FromBytes(b, width, height));
  return out;
}

TEST(MotionBlur, EveryOutputIsTheFormulaOverTheFramesTheRuleKeeps) {
  struct Case {
    double rate;
    double ms;
    int width;
    int count;
  };
  // The AVX2 rows and the scalar ones alike; widths that leave a remainder.
  const bool had = gbOptCPUSupportAVX2;
  // Where the processor has no AVX2, had is false and both passes run the scalar rows, so the flag
  // is never raised on a machine that lacks the instructions.
  for (bool avx2 : {false, had})
    for (const Case c : {Case{25, 300, 21, 14}, Case{50, 800, 37, 50}, Case{25, 40, 8, 6}, Case{60, 100, 3, 12}}) {
      gbOptCPUSupportAVX2 = avx2;
      const std::vector<std::string> clip = Clip(c.count, c.width);
      Blurred run = Open(Pictures(clip, c.width), c.rate, Blur(c.ms));
      LProcessInterfaceVoid process;
      LVideoFrame frame;
      std::vector<int> times;
      for (int i = 0; i < c.count; ++i) times.push_back(int(i * 1000.0 / c.rate));
      std::vector<int> history;
      for (int i = 0; i < c.count; ++i) {
        ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
        std::vector<std::string> earlier;
        for (int j : history) earlier.push_back(clip[size_t(j)]);
        ASSERT_EQ(Bytes(frame.image), Expected(clip[size_t(i)], earlier))
            << "rate " << c.rate << " ms " << c.ms << " frame " << i << " avx2 " << avx2;
        EXPECT_EQ(frame.position, times[size_t(i)]);
        // Odd frames are stored, and only after the comparison above, so a frame is never part of
        // its own history.
        if (i % 2 == 1) {
          // One entry at most leaves for each that enters. At 25 frames a second and 300 ms, frame
          // 9 (360 ms) drops frame 1 (40 ms), 320 ms back. At 50 and 800 ms the cap of 20 acts
          // first: frame 41 drops frame 1, though 820 - 20 is just 800.
          if (history.size() == 20 || (!history.empty() && times[size_t(i)] - times[size_t(history.front())] > int(c.ms)))
            history.erase(history.begin());
          history.push_back(i);
        }
        EXPECT_EQ(run.blur->GetHistorySize(), int(history.size()));
      }
    }
  // The flag is global, so later tests would otherwise run with the last value set here.
  gbOptCPUSupportAVX2 = had;
}

TEST(MotionBlur, TheFirstTwoFramesAfterASeekToTheStartAreTheirOwnThenOneEarlierFrameMixesAtPointEight) {
  const std::vector<std::string> clip = Clip(8);
  Blurred run = Open(Pictures(clip), 25, Blur(300));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  // From the start and again after a seek back to it, which empties the history and
  // starts the count again.
  for (const int pass : {0, 1}) {
    if (pass != 0) {
      ASSERT_TRUE(run.handle.Seek(0));
      EXPECT_EQ(run.blur->GetHistorySize(), 0);
      EXPECT_EQ(run.frames->seeks, 1);
    }
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
      EXPECT_EQ(Bytes(frame.image), clip[size_t(i)]) << "frame " << i;
    }
    ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
    // Frame 1 is the one entry by now. The two weights are written out here, so this test does not
    // lean on Expected.
    std::string third = clip[2];
    Mix(third, clip[1], 0.8f);
    Mix(third, clip[2], 0.4f);
    EXPECT_EQ(Bytes(frame.image), third);
    EXPECT_EQ(frame.position, 80);
  }
}

// A seek into the clip, as a jump of the preview makes, reads the frames before the
// target into the history: the frames from there equal those of a read from the start.
TEST(MotionBlur, ASeekShowsTheFramesAsAReadFromTheStartDoes) {
  struct Case {
    double rate;
    double ms;
  } cases[] = {{25, 300}, {25, 800}, {60, 800}, {50, 40}};
  for (const Case c : cases) {
    const int count = 70;
    const std::vector<std::string> clip = Clip(count, 6, 2);
    Blurred run = Open(Pictures(clip, 6, 2), c.rate, Blur(c.ms));
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    std::vector<std::string> straight;
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
      straight.push_back(Bytes(frame.image));
    }
    // Odd and even targets both matter: whether a frame is stored depends on its place in the
    // count, so frames read ahead must fall on the same places as in the straight read, or later
    // outputs would mix the wrong neighbours.
    for (const int target : {1, 2, 7, 30, 45, 61}) {
      const int at = int(target * 1000.0 / c.rate);
      const int reads = run.frames->reads;
      ASSERT_TRUE(run.handle.Seek(at));
      // Twenty stored frames, one in two, reach back 40 frames at most; one more read lets an odd
      // target's run begin on an even place.
      EXPECT_LE(run.frames->reads - reads, 41) << "no further back than the history reaches";
      for (int i = target; i < target + 4 && i < count; ++i) {
        ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
        EXPECT_EQ(frame.position, int(i * 1000.0 / c.rate));
        EXPECT_TRUE(Bytes(frame.image) == straight[size_t(i)])
            << "rate " << c.rate << " ms " << c.ms << " frame " << i << " after a seek to " << target;
      }
    }
  }
  // A disabled item reads nothing ahead.
  const std::vector<std::string> clip = Clip(8);
  Blurred off = Open(Pictures(clip), 25, Blur(0));
  ASSERT_TRUE(off.handle.Seek(200));
  EXPECT_EQ(off.frames->reads, 0);
}

TEST(MotionBlur, AnEarlierFrameOfAlphaZeroLeavesTheColoursAndTheLastMixRestoresTheAlpha) {
  std::vector<LImageBuffer> pictures;
  pictures.push_back(Picture(0));
  pictures.push_back(Picture(1, 21, 5, 0));
  pictures.push_back(Picture(2, 21, 5, 200));
  // Taken before the pictures are moved into the source.
  const std::string f = Bytes(pictures[2]);
  Blurred run = Open(std::move(pictures), 25, Blur(300));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
  LImageBuffer expected = FromBytes(f, 21, 5);
  LImageBuffer transparent = Picture(1, 21, 5, 0);
  // Replays the source's two mixes by hand. Alpha 0 makes the weight 0, so colours stay and alpha
  // drops to 0; the frame mixed with itself at 0.4 then brings back 200. The final colours are
  // compared with this replay, not with f, since two cut products can lose one.
  ASSERT_TRUE(LMotionBlurSource::BlendImages(expected, transparent, 0.8f));
  EXPECT_EQ(expected.GetPictureRowAs<LPFB8G8R8A8>(0)[0].a, 0);
  for (size_t p = 0; p < f.size(); p += 4)
    for (size_t c = 0; c < 3; ++c) ASSERT_EQ(Bytes(expected)[p + c], f[p + c]);
  LImageBuffer own = FromBytes(f, 21, 5);
  ASSERT_TRUE(LMotionBlurSource::BlendImages(expected, own, 0.4f));
  EXPECT_EQ(Bytes(frame.image), Bytes(expected));
  EXPECT_EQ(frame.image.GetPictureRowAs<LPFB8G8R8A8>(0)[0].a, 200);
}

// The most nodes the history holds over 60 reads, and whether the nodes stay the same
// once it is full (the oldest reused, none made).
TEST(MotionBlur, TheHistoryGrowsByTheLengthAndRecyclesItsNodes) {
  struct Case {
    double rate;
    double ms;
    // Follows from the distance between stored frames, two frame times. At 50 a second that is 40
    // ms: eight span 280 ms, a ninth would make 320, over 300. At 25 it is 80 ms, so a length of
    // 40 keeps one. At 60, twenty span about 633 ms, so 800 meets the cap first.
    int most;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (const Case c : {Case{25, 40, 1}, Case{60, 800, 20}, Case{50, 300, 8}, Case{60, 5000, 20},
                       // Held to 40 ms: at 60 frames a second two stored frames lie 33 ms apart.
                       Case{60, -10, 2}, Case{60, nan, 2}, Case{60, -inf, 2}, Case{60, 40, 2}}) {
    std::vector<LImageBuffer> pictures;
    for (int i = 0; i < 60; ++i) pictures.push_back(Picture(i, 4, 2));
    Blurred run = Open(std::move(pictures), c.rate, Blur(c.ms));
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    int most = 0;
    // Node addresses when the history first holds 20. They are compared as a set, because reuse
    // changes the order of the nodes but not which ones there are.
    std::set<const LVideoFrameListable*> full;
    for (int i = 0; i < 60; ++i) {
      ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
      most = std::max(most, run.blur->GetHistorySize());
      std::set<const LVideoFrameListable*> nodes;
      int32_t last = -1;
      for (const LVideoFrameListable* n = run.blur->GetHistory(); n; n = n->next.Get()) {
        nodes.insert(n);
        EXPECT_GT(n->frame.position, last) << "oldest first";
        last = n->frame.position;
      }
      if (run.blur->GetHistorySize() == 20) {
        if (full.empty()) full = nodes;
        EXPECT_EQ(nodes, full) << "read " << i;
      }
    }
    EXPECT_EQ(most, c.most) << "rate " << c.rate << " ms " << c.ms;
  }
}

TEST(MotionBlur, ASizeChangeEmptiesTheHistoryAndGoesOnAsAfterASeek) {
  std::vector<LImageBuffer> pictures;
  for (int i = 0; i < 4; ++i) pictures.push_back(Picture(i));
  // Frames takes its format from the first picture, so the new size shows only in the frames
  // themselves.
  for (int i = 4; i < 8; ++i) pictures.push_back(Picture(i, 9, 7));
  const std::string fifth = Bytes(pictures[4]), sixth = Bytes(pictures[5]), seventh = Bytes(pictures[6]);
  Blurred run = Open(std::move(pictures), 25, Blur(800));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(run.blur->GetHistorySize(), 2);
  ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(Bytes(frame.image), fifth);
  EXPECT_EQ(run.blur->GetHistorySize(), 0);
  // Second frame of the new size: it still finds no history, but is stored afterwards, as the
  // seventh frame's mix shows.
  ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(Bytes(frame.image), sixth);
  ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(Bytes(frame.image), Expected(seventh, {sixth}));
}

class Stopping : public LProcessInterfaceVoid {
public:
  bool IsToStop() override { return true; }
};

TEST(MotionBlur, AStopOrAFailedReadAnswersFalseAndKeepsHistoryAndCounter) {
  const std::vector<std::string> clip = Clip(6);
  Blurred run = Open(Pictures(clip), 25, Blur(800));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
  ASSERT_EQ(run.blur->GetHistorySize(), 1);
  Stopping stop;
  const int reads = run.frames->reads;
  EXPECT_FALSE(run.handle.ReadFrame(stop, frame, kLWaitForever));
  EXPECT_EQ(run.frames->reads, reads) << "a stop reads nothing";
  run.frames->failAt = 3;
  // failAt names the frame due next, so this read gets as far as the source and fails there.
  EXPECT_FALSE(run.handle.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(run.blur->GetHistorySize(), 1);
  run.frames->failAt = -1;
  // The fourth frame is still the one that stores (the counter kept its place).
  ASSERT_TRUE(run.handle.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(Bytes(frame.image), Expected(clip[3], {clip[1]}));
  EXPECT_EQ(run.blur->GetHistorySize(), 2);
}

// A picture in another store whose format is too large to copy: the output cannot be had.
class Huge : public LVideoSourceBase {
public:
  // At four bytes a pixel this comes to 6,400,000,000 bytes.
  Huge() { format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, 40000, 40000), 25); }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    // Two small frames come first, 16 bytes each, so that the history holds the second one when
    // the large frame arrives.
    if (reads++ < 2) {
      frame.SetFrame(LImageFormat(LPF_B8G8R8A8, 2, 2), reads * 40);
      std::memset(frame.image.GetData(), 7, 16);
      return true;
    }
    // Only the 16 bytes of pixel_ stand behind this large format, so the read has to fail before
    // the picture's pixels are touched.
    frame.image.AllocateNewStore(format.imageFormat, new stagetest::LentStore(pixel_));
    frame.position = reads * 40;
    return frame.IsValid();
  }
  bool Seek(int) override { return true; }
  bool IsEnd() override { return false; }
  int reads = 0;

private:
  unsigned char pixel_[16] = {};
};

TEST(MotionBlur, AnOutputThatCannotBeAllocatedFailsTheReadAndKeepsTheHistory) {
  auto* blur = new LMotionBlurSource(LVideoSource(new Huge), Blur(300), LVideoFormat());
  LVideoSource handle(blur);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(handle.ReadFrame(process, frame, kLWaitForever));
  ASSERT_EQ(blur->GetHistorySize(), 1);
  EXPECT_FALSE(handle.ReadFrame(process, frame, kLWaitForever));
  // The large frame differs in size from the stored one, which alone would empty the history; an
  // entry still there shows that the output is obtained first.
  EXPECT_EQ(blur->GetHistorySize(), 1);
}

TEST(MotionBlur, BlendImagesRefusesImagesOfTwoLayouts) {
  // Widths of 21 and 20: the refusal has to come before the first write, as a must stay byte for
  // byte the same.
  LImageBuffer a = Picture(0), b = Picture(1, 20, 5);
  const std::string before = Bytes(a);
  EXPECT_FALSE(LMotionBlurSource::BlendImages(a, b, 0.5f));
  EXPECT_EQ(Bytes(a), before);
}

TEST(MotionBlur, TheChainRendersTypeFortyFourAndNoLongerSkipsIt) {
  const std::vector<std::string> clip = Clip(3);
  LEffectChain chain;
  chain.AddEffectItem(LPtr<LEffectItem>(new LEffectMotionBlur(Blur(300))));
  auto* frames = new Frames(Pictures(clip), 25);
  LEffectVideoSourceBase pipeline(LVideoSource(frames), chain, frames->GetFormat(), false);
  EXPECT_TRUE(pipeline.GetSkippedTypes().empty());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pipeline.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(Bytes(frame.image), Expected(clip[2], {clip[1]}));
}

TEST(VideoFrameListable, NodesOrderByPosition) {
  LVideoFrameListable a, b;
  a.frame.position = 40;
  b.frame.position = 80;
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  // A node is not before itself, as a strict order requires.
  EXPECT_FALSE(a < a);
}

}  // namespace
