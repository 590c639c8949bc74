// A testsrc2 clip with a motion-blur item on the timeline, read as the preview and the
// export read the sequence: every frame equals, byte for byte, a numpy program of the
// blend and the history's rule run over the frames ffmpeg decodes from the same file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "platform/main_queue/test_main_loop.h"
#include "project/project.h"

namespace {

constexpr int kWidth = 320, kHeight = 240, kFrames = 50, kLength = 2000;
constexpr size_t kBytes = size_t(kWidth) * kHeight * 4;

// The output frames for a history length going from `from` to `to` ms over the clip (the
// effect's timeline: position / (length - one frame)), each frame's H taken at the
// frame before it. Prints the most nodes used.
const char* kReference = R"(
import sys
import numpy as np
src, dst, frm, to, length, count = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
frames = np.fromfile(src, dtype=np.uint8).reshape(count, 240, 320, 4)
f32 = np.float32
def mix(d, e, w):
    k = e[..., 3].astype(f32) / f32(255) * f32(w)
    rest = f32(1) - k
    for c in range(3):
        d[..., c] = (e[..., c].astype(f32) * k).astype(np.int32) + (d[..., c].astype(f32) * rest).astype(np.int32)
    d[..., 3] = e[..., 3]
out = []
history = []
counter = 0
position = 0
most = 0
for i in range(count):
    r = position / (length - 40.0)
    h = int(min(max(frm + (to - frm) * min(max(r, 0.0), 1.0), 40.0), 800.0))
    f = frames[i]
    at = i * 40
    if history:
        d = f.astype(np.int32)
        step = f32(0.6) / f32(len(history))
        w = f32(0.8)
        for (_, e) in history:
            mix(d, e, w)
            w = f32(w - step)
        mix(d, f, f32(0.4))
        out.append(d.astype(np.uint8))
    else:
        out.append(f.copy())
    if counter == 1:
        if len(history) == 20 or (history and at - history[0][0] > h):
            history.pop(0)
        history.append((at, f))
    counter ^= 1
    position = at
    most = max(most, len(history))
np.stack(out).tofile(dst)
print(most)
)";

class MotionBlurSequence : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    ASSERT_TRUE(qmtest::RequirePythonModule("numpy", "python3-numpy"));
    // Lossless, so that the decoders on both sides give the same pixels.
    ASSERT_TRUE(mediatest::MakeMedia(clip_, mediatest::Join({mediatest::Pattern("320x240", "25", 2),
                                                             {"-c:v", "rawvideo", "-pix_fmt", "bgra"}})));
    const qmtest::ToolResult r =
        qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", clip_, "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.out.size(), kBytes * kFrames);
    decoded_ = r.out;
    std::FILE* file = std::fopen(dir_.file("decoded.bgra").c_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(decoded_.data(), 1, decoded_.size(), file);
    std::fclose(file);
    QMSequence& sequence = *project_.GetSequence();
    QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project_, kLength, "pattern");
    video.SetFilePath(clip_.c_str());
    placed_ = &qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, kLength);
  }

  // Every frame the sequence gives from the start, as the export reads them, or from a
  // seek to the frame `from` on, as a jump of the preview reads them.
  std::vector<std::string> Sequence(int from = 0) {
    auto sources = exporttest::OpenSequence(project_, services_, exporttest::Format());
    EXPECT_FALSE(sources.first.Error());
    if (from > 0) {
      EXPECT_TRUE(sources.first.Seek(from * 40));
    }
    std::vector<std::string> frames;
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    while (from + int(frames.size()) < kFrames && sources.first.ReadFrame(process, frame, kLWaitForever)) {
      EXPECT_EQ(frame.position, (from + int(frames.size())) * 40);
      frames.push_back(effecttest::Bytes(frame.image));
    }
    return frames;
  }

  // The reference's frames and the most nodes its history used.
  std::pair<std::vector<std::string>, int> Reference(double from, double to) {
    const std::string out = dir_.file("reference.bgra");
    const qmtest::ToolResult r = qmtest::RunTool({qmtest::PythonProgram(), "-c", kReference, dir_.file("decoded.bgra"), out,
                                                  std::to_string(from), std::to_string(to), std::to_string(kLength),
                                                  std::to_string(kFrames)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string bytes = qmtest::ReadFile(out);
    std::vector<std::string> frames;
    for (size_t at = 0; at + kBytes <= bytes.size(); at += kBytes) frames.push_back(bytes.substr(at, kBytes));
    return {frames, std::atoi(r.out.c_str())};
  }

  void ExpectFrames(const std::vector<std::string>& ours, const std::vector<std::string>& theirs) {
    ASSERT_EQ(ours.size(), size_t(kFrames));
    ASSERT_EQ(theirs.size(), size_t(kFrames));
    for (int i = 0; i < kFrames; ++i)
      EXPECT_TRUE(ours[size_t(i)] == theirs[size_t(i)])
          << "frame " << i << ": " << effecttest::FirstDifference(ours[size_t(i)], theirs[size_t(i)], kWidth);
  }

  LEffectMotionBlur& AddBlur() {
    auto* blur = new LEffectMotionBlur;
    placed_->GetEffectChain().AddEffectItem(LPtr<LEffectItem>(blur));
    return *blur;
  }

  qmtest::TempDir dir_;
  std::string clip_ = dir_.file("pattern.nut");
  std::string decoded_;
  TestMainLoop loop_;
  QMProject project_{true};
  QMTrackClip* placed_ = nullptr;
  exporttest::FileOpeningServices services_;
};

TEST_F(MotionBlurSequence, EveryFrameEqualsTheReferenceAtAFixedLength) {
  AddBlur().SetConstant(800);
  const auto [theirs, most] = Reference(800, 800);
  ExpectFrames(Sequence(), theirs);
  // 800 ms at 25 frames a second: a frame kept every 80 ms, the oldest let go past 800.
  EXPECT_EQ(most, 11);
}

// The preview's still frame after a jump equals the export's frame there.
TEST_F(MotionBlurSequence, ASeekGivesTheFramesOfAReadFromTheStart) {
  AddBlur().SetConstant(800);
  const auto [theirs, most] = Reference(800, 800);
  for (const int from : {25, 38}) {
    const std::vector<std::string> ours = Sequence(from);
    ASSERT_EQ(ours.size(), size_t(kFrames - from));
    for (size_t i = 0; i < ours.size(); ++i)
      EXPECT_TRUE(ours[i] == theirs[from + i]) << "frame " << from + i << " after a seek to frame " << from;
  }
}

TEST_F(MotionBlurSequence, AKeyframedLengthUsesMoreNodesAsItGrows) {
  LEffectMotionBlur& blur = AddBlur();
  blur.AddKey(0, 40);
  blur.AddKey(1, 800);
  const auto [theirs, most] = Reference(40, 800);
  ExpectFrames(Sequence(), theirs);
  const auto [fixed, one] = Reference(40, 40);
  EXPECT_EQ(one, 1);
  EXPECT_GT(most, one);
  EXPECT_NE(theirs.back(), fixed.back()) << "the length changed the blend";
}

TEST_F(MotionBlurSequence, ADisabledItemGivesTheClipsOwnFrames) {
  // At its neutral value the item is off.
  AddBlur().SetConstant(0);
  std::vector<std::string> own;
  for (int i = 0; i < kFrames; ++i) own.push_back(decoded_.substr(size_t(i) * kBytes, kBytes));
  ExpectFrames(Sequence(), own);
}

}  // namespace
