/*
 * Paints a track view onto an off-screen canvas and checks the colours of single pixels, along
 * with the bar and button lists that painting leaves in the view. A test fills the sequence with
 * tracks and clips, creates the view, calls Shape and Rebuild, then PaintView, and reads the
 * returned image. Changes made later to track flags, in and out points or the view's own fields
 * show up at the next paint without another Rebuild. In the unscrolled 1001-pixel view one time
 * unit is one pixel, so a clip placed at 100 for 200 units covers columns 100 to 299. The fade bar
 * drawing, the text search and the odd sizes are tested with canvases of their own.
 */
#include <gtest/gtest.h>

#include "llib/effects/transition_catalogue.h"
#include "ui/clip_fade_bar.h"
#include "ui/track_view_test_support.h"

namespace {

using namespace trackviewtest;

// Expected colours, mostly compared through Near, which allows a small difference per pixel. They
// repeat shades the view paints, so a change of its palette has to be made here too.
const Rgb kVideoBackground{173, 191, 206};
const Rgb kVideoRow{144, 161, 175};
const Rgb kVideoActiveRow{120, 134, 145};
const Rgb kVideoLine{101, 125, 145};
const Rgb kAudioRow{179, 173, 198};
const Rgb kDarkGrey{64, 64, 64};
const Rgb kFadeBar{215, 127, 12};

// Rows of a 200-pixel video view with several tracks: track 0 at 151, 1 at 102, 2 at 53.
constexpr int kRowTop[] = {151, 102, 53};

// Holds the canvas of the latest paint, so that the image a test is reading stays alive until the
// next PaintView or the end of the test.
class TrackViewPaint : public TrackViewTest {
protected:
  // Assigning the new canvas destroys the previous one, so an image reference from an earlier call
  // must not be used after this. Tests that paint twice keep the first reference in an inner block
  // or take a new one in each round of a loop.
  LImageBuffer& PaintView(QMTrackView& view, int width = 1001, int height = 200) {
    canvas = std::make_unique<painttest::ViewCanvas>(width, height);
    return Paint(view, *canvas);
  }
  std::unique_ptr<painttest::ViewCanvas> canvas;
};

TEST(ClipFadeBar, AlphaRampsColumnByColumn) {
  platform::ui::test::EnsureGuiApplication();
  painttest::ViewCanvas canvas(20, 4);
  // Eleven columns go from alpha 0 to 250 with both ends included, a step of 250 / 10 = 25. Black
  // over white then leaves 255 - 25 * i: 255 in the first column and 5 in the last.
  LDrawClipFadeBar(canvas.ctx(), 2, 1, 11, 2, 0, 250, LGuiColorRef(0, 0, 0));
  // Starts five pixels left of the canvas, so only columns 0 to 4 of its ten are visible. Alpha
  // 100 of black leaves 155.
  LDrawClipFadeBar(canvas.ctx(), -5, 3, 10, 1, 100, 100, LGuiColorRef(0, 0, 0));
  // This bar has no width and the next no height. Both are opaque, so a single column or row drawn
  // by mistake would be plain to see; column 16 is checked for it over the full height.
  LDrawClipFadeBar(canvas.ctx(), 15, 0, 0, 4, 255, 255, LGuiColorRef(0, 0, 0));
  LDrawClipFadeBar(canvas.ctx(), 15, 0, 4, 0, 255, 255, LGuiColorRef(0, 0, 0));
  LImageBuffer& image = canvas.Finish();
  for (int i = 0; i < 11; ++i) {
    EXPECT_NEAR(Pixel(image, 2 + i, 1).r, 255 - 25 * i, 1) << i;
    EXPECT_NEAR(Pixel(image, 2 + i, 2).r, 255 - 25 * i, 1) << i;
  }
  // The pixels just past both ends of the first bar, which covers columns 2 to 12, must be
  // untouched.
  EXPECT_EQ(Pixel(image, 13, 1), (Rgb{255, 255, 255}));
  EXPECT_EQ(Pixel(image, 1, 1), (Rgb{255, 255, 255}));
  // Held to the left edge: five columns at 100, none after.
  for (int x = 0; x < 5; ++x) EXPECT_NEAR(Pixel(image, x, 3).r, 155, 1) << x;
  EXPECT_EQ(Pixel(image, 5, 3), (Rgb{255, 255, 255}));
  for (int y = 0; y < 4; ++y) EXPECT_EQ(Pixel(image, 16, y), (Rgb{255, 255, 255}));
}

TEST_F(TrackViewPaint, ClipGradientsFollowTheSelection) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackAudio, 2);
  QMTrackClip& plain = PlaceSound(tracks[0], 100, 200);
  QMTrackClip& other = PlaceSound(tracks[0], 400, 200);
  QMTrackClip& main = PlaceSound(tracks[0], 700, 200);
  // The order matters: the clip selected last becomes the main selection, while the one before it
  // stays selected. That gives the three looks tested here: unselected, selected and main.
  sequence.SelectClip(other.handle);
  sequence.SelectClip(main.handle);
  ASSERT_EQ(sequence.GetMainSelection(), main.handle);
  QMTrackView view(project, cache, gui, ruler, kQMTrackAudio);
  Shape(view, 1001, 200);
  Rebuild(view);
  LImageBuffer& image = PaintView(view);
  struct Case {
    int x;
    Rgb top, bottom;
  };
  // The audio view's first row spans 0..48, the clip body rows 0..47.
  for (Case c : {Case{200, {182, 182, 182}, {96, 96, 96}}, {500, {172, 162, 245}, {86, 86, 165}},
                 {800, {40, 90, 245}, {15, 40, 145}}}) {
    // The columns 200, 500 and 800 each lie in the middle of one clip. The first and last body
    // rows are compared, which pins both ends of the vertical gradient.
    EXPECT_TRUE(Near(Pixel(image, c.x, 0), c.top, 4)) << c.x << ": " << Pixel(image, c.x, 0);
    EXPECT_TRUE(Near(Pixel(image, c.x, 47), c.bottom, 4)) << c.x << ": " << Pixel(image, c.x, 47);
  }
  EXPECT_TRUE(Near(Pixel(image, 50, 20), kAudioRow));
  (void)plain;
}

