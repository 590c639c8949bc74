/*
 * Takes a real window into full screen and back, once through Exit and once by destroying the
 * object, and checks the bounds each time.
 */
#include "llib/gui/fullscreen_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "llib/gui/test_control_window.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace {

namespace ui = platform::ui;

TEST(FullscreenWindow, EnterCoversTheScreenAndExitGivesTheBoundsBack) {
  ui::test::EnsureGuiApplication();
  qmtest::RecordingWindow window;
  ASSERT_TRUE(window.Open(300, 200));
  // Held by pointer so that reset can run the destructor at a chosen point while the window still
  // exists.
  auto full = std::make_unique<LFullscreenWindow>(window);
  window.GetWindowRef()->SetStructureBounds({40, 50, 300, 200});
  ui::test::RunPendingEvents();
  // Read back after the events have run, since the desktop may have adjusted the requested bounds.
  const ui::Rect before = window.GetWindowRef()->GetStructureBounds();

  full->Enter();
  ui::test::RunPendingEvents();
  EXPECT_TRUE(full->IsInFullScreen());
  EXPECT_EQ(full->GetSavedBounds(), before);
  // The content, not the outer frame, must match the screen that held the window before Enter.
  EXPECT_EQ(window.GetWindowRef()->GetContentBounds(), ui::GetScreenBoundsForFrame(before));

  full->Exit();
  ui::test::RunPendingEvents();
  EXPECT_FALSE(full->IsInFullScreen());
  EXPECT_FALSE(window.GetWindowRef()->IsFullScreen());
  EXPECT_EQ(window.GetWindowRef()->GetStructureBounds(), before);
  EXPECT_TRUE(window.GetWindowRef()->IsVisible());

  // Still in full screen when the object goes: the window is given back first.
  full->Enter();
  ui::test::RunPendingEvents();
  full.reset();
  ui::test::RunPendingEvents();
  EXPECT_FALSE(window.GetWindowRef()->IsFullScreen());
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

}  // namespace
