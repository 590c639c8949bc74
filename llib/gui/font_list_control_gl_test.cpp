// The font pop-up opened on a real X display, each family in its own face, kept as a
// screenshot.
#include "llib/gui/font_list_control.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>

#include "llib/gui/screen_shot_test_support.h"
#include "llib/gui/test_control_window.h"

namespace {

constexpr int kList = 7;

class FontListControlOnScreen : public qmtest::XScreenTest {};

TEST_F(FontListControlOnScreen, TheOpenedListShowsEachFamilyInItsOwnFace) {
  QApplication::setFont(QFont("DejaVu Sans", 10));
  qmtest::RecordingWindow window;
  ASSERT_TRUE(window.Open(420, 300));
  window.SetCaption("Text Tool");
  ASSERT_NE(window.AddPullDownList(kList, 20, 20, 280, 22), nullptr);
  LFontListControl list;
  ASSERT_TRUE(list.Init(kList, window));
  auto* combo = qobject_cast<QComboBox*>(window.Widget(kList));
  ASSERT_NE(combo, nullptr);

  QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->rect().center());
  ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return combo->view()->isVisible(); }, 5000));
  EXPECT_TRUE(list.AreFontsApplied());
  QWidget* popup = combo->view()->window();
  QRect shown(popup->mapToGlobal(QPoint(0, 0)), popup->size());
  std::string shot = qmtest::ShootScreen("font_list_control_open");
  EXPECT_EQ(qmtest::IdentifySize(shot), qmtest::ScreenSize());
  // Ten faces of names, antialiased: far more colours than one face in black and white.
  EXPECT_GT(qmtest::IdentifyColours(shot, {shown.x(), shown.y(), shown.width(), shown.height()}), 30) << shot;

  combo->hidePopup();
  platform::ui::test::RunMainLoopUntil([] { return !LWindow::bIsUsingPopupMenu; }, 5000);
  window.DestroyCommon();
  platform::ui::test::RunPendingEvents();
  EXPECT_FALSE(LWindow::bIsUsingPopupMenu);
}

}  // namespace
