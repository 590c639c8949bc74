/*
 * Checks a view's help tag area and its tracking area by sending made-up Qt events straight to the
 * view's widget, so no real mouse is needed. The tag tests ask for a tool tip at a point and look
 * whether one is visible. The tracking test records what handlers on the view and on the window
 * hear before, during and after tracking is on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

class ViewTrackingTest : public testing::Test {
protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    window_ = Window::Create(kDocumentWindowClass, 0, {100, 100, 300, 200});
    ASSERT_NE(window_, nullptr);
    window_->Show();
    view_ = View::Create(window_->GetContentView(), kViewKindUserPane, {10, 10, 200, 100});
    test::RunPendingEvents();
  }
  void TearDown() override {
    // The tool tip belongs to the whole application, so one left over would reach into the next
    // test.
    QToolTip::hideText();
    window_->Dispose();
    test::RunPendingEvents();
  }
  // What the desktop asks when the mouse rests at the point of the view.
  bool TagShownAt(QPoint at) {
    QToolTip::hideText();  // it goes a moment later
    // A tag still fading from the previous question would make this one look answered with yes, so
    // up to 3000 ms are spent waiting for it to go.
    EXPECT_TRUE(test::RunMainLoopUntil([] { return !QToolTip::isVisible(); }, 3000));
    QWidget* widget = NativeWidget(view_);
    // The point is given in the widget's own coordinates and again in the screen's, as the event
    // carries both.
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible();
  }

  Window* window_ = nullptr;
  View* view_ = nullptr;
};

TEST_F(ViewTrackingTest, ATagWithAnAreaShowsOnlyOverIt) {
  view_->SetHelpTag("Fade in");
  EXPECT_TRUE(TagShownAt({150, 80}));
  // The area covers x from 0 to 19 and y from 0 to 29, so (5, 5) lies in it and (150, 80) does
  // not.
  view_->SetHelpTagArea({0, 0, 20, 30});
  EXPECT_TRUE(TagShownAt({5, 5}));
  EXPECT_EQ(QToolTip::text().toStdString(), "Fade in");
  EXPECT_FALSE(TagShownAt({150, 80}));
  // An empty area lifts the limit, and the point refused just before shows the tag again.
  view_->SetHelpTagArea({});
  EXPECT_TRUE(TagShownAt({150, 80}));
}

TEST_F(ViewTrackingTest, TheTrackingAreaTellsTheViewAlone) {
  std::vector<uint32_t> told, window;
  view_->InstallHandler({{kEventClassControl, kEventControlTrackingAreaEntered},
                         {kEventClassControl, kEventControlTrackingAreaExited},
                         {kEventClassControl, kEventControlSetCursor}},
                        [&told](Event& event) {
                          told.push_back(event.GetKind());
                          // Leaving the event unhandled gives it every chance to travel on, so an
                          // empty window list proves that the sending itself stops at the view.
                          return EventStatus::kNotHandled;
                        });
  window_->InstallHandler({{kEventClassControl, kEventControlTrackingAreaEntered}}, [&window](Event& event) {
    window.push_back(event.GetKind());
    return EventStatus::kNotHandled;
  });
  QWidget* widget = NativeWidget(view_);
  QEvent leave(QEvent::Leave);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
  QApplication::sendEvent(widget, &enter);  // not tracked yet
  view_->SetTrackingArea(true);
  QApplication::sendEvent(widget, &enter);
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  QApplication::sendEvent(widget, &leave);
  view_->SetTrackingArea(false);
  // Five events are sent and three are told: this one and the first fall outside the time tracking
  // is on.
  QApplication::sendEvent(widget, &enter);
  EXPECT_EQ(told, (std::vector<uint32_t>{kEventControlTrackingAreaEntered, kEventControlSetCursor,
                                         kEventControlTrackingAreaExited}));
  EXPECT_TRUE(window.empty());
}

}  // namespace
}  // namespace platform::ui