TEST_F(TrackViewPaint, ActiveRowsAndDimmedRows) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 3);
  sequence.currentTrack = tracks[1];
  // A track whose output is off is dimmed: its normal row colour is expected under a veil of alpha
  // 150.
  Track(tracks[2]).output = false;
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1001, 200);
  Rebuild(view);
  {
    LImageBuffer& image = PaintView(view);
    // Rows are 49 pixels high, so 25 below the top is about the middle, clear of the row's edges.
    // Row 20 lies in the strip above the topmost track, which begins at 53.
    EXPECT_TRUE(Near(Pixel(image, 500, kRowTop[0] + 25), kVideoRow));
    EXPECT_TRUE(Near(Pixel(image, 500, kRowTop[1] + 25), kVideoActiveRow));
    EXPECT_TRUE(Near(Pixel(image, 500, kRowTop[2] + 25), Under(kVideoRow, 150)));
    EXPECT_TRUE(Near(Pixel(image, 500, 20), kVideoBackground));
  }
  // Output goes back on so that only the solo flag of track 0 can dim track 2. Solo dims the other
  // tracks, the current one included, which keeps its active colour beneath the veil.
  Track(tracks[2]).output = true;
  Track(tracks[0]).solo = true;
  LImageBuffer& image = PaintView(view);
  EXPECT_TRUE(Near(Pixel(image, 500, kRowTop[0] + 25), kVideoRow));
  EXPECT_TRUE(Near(Pixel(image, 500, kRowTop[1] + 25), Under(kVideoActiveRow, 150)));
  EXPECT_TRUE(Near(Pixel(image, 500, kRowTop[2] + 25), Under(kVideoRow, 150)));
}

