// The list icon animator over an image list of its own: fake previews of 1, 5 and 50 frames
// stepped against a clock the test moves (every frame in time-stamp order at its time, the
// loop, stop and a new item), previews that fail, a read-ahead that is slow, the list's
// window going while it plays, and a real clip beside ffmpeg's frames.
#include "ui/list_view_icon_animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/playback_source_file.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/gui/image_selection_list.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/file.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QImage>
#include <QWidget>

#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"

namespace {

namespace ui = platform::ui;
using Clock = std::chrono::steady_clock;

constexpr int kList = 70;
constexpr int kItems = 3;
constexpr int kItemWidth = 120, kItemHeight = 68;
constexpr uint8_t kFakeMark = 0x77, kOriginalMark = 0x11;

// What a fake preview did, read from the test's thread while the worker runs it. order is
// shared by the probes of one test, so that events of two previews can be ordered.
struct Probe {
  explicit Probe(std::shared_ptr<std::atomic<int>> sequence) : order(std::move(sequence)) {}
  std::shared_ptr<std::atomic<int>> order;
  std::atomic<int> readsSinceSeek{0};
  std::atomic<int> framesGiven{0};
  std::atomic<int> seeks{0};
  std::atomic<int> firstReadAt{0};
  std::atomic<int> destroyedAt{0};
};

struct FakeBehaviour {
  int frames = 5;
  int readMs = 0;         // each read takes this long
  bool sleeps = false;    // ... and no stop request shortens it
  bool readsFail = false;  // every read fails, without an end
  bool seekFails = false;
};

// Frame i at 40 i ms; every pixel says whose it is: blue the index, green the pass (the
// seeks so far), red the mark of a fake frame. A seek that fails changes nothing.
class FakePreview : public LVideoSourceBase {
public:
  FakePreview(std::shared_ptr<Probe> probe, FakeBehaviour behaviour) : probe_(std::move(probe)), how_(behaviour) {
    format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, 16, 9), 25.0);
    length = how_.frames * 40;
  }
  ~FakePreview() override { probe_->destroyedAt = ++*probe_->order; }

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned) override {
    if (probe_->firstReadAt == 0) probe_->firstReadAt = ++*probe_->order;
    if (how_.readMs > 0) {
      if (how_.sleeps)
        std::this_thread::sleep_for(std::chrono::milliseconds(how_.readMs));
      else if (process.ProcessWait(unsigned(how_.readMs)) != 0)
        return false;
    }
    const bool read = !how_.readsFail && next_ < how_.frames;
    if (read) {
      frame.SetFrame(format.imageFormat, 40 * next_);
      for (int y = 0; y < 9; ++y) {
        uint8_t* row = frame.image.GetPictureRow(y);
        for (int x = 0; x < 16; ++x) {
          row[4 * x] = uint8_t(next_);
          row[4 * x + 1] = uint8_t(probe_->seeks.load());
          row[4 * x + 2] = kFakeMark;
          row[4 * x + 3] = 255;
        }
      }
      position = 40 * next_++;
      ++probe_->framesGiven;
    }
    ended_ = !read && !how_.readsFail;
    ++probe_->readsSinceSeek;
    return read;
  }
  bool Seek(int target) override {
    if (how_.seekFails) return false;
    next_ = std::clamp(target / 40, 0, how_.frames);
    ended_ = false;
    probe_->readsSinceSeek = 0;
    ++probe_->seeks;
    return true;
  }
  bool IsEnd() override { return ended_; }

private:
  std::shared_ptr<Probe> probe_;
  FakeBehaviour how_;
  int next_ = 0;
  bool ended_ = false;
};

// Times every step it takes, whoever calls it.
class TimedAnimator : public QMListViewIconAnimator {
public:
  void tmntfTimer() override {
    const auto start = Clock::now();
    QMListViewIconAnimator::tmntfTimer();
    longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    ++steps;
  }
  int steps = 0;
  double longestMs = 0;
};

struct Pixel {
  int blue = -1, green = -1, red = -1;
  bool operator==(const Pixel&) const = default;
  bool IsFake() const { return red == kFakeMark; }
};

