// testsrc2 and smptebars clips on the timeline with each stylise effect at its record's
// defaults, read as the preview and the export read the sequence: every effect renders
// (the clip's chain leaves none out) and changes the frame at 1 s but where its defaults
// leave this picture alone.
#include <gtest/gtest.h>

#include <string>

#include "export/export_test_support.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_render_test_support.h"
#include "platform/main_queue/test_main_loop.h"
#include "project/project.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kLength = 2000;

class StyliseEffectsSequence : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    ASSERT_TRUE(mediatest::MakeMedia(
        clip_, {"-f", "lavfi", "-i", std::string(GetParam()) + "=size=1280x720:rate=5:duration=2", "-c:v", "ffv1"}));
    QMSequence& sequence = *project_.GetSequence();
    QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project_, kLength, "pattern");
    video.SetFilePath(clip_.c_str());
    placed_ = &qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, kLength);
  }

  std::string FrameAt(int ms) {
    auto sources = exporttest::OpenSequence(project_, services_, exporttest::Format(kWidth, kHeight));
    EXPECT_FALSE(sources.first.Error());
    EXPECT_TRUE(sources.first.Seek(ms));
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    EXPECT_TRUE(sources.first.ReadFrame(process, frame, kLWaitForever));
    return frame.IsValid() ? effecttest::Bytes(frame.image) : std::string();
  }

  qmtest::TempDir dir_;
  std::string clip_ = dir_.file("pattern.nut");
  TestMainLoop loop_;
  QMProject project_{true};
  QMTrackClip* placed_ = nullptr;
  exporttest::FileOpeningServices services_;
};

TEST_P(StyliseEffectsSequence, EveryTypeChangesTheClipsFrame) {
  const std::string plain = FrameAt(1000);
  ASSERT_EQ(plain.size(), size_t(kWidth) * kHeight * 4);
  for (int type : {50, 45, 49, 37, 4, 10, 11, 9, 41, 15, 47, 7, 39, 16, 38, 5, 40, 31}) {
    LEffectChain& chain = placed_->GetEffectChain();
    while (chain.GetSize(false) > 0) chain.RemoveEffectItemAtIndex(0);
    chain.AddEffectItem(LEffectCreate(type));
    const std::string styled = FrameAt(1000);
    ASSERT_EQ(styled.size(), plain.size()) << type;
    // A shadow exactly under an opaque picture does not show; smptebars has no pure green
    // for the default key.
    const bool unchanged = type == 45 || (type == 31 && std::string(GetParam()) == "smptebars");
    EXPECT_EQ(styled == plain, unchanged) << type;
  }
}

INSTANTIATE_TEST_SUITE_P(Patterns, StyliseEffectsSequence, ::testing::Values("testsrc2", "smptebars"));

}  // namespace
