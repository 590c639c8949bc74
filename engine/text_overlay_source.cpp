/*
 * Draws a text over the frames read from an input source, either placed by alignment and margins
 * or scrolled across the picture. ReadFrame pulls a frame, takes it through BGRA if it has another
 * format, and hands it with its position to ProcessBGRAImage. That measures the text, asks
 * PlaceText for the corner, draws into a layer the size of the text block and blends the layer
 * over the frame. The setters store their value and push it into the font through ApplyColours.
 * Reading and seeking share position, delivered_ and ended_.
 */
#include "engine/text_overlay_source.h"

#include <cmath>

#include "engine/premultiplied_layer.h"
#include "engine/text_outline.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/gui/image_buffer_painter.h"
#include "llib/gui/paint_surface.h"

namespace {

constexpr LGuiColorRef kBlack(0, 0, 0);

// Sets how wrapped lines sit against each other inside the text block; PlaceText places the block
// itself. A value other than 1 or 2 counts as left.
LAlignmentX TextAlignment(int horizontal) {
  return horizontal == 2 ? kLAlignRight : horizontal == 1 ? kLAlignCenterX : kLAlignLeft;
}

}  // namespace

LTextOverlaySource::LTextOverlaySource(const LVideoSource& source)
    : LVideoProcessSourceBase(source), textColour_(kBlack), backgroundColour_(kBlack), borderColour_(kBlack) {}

LVideoSource LTextOverlaySource::OpenSource(const LVideoSource& source, const char* text, int verticalAlign,
                                            int horizontalAlign, int fontSize, const LGuiColorRef& textColour,
                                            const LGuiColorRef& backgroundColour, const LGuiColorRef& borderColour,
                                            unsigned char renderMode, const LPointTemplate<int>& margin,
                                            LCaptionEffectSettingPanel2Notify* filter, bool useOpacity, bool still,
                                            int scrolling, float speed1, float speed2) {
  // A source in error is passed on as it is, so the caller finds the error on what it gets back.
  if (source.Error()) return source;
  auto* overlay = new LTextOverlaySource(source);
  overlay->SetFont(fontSize, 400, 32);
  overlay->SetText(text);
  overlay->SetColorText(textColour);
  overlay->SetRenderMode(renderMode);
  overlay->SetMargin(margin.x, margin.y);
  overlay->SetColorBackground(backgroundColour);
  overlay->SetColorBorder(borderColour);
  overlay->alignV_ = verticalAlign;
  overlay->alignH_ = horizontalAlign;
  overlay->scrolling_ = scrolling;
  overlay->speeds_[0] = speed1;
  overlay->speeds_[1] = speed2;
  overlay->filter_ = filter;
  overlay->useOpacity_ = useOpacity;
  overlay->still_ = still;
  return LVideoSource(overlay);
}

void LTextOverlaySource::SetFont(int size, int weight, int family, bool underline, bool italic, const char* face,
                                 bool strikeOut) {
  // The new font knows nothing of the colours and render mode set earlier, so ApplyColours has to
  // follow.
  font_ = std::make_unique<LGuiFont>(size, weight, family, underline, italic, face, strikeOut);
  fontSize_ = size;
  weight_ = weight;
  ApplyColours();
}

void LTextOverlaySource::ApplyColours() {
  // The setters may run before SetFont: the value waits in its field until there is a font.
  if (!font_) return;
  font_->outlined = (renderMode_ & kOutline) != 0;
  font_->opaqueBackground = (renderMode_ & kTextBackground) != 0;
  font_->SetOutlineColor(LGuiColorAlpha(borderColour_, 255));
  font_->backgroundColor = LGuiColorAlpha(backgroundColour_, 255);
  font_->SetColor(textColour_);
}

void LTextOverlaySource::SetColorText(const LGuiColorRef& colour) {
  textColour_ = colour;
  ApplyColours();
}

void LTextOverlaySource::SetColorBackground(const LGuiColorRef& colour) {
  backgroundColour_ = colour;
  ApplyColours();
}

