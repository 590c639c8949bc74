// For tests only: a transition dialog's controls read back from the built window against a
// table, and the colour of one pixel of a screenshot as ImageMagick reads it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gui/window.h"
#include "platform/ui/view.h"
#include "testsupport/test_support.h"

namespace qmtest {

struct ControlRow {
  int id;  // -1: the dialog's one separator, found by its kind
  uint32_t kind;
  int x, y, width, height;
  const char* text;  // null: not compared
};

inline void CollectOfKind(platform::ui::View* view, uint32_t kind, std::vector<platform::ui::View*>& found) {
  for (platform::ui::View* child : view->GetSubviews()) {
    if (child->GetKind() == kind) found.push_back(child);
    CollectOfKind(child, kind, found);
  }
}

inline void ExpectControls(LWindow& window, const std::vector<ControlRow>& rows) {
  for (const ControlRow& row : rows) {
    SCOPED_TRACE("control " + std::to_string(row.id));
    platform::ui::View* view = nullptr;
    if (row.id == -1) {
      std::vector<platform::ui::View*> lines;
      CollectOfKind(window.GetRootControl(), platform::ui::kViewKindSeparator, lines);
      ASSERT_EQ(lines.size(), 1u);
      view = lines.front();
    } else {
      view = window.FindControlHandle(row.id);
    }
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetKind(), row.kind);
    int x = 0, y = 0, w = 0, h = 0;
    window._GetControlGeometryPixels(view, x, y, w, h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{row.x, row.y, row.width, row.height}));
    if (row.text != nullptr) {
      EXPECT_EQ(view->GetTitle(), row.text);
    }
  }
}

// "r,g,b" of the pixel, 8 bits each, as identify reads the picture.
inline std::string PixelAt(const std::string& path, int x, int y) {
  std::string region = path + "[1x1+" + std::to_string(x) + "+" + std::to_string(y) + "]";
  return RunTool({"identify", "-format", "%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]", region})
      .out;
}

}  // namespace qmtest