// The top-left pixel of an item's picture.
Pixel ItemPixel(LWindow& window, int item) {
  LImageSelectionList* list = window.ISLGetThisProperty(kList);
  const LGuiImage* picture = list != nullptr ? list->GetImage(list->GetItemImageIndex(item)) : nullptr;
  LImageBuffer pixels;
  if (picture == nullptr || !picture->GetImageBuffer(pixels)) return Pixel();
  const uint8_t* row = pixels.GetPictureRow(0);
  return Pixel{row[0], row[1], row[2]};
}

std::string ItemBytes(LWindow& window, int item) {
  LImageSelectionList* list = window.ISLGetThisProperty(kList);
  const LGuiImage* picture = list != nullptr ? list->GetImage(list->GetItemImageIndex(item)) : nullptr;
  LImageBuffer pixels;
  if (picture == nullptr || !picture->GetImageBuffer(pixels)) return "";
  return effecttest::Bytes(pixels);
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
  for (auto end = Clock::now() + std::chrono::milliseconds(timeoutMs); !done();) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs the main loop (and so the animator's own timer) for the time.
void RunEventsFor(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  ui::test::RunMainLoopUntil([&] { return Clock::now() >= end; }, ms + 1000);
}

// A list of three items whose pictures are their own: 120 x 68, red kOriginalMark, blue the
// item's index.
void AddList(LWindow& window) {
  window.AddImageSelectionList(kList, 10, 10, 380, 300);
  window.ISLInit(kList, nullptr, 0, 0);
  // Room for a whole picture and its caption in each cell, as the browser's list gives.
  window.ISLSetIconSpacing(kList, kItemWidth + 10, kItemHeight + 30);
  for (int i = 0; i < kItems; ++i) {
    LImageBuffer pixels;
    pixels.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, kItemWidth, kItemHeight));
    for (int y = 0; y < kItemHeight; ++y) {
      uint8_t* row = pixels.GetPictureRow(y);
      for (int x = 0; x < kItemWidth; ++x) {
        row[4 * x] = uint8_t(i);
        row[4 * x + 1] = 0;
        row[4 * x + 2] = kOriginalMark;
        row[4 * x + 3] = 255;
      }
    }
    LGuiImage picture;
    ASSERT_TRUE(picture.SetFromImageBuffer(pixels, true));
    window.ISLAddWithBitmap(kList, ("Effect " + std::to_string(i)).c_str(), picture, uint32_t(i), kItemWidth,
                            kItemHeight, -1);
  }
}

class IconAnimatorTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    qmtest::ControlTest::SetUp();
    AddList(window_);
    animator_.ListViewIconAnimatorInit(window_, kList);
    animator_.SetClock([this] { return now_; });
  }
  void TearDown() override {
    animator_.ListViewIconAnimatorDestroy(window_);
    qmtest::ControlTest::TearDown();
  }

  std::shared_ptr<Probe> NewProbe() { return std::make_shared<Probe>(order_); }
  LVideoSource Fake(const std::shared_ptr<Probe>& probe, FakeBehaviour behaviour) {
    return LVideoSource(new FakePreview(probe, behaviour));
  }
  void Start(int item, LVideoSource preview) {
    animator_.ListViewIconAnimateStart(item, preview);
    startedAt_ = now_;
  }

  // One tick of the clock and one step, once the worker holds what it would by then: five
  // frames past those shown, pass after pass (the step holds at most two of them).
  void Tick(const Probe& probe, int frames, int item) {
    const Pixel shown = ItemPixel(window_, item);
    const int shownSoFar = shown.IsFake() ? shown.green * frames + shown.blue + 1 : 0;
    ASSERT_TRUE(WaitFor([&] { return probe.framesGiven >= shownSoFar + 5; })) << "the worker never read ahead";
    Step();
  }
  void Step() {
    now_ += QMListViewIconAnimator::kStepMilliseconds;
    animator_.tmntfTimer();
  }

  std::shared_ptr<std::atomic<int>> order_ = std::make_shared<std::atomic<int>>(0);
  uint32_t now_ = 0xFFFFFF00u;  // the tick count wraps during the tests
  uint32_t startedAt_ = 0;
  TimedAnimator animator_;
};

