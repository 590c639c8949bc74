/*
 * Checks how a paint control binds to its pane, when it paints and what it paints, against a real
 * window whose events run only when a test pumps them. RedControl fills its whole surface and
 * notes the update rectangle and opacity of its last paint, and its count tells one merged paint
 * from several. A typical test binds, which also clears that count, then asks for repaints from
 * the main thread or a worker, pumps the loop and reads the notes or the pixels.
 */
#include "llib/gui/paint_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <thread>

#include "llib/gui/embedded_window.h"
#include "llib/gui/paint_request_queue.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;

constexpr int kPane = 70;
constexpr int kOther = 71;

class RedControl : public LPaintControl {
public:
  void Paint(LPaintContext& ctx) override {
    ++paints;
    update = {int(ctx.updateX), int(ctx.updateY), int(ctx.updateWidth), int(ctx.updateHeight)};
    opacity = ctx.opacity;
    FillRect(ctx, LGuiColor(255, 0, 0), 0, 0, surfaceWidth, surfaceHeight);
  }
  void EvSize() override { ++sizes; }
  int paints = 0;
  int sizes = 0;
  ui::Rect update;
  float opacity = 0;
};

class PaintControlTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(400, 320));
    window_.AddPaintControl(kPane, 20, 20, 160, 100);
    window_.AddPaintControl(kOther, 200, 20, 100, 100);
  }
  void TearDown() override {
    control_.DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  void Bind() {
    ASSERT_TRUE(control_.Init(window_, kPane));
    Settle();
  }
  // A posted job marks the pane, and the paint that follows is posted again.
  static void Run() {
    for (int i = 0; i < 3; ++i) ui::test::RunPendingEvents();
  }
  // Binding and earlier steps leave paints behind; running them out before the count is zeroed
  // makes the next count belong to the test's own requests.
  void Settle() {
    Run();
    control_.paints = 0;
  }
  // An opaque pane leaves what was under it undefined: the checks need the window behind.
  QImage Pixels() {
    window_.FindControlHandle(kPane)->SetOpaque(false);
    return window_.Widget(kPane)->grab().toImage();
  }

  qmtest::RecordingWindow window_;
  RedControl control_;
};

TEST_F(PaintControlTest, BindsToItsPaneAndKnowsItsSize) {
  Bind();
  ControlRef pane = window_.FindControlHandle(kPane);
  EXPECT_EQ(LPaintControl::GetThisProperty(pane), &control_);
  EXPECT_EQ(LPaintControl::GetThisProperty(window_.FindControlHandle(kOther)), nullptr);
  EXPECT_EQ(control_.surfaceWidth, 160);
  EXPECT_EQ(control_.surfaceHeight, 100);
  // The failed Init also undoes the earlier binding: the old pane no longer points at the control
  // and the size falls back to zero.
  EXPECT_FALSE(control_.Init(window_, 999));  // no such pane: unbound, nothing kept
  EXPECT_EQ(LPaintControl::GetThisProperty(pane), nullptr);
  EXPECT_EQ(control_.surfaceWidth, 0);

  ASSERT_TRUE(control_.Init(window_, kPane));
  pane->SetFrame({20, 20, 120, 60});
  ui::test::RunPendingEvents();
  EXPECT_EQ(control_.surfaceWidth, 120);
  EXPECT_EQ(control_.surfaceHeight, 60);
  EXPECT_GE(control_.sizes, 1);
}

TEST_F(PaintControlTest, RequestsOfAnUnboundControlDoNothing) {
  control_.Update();
  control_.UpdateNow(0, 0, 5, 5);
  control_.Scroll(0, 5, 0, 0, 0, 0);
  Bind();
  // The pane goes while the control still exists; from here requests from either thread must paint
  // nothing and leave no job behind.
  window_.FindControlHandle(kPane)->Dispose();
  EXPECT_EQ(control_.GetView(), nullptr);
  control_.Update();
  std::thread([this] { control_.Update(1, 1, 2, 2); }).join();
  Run();
  EXPECT_EQ(control_.paints, 0);
  EXPECT_EQ(LPaintRequestQueue::Shared().PendingJobs(), 0);
}