TEST_F(TrackViewPaint, LockedRowsAreHatchedEveryTenPixels) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 2);
  Track(tracks[0]).locked = true;
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1001, 200);
  Rebuild(view);
  LImageBuffer& image = PaintView(view);
  auto distance = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
  // The lines run from (x, top) down to the left; 20 rows down they are 20 pixels left.
  int y = kRowTop[0] + 20;
  // Lines start at multiples of 10 and run at 45 degrees, so 20 rows down they are again at
  // multiples of 10: the one through x = 300 began at 320. There the pixel only has to be closer
  // to the line colour than to the row colour, while five pixels further on, midway between two
  // lines, the plain row must show.
  for (int x = 300; x <= 700; x += 10) {
    Rgb on = Pixel(image, x, y);
    EXPECT_LT(distance(on, kVideoLine), distance(on, kVideoRow)) << x;
    EXPECT_TRUE(Near(Pixel(image, x + 5, y), kVideoRow)) << x + 5;
  }
  // The unlocked row has none.
  for (int x = 300; x <= 700; x += 1) ASSERT_TRUE(Near(Pixel(image, x, kRowTop[1] + 20), kVideoRow)) << x;
}

// Checks the shading outside the in and out points in the strip above the rows. An out point one
// unit before the end, 799 of 800, still counts as the end and shades nothing; 798 does shade.
// With the out point at the end, even column 900, past the last clip, stays unshaded.
TEST_F(TrackViewPaint, InAndOutShading) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 2);
  PlaceVideo(tracks[1], 0, 800);
  int max = sequence.GetMaxDuration(true);
  ASSERT_EQ(max, 800);
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1001, 200);
  Rebuild(view);
  Rgb shaded = Under(kVideoBackground, 175);
  struct Case {
    int in, out;
    bool leftShaded, rightShaded;
  };
  for (Case c : {Case{0, 800, false, false}, {200, 800, true, false}, {0, 799, false, false},
                 {0, 798, false, true}, {300, 500, true, true}}) {
    SCOPED_TRACE(std::to_string(c.in) + ".." + std::to_string(c.out));
    sequence.SetIn(c.in);
    sequence.SetOut(c.out);
    LImageBuffer& image = PaintView(view);
    EXPECT_TRUE(Near(Pixel(image, 100, 20), c.leftShaded ? shaded : kVideoBackground)) << Pixel(image, 100, 20);
    EXPECT_TRUE(Near(Pixel(image, 900, 20), c.rightShaded ? shaded : kVideoBackground)) << Pixel(image, 900, 20);
    // Column 250 tells the two in points apart: it is inside the range for 200 and still before it
    // for 300.
    EXPECT_TRUE(Near(Pixel(image, 250, 20), c.in > 250 ? shaded : kVideoBackground));
  }
}

