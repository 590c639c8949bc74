// QMAnimationControl: the effects dialog's keyframe strip, right of the panel column under
// the dialog's ruler. It mirrors the panel list row for row: a title picture beside each
// panel's title bar and, beside an expanded panel, one 60-pixel lane per parameter that the
// panel paints and whose mouse it takes in its own coordinates. The strip adds the frame,
// the cursor line, the value tips and a "delete all keyframes" button at the end of each
// lane. Messages to its host: 10 keyframes deleted, 14 a lane drag ended (an undo point),
// 1000 with the panel whose title row was clicked. Main thread only.
#pragma once

#include <map>

#include "llib/gui/control_flags.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/mouse_capture.h"
#include "llib/gui/paint_background.h"
#include "llib/gui/timer_handler.h"
#include "llib/gui/tip_with_check.h"

class LEffectItem;
class LEmbeddedWindowTitledContainer;
class LVideoTimeLineControl;
class QMEffectItemWindowBase;

// Loads the JPEG resource stretched to width pixels, keeping its height; nothing when the
// image already is that wide.
void QMLoadTitleBarImage(LGuiJPG& image, int resourceId, int width);

class QMAnimationControl : public LEmbeddedWindow,
                           public LPaintBackgroundCustom,
                           public LTimerHandler,
                           public LMouseCapture {
public:
  static constexpr int kAnchor = 3001;
  static constexpr int kFirstButton = 3003;
  static constexpr int kTipTimer = 3000;
  static constexpr int kTipDelay = 500;
  static constexpr int kButtonColumn = 40;
  static constexpr int kLaneHeight = 60;
  static constexpr const char* kButtonTip = "Delete all keyframes associated with this parameter";

  QMAnimationControl(LVideoTimeLineControl& ruler, LEmbeddedWindowTitledContainer& container);
  ~QMAnimationControl() override;

  void InitDialog() override;
  void DestroyDialog() override;
  void EnableControls() override {}
  void Command(int id, int code) override;
  void LayoutControls(int x, int y, int width, int height) override;
  void EvTimer(int id) override;
  void PaintBackground(LPaintContext& ctx) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvRButtonDown(int x, int y) override;

  // After panels were added, removed, moved, expanded or the strip shown.
  void UpdateKeyframeButtons();
  // The line follows the ruler's cursor, repainting only the old and the new column.
  void UpdateCursorLine();
  // The panel whose content (under its title bar) holds y; only expanded ones unless told.
  QMEffectItemWindowBase* GetWindowAtPosition(int x, int y, bool includeCollapsed);

  // The item a delete button clears; null for none.
  LEffectItem* GetButtonItem(int id) const;
  int GetButtonCount() const { return int(buttonItems_.size()); }
  // The tip waiting for its timer.
  const char* GetPendingTip() const { return tipText_; }
  int GetCursorPixel() const { return cursorPixel_; }
  const LMacBubbleTip& GetValueTip() const { return valueTip_; }

protected:
  // One repaint of part of the strip; the cursor line asks for its two columns only.
  virtual void Repaint(int x, int y, int width, int height);

private:
  // The panel's top in the strip and its title height: -1 when index is past the last.
  int PanelTop(int index) const;
  QMEffectItemWindowBase* PanelAt(int index) const;
  QMEffectItemWindowBase* TitleRowAt(int y) const;
  void HideValueTip();
  void SendToHost(int id, intptr_t value);

  LVideoTimeLineControl& ruler_;
  LEmbeddedWindowTitledContainer& container_;
  int cursorPosition_ = 0;
  int cursorPixel_ = 0;
  std::map<int, LEffectItem*> buttonItems_;
  std::map<const LEffectItem*, int> itemButtons_;
  QMEffectItemWindowBase* pressPanel_ = nullptr;
  QMEffectItemWindowBase* dragPanel_ = nullptr;
  LButtonFlags buttonFlags_;
  char tipText_[260] = {};
  int tipX_ = 0;
  int tipY_ = 0;
  LGuiJPG titles_[4];
  LToolTip tips_;
  // Shown again only when its text or place changed.
  LTipWithCheck<LMacBubbleTip> valueTip_;
};
