/*
 * Shows a shrunken picture with a line of text under it, and passes painting and mouse events to
 * the parent. The constructor prepares the picture once, Prepaint draws from that copy, and Send
 * turns an event into the message number held by messages_. That object is kept by reference and
 * must outlive the control.
 */
#include "ui/clip_preview_logo_control.h"

#include <algorithm>
#include <cstdint>

#include "llib/gui/gui_font.h"
#include "llib/gui/text_format.h"
#include "ui/video_render_sink_paint_control.h"

QMClipPreviewLogoControl::QMClipPreviewLogoControl(const LVideoDisplaySinkCallbackInterWins& messages)
    : messages_(messages) {
  LGuiJPG loaded;
  int w = 0, h = 0;
  if (!loaded.LoadFromResource(kPicture) || !loaded.GetSize(w, h) || w <= 0 || h <= 0) return;
  // Shrinks to fit the square but never enlarges: 300 by 200 gives 0.5 and so 150 by 100, while
  // 100 by 50 keeps 1.0. The floor of 1 saves a very flat picture from a zero side.
  double scale = std::min(1.0, std::min(double(kPictureSize) / w, double(kPictureSize) / h));
  picture_.StretchFrom(loaded, std::max(1, int(w * scale)), std::max(1, int(h * scale)));
}

void QMClipPreviewLogoControl::Prepaint(LPaintContext& ctx) {
  const int width = surfaceWidth, height = surfaceHeight;
  ctx.Clear(LGuiColor::FromChannels(0xC800, 0xC800, 0xC800));
  int pw = 0, ph = 0;
  if (picture_.GetSize(pw, ph)) picture_.DrawTransparent(ctx.target, (width - pw) / 2, (height - ph) / 2, 0.1f);
  if (!text_.empty()) {
    ctx.SetTextColor(LGuiColor::FromChannels(0x3200, 0x3200, 0x3200));
    ctx.antialias = true;
    ctx.SetFont(LGuiFont(-16, 400, 32, false, false, nullptr, false));
    int tw = 0, th = 0;
    _MeasureText(ctx, text_.c_str(), width, tw, th);
    DrawText(ctx, text_.c_str(), 0, height - int(th * 1.25), width, th, kLAlignCenterX, kLAlignCenterY,
             kLTextNoWrap, 2);
  }
  QMVideoRenderSinkPaintControl::PictureRect whole{0, 0, width, height};
  // Sent last, so that overlays paint over the picture and text. The address of whole is good only
  // until this method returns.
  Send(LVideoDisplaySinkCallbackInterWins::kPainted, long(reinterpret_cast<intptr_t>(&ctx)),
       long(reinterpret_cast<intptr_t>(&whole)));
}

void QMClipPreviewLogoControl::Send(LVideoDisplaySinkCallbackInterWins::Event event, long a, long b) {
  int id = messages_.Get(event);
  // An event without a message number reads as -1 and is dropped.
  if (id != -1) SendParentInterWinMessage(id, a, b);
}