TEST_F(TrackViewPaint, OneBarForATransitionBetweenTouchingClips) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 2);
  QMTrackClip& a = PlaceVideo(tracks[0], 100, 300);
  PlaceVideo(tracks[0], 400, 300);
  QMTrackClip& faded = PlaceVideo(tracks[0], 800, 150);
  faded.fadeInDuration = 100;
  LPtr<QMTransitionBase> made = QMTransitionCreate(2);
  // The clips meet at 400. The transition takes 100 units of the first and 60 of the second, so
  // one bar is expected from 400 - 100 = 300 to 400 + 60 = 460, not one for each clip.
  made->durationa = 100;
  made->durationb = 60;
  uint32_t transition = made->handle;
  Track(tracks[0]).SetTransition(a.handle, made);
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1001, 200);
  Rebuild(view);
  // Reads the view's list anew at each call and turns each bar into text. "a" means the bar
  // belongs to the first clip, "t" that it carries the transition's handle. The comparisons below
  // also fix the order of the bars.
  auto bars = [&] {
    std::vector<std::string> out;
    for (const QMClipTransitionFadeBar& bar : view.GetTrackData(0).bars)
      out.push_back(std::string(bar.bTransition ? "transition " : "fade ") + std::to_string(bar.qmOffset) + "-" +
                    std::to_string(bar.qmOffsetEnd) + (bar.hClip == a.handle ? " a" : "") +
                    (bar.hTransition == transition ? " t" : "") + (bar.bTransitionRight ? " two-sided" : ""));
    return out;
  };
  {
    LImageBuffer& image = PaintView(view);
    EXPECT_EQ(bars(), (std::vector<std::string>{"fade 800-900", "transition 300-460 a t two-sided"}));
    int top = kRowTop[0];
    // Three rows below the top is within the bar and eight rows is below it. Column 850 is inside
    // the fade 800-900 and 920 is past its end, though still on the clip.
    EXPECT_TRUE(Near(Pixel(image, 380, top + 3), kFadeBar)) << Pixel(image, 380, top + 3);
    EXPECT_TRUE(Near(Pixel(image, 850, top + 3), kFadeBar));
    EXPECT_FALSE(Near(Pixel(image, 850, top + 8), kFadeBar));
    EXPECT_FALSE(Near(Pixel(image, 920, top + 3), kFadeBar));
  }
  // A cursor's column far from every clip paints only there and keeps every bar.
  painttest::ViewCanvas narrow(1001, 200);
  narrow.ctx().updateX = 990;
  narrow.ctx().updateWidth = 1;
  view.Prepaint(narrow.ctx());
  EXPECT_EQ(bars(), (std::vector<std::string>{"fade 800-900", "transition 300-460 a t two-sided"}));
  // One button for each of the three clips, though none of them reaches the updated column.
  EXPECT_EQ(view.GetTransitionButtons().GetCount(), 3u);
  LImageBuffer& image = narrow.Finish();
  EXPECT_TRUE(Near(Pixel(image, 200, kRowTop[0] + 25), kVideoRow));  // the clip there is not drawn
  EXPECT_TRUE(Near(Pixel(image, 990, kRowTop[0] + 25), kVideoRow));
  EXPECT_TRUE(Near(Pixel(image, 200, 20), (Rgb{255, 255, 255})));  // nor the strip
  // The first clip scrolled out of view: the second one adds the bar.
  Shape(view, 1001, 200, 450);
  PaintView(view);
  // The offsets are in time units, not pixels, so scrolling leaves them unchanged.
  EXPECT_EQ(bars(), (std::vector<std::string>{"fade 800-900", "transition 300-460 a t two-sided"}));
}

TEST_F(TrackViewPaint, AClipWhoseProjectClipIsGoneIsLeftOut) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 2);
  QMTrackClip& orphan = PlaceVideo(tracks[0], 100, 300);
  // The fade would normally give this clip a bar, so the empty list below shows that the clip was
  // passed over for bars as well as for its body.
  orphan.fadeInDuration = 100;
  ASSERT_TRUE(project.DeleteClip(orphan.shownClip));
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1001, 200);
  Rebuild(view);
  LImageBuffer& image = PaintView(view);
  EXPECT_TRUE(view.GetTrackData(0).bars.IsEmpty());
  EXPECT_TRUE(Near(Pixel(image, 200, kRowTop[0] + 25), kVideoRow));
}

TEST_F(TrackViewPaint, GhostsOfADrag) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 2);
  QMTrackClip& dragged = PlaceVideo(tracks[1], 800, 100);
  Track(tracks[1]).locked = true;
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1001, 200);
  Rebuild(view);
  // Each ghost is 200 units long. The track is an index into the view's rows, not a track handle,
  // and -1 stands for the strip.
  auto ghost = [&](int track, uint32_t clip, int start) {
    auto* g = new QMGhostClip(kQMGhostMoving);
    g->clip = clip;
    g->start = start;
    g->duration = 200;
    view.AddGhostClip(track, g);
  };
  ghost(0, 0, 100);               // material not on the time line yet
  ghost(0, dragged.handle, 500);  // a clip without its contents
  ghost(1, 0, 100);               // onto a locked track
  ghost(-1, 0, 300);              // the new-track strip
  LImageBuffer& image = PaintView(view);
  Rgb highlight{LGuiColor::GetSysHighlightColor().GetRed(), LGuiColor::GetSysHighlightColor().GetGreen(),
                LGuiColor::GetSysHighlightColor().GetBlue()};
  int top = kRowTop[0];
  // A ghost without a clip is only a frame, two pixels thick at the top, with the plain row inside
  // it.
  EXPECT_TRUE(Near(Pixel(image, 150, top), highlight));
  EXPECT_TRUE(Near(Pixel(image, 150, top + 1), highlight));
  EXPECT_TRUE(Near(Pixel(image, 150, top + 25), kVideoRow));
  // A ghost of an existing clip is filled with a tint of alpha 150 over the row. It covers 500 to
  // 699, so the next check reads its dark last column.
  EXPECT_TRUE(Near(Pixel(image, 600, top + 25), Under(kVideoRow, 150, {86, 86, 165}))) << Pixel(image, 600, top + 25);
  EXPECT_TRUE(Near(Pixel(image, 699, top + 25), kDarkGrey, 10));
  EXPECT_TRUE(Near(Pixel(image, 150, kRowTop[1]), (Rgb{255, 0, 0})));
  // The dragged clip itself is veiled in white.
  EXPECT_GT(Pixel(image, 850, kRowTop[1] + 25).r, 175);  // the body's gradient is near 140 there
  EXPECT_TRUE(Near(Pixel(image, 300, 50), highlight));       // the strip's ghost, framed
  int dashes = 0;                                            // and the strip's dashed frame
  // Counts the grey pixels in 30 rows of column 1. More than 8 shows that the frame is there,
  // fewer than 30 that it has gaps and is not a solid line.
  for (int y = 30; y < 60; ++y) dashes += Near(Pixel(image, 1, y), (Rgb{128, 128, 128}), 6) ? 1 : 0;
  EXPECT_GT(dashes, 8);
  EXPECT_LT(dashes, 30);
}