TEST_F(IconAnimatorTest, FramesComeInTimeStampOrderAtTheirTimesAndThePreviewLoops) {
  // Each preview on an item of its own, which shows no other preview's frames.
  for (auto [frames, item] : {std::pair{1, 0}, std::pair{5, 1}, std::pair{50, 2}}) {
    SCOPED_TRACE(testing::Message() << frames << " frames");
    auto probe = NewProbe();
    Start(item, Fake(probe, {.frames = frames}));
    ASSERT_TRUE(animator_.IsAnimating());
    struct Seen {
      int pass, index;
      uint32_t sincePassStart;
    };
    std::vector<Seen> seen;
    std::vector<uint32_t> passStarts = {startedAt_};
    const int ticks = 10 + 4 * frames;  // two passes at least
    for (int t = 0; t < ticks; ++t) {
      Tick(*probe, frames, item);
      const Pixel shown = ItemPixel(window_, item);
      ASSERT_TRUE(shown.IsFake());
      if (seen.empty() || seen.back().pass != shown.green || seen.back().index != shown.blue) {
        ASSERT_LT(size_t(shown.green), passStarts.size()) << "a pass began before the last one ended";
        seen.push_back({shown.green, shown.blue, now_ - passStarts[size_t(shown.green)]});
        // The pass's last frame shown, the next pass's clock starts (a tick later at most).
        if (shown.blue == frames - 1) passStarts.push_back(now_);
      }
    }
    ASSERT_TRUE(animator_.IsAnimating());
    const int passes = seen.back().pass;  // finished ones
    ASSERT_GE(passes, 2);
    if (frames == 1) {
      EXPECT_GE(passes, ticks - 2) << "a one-frame preview starts again about every tick";
    }
    for (const Seen& frame : seen) {
      SCOPED_TRACE(testing::Message() << "pass " << frame.pass << " frame " << frame.index);
      EXPECT_GE(frame.sincePassStart, uint32_t(40 * frame.index));
      EXPECT_LE(frame.sincePassStart, uint32_t(40 * frame.index + QMListViewIconAnimator::kStepMilliseconds));
    }
    // Every finished pass showed every frame, in order.
    for (int pass = 0; pass < passes; ++pass) {
      std::vector<int> indices;
      for (const Seen& frame : seen)
        if (frame.pass == pass) indices.push_back(frame.index);
      std::vector<int> all(static_cast<size_t>(frames));
      for (int i = 0; i < frames; ++i) all[size_t(i)] = i;
      EXPECT_EQ(indices, all) << "pass " << pass;
    }
    for (int other = item + 1; other < kItems; ++other) EXPECT_EQ(ItemPixel(window_, other).red, kOriginalMark);
    animator_.ListViewIconAnimateStop();
  }
}

TEST_F(IconAnimatorTest, StopAndANewItemLeaveTheLastPictureAndCloseTheOldPreviewFirst) {
  auto first = NewProbe();
  // The first preview's reads do not end early, so closing it takes a while: the second
  // preview would be read meanwhile if it were opened before the first was closed.
  Start(0, Fake(first, {.frames = 50, .readMs = 5, .sleeps = true}));
  for (int t = 0; t < 6; ++t) Tick(*first, 50, 0);
  const Pixel firstLast = ItemPixel(window_, 0);
  ASSERT_TRUE(firstLast.IsFake());
  ASSERT_GT(firstLast.blue, 0);

  auto second = NewProbe();
  Start(1, Fake(second, {.frames = 50}));
  ASSERT_NE(first->destroyedAt, 0) << "the old preview is still open";
  ASSERT_TRUE(WaitFor([&] { return second->firstReadAt != 0; }));
  EXPECT_LT(first->destroyedAt, second->firstReadAt);
  EXPECT_EQ(animator_.GetAnimatedItem(), 1);
  for (int t = 0; t < 6; ++t) Tick(*second, 50, 1);
  const Pixel secondLast = ItemPixel(window_, 1);
  ASSERT_TRUE(secondLast.IsFake());
  EXPECT_EQ(ItemPixel(window_, 0), firstLast);

  animator_.ListViewIconAnimateStop();
  EXPECT_FALSE(animator_.IsAnimating());
  EXPECT_NE(second->destroyedAt, 0) << "stop closes the preview";
  animator_.tmntfTimer();
  RunEventsFor(80);
  EXPECT_EQ(ItemPixel(window_, 1), secondLast);
  EXPECT_EQ(ItemPixel(window_, 0), firstLast);
  EXPECT_EQ(ItemPixel(window_, 2).red, kOriginalMark);
}