TEST_F(PaintControlTest, RepaintsAskedFromAWorkerWhileTheLoopIsBusyBecomeOnePaint) {
  Bind();
  std::thread([this] {
    control_.Update(0, 0, 10, 10);
    control_.Update(20, 5, 10, 10);
  }).join();
  // The worker is joined before the loop runs, so both requests wait together: x from 0 to 30 and
  // y from 0 to 15 cover the two, which is the 30 by 15 union below.
  EXPECT_EQ(LPaintRequestQueue::Shared().PendingJobs(), 1);
  Run();
  EXPECT_EQ(control_.paints, 1);
  EXPECT_EQ(control_.update, (ui::Rect{0, 0, 30, 15}));

  Settle();
  std::thread([this] {
    control_.Update(0, 0, 10, 10);
    control_.UpdateNow();
  }).join();
  Run();
  EXPECT_EQ(control_.paints, 1);
  EXPECT_EQ(control_.update, (ui::Rect{0, 0, 160, 100}));
}

// A rectangle painted at once is painted alone, as the moving cursor of a timeline is: a
// column, not all of the view under it; with a rectangle marked before, the two together.
TEST_F(PaintControlTest, ARectanglePaintedAtOnceIsAllThatIsPainted) {
  Bind();
  control_.UpdateNow(40, 0, 1, 100);
  // Read before any event runs: the paint has happened inside UpdateNow. The Run below must add
  // none, so nothing may stay marked.
  EXPECT_EQ(control_.paints, 1);
  EXPECT_EQ(control_.update, (ui::Rect{40, 0, 1, 100}));
  Run();
  EXPECT_EQ(control_.paints, 1);

  Settle();
  control_.Update(42, 0, 1, 100);
  // Column 42 is still only marked when 41 is painted at once; the union starts at 41 and is 2
  // wide, and it uses up the mark, so the later Run adds no paint.
  control_.UpdateNow(41, 0, 1, 100);
  EXPECT_EQ(control_.paints, 1);
  EXPECT_EQ(control_.update, (ui::Rect{41, 0, 2, 100}));
  Run();
  EXPECT_EQ(control_.paints, 1);

  Settle();
  control_.UpdateNow();
  EXPECT_EQ(control_.update, (ui::Rect{0, 0, 160, 100}));
}

TEST_F(PaintControlTest, DimsWhileDisabledUnlessToldNotTo) {
  Bind();
  auto centre = [this] { return Pixels().pixelColor(80, 50); };
  EXPECT_EQ(centre(), QColor(255, 0, 0));
  EXPECT_FLOAT_EQ(control_.opacity, 1.0f);

  window_.FindControlHandle(kPane)->SetEnabled(false);
  QColor dimmed = centre();
  EXPECT_FLOAT_EQ(control_.opacity, 0.5f);
  // Half red over the grey window: red = 255 / 2 + grey / 2, green = grey / 2.
  EXPECT_GT(dimmed.green(), 60);
  EXPECT_NEAR(dimmed.red(), 128 + dimmed.green(), 3);

  control_.dimWhenDisabled = false;
  EXPECT_EQ(centre(), QColor(255, 0, 0));
}

// A control that was last drawn while its window was inactive would stay dimmed, its
// enabled buttons looking disabled, until something else marked it.
TEST_F(PaintControlTest, RepaintsWhenItsWindowIsActivatedOrDeactivated) {
  Bind();
  QWidget* top = window_.Widget(kPane)->window();
  ASSERT_TRUE(top->isActiveWindow());
  // The window is active at the start, so false comes first and both steps are real changes. The
  // pane itself stays enabled: the 0.5 comes from the window's state.
  for (bool active : {false, true}) {
    control_.paints = 0;
    QApplication::setActiveWindow(active ? top : nullptr);
    Run();
    EXPECT_GE(control_.paints, 1) << "active " << active;
    EXPECT_EQ(control_.update, (ui::Rect{0, 0, 160, 100}));
    EXPECT_FLOAT_EQ(control_.opacity, active ? 1.0f : 0.5f);
  }
}

// What an opaque pane had before is no part of its dimmed picture.
TEST_F(PaintControlTest, AnOpaquePaneDimsOverAFreshBackground) {
  Bind();
  window_.FindControlHandle(kPane)->SetEnabled(false);
  // Grabbed directly, because Pixels() would first make the pane non-opaque and the case under
  // test would be gone.
  const QColor dimmed = window_.Widget(kPane)->grab().toImage().pixelColor(80, 50);
  EXPECT_GT(dimmed.green(), 60);
  EXPECT_NEAR(dimmed.red(), 128 + dimmed.green(), 3);
}

