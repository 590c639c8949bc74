/*
 * Checks the order in which an overlay list serves its handlers. Two handlers write what they
 * receive into one shared log, and each test sends events through Dispatch and compares the log.
 * Take empties the log as it reads it, so each comparison covers just the events since the last
 * one.
 */
#include "ui/paint_control_overlay_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gui/test_control_window.h"
#include "ui/video_render_sink_paint_control.h"

namespace {

using E = LVideoDisplaySinkCallbackInterWins;

class Handler : public QMPaintControlOverlayHandler {
public:
  Handler(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  bool EvLButtonDown(int x, int y) override {
    log_.push_back(name_ + " down " + std::to_string(x) + "," + std::to_string(y));
    return takes;
  }
  bool EvMouseMove(int, int) override {
    log_.push_back(name_ + " move");
    return takes;
  }
  void EvMouseIn() override { log_.push_back(name_ + " in"); }
  void EvPaint(LPaintContext&, LRectangle& picture) override {
    log_.push_back(name_ + " paint " + std::to_string(picture.GetWidth()));
    if (onPaint) onPaint();
  }
  // The answer given to presses and moves: true stops the event at this handler.
  bool takes = false;
  // Runs inside EvPaint, so that a test can change the list in the middle of a pass.
  std::function<void()> onPaint;

private:
  std::string name_;
  std::vector<std::string>& log_;
};

class OverlayListTest : public testing::Test {
protected:
  bool Paint() {
    // The rectangle is 320 wide, the number the handlers log. It may live on the stack because
    // Dispatch is done with it on return.
    QMVideoRenderSinkPaintControl::PictureRect rect{0, 0, 320, 180};
    return list.Dispatch(E::kPainted, reinterpret_cast<intptr_t>(&ctx), reinterpret_cast<intptr_t>(&rect));
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  qmtest::RecordingWindow window;
  LPaintContext ctx;
  // Declared before the handlers, which hold a reference to it, so it is built first and destroyed
  // last.
  std::vector<std::string> log;
  Handler title{"title", log}, widget{"widget", log};
  QMPaintControlOverlayList list;
};

TEST_F(OverlayListTest, PressesGoFirstAddedFirstUntilOneTakesItEnterGoesToAll) {
  list.Add(title);
  list.Add(widget);
  // Without this the handlers would stay detached and the log empty.
  list.AttachAll(window, 2002);
  EXPECT_EQ(title.GetControlId(), 2002);
  EXPECT_FALSE(list.Dispatch(E::kLeftButtonDown, 5, 7));
  EXPECT_EQ(Take(), (std::vector<std::string>{"title down 5,7", "widget down 5,7"}));
  // From here on title takes presses and moves, so widget logs nothing more until the enter event,
  // which goes to both.
  title.takes = true;
  EXPECT_TRUE(list.Dispatch(E::kLeftButtonDown, 5, 7));
  EXPECT_TRUE(list.Dispatch(E::kMouseMove, 1, 1));
  EXPECT_FALSE(list.Dispatch(E::kMouseEnter, 0, 0));  // every handler, never "taken"
  EXPECT_EQ(Take(), (std::vector<std::string>{"title down 5,7", "title move", "title in", "widget in"}));
}

TEST_F(OverlayListTest, PaintingRunsLastAddedFirstAndSkipsWhatWasRemovedOrDetached) {
  list.Add(title);
  list.Add(widget);
  Paint();
  EXPECT_TRUE(Take().empty()) << "nothing is attached yet";
  list.AttachAll(window, 2002);
  EXPECT_FALSE(Paint());
  EXPECT_EQ(Take(), (std::vector<std::string>{"widget paint 320", "title paint 320"}));

  // The widget removes the title during a pass: the title is skipped in that very pass.
  widget.onPaint = [this] { list.Remove(title); };
  Paint();
  EXPECT_EQ(Take(), (std::vector<std::string>{"widget paint 320"}));
  EXPECT_FALSE(title.IsAttached());
  // The entry went during the pass, so a second removal finds nothing.
  EXPECT_FALSE(list.Remove(title));
  // Ends the removals, so that later paints test detachment alone.
  widget.onPaint = nullptr;

  // A detached handler gets nothing, presses included.
  widget.Destroy();
  EXPECT_FALSE(list.Dispatch(E::kLeftButtonDown, 1, 1));
  Paint();
  EXPECT_TRUE(Take().empty());
}

TEST_F(OverlayListTest, AHandlerAddedTwiceIsListedTwiceAndRemovedOnceAtATime) {
  list.Add(widget);
  list.Add(widget);
  EXPECT_EQ(list.GetCount(), 2u);
  list.AttachAll(window, 2019);
  list.Dispatch(E::kLeftButtonDown, 0, 0);
  // One press is logged twice, once for each entry of the same handler.
  EXPECT_EQ(Take().size(), 2u);
  // Takes out one entry and leaves the other, hence the count of 1.
  EXPECT_TRUE(list.Remove(widget));
  EXPECT_EQ(list.GetCount(), 1u);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
}

}  // namespace