void LTextOverlaySource::SetColorBorder(const LGuiColorRef& colour) {
  borderColour_ = colour;
  ApplyColours();
}

void LTextOverlaySource::SetRenderMode(unsigned char mode) {
  renderMode_ = mode;
  ApplyColours();
}

void LTextOverlaySource::ProcessBGRAImage(LImageBuffer& image, int p, int L) {
  if (text_.GetLength() == 0 || !font_ || !image.IsValid()) return;
  LStringLongTemplate<char> filtered;
  const char* text = text_.GetString();
  if (filter_) {
    filter_->GetTextToDraw(text, filtered);
    text = filtered.GetString();
  }
  const int W = image.GetWidth(), H = image.GetHeight();
  // Filled before the text is measured, so the background stays even where the text turns out
  // empty or off the frame.
  if (renderMode_ & kFullBackground) {
    image.Clear(LPixelColour(backgroundColour_.GetBlue(), backgroundColour_.GetGreen(), backgroundColour_.GetRed(),
                             255));
  }
  // The text goes into a premultiplied layer of its own: frames keep straight alpha.
  LImageBuffer measuring;
  // One pixel is enough: this image only supplies a context to measure with.
  measuring.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, 1, 1));
  int tw = 0, th = 0, unused = 0;
  {
    LImageBufferPainterDirect painter(measuring);
    LPaintContext& ctx = painter.GetContext();
    if (!ctx.target) return;
    ctx.SetFont(*font_);
    LPaintSurface::_MeasureText(ctx, text, W, tw, unused);
    // The height is measured at the width of the layer, tw + 3, so that lines wrap here as they
    // will when drawn.
    LPaintSurface::_MeasureText(ctx, text, tw + 3, unused, th);
  }
  if (tw <= 0 || th <= 0) return;
  const int bw = tw + 3;
  const LPointTemplate<int> at = PlaceText(W, H, tw, th, p, L);
  const int x = at.x, y = at.y;
  if (alignH_ < kLeft || alignH_ > kRight) return;
  // Wholly outside the frame, as at either end of a scroll: at y = -th the text's last row is
  // still above the picture.
  if (x >= W || y >= H || x + bw <= 0 || y + th <= 0) return;

  LImageBuffer layer;
  layer.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, bw, th));
  if (!layer.IsValid() || layer.Clear(LPixelColour(0, 0, 0, 0)) != kLProcessCompleted) return;
  const float opacity = useOpacity_ && GetOpacity() < 1 ? GetOpacity() : 1;
  // The outline follows from the text's coverage, the glyphs drawn as plain text is:
  // filling and stroking their outlines costs several times more. Behind a text box the
  // stroke keeps its own way.
  bool drawn = false;
  if (font_->outlined && !font_->opaqueBackground) {
    LImageBuffer mask;
    mask.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, bw, th));
    if (mask.IsValid() && mask.Clear(LPixelColour(0, 0, 0, 0)) == kLProcessCompleted) {
      // Stays 0 if the mask gets no paint target; QMDrawOutlinedCoverage then refuses, as it does
      // a width above its limit, and leaves the layer clear for the stroke below.
      float width = 0;
      {
        LImageBufferPainterDirect painter(mask);
        LPaintContext& ctx = painter.GetContext();
        if (ctx.target) {
          LGuiFont plain(*font_);
          plain.outlined = false;
          ctx.SetTextColor(LGuiColorRef(255, 255, 255));
          ctx.SetTextOutlineColor(borderColour_);
          ctx.SetFont(plain);
          width = ctx.font.outlineWidth;
          LPaintSurface::_DrawText(ctx, text, 0, 0, bw, th, TextAlignment(alignH_), kLAlignTop, kLTextWrap,
                                   kLTextNoTrimming, true);
        }
      }
      drawn = QMDrawOutlinedCoverage(mask, layer, textColour_, borderColour_, width, opacity);
    }
  }
  if (!drawn) {
    LImageBufferPainterDirect painter(layer);
    LPaintContext& ctx = painter.GetContext();
    if (!ctx.target) return;
    ctx.SetTextColor(textColour_);
    ctx.SetTextOutlineColor(borderColour_);
    ctx.SetFont(*font_);
    // The layer carries the opacity already when it is blended, so it is applied here or in
    // QMDrawOutlinedCoverage, never in both.
    if (opacity < 1) ctx.target->SetAlpha(opacity);
    LPaintSurface::_DrawText(ctx, text, 0, 0, bw, th, TextAlignment(alignH_), kLAlignTop, kLTextWrap,
                             kLTextNoTrimming, !font_->opaqueBackground);
  }
  QMDrawPremultipliedLayerOver(image, layer, x, y);
}

