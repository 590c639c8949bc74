// What the export tests that answer windows share: waiting for a top-level window of a
// title from the running loop, and reading and pressing it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace exporttest {

// Acts on the shown top-level window of the title, polling from the loop that runs
// (never a loop of its own, which would hold up the windows under it); 20 s at most.
// A window already answered (skip) is not taken again.
inline void WhenShown(const QString& title, std::function<void(QWidget*)> act, QWidget* skip = nullptr,
                      int tries = 2000) {
  QTimer::singleShot(10, [=] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top != skip && top->isVisible() && top->windowTitle() == title) {
        act(top);
        return;
      }
    }
    if (tries > 0) WhenShown(title, act, skip, tries - 1);
    else ADD_FAILURE() << "no window \"" << title.toStdString() << "\" came";
  });
}

// The window's label texts; then the button of that caption is pressed.
inline std::vector<std::string> TextsAndPress(QWidget* window, const QString& button) {
  std::vector<std::string> texts;
  for (QLabel* label : window->findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts.push_back(label->text().toStdString());
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (b->text() == button) {
      QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
      break;
    }
  }
  return texts;
}

}  // namespace exporttest