TEST_F(PaintControlTest, ARoundedClipLeavesTheCornersUntouched) {
  control_.cornerRadius = 10;
  Bind();
  QImage image = Pixels();
  QColor red(255, 0, 0);
  EXPECT_EQ(image.pixelColor(80, 50), red);
  EXPECT_EQ(image.pixelColor(80, 2), red);   // the top edge between the arcs
  EXPECT_EQ(image.pixelColor(2, 50), red);   // the left edge
  // With radius 10 the arc's centre is at 10,10. The middle of pixel 1,1 is 8.5 away on both axes,
  // about 12 in all, and so outside the clip; the other three mirror it.
  for (QPoint corner : {QPoint(1, 1), QPoint(158, 1), QPoint(1, 98), QPoint(158, 98)})
    EXPECT_NE(image.pixelColor(corner), red) << corner.x() << "," << corner.y();
}

TEST_F(PaintControlTest, FocusRequestsToggleAndOthersAreTaken) {
  Bind();
  ControlRef pane = window_.FindControlHandle(kPane);
  struct Step {
    int requested;
    int taken;
  };
  // Each step starts from the part the last one left. A request of -1 or -2 clears the focus when
  // some part has it, even another one: in the last step -2 meets part 5 and gives 0.
  const Step steps[] = {{-1, -1}, {-1, 0}, {-2, -2}, {0, 0}, {5, 5}, {-2, 0}};
  for (const Step& s : steps) {
    ui::Event ask(ui::kEventClassControl, ui::kEventControlSetFocusPart);
    ask.SetParameter(ui::kEventParamControlPart, ui::kTypeControlPart, s.requested);
    EXPECT_EQ(pane->Send(ask), ui::EventStatus::kHandled);
    intptr_t answer = 99;
    ask.GetParameter(ui::kEventParamControlPart, ui::kTypeControlPart, &answer);
    EXPECT_EQ(answer, s.taken) << "asked " << s.requested;
    EXPECT_EQ(control_.GetFocusPart(), s.taken);
  }
}

void PanelWithPane(LDialog& panel, int x, int y, bool standardButtons) {
  (void)standardButtons;
  panel.AddPaintControl(kPane, x + 10, y + 5, 50, 40);
}

TEST_F(PaintControlTest, ThePlaceInTheRealWindowAndOnTheScreenCountTheEmbeddedWindowsOwnPlace) {
  Bind();
  int x = -1, y = -1;
  control_.GetPositionRealWindowPixels(x, y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 20);

  struct Panel : LEmbeddedWindow {
    // No layout of its own, so the pane stays where PanelWithPane put it: 100 + 10 and 150 + 5
    // give the 110 and 155 below.
    void LayoutControls(int, int, int, int) override {}
  } panel;
  LDialog::OpenGenData data{200, 100, "Panel", false, PanelWithPane};
  ASSERT_TRUE(panel.Init(window_, data));
  panel.MovePixels(100, 150, 200, 100);
  RedControl inside;
  ASSERT_TRUE(inside.Init(panel, kPane));
  inside.GetPositionRealWindowPixels(x, y);
  EXPECT_EQ(x, 110);
  EXPECT_EQ(y, 155);
  // On the screen, where the tips of a control inside it (a track under the pointer) go.
  window_.ShowWindow(true);
  ui::test::RunPendingEvents();
  for (LWindow* owner : {static_cast<LWindow*>(&window_), static_cast<LWindow*>(&panel)}) {
    const QPoint screen = qmtest::ControlWidget(*owner, kPane)->mapToGlobal(QPoint(0, 0));
    owner->GetControlAbsoluteScreenPositionPixels(kPane, x, y);
    EXPECT_EQ(QPoint(x, y), screen) << (owner == &panel ? "embedded" : "top level");
  }
  inside.DestroyPaintControl();
  panel.Destroy();

  // x and y still hold the last screen position, so the zeros show that an unbound control writes
  // its answer.
  RedControl unbound;
  unbound.GetPositionRealWindowPixels(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

}  // namespace
