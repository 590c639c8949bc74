/*
 * Paints real track views onto canvases and checks what they ask for and show: the thumbnail
 * positions requested or drawn, and the waveform columns with their bars and envelope. Each test
 * places clips in the fixture's sequence, shapes the view and the ruler, rebuilds the view's data
 * and only then paints, since painting works from the rebuilt data and the ruler's current zoom.
 * Waveforms are compared column by column with a profile computed separately in Python, thumbnails
 * by a colour that tells their position. The last test saves a picture of two views, one above the
 * other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "llib/effects/transition_catalogue.h"
#include "llib/graphics/image.h"
#include "llib/media/wave_test_support.h"
#include "ui/peak_file_test_support.h"
#include "ui/track_view_test_support.h"
#include "ui/wave_profile_test_support.h"

namespace {

using namespace trackviewtest;

// Records what a paint asks for. The calls are counted apart from the positions, so a test can
// tell one call with ten requests from ten calls.
class Requests : public QMThumbFrameRequests {
public:
  void RequestThumbFrames(std::vector<QMThumbFrameRequest>& requests) override {
    ++passes;
    for (const QMThumbFrameRequest& r : requests) positions.push_back(r.position), clips.push_back(r.trackClip);
    // The entries are copied by now; emptying the caller's list keeps them from being recorded
    // again by a later call.
    requests.clear();
  }
  int passes = 0;
  std::vector<int> positions;
  std::vector<uint32_t> clips;
};

// Gives neighbouring positions clearly different colours, so a thumbnail in the wrong place shows:
// 0 gives 0, 40, 200, then 100 gives 37, 131, 200 and 2000 gives 228, 68, 200.
Rgb FrameColour(int position) { return {(position / 100 * 37) % 256, (position / 100 * 91 + 40) % 256, 200}; }

// Two video rows of 49 pixels in a 200-pixel view: the first at 151, its thumbnails at
// 158, 39 pixels high and 69 wide.
class TrackViewThumbnails : public TrackViewTest {
protected:
  void SetUp() override {
    tracks = Tracks(kQMTrackVideo, 2);
    // Longer than the 1000 ms the ruler shows at first, so the clip runs out of the view on the
    // right.
    clip = &PlaceVideo(tracks[0], 0, 2000);
  }
  // Stores one plain-coloured frame every 100 up to and including upTo. The view must have been
  // rebuilt before, because the first clip's data is read here.
  void AddFrames(QMTrackView& view, int upTo) {
    QMTrackClipViewData& data = view.GetTrackData(0).clips[0];
    // The frames are stored under the text of the thumbnail state, the same key the paint looks
    // them up by, so the state has to be found first.
    view.FindCaches(data);
    for (int p = 0; p <= upTo; p += 100) {
      LVideoFrame frame;
      frame.SetFrame(LImageFormat(LPF_B8G8R8, 256, 144), p);
      Rgb c = FrameColour(p);
      for (int y = 0; y < 144; ++y) {
        auto* row = frame.image.GetPictureRowAs<unsigned char>(y);
        // The picture's bytes lie in the order blue, green, red.
        for (int x = 0; x < 256; ++x) row[3 * x] = uint8_t(c.b), row[3 * x + 1] = uint8_t(c.g), row[3 * x + 2] = uint8_t(c.r);
      }
      gui.AddThumbframe(data.thumbnailState->text.GetString(), frame);
    }
  }
  std::vector<uint32_t> tracks;
  QMTrackClip* clip = nullptr;
  Requests requests;
};

TEST_F(TrackViewThumbnails, MissingThumbnailsBecomeOneRequestEachAndTheClipShowsItsStrip) {
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  view.SetThumbFrameRequests(&requests);
  Shape(view, 1001, 200);
  Rebuild(view);
  painttest::ViewCanvas canvas(1001, 200);
  LImageBuffer& image = Paint(view, canvas);
  // All missing frames of one paint arrive in a single call.
  EXPECT_EQ(requests.passes, 1);
  // Position 1000 lies at the ruler's pixel 1001, beyond the paint.
  EXPECT_EQ(requests.positions, (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900}));
  for (uint32_t c : requests.clips) EXPECT_EQ(c, clip->handle);
  EXPECT_TRUE(Near(Pixel(image, 50, 151), (Rgb{212, 212, 212})));  // the cache strip
  // A probe inside the thumbnails' rows: with no frame there, the clip's grey body shows through.
  Rgb body = Pixel(image, 50, 175);
  EXPECT_TRUE(body.r == body.g && body.g == body.b && body.r > 96 && body.r < 182) << body;  // the gradient
  // Zoomed out, thumbnails are asked for at least their width plus 10 pixels apart.
  qmtest::Shape(ruler, 1001, 40, 2000, 0, 2000);
  requests.positions.clear();
  painttest::ViewCanvas wide(1001, 200);
  Paint(view, wide);
  EXPECT_EQ(requests.positions, (std::vector<int>{0, 200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800}));
}

TEST_F(TrackViewThumbnails, CachedThumbnailsShowInOrderAndReversedClipsBackwards) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    clip->GetEffectChain().speed = reversed ? -1 : 1;
    QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
    view.SetThumbFrameRequests(&requests);
    Shape(view, 1001, 200);
    Rebuild(view);
    // Frames reach up to 2000 although only 1000 ms are in view, because the reversed clip begins
    // with its last frame.
    AddFrames(view, 2000);
    painttest::ViewCanvas canvas(1001, 200);
    LImageBuffer& image = Paint(view, canvas);
    // With every frame cached there is nothing to ask for, and the receiver is not called at all.
    EXPECT_EQ(requests.passes, 0);
    for (int p = 0; p <= 900; p += 100) {
      // Thumbnails start about every 100 pixels and are 69 wide, so p + 30 falls near the middle
      // of one. Backwards, p = 300 shows the frame of 1700.
      Rgb want = FrameColour(reversed ? 2000 - p : p);
      EXPECT_TRUE(Near(Pixel(image, p + 30, 158 + 20), want, 4)) << p << ": " << Pixel(image, p + 30, 178);
    }
  }
}

// A 10-second stereo sound at 48 kHz whose level grows, with different positive and
// negative peaks in its two channels.
std::vector<int> RisingSound(int frames) {
  std::vector<int> samples;
  for (int f = 0; f < frames; ++f) {
    double level = 0.05 + 0.9 * f / frames;
    double wave = std::sin(2 * M_PI * 173.0 * f / 48000);
    // The negative half wave is cut to 0.6 so that the two profiles differ and a mix-up of them
    // fails. The loudest sample stays below 32000 * 0.95 = 30400, within 16 bits.
    samples.push_back(int(32000 * level * wave * (wave > 0 ? 1.0 : 0.6)));
    // The second channel has its own frequency, phase and sign, so a profile taken from one
    // channel alone would differ.
    samples.push_back(int(-30000 * level * std::sin(2 * M_PI * 61.0 * f / 48000 + 1)));
  }
  return samples;
}

class TrackViewWaveforms : public TrackViewTest {
protected:
  void SetUp() override {
    tracks = Tracks(kQMTrackAudio, 2);
    media = dir.file("song.mov");
    decoded = dir.file("song.wav");
    peaks = dir.file("song.grf");
    // The media file holds only text, so any waveform shown has to come from the cached sound
    // registered for its path.
    ASSERT_TRUE(qmtest::WriteFile(media, "a film with sound"));
    // 480000 frames at 48 kHz last exactly the 10000 ms of the clip placed below.
    ASSERT_TRUE(qmtest::WriteFile(decoded, wavetest::Wave16(2, 48000, RisingSound(480000))));
    ASSERT_TRUE(WritePeakFile(decoded.c_str(), peaks.c_str()));
    CacheSound(media, decoded, peaks);
    clip = &PlaceSound(tracks[0], 0, 10000, media);
  }

  // The expected columns for the frames from start to end; the mode says whether they come from
  // peak records or from the sound itself.
  std::vector<std::string> PythonProfile(const char* mode, int64_t start, int64_t end, int columns) {
    return PythonWaveProfile(decoded, mode, start, end, columns);
  }
  // One text per column, the positive peak first, in the form the expected profile has, so that a
  // failure prints readable columns.
  static std::vector<std::string> Lines(const QMTrackView& view) {
    std::vector<std::string> lines;
    const auto& up = view.GetWaveformProfile(true);
    const auto& down = view.GetWaveformProfile(false);
    for (size_t i = 0; i < up.size(); ++i) lines.push_back(std::to_string(up[i]) + " " + std::to_string(down[i]));
    return lines;
  }
  LImageBuffer& PaintView(QMTrackView& view) {
    // The fixture holds the canvas, so it lives on while the test reads the picture; the next call
    // replaces it.
    canvas = std::make_unique<painttest::ViewCanvas>(1001, 200);
    return Paint(view, *canvas);
  }

  std::vector<uint32_t> tracks;
  std::string media, decoded, peaks;
  QMTrackClip* clip = nullptr;
  std::unique_ptr<painttest::ViewCanvas> canvas;
};

TEST_F(TrackViewWaveforms, FromThePeakFileEqualsPythonsProfileColumnForColumn) {
  QMTrackView view(project, cache, gui, ruler, kQMTrackAudio);
  Shape(view, 1001, 200);
  qmtest::Shape(ruler, 1001, 40, 10000, 0, 10000);  // 10 ms, 480 frames a column
  Rebuild(view);
  LImageBuffer& image = PaintView(view);
  // 480000 frames make 1875 records of 256, more than the 1001 columns, so the view takes the peak
  // file.
  std::vector<std::string> want = PythonProfile("peaks", 0, 480000, 1001);
  ASSERT_EQ(Lines(view).size(), want.size());
  EXPECT_EQ(Lines(view), want);
  // The bars: the second array upwards from the middle of the row (24), the first down.
  const double scale = 20 / 255.0;
  // Counts the columns really probed, so that the test cannot pass by skipping them all.
  int checked = 0;
  for (int x = 100; x < 1000; x += 97) {
    // The painter draws column x + 1 of the profile at pixel x when the clip starts at 0.
    int k = x + 1;
    int up = int(view.GetWaveformProfile(true)[size_t(k)] * scale);
    int down = int(view.GetWaveformProfile(false)[size_t(k)] * scale);
    // Bars this short leave no room for a probe inside them that is clear of the centre line.
    if (up < 3 || down < 3) continue;
    ++checked;
    EXPECT_TRUE(Near(Pixel(image, x, 24 + up - 1), (Rgb{50, 58, 85}), 30)) << x;
    EXPECT_TRUE(Near(Pixel(image, x, 24 - down + 1), (Rgb{50, 58, 85}), 30)) << x;
    // Two pixels past the lower end the bar's colour must be gone, which catches bars drawn too
    // long.
    EXPECT_FALSE(Near(Pixel(image, x, 24 + up + 2), (Rgb{50, 58, 85}), 30)) << x;
  }
  EXPECT_GT(checked, 4);
}

TEST_F(TrackViewWaveforms, BelowAPeakRecordAColumnReadsTheSound) {
  QMTrackView view(project, cache, gui, ruler, kQMTrackAudio);
  Shape(view, 1001, 200);  // 1 ms, 48 frames a column
  Rebuild(view);
  PaintView(view);
  // The clip reaches past the ruler: columns 0..1001, cut to the view's 1000 ms.
  EXPECT_EQ(Lines(view), PythonProfile("sound", 0, 48000, 1002));
}

TEST_F(TrackViewWaveforms, AnEndResizeCutsTheWaveformAndDoesNotSqueezeIt) {
  QMTrackView view(project, cache, gui, ruler, kQMTrackAudio);
  Shape(view, 1001, 200);
  qmtest::Shape(ruler, 1001, 40, 10000, 0, 10000);
  Rebuild(view);
  auto* ghost = new QMGhostClip(kQMGhostResizingEnd);
  ghost->clip = clip->handle;
  ghost->existing = 1;
  // The start stays and only the duration shrinks, from 10000 to 5000, as when the right end is
  // dragged to the middle.
  ghost->start = clip->offset;
  ghost->duration = 5000;
  view.AddGhostClip(0, ghost);
  PaintView(view);  // the ghost paints after the clip
  // The cut of 5000 ms leaves 240000 frames for 501 columns. These are still 937 records, so the
  // peak file serves here too.
  std::vector<std::string> cut = PythonProfile("peaks", 0, 240000, 501);
  EXPECT_EQ(Lines(view), cut);
  // The whole sound pressed into the same 501 columns must look different, or the comparison above
  // would prove nothing.
  EXPECT_NE(cut, PythonProfile("peaks", 0, 480000, 501));
}

TEST_F(TrackViewWaveforms, AReversedClipMirrorsItsWaveformAndDrawsItsEnvelopeFromTheRight) {
  std::vector<std::string> forward;
  // The forward pass has to run first, as the reversed one is compared with its columns.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    clip->GetEffectChain().speed = reversed ? -1 : 1;
    QMTrackView view(project, cache, gui, ruler, kQMTrackAudio);
    Shape(view, 1001, 200);
    qmtest::Shape(ruler, 1001, 40, 10000, 0, 10000);
    Rebuild(view);
    PaintView(view);
    if (!reversed) {
      forward = Lines(view);
    } else {
      std::vector<std::string> mirrored(forward.rbegin(), forward.rend());
      EXPECT_EQ(Lines(view), mirrored);
    }
  }
  // The envelope over a silent sound reaching past the view: at half level it lies 10 rows
  // above the middle (24); reversed it starts on the middle at the right end and climbs
  // there, forward it climbs at the left end.
  std::string quiet = dir.file("quiet.mov"), silence = dir.file("quiet.wav");
  ASSERT_TRUE(qmtest::WriteFile(quiet, "a silent film"));
  ASSERT_TRUE(qmtest::WriteFile(silence, wavetest::Wave16(2, 48000, std::vector<int>(2 * 48000, 0))));
  CacheSound(quiet, silence);
  sequence.RemoveTrackClip(clip->handle);
  QMTrackClip& still = PlaceSound(tracks[0], 0, 12000, quiet);
  // A single point at the start of the sound: the line climbs to half level at once and then stays
  // flat to the other end.
  still.GetFadeList().AddBottom(new LSoundClipFadePoint(LSoundTime(0), 0.5, LSoundClipFadePoint::kFadeTypeDefault));
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    still.GetEffectChain().speed = reversed ? -1 : 1;
    QMTrackView view(project, cache, gui, ruler, kQMTrackAudio);
    Shape(view, 1001, 200);
    // The view ends at 10000 and the clip at 12000, so the reversed point maps past the view and
    // is drawn at the last visible pixel.
    qmtest::Shape(ruler, 1001, 40, 12000, 0, 10000);
    Rebuild(view);
    LImageBuffer& image = PaintView(view);
    int dark = 0;
    // These rows lie between the level at 14 and the middle at 24, so only the climbing part of
    // the envelope can darken them.
    for (int y = 16; y <= 22; ++y) {
      Rgb c = Pixel(image, 1000, y);
      dark += c.r + c.g + c.b < 250 ? 1 : 0;
    }
    EXPECT_EQ(dark > 0, reversed);
    // Far from both ends the line lies at 24 - 10 = 14 in either direction.
    Rgb level = Pixel(image, 700, 14);
    EXPECT_LT(level.r + level.g + level.b, 250) << level;
  }
}

TEST_F(TrackViewWaveforms, NoWaveformUntilTheSoundIsCached) {
  std::string other = dir.file("other.mov");
  ASSERT_TRUE(qmtest::WriteFile(other, "not decoded yet"));
  sequence.RemoveTrackClip(clip->handle);
  PlaceSound(tracks[0], 0, 10000, other);
  QMTrackView view(project, cache, gui, ruler, kQMTrackAudio);
  Shape(view, 1001, 200);
  Rebuild(view);
  PaintView(view);
  // Without a sound source the paint returns before it sizes the profile arrays.
  EXPECT_TRUE(view.GetWaveformProfile(true).empty());
  CacheSound(other, decoded, peaks);
  // There is no rebuild in between, so the paint itself has to look for the sound again.
  PaintView(view);  // a later paint finds it
  EXPECT_EQ(view.GetWaveformProfile(true).size(), 1002u);
}

// Two views of one sequence: a video track with thumbnails, a transition and a selected
// clip over an audio track with a waveform, under a marked selection.
TEST_F(TrackViewWaveforms, ScreenshotOfATwoTrackSequence) {
  std::vector<uint32_t> video = Tracks(kQMTrackVideo, 1);
  QMTrackClip& a = PlaceVideo(video[0], 0, 4000);
  QMTrackClip& b = PlaceVideo(video[0], 4000, 5000);
  LPtr<QMTransitionBase> made = QMTransitionCreate(2);
  made->durationa = 600;
  made->durationb = 600;
  Track(video[0]).SetTransition(a.handle, made);
  sequence.SelectClip(b.handle);
  b.fadeInDuration = 0;
  QMTrackView pictures(project, cache, gui, ruler, kQMTrackVideo);
  QMTrackView sound(project, cache, gui, ruler, kQMTrackAudio);
  Shape(pictures, 1001, 120);
  Shape(sound, 1001, 120);
  // Both views share this ruler, so the zoom, the marks and the cursor set here appear in the two
  // pictures at the same places.
  qmtest::Shape(ruler, 1001, 40, 10000, 0, 10000);
  ruler.tpMarkStart = 5000;
  ruler.tpMarkEnd = 6500;
  ruler.SetPositionNoNotify(3000, false);
  Rebuild(pictures);
  Rebuild(sound);
  // This clip hides the fixture's member of the same name, the sound clip that the lower view
  // shows.
  for (QMTrackClip* clip : {&a, &b}) {
    QMTrackClipViewData* data = nullptr;
    // The clip's data is found by its pointer, so the test does not depend on the order of the
    // clips in the row.
    for (int j = 0; j < 2; ++j)
      if (pictures.GetTrackData(0).clips[size_t(j)].clip == clip) data = &pictures.GetTrackData(0).clips[size_t(j)];
    ASSERT_NE(data, nullptr);
    pictures.FindCaches(*data);
    for (int p = 0; p <= 5000; p += 100) {
      LVideoFrame frame;
      frame.SetFrame(LImageFormat(LPF_B8G8R8, 256, 144), p);
      for (int y = 0; y < 144; ++y) {
        auto* row = frame.image.GetPictureRowAs<unsigned char>(y);
        for (int x = 0; x < 256; ++x) {
          // The formulas stay within a byte for every pixel. The green pattern shifts by 5 for
          // each 100 of position, and red falls down the first clip's pictures but rises in the
          // second's, so clips and neighbouring frames can be told apart.
          row[3 * x] = uint8_t(120 + y / 2);
          row[3 * x + 1] = uint8_t((x + p / 20) % 200);
          row[3 * x + 2] = uint8_t(clip == &a ? 220 - y : 60 + y / 3);
        }
      }
      gui.AddThumbframe(data->thumbnailState->text.GetString(), frame);
    }
  }
  painttest::ViewCanvas top(1001, 120), bottom(1001, 120);
  LImageBuffer& upper = Paint(pictures, top);
  LImageBuffer& lower = Paint(sound, bottom);
  LImageBuffer both(LImageFormat(LPF_B8G8R8A8, 1001, 240));
  LImage::Copy(upper, both, 0, 0, 0, 0, 1001, 120);
  // The sound view goes below the 120 rows of the pictures.
  LImage::Copy(lower, both, 0, 120, 0, 0, 1001, 120);
  std::string artifact = qmtest::ArtifactsFolder() + "/track_views.png";
  ASSERT_TRUE(LImage::Save(both, artifact.c_str()));
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  // An outside tool reads the saved file back. No pixels are compared: the test checks the size,
  // the format and that a waveform was made, and the look is left to the eye.
  EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h %m", artifact}).out, "1001 240 PNG");
  EXPECT_FALSE(sound.GetWaveformProfile(true).empty());
}

}  // namespace