TEST_F(TrackViewPaint, ClipButtonsAndPreviewCacheMarks) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 2);
  QMTrackClip& clip = PlaceVideo(tracks[0], 100, 300);
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1001, 200);
  Rebuild(view);
  QMTrackClipViewData& data = view.GetTrackData(0).clips[0];
  // The cache regions are filed under the text of plainState, so this comes before that text is
  // read.
  view.FindCaches(data);
  LList<QMGUIVideoCacheRegion> regions;
  regions.AddBottom(new QMGUIVideoCacheRegion(100, 200));
  gui.SetVideoCacheRegions(data.plainState->text.GetString(), regions);
  const int top = kRowTop[0];
  const Rgb face{200, 200, 200}, border{48, 48, 48};
  Rgb highlight{LGuiColor::GetSysHighlightColor().GetRed(), LGuiColor::GetSysHighlightColor().GetGreen(),
                LGuiColor::GetSysHighlightColor().GetBlue()};
  struct Case {
    QMTrackViewHandle hit;
    bool pressed;
    Rgb effects, fadeIn;
  };
  // The button under the pointer gets a veil of alpha 100, in the highlight colour while hovered
  // and dark while pressed. In each case the other button must keep its plain face.
  for (Case c : {Case{kQMTrackViewHandleNone, false, face, face},
                 {kQMTrackViewHandleEffects, false, Under(face, 100, highlight), face},
                 {kQMTrackViewHandleFadeIn, true, face, Under(face, 100, {64, 64, 64})}}) {
    SCOPED_TRACE(int(c.hit));
    view.pHitClip = c.hit == kQMTrackViewHandleNone ? nullptr : &clip;
    view.HitHandle = c.hit;
    view.bHandlePressed = c.pressed;
    LImageBuffer& image = PaintView(view);
    // Effects at (108, top + 28), fade-in at (108, top + 6), 18 pixels square.
    EXPECT_TRUE(Near(Pixel(image, 108, top + 28), border));
    // One pixel inside the border. The far corner checked next is the last pixel of the square:
    // 108 + 17 = 125 and 28 + 17 = 45.
    EXPECT_TRUE(Near(Pixel(image, 109, top + 29), c.effects)) << Pixel(image, 109, top + 29);
    EXPECT_TRUE(Near(Pixel(image, 125, top + 45), border));
    EXPECT_TRUE(Near(Pixel(image, 109, top + 7), c.fadeIn)) << Pixel(image, 109, top + 7);
    // The transition button near the clip's end, with a gap after it.
    LRectangle r = view.GetTransitionButtonRect(clip, Track(tracks[0]), top, 49);
    EXPECT_TRUE(Near(Pixel(image, r.left, r.top), border));
    // The same view is painted three times, so a count of one also shows that the button list
    // starts afresh with each paint.
    ASSERT_EQ(view.GetTransitionButtons().GetCount(), 1u);
    EXPECT_EQ(view.GetTransitionButtons().GetFirst()->left, r.left);
    // The cached stretch 100..200 of the clip, in its strip.
    EXPECT_TRUE(Near(Pixel(image, 250, top + 1), (Rgb{134, 192, 95})));
    // The region counts from the clip's start at 100, so it covers columns 200 to 299: 250 is
    // cached and 350 is not.
    EXPECT_TRUE(Near(Pixel(image, 350, top + 1), (Rgb{212, 212, 212})));
  }
}

