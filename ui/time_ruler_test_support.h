// For tests only: a listener that writes down every report of a time ruler, one word per
// report ("region", "scrolled", "position", "drag", "drop", "bookmark 1500", ...).
#pragma once

#include <string>
#include <vector>

#include "ui/video_time_line_control.h"

namespace qmtest {

class RulerReports : public LTimeLineNotify {
public:
  void tlnViewRegionChanged(unsigned int) override { said.push_back("region"); }
  void tlnScrolled(unsigned int) override { said.push_back("scrolled"); }
  void tlnPositionChanged(unsigned int) override { said.push_back("position"); }
  void tlnCursorDrag() override { said.push_back("drag"); }
  void tlnCursorDrop() override { said.push_back("drop"); }
  bool tlnContextMenu(int) override {
    said.push_back("menu");
    return ownMenu;
  }
  void tlnBookmarkChanged(const LTimeLineBookmark& b, int old) override {
    said.push_back(std::string("moved ") + b.GetName() + " from " + std::to_string(old));
  }
  void tlnBookmarkLButtonDown(const LTimeLineBookmark& b) override { said.push_back(std::string("down ") + b.GetName()); }
  void tlnBookmarkLButtonUp(const LTimeLineBookmark& b) override { said.push_back(std::string("up ") + b.GetName()); }
  void tlnInPointStartDrag(bool in) override { said.push_back(in ? "in start" : "out start"); }
  void tlnInPointDragging(bool in) override { said.push_back(in ? "in moved" : "out moved"); }
  void tlnInPointEndDrag(bool in) override { said.push_back(in ? "in end" : "out end"); }

  std::vector<std::string> Take() { return std::exchange(said, {}); }

  std::vector<std::string> said;
  bool ownMenu = false;
};

// A ruler of the width in pixels (the pixel scale one less) over [0, end] with the view
// region, not bound to any window.
inline void Shape(LVideoTimeLineControl& ruler, int width, int height, int end, int start, int stop) {
  ruler.surfaceWidth = width;
  ruler.surfaceHeight = height;
  ruler.EvSize();
  ruler.SetEnd(end);
  ruler.SetViewRegion(start, stop);
}

}  // namespace qmtest
