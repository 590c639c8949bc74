// For tests only: the alert or file panel in front, read and answered as the user does.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "llib/gui/application.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/standard_alert.h"
#include "platform/ui/test_gui_application.h"

namespace qmtest {

// The alert in front once it shows: its texts and its buttons by number (1 the default).
struct AlertView {
  std::vector<std::string> texts;
  platform::ui::View* buttons[4] = {};
  std::string titles[4];
};

inline void CollectAlert(platform::ui::View* view, AlertView& out) {
  for (platform::ui::View* child : view->GetSubviews()) {
    platform::ui::ControlID id = child->GetControlID();
    if (id.signature == platform::ui::kAlertControlSignature && id.id >= 1 && id.id <= 3) {
      out.buttons[id.id] = child;
      out.titles[id.id] = child->GetTitle();
    } else if (!child->GetTitle().empty()) {
      out.texts.push_back(child->GetTitle());
    }
    CollectAlert(child, out);
  }
}

// Waits for an alert in front of below (of nothing when null), then clicks the button.
inline void AnswerAlert(int button, AlertView& seen, platform::ui::Window* below = nullptr) {
  ASSERT_TRUE(platform::ui::test::RunMainLoopUntil(
      [below] {
        platform::ui::Window* front = LApplication::GetFrontMostModalWindow();
        return front != nullptr && front != below;
      },
      10000));
  platform::ui::Window* alert = LApplication::GetFrontMostModalWindow();
  CollectAlert(alert->GetContentView(), seen);
  ASSERT_NE(seen.buttons[button], nullptr);
  QWidget* widget = platform::ui::NativeWidget(seen.buttons[button]);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Answers every alert that comes up in front of below with its default button while it
// lives, from within any modal loop, and keeps their texts (joined by " | ") and the
// default button's title in brackets.
class AlertAnswerer {
public:
  explicit AlertAnswerer(platform::ui::Window* below) : below_(below) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      platform::ui::Window* front = LApplication::GetFrontMostModalWindow();
      if (front == nullptr || front == below_) return;
      AlertView view;
      CollectAlert(front->GetContentView(), view);
      if (view.buttons[1] == nullptr) return;  // a progress window
      std::string text;
      for (const std::string& line : view.texts) text += (text.empty() ? "" : " | ") + line;
      seen.push_back(text + " [" + view.titles[1] + "]");
      QWidget* widget = platform::ui::NativeWidget(view.buttons[1]);
      QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    });
    timer_.start();
  }
  ~AlertAnswerer() { timer_.stop(); }
  std::vector<std::string> seen;

private:
  platform::ui::Window* below_;
  QTimer timer_;
};

// Once a file panel is in front: notes the folder it opened in, then chooses the path.
inline void ChooseInFilePanel(const std::string& path, std::string& openedIn) {
  QTimer::singleShot(0, [path, &openedIn] {
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil(
        [&] {
          panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
          return panel != nullptr && panel->isVisible();
        },
        10000));
    openedIn = panel->directory().absolutePath().toStdString();
    panel->selectFile(QString::fromStdString(path));
    QMetaObject::invokeMethod(panel, "accept");
  });
}

// Clicks the window's button that opens a file panel and chooses the path there; the
// folder the panel opened in.
inline std::string ClickAndChooseInFilePanel(LWindow& window, int button, const std::string& path) {
  std::string openedIn;
  ChooseInFilePanel(path, openedIn);
  ClickControl(window, button);
  platform::ui::test::RunPendingEvents();
  return openedIn;
}

}  // namespace qmtest