TEST_F(TrackViewPaint, InsertionBandAndRippleTriangle) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 2);
  PlaceVideo(tracks[0], 0, 300);
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1001, 200);
  Rebuild(view);
  view.iTrackDragIndex = 0;
  view.qmInsertionLine = 600;
  LImageBuffer& image = PaintView(view);
  // Row 0 moves up by 4 (147..195) and the band lies below it.
  for (int y = 196; y < 200; ++y) EXPECT_TRUE(Near(Pixel(image, 500, y), kDarkGrey)) << y;
  EXPECT_TRUE(Near(Pixel(image, 500, 195), kVideoRow));
  EXPECT_TRUE(Near(Pixel(image, 600, 20), kDarkGrey));  // the ripple line over the whole height
  // The middle of the shifted row, 147 + 24 = 171. The triangle there points right towards the
  // line at 600: it is narrow at 596, so eight rows higher is bare, and taller at 594. Nothing of
  // it lies to the right of the line.
  int m = 147 + 49 / 2;
  EXPECT_TRUE(Near(Pixel(image, 596, m), kDarkGrey, 40)) << Pixel(image, 596, m);
  EXPECT_TRUE(Near(Pixel(image, 594, m - 4), kDarkGrey, 40));
  EXPECT_TRUE(Near(Pixel(image, 596, m - 8), kVideoRow));
  EXPECT_TRUE(Near(Pixel(image, 604, m), kVideoRow));
  // The strip's triangle, tip at (600, 11).
  EXPECT_TRUE(Near(Pixel(image, 596, 11), kDarkGrey, 40));
}

// The right end and the middle row of the dark grey text of a picture.
struct TextBox {
  // Starting values for a search by minimum and maximum. If no pixel matches, right stays -1,
  // which is how a picture without text is recognised.
  int right = -1, top = 1 << 30, bottom = -1;
};
TextBox FindText(const LImageBuffer& image) {
  TextBox box;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      Rgb c = Pixel(image, x, y);
      // Dark and nearly neutral. The hatching colour 101, 125, 145 is dark enough in red but fails
      // because red and green differ by 24; the text grey 64, 64, 64 passes.
      if (c.r < 120 && std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8) {
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
  }
  return box;
}

// The canvas is only there to measure with, so its size does not matter. The font has to match the
// one the view uses for its placeholders, or the expected positions drift.
int TextWidth(const char* text) {
  painttest::ViewCanvas canvas(10, 10);
  canvas.ctx().SetFont(LGuiFont(14, 400, 0, false, false, nullptr));
  int w = 0, h = 0;
  LPaintSurface::_MeasureText(canvas.ctx(), text, 0, w, h);
  return w;
}

