// The preview display: a frame written on a worker, upright and letterboxed in an
// offscreen grab with the paint message's rectangle; frames of any size and kind; the
// mouse messages with a release outside the control; a placeholder turned into a display.
#include "ui/video_render_sink_paint_control.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <thread>
#include <tuple>
#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/input_state.h"
#include "ui/open_video_control_sink.h"

namespace {

namespace ui = platform::ui;
using Ids = LVideoDisplaySinkCallbackInterWins;

constexpr int kPane = 80;
constexpr int kWidth = 200, kHeight = 150;
const LGuiColorRef kBars(0, 0, 255);

// Collects what the display sends to its parent: paint messages go into two lists of their own,
// the rest into got in order of arrival.
class MessageWindow : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  void Listen(const Ids& ids) {
    for (int id : ids.ids)
      if (id != -1) HandleInterWinMessage(*this, id);
  }
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override {
    // 513 is 500 + 13, the number that AllIds gives to the paint message.
    if (id == 513) {
      // The paint message: the rectangle lives only while the paint runs.
      const auto* rect = reinterpret_cast<const QMVideoRenderSinkPaintControl::PictureRect*>(b);
      painted.push_back({rect->left, rect->top, rect->right, rect->bottom});
      paintContexts.push_back(a);
      return;
    }
    got.emplace_back(id, a, b);
  }
  std::vector<std::tuple<int, intptr_t, intptr_t>> got;
  std::vector<QMVideoRenderSinkPaintControl::PictureRect> painted;
  std::vector<intptr_t> paintContexts;
};

// The painting may blend a step at the edges of its scaling: a few levels either way.
testing::AssertionResult Near(QRgb got, QRgb want) {
  // Four levels per channel are allowed; alpha is not compared.
  if (std::abs(qRed(got) - qRed(want)) <= 4 && std::abs(qGreen(got) - qGreen(want)) <= 4 &&
      std::abs(qBlue(got) - qBlue(want)) <= 4)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << std::hex << got << " is not " << want;
}

Ids AllIds() {
  Ids ids;
  // Each event gets a number of its own, 500 plus its index, so a test can tell from the id alone
  // which event was sent.
  for (int i = 0; i < Ids::kCount; ++i) ids.ids[i] = 500 + i;
  return ids;
}

// Left half red, right half green, top rows white: tells up from down and left from right.
void Picture(LVideoFrame& frame, int width, int height, bool bottomUp) {
  frame.SetFrame(LImageFormat(LPF_B8G8R8A8, width, height, bottomUp), 0);
  for (int y = 0; y < height; ++y) {
    // Rows are addressed as they are seen, so y = 0 is the top for both storage orders and the
    // loop needs no second case.
    auto* row = frame.image.GetPictureRowAs<uint8_t>(y);
    for (int x = 0; x < width; ++x) {
      uint8_t* p = row + 4 * x;
      bool top = y < height / 4;
      // The bytes of a pixel lie in the order blue, green, red, alpha.
      p[0] = top ? 255 : 0;
      p[1] = top ? 255 : (x >= width / 2 ? 255 : 0);
      p[2] = top ? 255 : (x < width / 2 ? 255 : 0);
      p[3] = 255;
    }
  }
}

class PreviewDisplayTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window.Open(400, 300));
    window.AddPaintControl(kPane, 10, 10, kWidth, kHeight);
    // The window listens before the display exists, so its first paint message is not missed.
    window.Listen(AllIds());
    display = new QMVideoRenderSinkPaintControl(window, kPane, AllIds(), kBars);
    sink = LVideoSink(display);
  }
  void TearDown() override {
    // The display is closed through the sink while its window still exists; nothing here deletes
    // it directly.
    sink.Close();
    window.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  QImage Grab() {
    // Handling one event may queue another, such as a repaint after an update, hence several
    // rounds.
    for (int i = 0; i < 3; ++i) ui::test::RunPendingEvents();
    // One fixed pixel format, so the values can be compared with qRgb directly.
    return window.Widget(kPane)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  MessageWindow window;
  QMVideoRenderSinkPaintControl* display = nullptr;
  LVideoSink sink;
};

TEST_F(PreviewDisplayTest, AWorkersBottomUpFrameShowsUprightAndLetterboxed) {
  QImage empty = Grab();
  // Before the first frame the pane shows only the bar colour, blue.
  EXPECT_EQ(empty.pixel(kWidth / 2, kHeight / 2), qRgb(0, 0, 255));
  ASSERT_FALSE(window.painted.empty());
  EXPECT_EQ(window.painted.back().right, kWidth);  // no picture: the whole control

  LVideoFrame frame;
  // Twice as wide and half as high as the pane, so the bars must lie above and below. The rows are
  // stored bottom first to test the turning.
  Picture(frame, 2 * kWidth, kHeight / 2, true);
  frame.position = 1234;
  bool written = false;
  std::thread worker([&] { written = sink.WriteFrame(frame); });
  // The join comes before written is read, so the two threads never use it at the same time.
  worker.join();
  ASSERT_TRUE(written);
  EXPECT_EQ(sink.GetPosition(), 1234);
  // Drops the paints of the empty pane, so back() is sure to belong to the new frame.
  window.painted.clear();
  QImage shot = Grab();
  // 400 x 75 into 200 x 150: 200 x 38 in the middle, bars above and below.
  ASSERT_FALSE(window.painted.empty());
  const auto& r = window.painted.back();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, kWidth - 1);
  // The width is halved from 400 to 200, and half of 75 rows is 37.5, rounded up to 38.
  EXPECT_EQ(r.bottom - r.top + 1, 38);
  // (150 - 38) / 2 = 56, so the picture covers rows 56 to 93.
  EXPECT_EQ(r.top, (kHeight - 38) / 2);
  EXPECT_NE(window.paintContexts.back(), 0);
  // Three pixels outside the picture, which is well within a bar.
  EXPECT_EQ(shot.pixel(kWidth / 2, r.top - 3), qRgb(0, 0, 255));
  EXPECT_EQ(shot.pixel(kWidth / 2, r.bottom + 3), qRgb(0, 0, 255));
  // The white quarter takes about 9 of the 38 rows, so 2 rows down is inside it. An upside-down
  // picture would be red here.
  EXPECT_TRUE(Near(shot.pixel(kWidth / 4, r.top + 2), qRgb(255, 255, 255)));  // the top rows on top
  EXPECT_TRUE(Near(shot.pixel(kWidth / 4, r.bottom - 2), qRgb(255, 0, 0)));
  // Three quarters across must be green; a picture mirrored left to right would show red.
  EXPECT_TRUE(Near(shot.pixel(3 * kWidth / 4, r.bottom - 2), qRgb(0, 255, 0)));
}

TEST_F(PreviewDisplayTest, FramesOfAnySizeAndKindAreTaken) {
  // The cases cover enlarging, shrinking, three bytes per pixel and an extreme shape: 3 x 1000
  // comes to 0.45 columns in 150 rows and passes only if at least one column is drawn.
  struct Case {
    int32_t pf;
    int width, height;
  } cases[] = {{LPF_B8G8R8A8, 1, 1},
               {LPF_B8G8R8A8, 7, 3},
               {LPF_B8G8R8, 33, 17},
               {LPF_B8G8R8A8, 1920, 1080},
               {LPF_B8G8R8A8, 3, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    LVideoFrame frame;
    frame.SetFrame(LImageFormat(c.pf, c.width, c.height), 0);
    ASSERT_TRUE(frame.IsValid());
    // The channels come in the order blue, green, red, alpha, so this is the red expected below.
    frame.image.Clear(LPixelColour(0, 0, 255, 255));
    EXPECT_TRUE(sink.WriteFrame(frame));
    window.painted.clear();
    QImage shot = Grab();
    ASSERT_FALSE(window.painted.empty());
    const auto& r = window.painted.back();
    // The centre comes from the reported rectangle, so the check holds for a picture one column
    // wide as well.
    EXPECT_TRUE(Near(shot.pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2), qRgb(255, 0, 0)));
  }
  // A frame that was never given a format is not valid, and the display refuses it.
  LVideoFrame none;
  EXPECT_FALSE(sink.WriteFrame(none));
}