// Gives the top left corner of the block, which may lie outside the frame while scrolling. Margins
// are percentages of the frame, the horizontal one with 5 pixels more: 10 at W = 1920 gives 197.
LPointTemplate<int> LTextOverlaySource::PlaceText(int W, int H, int tw, int th, int p, int L) const {
  const int bw = tw + 3;
  const int mh = int(W * marginH_ / 100.0) + 5;
  const int mv = int(H * marginV_ / 100.0);
  int y = 0, x = 0;
  if (scrolling_ != kDownwards && scrolling_ != kUpwards) {
    y = alignV_ == kTop ? mv : alignV_ == kMiddle ? (H - th) / 2 : alignV_ == kBottom ? H - th - mv : 0;
    // Text taller than the frame keeps its top in view and loses its end.
    if (y < 0) y = 0;
  }
  if (scrolling_ != kLeftToRight && scrolling_ != kRightToLeft) {
    x = alignH_ == kLeft ? mh : alignH_ == kCentre ? W / 2 - bw / 2 : alignH_ == kRight ? W - bw - mh : 0;
    if (x < 0) x = 0;
  }
  // Over a source without length the scroll stays at its start.
  const double v = L > 0 ? double(p) / L : 0.0;
  // A scroll runs from just outside one side to just outside the other. With H = 1080 and th = 60,
  // y goes from -60 through 510 halfway to 1080; upwards runs the same path back.
  if (scrolling_ == kDownwards) y = int(v * (th + H)) - th;
  if (scrolling_ == kUpwards) y = int((th + H) * (1 - v)) - th;
  if (scrolling_ == kLeftToRight) x = int(v * (bw + W)) - bw;
  if (scrolling_ == kRightToLeft) x = int((bw + W) * (1 - v)) - bw;
  return LPointTemplate<int>(x, y);
}

bool LTextOverlaySource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if ((still_ && delivered_) || IsEnd()) {
    ended_ = true;
    return false;
  }
  if (!input.ReadFrame(process, frame, timeout)) return false;
  // Position 0 holds a scroll at its start and keeps IsEnd from taking the still for the end of
  // the source.
  if (still_) frame.position = 0;
  position = frame.position;
  frame.MakeWritable();
  if (frame.image.GetPixelFormat() == LPF_B8G8R8A8) {
    ProcessBGRAImage(frame.image, position, length);
  } else {
    LImageBuffer bgra;
    bgra.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, frame.image.GetWidth(), frame.image.GetHeight()));
    // Without the buffer the frame goes on without text, and the read still succeeds.
    if (bgra.IsValid()) {
      LConvertPixelFormat(bgra, frame.image);
      ProcessBGRAImage(bgra, position, length);
      LConvertPixelFormat(frame.image, bgra);
    }
  }
  // Set only after a successful read, so a failed one can be tried again.
  if (still_) delivered_ = true;
  return true;
}

bool LTextOverlaySource::Seek(int target) {
  // Lets a still give its frame once more, and reading go on after the end, even if the input's
  // seek fails.
  delivered_ = false;
  ended_ = false;
  const bool done = input.Seek(target);
  // Taken from the input, which may not stand exactly at the target.
  position = still_ ? 0 : input.GetPosition();
  return done;
}

bool LTextOverlaySource::IsEnd() {
  // Once a read has met the end it holds until Seek.
  if (ended_) return true;
  return (length >= 1 && position >= length) || input.IsEnd();
}