// With one video track or no audio track the text is centred in the whole view. With two tracks it
// is centred in the strip they leave free, 200 - 2 * 49 = 102 pixels high, above the video rows
// and below the audio rows.
TEST_F(TrackViewPaint, PlaceholderTexts) {
  struct Case {
    int type, tracks;
    const char* text;
    int boxTop, boxHeight;
  };
  for (Case c : {Case{kQMTrackVideo, 1, "Drag and drop your video, text and image clips here", 0, 200},
                 {kQMTrackVideo, 2, "Drag and drop your video, text and image clips here to overlay", 0, 102},
                 {kQMTrackAudio, 0, "Drag and drop your audio clips here", 0, 200},
                 {kQMTrackAudio, 2, "Drag and drop your audio clips here to mix", 98, 102}}) {
    SCOPED_TRACE(c.text);
    Tracks(c.type, c.tracks);
    QMTrackView view(project, cache, gui, ruler, c.type);
    Shape(view, 1001, 200);
    Rebuild(view);
    LImageBuffer& image = PaintView(view);
    TextBox box = FindText(image);
    // The right edge of centred text: a width of 401 would end at (1001 + 401) / 2 = 701. The
    // tolerance of 4 covers the gap between the measured width and the last inked column.
    EXPECT_NEAR(box.right, (1001 + TextWidth(c.text)) / 2, 4);
    EXPECT_NEAR((box.top + box.bottom) / 2, c.boxTop + c.boxHeight / 2, 4);
    // The placeholder picture sits 10 pixels left of the text, centred in the box.
    const QMTrackViewResources& pictures = QMTrackViewResources::Get();
    const LImageBuffer& picture = c.type == kQMTrackVideo ? pictures.videoPlaceholder : pictures.audioPlaceholder;
    ASSERT_GT(picture.GetWidth(), 0);
    int right = (1001 - TextWidth(c.text)) / 2 - 10, middle = c.boxTop + c.boxHeight / 2;
    // The background is sampled three pixels left of the picture, at the same height as its
    // middle, and serves as reference for both checks below.
    Rgb behind = Pixel(image, right - picture.GetWidth() - 3, middle);
    int changed = 0;
    for (int y = middle - picture.GetHeight() / 2 + 1; y < middle + picture.GetHeight() / 2 - 1; ++y)
      for (int x = right - picture.GetWidth() + 1; x < right - 1; ++x) changed += Near(Pixel(image, x, y), behind, 12) ? 0 : 1;
    // More than an eighth of the picture's area must differ from the background, which shows that
    // it was drawn without comparing its contents.
    EXPECT_GT(changed, picture.GetWidth() * picture.GetHeight() / 8);
    for (int x = right + 1; x < right + 6; ++x) EXPECT_TRUE(Near(Pixel(image, x, middle), behind, 2)) << x;
  }
  // Too low a strip for the text: none.
  Tracks(kQMTrackVideo, 4);
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1001, 200);
  Rebuild(view);
  // Four rows take 4 * 49 = 196 pixels and leave a strip only 4 pixels high.
  EXPECT_EQ(FindText(PaintView(view)).right, -1);
}

// Runs Prepaint with sizes of zero, one and far more than the view, over clips and a ghost of
// length zero or one. No pixel is read: the test passes if each call returns normally.
TEST_F(TrackViewPaint, DegenerateSizesPaintNothingWrong) {
  std::vector<uint32_t> video = Tracks(kQMTrackVideo, 1);
  std::vector<uint32_t> audio = Tracks(kQMTrackAudio, 1);
  PlaceVideo(video[0], 10, 1);
  PlaceVideo(video[0], 20, 0);
  PlaceSound(audio[0], 10, 1);
  auto* ghost = new QMGhostClip(kQMGhostResizingEnd);
  ghost->duration = 0;
  for (int type : {int(kQMTrackVideo), int(kQMTrackAudio)}) {
    QMTrackView view(project, cache, gui, ruler, type);
    Rebuild(view);
    // There is a single ghost object, so only the video view is given it.
    if (type == kQMTrackVideo) view.AddGhostClip(0, ghost);
    struct Size {
      int width, height, rulerWidth;
    };
    for (Size s : {Size{0, 0, 0}, {0, 100, 100}, {100, 0, 100}, {100, 100, 0}, {1, 1, 1}, {100, 100, 100000}}) {
      view.surfaceWidth = s.width;
      view.surfaceHeight = s.height;
      // The ruler is sized apart from the view, so the two can disagree: a ruler of width 0 under
      // a 100-pixel view, or one a thousand times as wide.
      qmtest::Shape(ruler, s.rulerWidth, 40, 1000, 0, 1000);
      // The canvas is at least one pixel each way, even when the view believes its surface is
      // empty.
      painttest::ViewCanvas canvas(std::max(s.width, 1), std::max(s.height, 1));
      view.Prepaint(canvas.ctx());
    }
  }
}

}  // namespace