TEST_F(PreviewDisplayTest, MouseMessagesAndAReleaseOutsideWithoutCapture) {
  QWidget* pane = window.Widget(kPane);
  ui::test::RunPendingEvents();
  qmtest::SendMouse(pane, QEvent::MouseButtonPress, QPoint(20, 30), Qt::LeftButton, Qt::LeftButton);
  qmtest::SendMouse(pane, QEvent::MouseButtonRelease, QPoint(21, 31), Qt::LeftButton, Qt::NoButton);
  qmtest::SendMouse(pane, QEvent::MouseButtonPress, QPoint(5, 6), Qt::RightButton, Qt::RightButton);
  qmtest::SendMouse(pane, QEvent::MouseButtonRelease, QPoint(5, 6), Qt::RightButton, Qt::NoButton);
  auto ids = [&] {
    std::vector<int> seen;
    // Leaves out what merely accompanies the buttons, such as moves (505) and the mouse coming in
    // (507).
    for (auto& [id, a, b] : window.got)
      if (id != 505 && id != 507 && id != 508) seen.push_back(id);
    return seen;
  };
  EXPECT_EQ(ids(), (std::vector<int>{500, 501, 502, 503}));
  // A press with no move before it tells first that the mouse came in.
  ASSERT_GE(window.got.size(), 2u);
  EXPECT_EQ(std::get<0>(window.got[0]), 507);
  EXPECT_EQ(window.got[1], std::make_tuple(500, intptr_t(20), intptr_t(30)));

  // A press whose release the control never hears, with no capture held: the next move
  // over the control ends it.
  window.got.clear();
  // Called directly, so Qt knows of no press and will not send a release for it.
  display->EvLButtonDown(40, 40);
  // Gives up the capture that the press has just taken; while it is held, a move does not end the
  // press.
  display->ReleaseCapture();
  ui::SetCurrentMouseButtons(0);
  qmtest::MoveMouse(pane, QPoint(50, 50));
  // No release was sent by the test: 501 comes from the display, which found the button no longer
  // down.
  EXPECT_EQ(ids(), (std::vector<int>{500, 501}));
  ASSERT_FALSE(window.got.empty());
  // The move itself goes out last, after the release.
  EXPECT_EQ(window.got.back(), std::make_tuple(505, intptr_t(50), intptr_t(50)));
}

TEST(OpenVideoControlSink, TurnsAPlaceholderIntoADarkGreyDisplay) {
  ui::test::EnsureGuiApplication();
  qmtest::RecordingWindow window;
  ASSERT_TRUE(window.Open(300, 200));
  window.AddUserPane(kPane, 30, 20, 160, 90);
  LVideoSink sink = QMOpenVideoControlSink(window, kPane, Ids());
  ASSERT_FALSE(sink.Error());
  int x = 0, y = 0, w = 0, h = 0;
  window.GetControlPositionPixels(kPane, x, y);
  window.GetControlSize(kPane, w, h);
  // The display takes over the place and size of the pane it replaces.
  EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(30, 20, 160, 90));
  EXPECT_NE(LPaintControl::GetThisProperty(window.FindControlHandle(kPane)), nullptr);
  for (int i = 0; i < 3; ++i) ui::test::RunPendingEvents();
  QImage shot = window.Widget(kPane)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // No frame has been written, so the centre shows the plain background.
  EXPECT_EQ(shot.pixel(80, 45), qRgb(0x20, 0x20, 0x20));
  sink.Close();
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

}  // namespace
