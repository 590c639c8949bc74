#include "platform/ui/session_end.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QWidget>

#include "platform/ui/test_gui_application.h"

namespace platform::ui {
namespace {

// The quit a log-out ends with (the session manager's "die"), sent or posted to the
// application object: it reaches the program, and the toolkit closes nothing by itself.
TEST(SessionEndTest, TheDesktopsQuitReachesTheProgramAndClosesNoWindowByItself) {
  test::EnsureGuiApplication();
  QWidget window;
  window.resize(200, 100);
  window.show();
  int quits = 0, saves = 0;
  {
    SessionEnd session([&] { ++saves; }, [&] { ++quits; });
    QEvent sent(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &sent);
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    ASSERT_TRUE(test::RunMainLoopUntil([&] { return quits == 2; }, 10000));
    EXPECT_TRUE(window.isVisible());
    // The loop goes on running after the requests.
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(test::RunMainLoopUntil([&] { return ran; }, 10000));
  }
  EXPECT_EQ(quits, 2);
  EXPECT_EQ(saves, 0);  // a save is the session manager's other request
}

}  // namespace
}  // namespace platform::ui
