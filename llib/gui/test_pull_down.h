// For tests only: pull-down lists read and chosen as the user does, through the list's
// pop-up, and the modal window that a choice opens.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

#include "llib/gui/test_control_window.h"

namespace qmtest {

inline std::vector<std::string> PullDownItems(LWindow& window, int id) {
  std::vector<std::string> items;
  char text[260];
  for (int i = 0; i < window.PDLGetCount(id); ++i) {
    window.PDLGetText(id, i, text);
    items.push_back(text);
  }
  return items;
}

inline std::string PullDownSelected(LWindow& window, int id) {
  char text[260];
  window.PDLGetText(id, text);
  return text;
}

// Opens the list and clicks the item with the text; false when the list lacks it. inModal
// runs first, to arm a WhenModal for the window that the choice opens.
inline bool ChooseInPullDown(LWindow& window, int id, const std::string& text,
                             std::function<void()> inModal = nullptr) {
  auto* box = static_cast<QComboBox*>(ControlWidget(window, id));
  if (box == nullptr) return false;
  const int row = box->findText(QString::fromStdString(text));
  if (row < 0) return false;
  box->showPopup();
  platform::ui::test::RunPendingEvents();
  QAbstractItemView* list = box->view();
  list->scrollTo(list->model()->index(row, 0));  // long lists: the entry in sight first
  platform::ui::test::RunPendingEvents();
  QRect item = list->visualRect(list->model()->index(row, 0));
  if (inModal) inModal();
  QTest::mouseMove(list->viewport(), item.center());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
  platform::ui::test::RunPendingEvents();
  return true;
}

// Runs the step on the modal window with the caption once it is in front, without
// blocking the loops that open it; a failure when none comes within about ten seconds.
inline void WhenModal(std::string caption, std::function<void(LWindow&)> step, int tries = 1000) {
  QTimer::singleShot(10, [caption, step, tries] {
    LWindow* front = LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow());
    char text[260] = "";
    if (front != nullptr && front->IsWindowVisible()) front->GetCaption(text, sizeof text);
    if (front != nullptr && caption == text) {
      step(*front);
    } else if (tries > 0) {
      WhenModal(caption, step, tries - 1);
    } else {
      ADD_FAILURE() << "no window \"" << caption << "\" came";
    }
  });
}

}  // namespace qmtest
