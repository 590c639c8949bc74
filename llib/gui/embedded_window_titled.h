// LEmbeddedWindowTitled: one sub-panel of a collapsible panel list, an embedded window
// under a painted title bar (LEmbeddedWindowTitleBar) with a collapse arrow and Delete,
// Move Up and Move Down buttons. The bar tells its panel what was clicked; the panel tells
// its list by the messages 100 (collapse or expand: title-bar id, the collapsed state
// asked for), 101 (delete: title-bar id) and 102 (move: title-bar id, 1 up or 0 down).
// The derived panel lays out the area under the bar. Main thread only.
#pragma once

#include <string>

#include "llib/gui/embedded_window.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/tool_tip_handler.h"

inline constexpr int kLPanelMessageCollapse = 100;
inline constexpr int kLPanelMessageDelete = 101;
inline constexpr int kLPanelMessageMove = 102;

class LEmbeddedWindowTitled;

class LEmbeddedWindowTitleBar : public LPaintControl {
public:
  explicit LEmbeddedWindowTitleBar(bool bold);

  bool Init(LEmbeddedWindowTitled& panel, int id);
  void SetTitleBarBitmap(int picture);
  void SetHighlightedTitleBarBitmap(int picture);
  void SetHighlighted(bool on);
  bool IsHighlighted() const { return highlighted_; }
  void SetTitleColor(const LGuiColor& colour);

  void Paint(LPaintContext& ctx) override;
  void EvMouseMove(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvMouseOut() override;

  // How often the picture was stretched to a new size.
  int stretches = 0;

private:
  void LoadPicture();
  bool Hover(bool& flag, bool over, const char* tip);
  int Width() const;

  LEmbeddedWindowTitled* panel_ = nullptr;
  int id_ = -1;
  int normalPicture_ = 307;
  int highlightedPicture_ = 320;
  LGuiJPG picture_;
  LGuiImage stretched_;
  int stretchedWidth_ = 0;
  int stretchedHeight_ = 0;
  bool highlighted_ = false;
  LGuiIcon icons_[12];
  bool overCollapse_ = false;
  bool overDelete_ = false;
  bool overUp_ = false;
  bool overDown_ = false;
  LGuiColor titleColour_{255, 255, 255};
  LGuiFont font_;
  LToolTipHandler tip_;
};

class LEmbeddedWindowTitled : public LEmbeddedWindow, public LInterWinMessageHandler {
public:
  static constexpr int kTitleHeight = 28;

  LEmbeddedWindowTitled(int titleBarId, const char* title, bool horizontalScroll, bool verticalScroll, bool flag,
                        bool boldTitle);

  virtual void EvTitleClicked() {}
  virtual void EnableCollapse(bool on);
  virtual void SetCollapsed(bool collapsed);
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;
  virtual void InitPanel() = 0;
  virtual void LayoutPanelControls(int x, int y, int width, int height) = 0;
  virtual void DestroyPanel() {}

  void InitDialog() override;
  void LayoutControls(int x, int y, int width, int height) override;
  void DestroyDialog() override;

  void SetTitle(const char* text);
  const std::string& GetTitle() const { return title_; }
  void ShowControls(bool) {}
  int GetTotalHeightPixels() const { return collapsed ? kTitleHeight : kTitleHeight + panelHeight; }
  int GetTitleBarId() const { return titleBarId_; }
  LEmbeddedWindowTitleBar& GetTitleBar() { return titleBar_; }

  bool shown = true;
  bool collapsed = true;
  bool collapseEnabled = true;
  std::string tipCollapse = "Collapse/Expand";
  std::string tipDelete = "Delete";
  std::string tipMoveUp = "Move Up";
  std::string tipMoveDown = "Move Down";
  bool deleteButton = true;
  bool moveButtons = false;
  bool moveUpEnabled = false;
  bool moveDownEnabled = false;
  int panelHeight = 0;

private:
  std::string title_;
  LEmbeddedWindowTitleBar titleBar_;
  int titleBarId_;
};
