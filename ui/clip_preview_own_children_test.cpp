// The pane with its own children: where the thumbnail strip and the small waveform go and
// when they show, the title bar over a docked pane, and the text-position widget over a
// text clip, with a picture of it all kept for a person to look at.
#include "ui/clip_preview_own_children.h"

#include <gtest/gtest.h>

#include "project/clip_text.h"
#include "ui/clip_preview_test_host.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QImage>

namespace {

using namespace previewtest;
namespace ui = platform::ui;

// Fixture for a pane that works with its real strip, small waveform, title bar and text widget.
// Own makes and sizes the pane, a test opens a clip, and Relayout settles the layout before Place
// or IsControlVisible is asked.
class OwnChildrenTest : public PaneTest {
protected:
  WatchedPane& Own(int kind, int height = 600, QMGUICacheManager* cache = nullptr) {
    WatchedPane& pane = Make(kind, cache);
    pane.SetChildren(nullptr);
    pane.MovePixels(0, 0, 801, height);
    ui::test::RunPendingEvents();
    return pane;
  }
  // GetControlPixels gives a corner and a size, while LRectangle takes edges, so right is x + w
  // and bottom is y + h.
  static LRectangle Place(QMClipPreview& pane, int id) {
    int x = 0, y = 0, w = 0, h = 0;
    pane.GetControlPixels(id, x, y, w, h);
    return LRectangle(x, y, x + w, y + h);
  }
  // Visibility depends on the height and on the open clip, so tests call this after changing
  // either one. Pending events run last, to let the posted work finish before the checks.
  void Relayout(QMClipPreview& pane, int height) {
    pane.MovePixels(0, 0, 801, height);
    pane.RelayoutWindow();
    ui::test::RunPendingEvents();
  }
};

TEST_F(OwnChildrenTest, TheStripSitsOverTheRulerOfAVideoAndTheSmallWaveOfASoundWhenThereIsRoom) {
  WatchedPane& pane = Own(1);
  EXPECT_FALSE(pane.IsControlVisible(QMClipPreview::kThumbStrip)) << "nothing open";
  QMClipVideo& video = Video(8000, 1000, 5000);
  pane.OpenClip(video.handle, false);
  Relayout(pane, 600);
  EXPECT_TRUE(pane.IsControlVisible(QMClipPreview::kThumbStrip));
  EXPECT_FALSE(pane.IsControlVisible(QMClipPreview::kSmallWave));
  const LRectangle strip = Place(pane, QMClipPreview::kThumbStrip);
  // This is 456, so the 56 pixel strip ends at 512 and leaves 88 pixels below it in a pane of 600.
  EXPECT_EQ(strip.top, 600 - 64 - 24 - 56);
  EXPECT_EQ(strip.GetHeight(), 56);
  EXPECT_EQ(strip.GetWidth(), 801);
  EXPECT_EQ(pane.GetThumbStrip().GetClip(), video.handle);

  // By the same sum the strip would begin at 56, leaving only that much for the picture. Going
  // back to 600 then shows that the strip returns without the clip being opened again.
  Relayout(pane, 200);
  EXPECT_FALSE(pane.IsControlVisible(QMClipPreview::kThumbStrip)) << "a 200 px pane has no room";
  Relayout(pane, 600);
  EXPECT_TRUE(pane.IsControlVisible(QMClipPreview::kThumbStrip));

  QMClipSound& sound = CachedSine(2);
  pane.OpenClip(sound.handle, false);
  Relayout(pane, 600);
  EXPECT_FALSE(pane.IsControlVisible(QMClipPreview::kThumbStrip));
  EXPECT_TRUE(pane.IsControlVisible(QMClipPreview::kSmallWave));
  EXPECT_EQ(pane.GetSmallWave().GetClip(), sound.handle);
  // Hiding the strip is not enough: it must also let go of the video's handle once a sound is
  // open.
  EXPECT_EQ(pane.GetThumbStrip().GetClip(), 0u);

  pane.CloseClip(true);
  EXPECT_EQ(pane.GetSmallWave().GetClip(), 0u);
  EXPECT_FALSE(pane.IsControlVisible(QMClipPreview::kSmallWave));

  WatchedPane& sequencePane = Own(2);
  sequencePane.OpenClip(video.handle, false);
  Relayout(sequencePane, 600);
  EXPECT_FALSE(sequencePane.IsControlVisible(QMClipPreview::kThumbStrip)) << "the sequence pane has none";
}

TEST_F(OwnChildrenTest, ADockedClipOrSequencePaneShowsItsTitleBarWhenWantedAndNotWhilePlaying) {
  WatchedPane& pane = Own(1);
  QMClipPreviewTitleBar& bar = pane.GetTitleBar();
  // The bar is attached from the start and hidden by an alpha of 0, so ShowTitleBar only has to
  // change the alpha. The pane of kind 3 below never attaches one.
  EXPECT_TRUE(bar.IsAttached()) << "the first overlay of a docked pane";
  EXPECT_EQ(bar.GetAlpha(), 0) << "not wanted yet";
  pane.ShowTitleBar(true);
  EXPECT_EQ(bar.GetAlpha(), 255);
  EXPECT_EQ(bar.GetText(), "Clip Preview");
  pane.OpenClip(Video(8000).handle, false);
  EXPECT_EQ(bar.GetText(), "Clip Preview: video");
  EXPECT_TRUE(bar.IsShown());
  pane.ShowTitleBar(false);
  EXPECT_EQ(bar.GetAlpha(), 0);

  WatchedPane& subtitles = Own(3);
  subtitles.ShowTitleBar(true);
  EXPECT_FALSE(subtitles.GetTitleBar().IsAttached());
  EXPECT_EQ(subtitles.GetTitleBar().GetAlpha(), 0) << "only the main window's panes have one";
}

TEST_F(OwnChildrenTest, ATextClipsWidgetTakesItsOffsetsAndLockingAndItsDragsReachTheHost) {
  WatchedPane& pane = Own(1);
  QMClipText& text = qmtest::AddMedia<QMClipText>(project_, 4000, "title");
  text.settings.offsetX = 0.25f;
  text.settings.scrollingMode = 3;  // sideways: locked across
  pane.OpenClip(text.handle, false);
  QMClipPreviewTextPositionWidget& widget = pane.GetTextPositionWidget();
  ASSERT_TRUE(widget.IsAttached());
  float x = 0, y = 0;
  widget.GetOffsets(x, y);
  EXPECT_EQ(x, 0.25f);
  // The picture's size turns pixels into offsets. The drag below goes 200 of 400 pixels across,
  // which is 0.5, and 50 of 200 down, which is 0.25. With the across direction locked, x keeps its
  // 0.25 and only y moves, from 0 to 0.25.
  widget.SetPicture(LRectangle(0, 0, 400, 200));
  host_.said.clear();
  widget.EvLButtonDown(100, 100);
  widget.EvMouseMove(300, 150);
  widget.EvLButtonUp(300, 150);
  EXPECT_EQ(host_.Only({4065, 4012}), (std::vector<Message>{{4065, 0, 0}, {4012, intptr_t(text.handle), 0}}));
  ASSERT_EQ(host_.offsets.size(), 2u);
  EXPECT_FLOAT_EQ(host_.offsets[0].first, 0.25f) << "locked across";
  EXPECT_FLOAT_EQ(host_.offsets[0].second, 0.25f);
  EXPECT_FLOAT_EQ(host_.offsets[1].second, 0.0f) << "4067 carries where it was";

  pane.OpenClip(Video(8000).handle, false);
  EXPECT_FALSE(widget.IsAttached()) << "no widget over a video";
}

TEST_F(OwnChildrenTest, APictureOfAPaneWithItsTitleBarAndStripIsKept) {
  QMGUICacheManager gui;
  WatchedPane& pane = Own(1, 600, &gui);
  pane.ShowTitleBar(true);
  QMClipVideo& video = Video(8000, 2000, 6000);
  pane.OpenClip(video.handle, false);
  Relayout(pane, 600);
  // The strip looks its frames up by this state's text, so the frames made below must be stored
  // under the same text to be found.
  const QMClipState& state = pane.GetThumbStrip().GetWholeMediaState();
  for (int p = 0; p < 8000; p += 100) {
    LVideoFrame frame;
    frame.SetFrame(LImageFormat(LPF_B8G8R8, 256, 144), p);
    for (int y = 0; y < 144; ++y) {
      auto* row = frame.image.GetPictureRowAs<unsigned char>(y);
      // The bytes run blue, green, red. Blue falls from 200 at time 0 to 42 at 7900 and green
      // varies along the row, but red stays 40 everywhere, so one red value tells a plain frame
      // from a shaded one.
      for (int x = 0; x < 256; ++x)
        row[3 * x] = uint8_t(200 - p / 50), row[3 * x + 1] = uint8_t(60 + (x + p / 40) % 120), row[3 * x + 2] = 40;
    }
    gui.AddThumbframe(state.text.GetString(), frame);
  }
  pane.GetThumbStrip().UpdateNow();
  for (int i = 0; i < 3; ++i) ui::test::RunPendingEvents();
  const QImage shot = ui::NativeWidget(host_.GetWindowRef())->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int stripTop = 600 - 64 - 24 - 56;
  // Over 801 pixels for 8000 ms, x = 400 lies near 4000 ms, inside the range from 2000 to 6000.
  // The next check's x = 20 lies near 200 ms, before the in point, where shading must bring red
  // under half of 40.
  EXPECT_EQ(qRed(shot.pixel(400, stripTop + 20)), 40) << "an unshaded frame in the clip's range";
  EXPECT_LT(qRed(shot.pixel(20, stripTop + 20)), 20) << "shaded before the in point";
  const std::string path = qmtest::ArtifactsFolder() + "/clip_preview_title_bar_and_strip.png";
  ASSERT_TRUE(shot.save(QString::fromStdString(path)));
  const qmtest::ToolResult identify = qmtest::RunTool({"identify", "-format", "%w %h", path});
  // The size is checked only if the tool ran; without it the saved picture is still kept.
  if (identify.exitCode == 0) {
    EXPECT_EQ(identify.out, "800 600");
  }
}

}  // namespace