TEST_F(IconAnimatorTest, AnItemTheListDoesNotHaveAnimatesNothing) {
  for (int item : {-1, kItems, 1000}) {
    SCOPED_TRACE(item);
    auto probe = NewProbe();
    Start(item, Fake(probe, {}));
    EXPECT_FALSE(animator_.IsAnimating());
    EXPECT_EQ(animator_.GetAnimatedItem(), -1);
    EXPECT_NE(probe->destroyedAt, 0);
    animator_.tmntfTimer();
    RunEventsFor(60);
    EXPECT_EQ(probe->firstReadAt, 0);
    for (int i = 0; i < kItems; ++i) EXPECT_EQ(ItemPixel(window_, i), (Pixel{i, 0, kOriginalMark}));
  }
}

// A preview that will not open, or whose reads and seeks fail, keeps the item's picture; a
// restart that cannot seek stops the timer with one line in the log, and one that can goes on.
TEST_F(IconAnimatorTest, ABrokenPreviewKeepsThePictureAndStopsWhenItCannotStartAgain) {
  const char* kLine = "does not start again";
  struct Case {
    const char* name;
    bool opens;
    FakeBehaviour behaviour;
    bool goesOn;
  };
  const Case cases[] = {
      {"does not open", false, {}, false},
      {"reads and seeks fail", true, {.frames = 5, .readsFail = true, .seekFails = true}, false},
      {"ends and cannot seek", true, {.frames = 1, .seekFails = true}, false},
      {"reads fail, seeks work", true, {.frames = 5, .readsFail = true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto probe = NewProbe();
    const Pixel before = ItemPixel(window_, 2);
    testing::internal::CaptureStderr();
    Start(2, c.opens ? Fake(probe, c.behaviour) : LVideoSource());
    // Steps, with time for the worker, until the animator gives up or has started again ten
    // times; then more, which a stopped animator ignores.
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (animator_.IsAnimating() && probe->seeks < 10 && Clock::now() < end) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int t = 0; t < 5; ++t) Step();
    RunEventsFor(60);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(animator_.IsAnimating(), c.goesOn);
    size_t lines = 0;
    for (size_t at = log.find(kLine); at != std::string::npos; at = log.find(kLine, at + 1)) ++lines;
    EXPECT_EQ(lines, c.goesOn ? 0u : 1u) << log;
    if (c.goesOn) {
      EXPECT_GE(probe->seeks, 10) << "it starts again every step";
    } else if (c.opens) {
      EXPECT_NE(probe->destroyedAt, 0) << "the preview stays open";
    }
    if (c.opens && !c.behaviour.readsFail)
      EXPECT_TRUE(ItemPixel(window_, 2).IsFake()) << "its one frame was shown";
    else
      EXPECT_EQ(ItemPixel(window_, 2), before);
    animator_.ListViewIconAnimateStop();
  }
}

// On the real timer and clock, with every read taking a second: the steps go on taking only
// what the worker has, so none lasts anywhere near a read, whether the preview plays round or
// its reads fail and it is started again (a restart that waited for the worker's next read
// would hold the main thread for it at every restart).
TEST_F(IconAnimatorTest, NoStepWaitsForASlowRead) {
  animator_.SetClock(nullptr);
  struct Case {
    const char* name;
    FakeBehaviour behaviour;
  };
  const Case cases[] = {
      {"plays round", {.frames = 3, .readMs = 1000}},
      {"reads fail", {.frames = 3, .readMs = 1000, .sleeps = true, .readsFail = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    animator_.steps = 0;
    animator_.longestMs = 0;
    auto probe = NewProbe();
    Start(1, Fake(probe, c.behaviour));
    ASSERT_TRUE(ui::test::RunMainLoopUntil(
        [&] { return c.behaviour.readsFail ? probe->seeks >= 3 : ItemPixel(window_, 1).green >= 1; }, 20000))
        << "the preview did not come round again";
    EXPECT_GT(animator_.steps, 20);
    // Far below a read, and far above what a loaded machine makes of a step.
    EXPECT_LT(animator_.longestMs, 500.0) << "a step waited for the read";
    RecordProperty(std::string("longest_step_ms_") + (c.behaviour.readsFail ? "failing" : "playing"),
                   std::to_string(animator_.longestMs));
    animator_.ListViewIconAnimateStop();
  }
}

// The list's window goes while the preview plays: its disposal stops the animator, whose
// timer then never reaches for the list again.
TEST(IconAnimatorWindow, TheListsWindowGoingStopsTheAnimatorFirst) {
  ui::test::EnsureGuiApplication();
  auto sequence = std::make_shared<std::atomic<int>>(0);
  auto probe = std::make_shared<Probe>(sequence);
  TimedAnimator animator;
  auto* window = new qmtest::RecordingWindow;
  ASSERT_TRUE(window->Open(400, 320));
  AddList(*window);
  animator.ListViewIconAnimatorInit(*window, kList);
  LVideoSource preview(new FakePreview(probe, {.frames = 50}));
  animator.ListViewIconAnimateStart(0, preview);
  preview.Close();
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return ItemPixel(*window, 0).IsFake(); }, 20000));
  delete window;
  EXPECT_FALSE(animator.IsAnimating());
  EXPECT_NE(probe->destroyedAt, 0) << "the preview stays open";
  const int steps = animator.steps;
  RunEventsFor(100);
  EXPECT_EQ(animator.steps, steps) << "a step ran after the window had gone";
}

