/*
 * Checks the waveform view without calling its Init: the tests call the mouse handlers, Prepaint
 * and the static profile function directly and compare what comes back. The fixture joins a
 * project, a ruler and the view; Open shapes them, and from then on the view works on its own copy
 * of the clip, so its fade points are reached through the view. Results come from the view's
 * getters, the painted pixels, the recorded repaint requests and the recorded notifications. Peak
 * columns are also compared with those a Python script works out from the same WAVE and peak file.
 */
#include "ui/wave_window.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "llib/gui/paint_test_support.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_sound.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"
#include "ui/peak_file_test_support.h"
#include "ui/time_ruler_test_support.h"
#include "ui/video_time_line_control.h"

namespace {

// Mono frames from memory; the sizes of the reads are written down.
class MemorySound : public LSoundSourceBase {
public:
  explicit MemorySound(std::vector<int> samples)
      : LSoundSourceBase(48000, 1, kLSoundMaxSampleMix), samples_(std::move(samples)) {}
  // Past the last sample the buffer is filled with zeros and the position still moves on, so the
  // caller gets as many frames as it asked for. The size is logged first, which shows a test how
  // the frames were split into columns.
  void Read(int* buffer, int frames) override {
    reads.push_back(frames);
    for (int i = 0; i < frames; ++i, ++at_) buffer[i] = at_ < int64_t(samples_.size()) ? samples_[size_t(at_)] : 0;
  }
  int64_t GetPositionSample() override { return at_; }
  int64_t GetEndSample() override { return int64_t(samples_.size()); }
  void Seek(int64_t frame) override { at_ = frame; }
  std::vector<int> reads;

private:
  std::vector<int> samples_;
  int64_t at_ = 0;
};

// Repaint requests written down: "all", "column x", "scroll dx".
class RecordingWave : public QMWaveWindow {
public:
  using QMWaveWindow::QMWaveWindow;
  // Requests in the order they were made; a test clears it just before the step it checks.
  std::vector<std::string> log;

protected:
  void RepaintAll() override { log.push_back("all"); }
  void RepaintColumn(int x) override { log.push_back("column " + std::to_string(x)); }
  void ScrollContent(int dx) override { log.push_back("scroll " + std::to_string(dx)); }
  // The base class asks the real window whether it is disabled. No window is set up here, so the
  // answer is fixed.
  bool IsViewEnabled() const override { return true; }
};

// Turns the callbacks into short strings in one list, so a test can compare the order between
// point, position, region and menu calls and also notice a call that should not have come.
class Notes : public QMWaveWindowNotifyee {
public:
  void wwntfFadePointBeginChange() override { said.push_back("point begin"); }
  void wwntfFadePointChanged(const LList<LSoundClipFadePoint>&) override { said.push_back("point"); }
  void wwntfFadePointEndChange() override { said.push_back("point end"); }
  void wwntfShowMenu(int x, int y) override { said.push_back("menu " + std::to_string(x) + " " + std::to_string(y)); }
  void wwntfPositionBeginChange() override { said.push_back("begin"); }
  void wwntfPositionChanged(int x) override { said.push_back("at " + std::to_string(x)); }
  void wwntfPositionEndChange() override { said.push_back("end"); }
  void wwntfViewRegionChanged(int s, int e) override {
    said.push_back("region " + std::to_string(s) + " " + std::to_string(e));
  }
  std::vector<std::string> said;
};

// The three colour channels of a painted pixel, compared as one value against a literal colour.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
Rgb Pixel(const LImageBuffer& image, int x, int y) {
  LPixelColour c = painttest::At(image, x, y);
  return {c.red, c.green, c.blue};
}

// Widens the bytes to int, so they compare with the int tables and a failure prints numbers
// instead of characters.
std::vector<int> Columns(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

class WaveWindowTest : public testing::Test {
protected:
  WaveWindowTest() {
    platform::ui::test::EnsureGuiApplication();
    services.SetCacheManager(&cache);
    view.SetNotifyee(&notes);
  }
  // A sound clip of the media (none: no sound) under a ruler of width pixels over its length.
  QMClipSound& Open(int length, int width, int height, const std::string& media = "") {
    // The reference returned is the project's clip, while the view keeps a copy of it. A change
    // made through the reference after this call does not reach the view, so tests change the clip
    // behind view.GetClip() instead.
    QMClipSound& clip = qmtest::AddMedia<QMClipSound>(project, length);
    if (!media.empty()) clip.SetFilePath(media.c_str());
    view.surfaceWidth = width;
    view.surfaceHeight = height;
    // The region runs over the whole length. With a width of length + 1 pixels, as in 1001 pixels
    // for 1000 ms, pixel x stands exactly for x ms.
    qmtest::Shape(ruler, width, 24, length, 0, length);
    view.SetClipAndSource(&clip, nullptr);
    return clip;
  }
  // A WAVE made by sox, cached as its own decoded sound, and its peak file.
  std::string SoxWave(const std::string& name, int seconds) {
    const std::string path = dir.file(name + ".wav"), peaks = dir.file(name + ".grf");
    std::ostringstream command;
    command << "sox -n -r 48000 -c 2 -b 16 " << path << " synth " << seconds
            << " sine 220 sine 330 tremolo 3 90 vol 0.9 2>/dev/null";
    // When the command fails the path comes back empty, and callers skip their test on that.
    if (std::system(command.str().c_str()) != 0) return {};
    // Both entries carry the fingerprint of the WAVE and differ in type and target: the sound
    // entry points at the WAVE itself, the peaks entry at the .grf file that is written after the
    // loop.
    for (int type : {int(kQMCacheTypeSoundData), int(kQMCacheTypeSoundPeaks)}) {
      QMCacheFile entry;
      QMCacheManager::GetCacheID(QMClipState(), type, entry.id);
      QMCacheManager::AppendFingerprint(entry.id.clipState.text, path.c_str());
      entry.dataFilePath = (type == kQMCacheTypeSoundData ? path : peaks).c_str();
      EXPECT_TRUE(cache.AddCacheFile(entry));
    }
    EXPECT_TRUE(trackviewtest::WritePeakFile(path.c_str(), peaks.c_str()));
    return path;
  }
  LImageBuffer& Paint(painttest::ViewCanvas& canvas) {
    view.Prepaint(canvas.ctx());
    return canvas.Finish();
  }
  // Walks the fade list of the view's own clip; the const_cast is needed because GetClip hands out
  // a const pointer. The reference is to the live list element, so assigning to its position moves
  // the point in the view. A missing index throws, which fails the test instead of reading a point
  // that is not there.
  LSoundClipFadePoint& Point(int index) {
    int i = 0;
    for (LSoundClipFadePoint& p : const_cast<QMClip*>(view.GetClip())->GetFadeList())
      if (i++ == index) return p;
    throw std::out_of_range("no point");
  }
  size_t PointCount() { return view.GetClip()->GetFadeList().GetCount(); }

  qmtest::TempDir dir;
  QMCacheManager cache{dir.path().c_str(), dir.file("cache.cmdt").c_str()};
  QMEngineSourceServices services;
  QMProject project;
  LVideoTimeLineControl ruler{true};
  // Built from references to project, services and ruler, so those must stay declared above it:
  // members are constructed in declaration order and destroyed in reverse.
  RecordingWave view{project, services, ruler};
  Notes notes;
};

// A byte is the sample's size shifted right by 11 and capped at 255. So 0x7FFFF gives 255,
// -0x80000 would give 256 and is capped, 0x7FF gives 0, -0x800 gives 1 in the negative array and
// 0x1000 gives 2. With 25 frames over 10 columns the step is 2.5; the half left over is carried
// on, so the reads alternate between 2 and 3 and add up to 25.
TEST(WaveProfileTest, PeaksCarryTheFractionsAndSaturate) {
  const struct {
    std::vector<int> samples;
    int columns;
    int64_t start, end;
    std::vector<int> positive, negative, reads;
  } cases[] = {
      {{0x7FFFF, -0x80000}, 1, 0, 2, {255}, {255}, {2}},
      {{0x7FF, -0x800, 0x1000}, 3, 0, 3, {0, 0, 2}, {0, 1, 0}, {1, 1, 1}},
      {std::vector<int>(25, 0x3FFFF), 10, 0, 25, std::vector<int>(10, 127), std::vector<int>(10, 0),
       {2, 3, 2, 3, 2, 3, 2, 3, 2, 3}},
      // An empty column and an empty or reversed range read as silence.
      {{0x7FFFF}, 2, 0, 1, {0, 255}, {0, 0}, {1}},
      {{0x7FFFF}, 2, 1, 1, {0, 0}, {0, 0}, {}},
      {{0x7FFFF}, 2, 1, 0, {0, 0}, {0, 0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.samples));
    // The plain pointer is kept beside the source so that the logged read sizes can be looked at
    // after the call.
    auto* memory = new MemorySound(c.samples);
    LSoundSource source(memory);
    // Filled with 9, a value no case expects, so a column left unwritten shows up even where
    // silence is expected.
    std::vector<unsigned char> up(size_t(c.columns), 9), down(size_t(c.columns), 9);
    QMWaveWindow::GenerateWaveProfile(source, up.data(), down.data(), c.columns, c.start, c.end);
    EXPECT_EQ(Columns(up), c.positive);
    EXPECT_EQ(Columns(down), c.negative);
    EXPECT_EQ(memory->reads, c.reads);
  }
  LSoundSource source(new MemorySound({1, 2}));
  QMWaveWindow::GenerateWaveProfile(source, nullptr, nullptr, 0, 0, 2);  // no columns: nothing written
}

// The columns python computes from the WAVE: the raw rule (whole frames per column, the
// fraction carried on) or the peak file's blocks of 256 frames.
std::vector<std::string> PythonColumns(const std::string& wave, const std::string& peaks, int columns, int64_t s0,
                                       int64_t s1) {
  // The script picks its rule by whole frames per column: up to 255 it reads samples, above that
  // the peak file. Samples are multiplied by 16 to reach the view's scale, so 32767 becomes 524272
  // and its byte 255. The peak file holds two bytes per channel for each 256 frames, and reads are
  // rounded up to whole blocks: at 300 frames a column, column 0 takes two blocks (512 frames) and
  // column 1 needs just 600 - 512 = 88 more, so one block. The arguments are split at blanks, so
  // neither path may contain one.
  return qmtest::PythonLines(R"(
import sys, wave, struct, math
path, peaks, columns, s0, s1 = sys.stdin.readline().split()
columns, s0, s1 = int(columns), int(s0), int(s1)
w = wave.open(path)
channels = w.getnchannels()
data = w.readframes(w.getnframes())
samples = struct.unpack('<%dh' % (len(data) // 2), data)
up, down = [], []
if (s1 - s0) // columns <= 255:
    step = (s1 - s0) / columns
    carry, at = 0.0, s0
    for i in range(columns):
        d = carry + step
        n = int(d)
        carry = d - n
        chunk = samples[at * channels:(at + n) * channels]
        at += n
        hi = max([0] + [s * 16 for s in chunk])
        lo = min([0] + [s * 16 for s in chunk])
        up.append(min(255, hi >> 11))
        down.append(min(255, (-lo) >> 11))
else:
    grf = open(peaks, 'rb').read()
    offset = channels * (s0 // 256) * 2
    record = channels * 2
    piece = (512 // channels) * 256 - 256
    step = (s1 - s0) / columns
    remaining, consumed = s1 - s0, 0
    for i in range(columns):
        hi = lo = 0
        want = int(i * step + step - consumed)
        while want > 0 and remaining > 0:
            blocks = (min(remaining, want, piece) + 255) // 256
            at = offset + consumed // 256 * record
            part = grf[at:at + blocks * record]
            hi = max([hi] + list(part[0::2]))
            lo = max([lo] + list(part[1::2]))
            consumed += blocks * 256
            remaining -= blocks * 256
            want -= blocks * 256
        up.append(hi)
        down.append(lo)
print(' '.join(map(str, up)))
print(' '.join(map(str, down)))
)",
                             wave + " " + peaks + " " + std::to_string(columns) + " " + std::to_string(s0) + " " +
                                 std::to_string(s1) + "\n");
}

// Joins with single blanks as the script prints its lines, so the two sides can be compared as
// strings.
std::string Joined(const std::vector<unsigned char>& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) out += (i ? " " : "") + std::to_string(bytes[i]);
  return out;
}

// The two lengths fall on either side of the 255 frames per column limit, so the short one takes
// its peaks from the sound and the long one from the peak file.
TEST_F(WaveWindowTest, AFullWidthPaintHasPythonsPeaksFromTheSoundAndFromThePeakFile) {
  const struct {
    const char* name;
    int seconds;
  } cases[] = {{"short", 2}, {"long", 12}};  // 50 and 300 frames a column
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string wave = SoxWave(c.name, c.seconds);
    if (wave.empty()) GTEST_SKIP() << "sox is missing";
    const int length = c.seconds * 1000;
    Open(length, 1920, 200, wave);
    std::vector<unsigned char> up, down;
    view.GetPeakColumns(up, down);
    ASSERT_EQ(up.size(), 1920u);
    // The region's end is given in frames: 48 for each millisecond at 48000 Hz.
    const std::vector<std::string> python = PythonColumns(wave, dir.file(std::string(c.name) + ".grf"), 1920, 0,
                                                          int64_t(length) * 48);
    ASSERT_EQ(python.size(), 2u);
    EXPECT_EQ(Joined(up), python[0]);
    EXPECT_EQ(Joined(down), python[1]);
    // Guards against two silent results agreeing with each other.
    EXPECT_GT(*std::max_element(up.begin(), up.end()), 200);  // the tone is loud

    // Painted: each column's line reaches its peak.
    painttest::ViewCanvas canvas(1920, 200);
    LImageBuffer& image = Paint(canvas);
    const Rgb ink{0x32, 0x3A, 0x55};
    int checked = 0;
    for (int x = 5; x < 1915 && checked < 20; x += 37) {
      // The middle line is at y = 100 and a byte of 255 reaches y = 0; a byte of 204, for example,
      // reaches 100 - 80 = 20. The pixel at that height must have the ink colour and the one above
      // it must not, which fixes the exact length of the line.
      const int top = 100 - up[size_t(x)] * 100 / 255;
      if (top > 90) continue;  // near the middle the envelope lies over it
      ++checked;
      EXPECT_EQ(Pixel(image, x, top), ink) << x;
      EXPECT_NE(Pixel(image, x, top - 1), ink) << x;
    }
    // Columns near the middle are passed over, so without this count the loop could end with
    // hardly a pixel compared.
    EXPECT_EQ(checked, 20);

    // Reversed, the same columns right to left.
    const_cast<QMClip*>(view.GetClip())->GetEffectChain().speed = -1;
    std::vector<unsigned char> mirrored, mirroredDown;
    // The speed was changed on the view's own clip, and the columns follow on the next call
    // without setting the clip again.
    view.GetPeakColumns(mirrored, mirroredDown);
    std::reverse(mirrored.begin(), mirrored.end());
    EXPECT_EQ(mirrored, up);
  }
}

// Lost peaks must give zeros in an array of full width, not an empty array or a failure. With four
// bytes per stereo block, the 100 bytes kept cover 25 blocks, or 6400 frames. At 300 frames a
// column that reaches about column 21, so column 0 still has a peak and column 1900 has none.
TEST_F(WaveWindowTest, AMissingOrShortPeakFileReadsAsSilence) {
  const std::string wave = SoxWave("cut", 12);
  if (wave.empty()) GTEST_SKIP() << "sox is missing";
  const std::string peaks = dir.file("cut.grf");
  ASSERT_TRUE(qmtest::WriteFile(peaks, qmtest::ReadFile(peaks).substr(0, 100)));
  Open(12000, 1920, 200, wave);
  std::vector<unsigned char> up, down;
  view.GetPeakColumns(up, down);
  ASSERT_EQ(up.size(), 1920u);
  EXPECT_GT(up[0], 0);
  EXPECT_EQ(up[1900], 0);
  std::remove(peaks.c_str());
  // The same view is asked again after the file is gone, so the columns must follow the disk and
  // not the earlier answer.
  view.GetPeakColumns(up, down);
  EXPECT_EQ(std::count(up.begin(), up.end(), 0), 1920);
}

TEST_F(WaveWindowTest, AViewWithoutRoomOrSpanPaintsOnlyItsBackgroundAndTakesNoEdits) {
  const struct {
    int width, height, start, stop;
  } cases[] = {{0, 100, 0, 1000}, {300, 0, 0, 1000}, {300, 100, 500, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // Opened at a usable size first, so the clip is in place and the lack of room or span is the
    // one thing that stops the edit.
    Open(1000, 300, 100);
    view.surfaceWidth = c.width;
    view.surfaceHeight = c.height;
    // The ruler keeps at least one pixel even where the view has none.
    qmtest::Shape(ruler, std::max(c.width, 1), 24, 1000, c.start, c.stop);
    painttest::ViewCanvas canvas(300, 100);
    view.Prepaint(canvas.ctx());
    std::vector<unsigned char> up, down;
    view.GetPeakColumns(up, down);
    EXPECT_TRUE(up.empty());
    // Half the height is where the envelope of a clip without points lies; in a view with room
    // this click would add a point.
    view.EvLButtonDown(std::max(c.width, 1) / 2, c.height / 2);
    view.EvLButtonUp(0, 0);
    EXPECT_EQ(PointCount(), 0u);
  }
}

TEST_F(WaveWindowTest, AClickOnTheMiddleLineAddsAPointAtLevelZeroAndDragsStopShortOfNeighbours) {
  Open(1000, 1001, 100);  // a pixel a millisecond
  // Half the height is level 0 and the top edge is level 1. The click adds the point and grabs it
  // at once, so a move could follow without a second press.
  view.EvLButtonDown(500, 50);
  ASSERT_EQ(PointCount(), 1u);
  EXPECT_EQ(Point(0).position.GetTime(), 500);
  EXPECT_EQ(Point(0).level, 0.0);
  EXPECT_EQ(view.GetGrabbedPoint(), 0);
  view.EvLButtonUp(500, 50);
  // The whole sequence is fixed: a grabbed point moves the cursor too, so the position calls are
  // mixed with the point calls, and the release ends both.
  EXPECT_EQ(notes.said, (std::vector<std::string>{"point begin", "at 500", "point end", "end"}));

  // Far from the line: a cursor drag, begun and ended.
  notes.said.clear();
  view.EvLButtonDown(200, 5);
  view.EvMouseMove(220, 5);
  view.EvLButtonUp(220, 5);
  EXPECT_EQ(notes.said, (std::vector<std::string>{"begin", "at 200", "at 220", "end"}));
  EXPECT_EQ(PointCount(), 1u);

  // Points are kept in position order, so with 300 and 700 added the one at 500 has index 1 and a
  // neighbour on both sides.
  view.AddFadePoint(1, 300, 0);
  view.AddFadePoint(1, 700, 0);
  ASSERT_EQ(PointCount(), 3u);
  const struct {
    int x;
    int64_t at;
  } drags[] = {{100, 301}, {900, 699}, {450, 450}};
  // A dragged point stops 1 ms short of its neighbours: a move to 100 ends at 300 + 1 and one to
  // 900 at 700 - 1, while 450 lies between them and is taken as it is. The level follows y
  // independently, so y = 0 gives 1 even where the position is held back.
  for (const auto& d : drags) {
    view.EvLButtonDown(view.GetGrabbedPoint() < 0 ? 500 : 500, 50);
    ASSERT_EQ(view.GetGrabbedPoint(), 1);
    view.EvMouseMove(d.x, 0);
    EXPECT_EQ(Point(1).position.GetTime(), d.at) << d.x;
    EXPECT_NEAR(Point(1).level, 1.0, 1e-9);
    // Put back to its starting place, so that the next round's press at (500, 50) finds it again.
    view.EvMouseMove(500, 50);
    view.EvLButtonUp(500, 50);
  }
  // Neighbours 1 ms apart leave no place: the point stays.
  Point(0).position = LSoundTime(499);
  Point(2).position = LSoundTime(501);
  view.EvLButtonDown(500, 50);
  view.EvMouseMove(100, 50);
  EXPECT_EQ(Point(1).position.GetTime(), 500);
  view.EvLButtonUp(100, 50);
}

TEST_F(WaveWindowTest, ATopPointsTipNamesItsPlaceAndFullGain) {
  Open(1000, 1001, 100);
  view.AddFadePoint(1, 250, 127);
  // The text has two lines, the place and the gain; the part after the line break is compared
  // exactly.
  EXPECT_EQ(view.FadePointTipText(Point(0)).substr(view.FadePointTipText(Point(0)).find('\n') + 1), "Gain: +100.00%");
  EXPECT_NE(view.FadePointTipText(Point(0)).find("(25.00%)"), std::string::npos);
  // The value is divided by 127: -64 / 127 is -0.5039, shown as -50.39%.
  view.AddFadePoint(1, 600, -64);
  EXPECT_NE(view.FadePointTipText(Point(1)).find("Gain: -50.39%"), std::string::npos);
  // The share is position over length, so a length of 0 needs its own answer, 0.00%, in place of a
  // division.
  qmtest::Shape(ruler, 1001, 24, 0, 0, 1000);  // a ruler of no length
  EXPECT_NE(view.FadePointTipText(Point(0)).find("(0.00%)"), std::string::npos);
  // Over the point the tip waits for the timer.
  qmtest::Shape(ruler, 1001, 24, 1000, 0, 1000);
  // Level 1 is drawn at the top edge, so y = 0 is right on the point. The text is ready at once,
  // though showing it waits for the timer.
  view.EvMouseMove(250, 0);
  EXPECT_EQ(view.GetPendingTip(), view.FadePointTipText(Point(0)));
  view.EvMouseMove(800, 90);
  EXPECT_TRUE(view.GetPendingTip().empty());
}

// Points are stored in clip time and mirrored on the way to and from the ruler: a press at 200
// stores 1000 - 200 = 800, and a drag to 300 stores 700. Hit tests use the mirrored place, so the
// point is found at 200 and not at 800.
TEST_F(WaveWindowTest, AReversedClipsPointsAreMirroredOverItsLength) {
  QMClipSound& clip = Open(1000, 1001, 100);
  (void)clip;
  const_cast<QMClip*>(view.GetClip())->GetEffectChain().speed = -1;
  view.EvLButtonDown(200, 50);
  ASSERT_EQ(PointCount(), 1u);
  EXPECT_EQ(Point(0).position.GetTime(), 800);
  EXPECT_EQ(view.IsOverFadePoint(200, 50), 0);
  EXPECT_EQ(view.IsOverFadePoint(800, 50), -1);
  view.EvMouseMove(300, 50);
  EXPECT_EQ(Point(0).position.GetTime(), 700);
  view.EvLButtonUp(300, 50);
}

TEST_F(WaveWindowTest, ShadingOutsideInAndOutAndTheRedCursor) {
  Open(1000, 1001, 100);
  view.SetInOutShading(true, 200, 800);
  ruler.SetPositionNoNotify(500, false);
  painttest::ViewCanvas canvas(1001, 100);
  LImageBuffer& image = Paint(canvas);
  // The samples are taken at y = 10, away from the middle line, and clear of the cursor at 500:
  // one between in and out, one on either side.
  const LPixelColour inside = painttest::At(image, 400, 10), before = painttest::At(image, 100, 10),
                     after = painttest::At(image, 900, 10);
  EXPECT_LT(before.red + 40, inside.red);
  EXPECT_LT(after.red + 40, inside.red);
  EXPECT_EQ(before, after);
  EXPECT_EQ(Pixel(image, 500, 10), (Rgb{255, 0, 0}));
  EXPECT_EQ(Pixel(image, 500, 90), (Rgb{255, 0, 0}));
  EXPECT_NE(Pixel(image, 502, 10), (Rgb{255, 0, 0}));
}

TEST_F(WaveWindowTest, PlayingMovesTheCursorByScrollingAndSingleColumns) {
  Open(10000, 1001, 100);
  qmtest::Shape(ruler, 1001, 24, 10000, 0, 1000);
  ruler.SetPositionNoNotify(100, false);
  // Makes the view remember pixel 100 as the last cursor place; the log is cleared afterwards, as
  // this call is only preparation.
  view.UpdateTimelineCursor(false);
  view.log.clear();
  ruler.SetPositionNoNotify(150, false);
  view.UpdateTimelineCursor(true);
  // The new column is repainted first, then the old one, to wipe the cursor there.
  EXPECT_EQ(view.log, (std::vector<std::string>{"column 150", "column 100"}));

  view.log.clear();
  ruler.SetViewRegion(100, 1100);  // the same span, 100 pixels on
  ruler.SetPositionNoNotify(600, false);
  view.UpdateTimelineCursor(true);
  ASSERT_GE(view.log.size(), 2u);
  // The region moved on by 100 ms, which is 100 pixels to the left. The cursor line drawn at 150
  // was carried along to 50, so that column is repainted as well as 150 itself. Requests in
  // between are left open, so just the first two and the last are compared.
  EXPECT_EQ(view.log[0], "scroll -100");
  EXPECT_EQ(view.log[1], "column 50");
  EXPECT_EQ(view.log.back(), "column 150");

  view.log.clear();
  ruler.SetViewRegion(0, 2000);  // zoomed while stopped: all
  view.UpdateTimelineCursor(false);
  EXPECT_EQ(view.log, std::vector<std::string>{"all"});
}

TEST_F(WaveWindowTest, TheMiddleButtonPansAndTheRightOneAsksForTheMenu) {
  Open(10000, 1001, 100);
  qmtest::Shape(ruler, 1001, 24, 10000, 2000, 3000);
  view.EvMButtonDown(500, 50);
  view.EvMouseMove(400, 50);
  int s = 0, e = 0;
  ruler.GetViewRegion(s, e);
  EXPECT_EQ(s, 2100);
  EXPECT_EQ(e, 3100);
  // The pointer is 4500 pixels right of the press, which would put the start at 2000 - 4500 =
  // -2500. The start is held at 0 and the end moves with it, so the span stays 1000.
  view.EvMouseMove(5000, 50);  // far past the start: held at 0
  ruler.GetViewRegion(s, e);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 1000);
  view.EvMButtonUp(5000, 50);
  view.EvRButtonDown(7, 8);
  // Releasing the middle button adds no entry, and the menu is asked for when the right button
  // goes down.
  EXPECT_EQ(notes.said, (std::vector<std::string>{"region 2100 3100", "region 0 1000", "menu 7 8"}));
}

}  // namespace
