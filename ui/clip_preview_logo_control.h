// QMClipPreviewLogoControl: what an empty preview pane shows, a faint mark with a line of
// text under it ("No clip selected"). It hands its mouse events and its painting to the
// pane with the pane's picture messages, so overlays work over an empty pane too.
#pragma once

#include <string>

#include "llib/gui/gui_image.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/video_display_sink_callback.h"

class QMClipPreviewLogoControl : public LPaintControlPrePaint {
public:
  static constexpr int kPicture = 372;
  static constexpr int kPictureSize = 150;

  explicit QMClipPreviewLogoControl(const LVideoDisplaySinkCallbackInterWins& messages);

  void SetText(const char* text) { text_ = text != nullptr ? std::string(text).substr(0, 259) : std::string(); }
  const std::string& GetText() const { return text_; }
  bool HasPicture() const { return !picture_.IsEmpty(); }

  void Prepaint(LPaintContext& ctx) override;
  void EvLButtonDown(int x, int y) override { Send(LVideoDisplaySinkCallbackInterWins::kLeftButtonDown, x, y); }
  void EvLButtonUp(int x, int y) override { Send(LVideoDisplaySinkCallbackInterWins::kLeftButtonUp, x, y); }
  void EvDoubleClick(int x, int y) override { Send(LVideoDisplaySinkCallbackInterWins::kDoubleClick, x, y); }
  void EvMouseMove(int x, int y) override { Send(LVideoDisplaySinkCallbackInterWins::kMouseMove, x, y); }
  void EvRButtonDown(int x, int y) override { Send(LVideoDisplaySinkCallbackInterWins::kRightButtonDown, x, y); }
  void EvRButtonUp(int x, int y) override { Send(LVideoDisplaySinkCallbackInterWins::kRightButtonUp, x, y); }
  void EvMouseIn() override { Send(LVideoDisplaySinkCallbackInterWins::kMouseEnter, 0, 0); }
  void EvMouseOut() override { Send(LVideoDisplaySinkCallbackInterWins::kMouseLeave, 0, 0); }

private:
  void Send(LVideoDisplaySinkCallbackInterWins::Event event, long a, long b);

  const LVideoDisplaySinkCallbackInterWins& messages_;
  LGuiImage picture_;
  std::string text_;
};
