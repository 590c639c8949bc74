// The overlapped source over a file whose frames carry their number: which source a
// region gives, and that reads and seeks across the region show the processed frames
// inside it and the file's own frames outside it, never one of the file's inside.
#include "engine/overlapped_video_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/graphics/pixel_classes.h"
#include "llib/media/media_test_support.h"
#include "llib/media/region_video_source.h"
#include "llib/media/video_file.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kStart = 1000, kEnd = 2000;

// The processed region: the file's frames with green full, so they can be told apart.
class Marked : public LVideoProcessSourceBase {
public:
  explicit Marked(const LVideoSource& source) : LVideoProcessSourceBase(source) {}
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override {
    if (!input.ReadFrame(process, frame, timeout)) return false;
    frame.MakeWritable();
    frame.image.GetPictureRowAs<LPFB8G8R8A8>(0)[0].g = 255;
    position = frame.position;
    return true;
  }
};

struct Shown {
  int position;
  int number;  // the frame's number as its picture carries it
  bool inner;
};

class OverlappedSource : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!qmtest::RequireTool("ffmpeg")) return;
    dir_ = new qmtest::TempDir;
    path_ = dir_->file("numbered.mkv");
    // 4 s at 25 fps; frame n is grey 2n, kept exactly by a lossless codec.
    mediatest::MakeMedia(path_, {"-f", "lavfi", "-i", "color=black:size=64x36:rate=25:duration=4,format=rgb24,"
                                                      "geq=r='2*N':g='2*N':b='2*N'",
                                 "-c:v", "ffv1"});
  }
  static void TearDownTestSuite() { delete dir_; }
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    outer = LVideoFile::OpenSource(process, path_.c_str());
    ASSERT_FALSE(outer.Error());
    inner = LVideoSource(new Marked(QMRegionVideoSource::OpenSource(LVideoFile::OpenSource(process, path_.c_str()),
                                                                    kStart, kEnd)));
    ASSERT_FALSE(inner.Error());
  }
  Shown Read(const LVideoSource& source) {
    LVideoFrame frame;
    if (!source.ReadFrame(process, frame, kLWaitForever)) return {-1, -1, false};
    const LPFB8G8R8A8& p = frame.image.GetPictureRowAs<LPFB8G8R8A8>(0)[0];
    return {frame.position, p.r / 2, p.g == 255};
  }
  // The frame shown at a position is the file's frame of that time; where the region's
  // source ends first, its last frame stands at the region's end.
  static void ExpectSound(const Shown& shown) {
    if (shown.position == kEnd && shown.inner) {
      EXPECT_EQ(shown.number, kEnd / 40 - 1);
      return;
    }
    EXPECT_EQ(shown.number, shown.position / 40) << shown.position;
    EXPECT_EQ(shown.inner, kStart <= shown.position && shown.position < kEnd) << shown.position;
  }

  static qmtest::TempDir* dir_;
  static std::string path_;
  LProcessInterfaceVoid process;
  LVideoSource outer, inner;
};

qmtest::TempDir* OverlappedSource::dir_ = nullptr;
std::string OverlappedSource::path_;

TEST_F(OverlappedSource, TheRegionDecidesWhichSourceComesBack) {
  const int length = outer.GetLength();
  ASSERT_GE(length, 3960);
  struct Case {
    int a, b;
    const LVideoSource* same;  // null: a new overlapped source
  } cases[] = {{0, length, &inner}, {length + 500, -20, &inner}, {1500, 1500, &outer}, {-5, 0, &outer},
               {kEnd, kStart, nullptr}};
  for (const Case& c : cases) {
    LVideoSource made = QMOverlappedVideoSource::OpenSource(outer, inner, c.a, c.b);
    if (c.same) {
      EXPECT_EQ(made.Get(), c.same->Get()) << c.a << ".." << c.b;
    } else {
      EXPECT_NE(made.Get(), outer.Get());
      EXPECT_NE(made.Get(), inner.Get());
      EXPECT_EQ(made.GetLength(), length);
    }
  }
  EXPECT_EQ(QMOverlappedVideoSource::OpenSource(outer, LVideoSource(), kStart, kEnd).Get(), outer.Get());
  EXPECT_TRUE(QMOverlappedVideoSource::OpenSource(LVideoSource(), inner, kStart, kEnd).Error());
}

TEST_F(OverlappedSource, ReadingThroughShowsTheRegionAndThenTheFrameAfterIt) {
  LVideoSource source = QMOverlappedVideoSource::OpenSource(outer, inner, kStart, kEnd);
  std::vector<Shown> shown;
  for (Shown s = Read(source); s.position >= 0 && shown.size() < 200; s = Read(source)) shown.push_back(s);
  ASSERT_GE(shown.size(), 95u);
  int innerFrames = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    ExpectSound(shown[i]);
    if (i > 0) {
      EXPECT_GT(shown[i].position, shown[i - 1].position);
    }
    innerFrames += shown[i].inner;
    if (i > 0 && shown[i - 1].inner && !shown[i].inner) {
      EXPECT_GE(shown[i].position, kEnd);
      EXPECT_LE(shown[i].position, kEnd + 80);  // the next of the file's frames, none skipped beyond
    }
  }
  EXPECT_EQ(innerFrames, (kEnd - kStart) / 40);
  EXPECT_TRUE(source.IsEnd());
}

TEST_F(OverlappedSource, SeeksLandInTheSourceThatOwnsThePosition) {
  LVideoSource source = QMOverlappedVideoSource::OpenSource(outer, inner, kStart, kEnd);
  for (int target : {1500, 2600, 960, 1960, 0, 1000, 2000, 3000, 1200}) {
    SCOPED_TRACE(target);
    ASSERT_TRUE(source.Seek(target));
    for (int step = 0; step < 4; ++step) {
      const Shown s = Read(source);
      ASSERT_GE(s.position, 0);
      ExpectSound(s);
      if (step == 0) {
        EXPECT_EQ(s.position, target / 40 * 40);
      }
    }
  }
}

}  // namespace
