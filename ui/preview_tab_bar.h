// QMPreviewTabBar: the tab bar over the docked preview: "Clip Preview" and "Sequence
// Preview", the preview's status text as a title right of the tabs, and at the right end
// the button that takes the preview out into a window of its own (101 for the clip
// preview, 102 for the sequence preview, to the parent window).
#pragma once

#include "llib/gen/rectangle.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/tab_bar.h"
#include "llib/gui/tip_with_check.h"
#include "llib/gui/trackable_tool_tip.h"

class QMPreviewTabBar : public LTabBar, public LTipWithCheck<LTrackableToolTip> {
public:
  static constexpr int kUnDockPicture = 487;
  static constexpr int kUnDockClipPreview = 101, kUnDockSequencePreview = 102;
  static constexpr uint32_t kClipPreviewTag = 1;

  QMPreviewTabBar() = default;
  void Init(LWindow& window, int id);
  // Up to 259 bytes; neither repaints.
  void SetTitle(const char* title);
  void SetBackColor(const LGuiColor& colour) { BackColor = colour; }
  const LGuiColor& GetBackColor() const { return BackColor; }
  const char* GetTitle() const { return szTitle; }
  // left, top, right, bottom; right and bottom are outside. Empty on a bar 6 px high or less.
  void GetDockButtonBounds(LRectangle& r) const;
  bool IsOverDockButton() const { return bHoverUnDockButton; }
  bool IsPressingDockButton() const { return bPressingUnDockButton; }

  void Prepaint(LPaintContext& ctx) override;
  void EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;

protected:
  // The parent window's message; tests listen here.
  virtual void SendUnDock(int id) { SendParentInterWinMessage(id, 0, 0); }

private:
  bool InDockButton(int x, int y) const;

  char szTitle[260] = {};
  LGuiColor BackColor{0, 0, 0};
  bool bHoverUnDockButton = false;
  bool bPressingUnDockButton = false;
  LImageBuffer ibUnDockIcon;
};