// A 2 s clip through the file source: after 1 s the item shows ffmpeg's frame at 1 s (the
// window kept as build/test/artifacts/icon_animator_list.png), and once the clip has played to
// its end the item shows its first frame again. The clip has the item's size, so that what is
// compared is the animator's choice of frame, not a scaler.
TEST_F(IconAnimatorTest, ARealClipLoopsInTheItem) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  const std::string clip = dir.file("pattern.mp4");
  ASSERT_TRUE(mediatest::MakeMedia(
      clip, mediatest::Join({mediatest::Pattern("120x68", "25", 2), {"-c:v", "libx264", "-pix_fmt", "yuv420p"}})));
  auto theirs = [&](const char* at) {
    const qmtest::ToolResult run =
        qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-ss", at, "-i", clip, "-frames:v", "1", "-s",
                         "120x68", "-sws_flags", mediatest::kFilteredChroma, "-pix_fmt", "bgra", "-f",
                         "rawvideo", "-"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  };
  const std::string atOne = theirs("1"), atStart = theirs("0");
  ASSERT_EQ(atOne.size(), size_t(kItemWidth * kItemHeight * 4));
  ASSERT_LT(effecttest::Psnr(atOne, atStart), 30.0) << "the clip's frames look alike";

  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
  QMCacheManager cache(dir.file("cache").c_str(), dir.file("cache.cmdt").c_str());
  QMPlaybackSourceFile file(cache, clip.c_str(), QMPlaybackSourceFileFlags());
  LVideoSource preview = file.OpenSource(LVideoFormat(LImageFormat(LPF_B8G8R8A8, kItemWidth, kItemHeight), 25.0));
  ASSERT_FALSE(preview.Error());

  // The clock runs with the wall clock from its first reading (the start) up to 1 s and
  // stands there, so that the picture settles on the frame due at 1 s.
  auto standing = std::make_shared<uint32_t>(0);
  animator_.SetClock([begun = std::optional<Clock::time_point>(), standing]() mutable {
    if (*standing != 0) return *standing;
    if (!begun) begun = Clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *begun).count();
    return uint32_t(std::min<int64_t>(ms, 1000));
  });
  animator_.ListViewIconAnimateStart(1, preview);
  preview.Close();
  // A loaded machine only makes the picture come later.
  ui::test::RunMainLoopUntil([&] { return effecttest::Psnr(ItemBytes(window_, 1), atOne) >= 30.0; }, 20000);
  EXPECT_GE(effecttest::Psnr(ItemBytes(window_, 1), atOne), 30.0);
  ui::test::RunPendingEvents();
  const std::string shot = qmtest::ArtifactsFolder() + "/icon_animator_list.png";
  ASSERT_TRUE(ui::NativeWidget(window_.GetWindowRef())->grab().toImage().save(QString::fromStdString(shot)));
  const qmtest::ToolResult identify = qmtest::RunTool({"identify", "-format", "%w %h", shot});
  if (identify.exitCode == 0) {
    EXPECT_EQ(identify.out, "400 320");
  }

  // The clock stands far on: every frame is due, the clip ends, starts again at that time
  // and stands on its first frame.
  *standing = 100000;
  ui::test::RunMainLoopUntil([&] { return effecttest::Psnr(ItemBytes(window_, 1), atStart) >= 30.0; }, 20000);
  EXPECT_GE(effecttest::Psnr(ItemBytes(window_, 1), atStart), 30.0);
  EXPECT_TRUE(animator_.IsAnimating());
}

}  // namespace
