// LStatusBar: the strip along the bottom of a window, 30 pixels high, in up to eight parts.
// Each part has a text, an optional 16-pixel icon, an optional tool tip and an optional
// command sent when it is clicked; one part may hold a small progress bar. The bar lives on
// the window's status-bar pane (control 800) and is drawn by its painter.
#pragma once

#include "llib/gui/gui_font.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/window.h"

class LStatusBar;

struct LStatusBarPart {
  LStatusBarPart();
  char text[260];
  char toolTip[260];
  int width;
  ControlRef dropDown = nullptr;
  ControlRef progressBar = nullptr;
  LGuiImage icon;
  int command = -1;
};

class LStatusBarPainter : public LPaintControl {
public:
  explicit LStatusBarPainter(LStatusBar& bar) : bar_(bar) {}
  void Paint(LPaintContext& ctx) override;
  void EvSize() override;
  void EvLButtonDown(int, int) override {}
  void EvLButtonUp(int x, int y) override;
  void EvMouseOut() override;
  void EvMouseMove(int x, int y) override;

  LGuiFont font{12};

private:
  LStatusBar& bar_;
};

class LStatusBar {
public:
  static constexpr int kControlId = 800;
  static constexpr int kHeight = 30;
  static constexpr int kMaxParts = 8;
  // The progress bar made for the progress part.
  static constexpr int kProgressBarId = 799;

  LStatusBar();
  virtual ~LStatusBar();
  LStatusBar(const LStatusBar&) = delete;
  LStatusBar& operator=(const LStatusBar&) = delete;

  void StatusBarInit(LWindow& window, int id = kControlId);
  void StatusBarInit(WindowRef window, int id = kControlId);
  void StatusBarSetParts(int count, const int* rightEdges);
  void StatusBarSetText(const char* text, int part);
  void StatusBarSetTextDefault(int part);
  void StatusBarSetIcon(const LGuiIcon& icon, int part);
  void StatusBarRemoveIcon(int part);
  void StatusBarSetToolTip(const char* text, int part);
  void StatusBarHandleClick(LWindow& window, int part, int command);
  void StatusBarAddProgress(int part);
  void StatusBarSetProgress(double fraction);
  void StatusBarShowProgressBar(bool show);
  // A width of -1: the part's width less 27.
  void StatusBarSetProgressBarWidth(int width) { progressWidth_ = width; }
  // Hidden, the bar reports no height and the content takes the window's full height.
  void StatusBarSetVisible(bool visible);

  void StatusBarLayout(int& width, int& height);
  static void StatusBarLayout(WindowRef window, int& width, int& height);
  static int StatusBarGetHeight(WindowRef window);
  static ControlRef GetStatusBarHandle(WindowRef window);
  ControlRef GetStatusBarHandle() const;
  static LStatusBar* StatusBarGetThisProperty(ControlRef control);
  LWindow* StatusBarGetParentThisProperty() const;

  int GetPartCount() const { return count_; }
  const LStatusBarPart& GetPart(int part) const { return parts_[part]; }
  // The left edge of the part: the widths of the parts before it.
  int GetPartLeft(int part) const;
  // The part whose right edge is first beyond x, or -1.
  int GetPartAt(int x) const;
  // Where the part's text may run to: the left edge of the next part that shows something
  // (a text, an icon, a drop-down or the progress bar), else the bar's end. A long message
  // in a narrow first part uses the room the empty parts after it leave.
  int GetTextRight(int part) const;
  bool IsVisible() const { return visible_; }

private:
  friend class LStatusBarPainter;
  void RelayoutControls();
  void LayoutProgressBar();
  void Repaint();

  LStatusBarPart parts_[kMaxParts];
  int count_ = 1;
  int dropDownPart_ = -1;
  int progressPart_ = -1;
  int progressWidth_ = -1;
  LStatusBarPainter painter_{*this};
  bool toolTipShown_ = false;
  bool visible_ = true;
  LWindow* window_ = nullptr;
};
