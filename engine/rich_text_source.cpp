/*
 * Lays a title out once and blends it over the frames its input delivers. ReadFrame takes a frame
 * and its position and calls RenderFrame, which on the first drawable frame fills blocks_, fonts_
 * and box_, then gets the place from GetTextOrigin and passes it to Draw. Draw has DrawLayer
 * render layer_ again only when the place or the frame size differs from the last one drawn. Seek
 * resets the delivery flags but keeps layout and layer, so neither is redone for a seek alone.
 */
#include "engine/rich_text_source.h"

#include <algorithm>
#include <cmath>

#include "engine/formatted_text_renderer.h"
#include "engine/premultiplied_layer.h"
#include "llib/gui/gui_brush.h"
#include "llib/gui/image_buffer_painter.h"

namespace {

// Side of the box each run is drawn into: so large that word wrap finds no edge nearby and a run
// stays on the line the layout gave it.
constexpr float kTextBoxSize = 9999;

LBoundingBox2T<float> Translated(const LBoundingBox2T<float>& box, float x, float y) {
  return LBoundingBox2T<float>(box.x1 + x, box.y1 + y, box.x2 + x, box.y2 + y);
}

// The comparisons are strict, so boxes that only touch do not meet: text whose bottom has just
// reached 0 is already outside the frame.
bool Meets(const LBoundingBox2T<float>& a, const LBoundingBox2T<float>& b) {
  return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// A line is a stretch of consecutive blocks with the same line number, and it moves as a whole so
// its runs keep their distances. In a box from 0 to 100, a line from 10 to 50 moves by (100 - 60)
// / 2 = 20 when centred and by 50 when right-aligned.
void ShiftLines(QMRichTextBlocks& blocks, size_t from, int alignH,
                const LBoundingBox2T<float>& box) {
  for (size_t first = from; first < blocks.size();) {
    size_t end = first;
    float left = blocks[first].left, right = blocks[first].right;
    for (; end < blocks.size() && blocks[end].line == blocks[first].line; ++end) {
      left = std::min(left, blocks[end].left);
      right = std::max(right, blocks[end].right);
    }
    const float shift = alignH == 1 ? (box.x1 + box.x2 - (left + right)) / 2 : box.x2 - right;
    for (size_t i = first; i < end; ++i) {
      blocks[i].x += shift;
      blocks[i].left += shift;
      blocks[i].right += shift;
    }
    first = end;
  }
}

}  // namespace

LVideoSource QMRichTextSource::OpenSource(const LVideoSource& input, const LFormattedText& text,
                                          const QMRichTextSourceSettings& settings) {
  if (input.Error()) return input;
  return LVideoSource(new QMRichTextSource(input, text, settings));
}

QMRichTextSource::QMRichTextSource(const LVideoSource& input, const LFormattedText& text,
                                   const QMRichTextSourceSettings& settings)
    : input_(input), text_(text), settings_(settings) {
  format = input.GetFormat();
  length = input.GetLength();
}

bool QMRichTextSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                 unsigned timeout) {
  const bool still = settings_.scrollingMode == 0;
  if (!delivered_ && !ended_ && input_.ReadFrame(process, frame, timeout)) {
    if (still) frame.position = 0;
    // Must be set before RenderFrame, which reads it to find how far a scroll has gone.
    position = frame.position;
    RenderFrame(frame);
    if (still) delivered_ = true;
    return true;
  }
  // Reached after a still title's one frame and after any failed read of the input; the flag then
  // stays set until Seek.
  ended_ = true;
  return false;
}

bool QMRichTextSource::Seek(int target) {
  ended_ = false;
  delivered_ = false;
  const bool done = input_.Seek(target);
  position = settings_.scrollingMode != 0 ? input_.GetPosition() : 0;
  return done;
}

bool QMRichTextSource::IsEnd() {
  if (ended_) return true;
  return (length >= 1 && position >= length) || input_.IsEnd();
}

LBoundingBox2T<float> QMRichTextSource::RenderBlocks(const LFormattedText& text, int alignH,
                                                     float frameHeight,
                                                     QMTextMeasurer& measurer,
                                                     QMRichTextBlocks& blocks) {
  const size_t first = blocks.size();
  const float height = QMFormattedTextRenderer(text, blocks, measurer, frameHeight).RenderText();
  LBoundingBox2T<float> box(0, 0, 0, height);
  // Starting from a real block keeps a left edge above 0 where it is. Without blocks the box has
  // no width but keeps the text's height.
  if (blocks.size() > first) {
    box = LBoundingBox2T<float>(blocks[first].left, blocks[first].top, blocks[first].right,
                                blocks[first].bottom);
  }
  for (size_t i = first; i < blocks.size(); ++i) {
    box.x1 = std::min(box.x1, blocks[i].left);
    box.y1 = std::min(box.y1, blocks[i].top);
    box.x2 = std::max(box.x2, blocks[i].right);
    box.y2 = std::max(box.y2, blocks[i].bottom);
  }
  box.y1 = std::min(box.y1, 0.0f);
  box.y2 = std::max(box.y2, height);
  if (alignH == 1 || alignH == 2) ShiftLines(blocks, first, alignH, box);
  return box;
}

float QMRichTextSource::GetScrollPosition(int position, int length, double frameRate) {
  if (!std::isfinite(frameRate) || !(frameRate > 0)) return 0;
  const double frame = 1000.0 / frameRate;
  // Compared as doubles because a tiny frame rate makes a frame too long for an int. At 25 frames
  // a second a frame lasts 40, so a length of 2000 has a span of 1960 and position 980 gives 0.5.
  if (!(frame < double(length))) return 0;
  const int span = length - int(frame);
  if (span <= 0) return 0;
  return float(double(position) / span);
}

LPointTemplate<float> QMRichTextSource::GetTextOrigin(const QMRichTextSourceSettings& s,
                                                      const LBoundingBox2T<float>& box,
                                                      int width, int height, int position,
                                                      int length, double frameRate) {
  const float W = float(width), H = float(height);
  const float bw = box.x2 - box.x1, bh = box.y2 - box.y1;
  // Taking off the box's own corner makes that corner, not the text's origin, land on the offset:
  // a box starting at -10 gets x = 10 for offset 0.
  float x = W * s.offsetX - box.x1;
  float y = H * s.offsetY - box.y1;
  if (s.marginH != 0) {
    const float m = float(s.marginH) * W / 100;
    if (s.alignH == 0) x += m;
    if (s.alignH == 2) x -= m;
  }
  if (s.marginV != 0) {
    const float m = float(s.marginV) * H / 100;
    if (s.alignV == 0) y += m;
    if (s.alignV == 2) y -= m;
  }
  // A scroll runs from just outside one edge at 0 to just outside the opposite one at 1. With a
  // 720 high frame and a 50 high box, mode 2 moves the top from 720 to -50. The alignment of the
  // scrolled axis is left out below.
  const float u = s.scrollingMode != 0 ? GetScrollPosition(position, length, frameRate) : 0;
  if (s.scrollingMode == 3) {
    x += u * (W + bw) - bw;
  } else if (s.scrollingMode == 4) {
    x += W - u * (W + bw);
  } else {
    if (s.alignH == 1) x += (W - bw) / 2;
    if (s.alignH == 2) x += W - bw;
    if (s.scrollingMode == 1) y += u * (H + bh) - bh;
    if (s.scrollingMode == 2) y += H - u * (H + bh);
  }
  if (s.scrollingMode == 0 || s.scrollingMode == 3 || s.scrollingMode == 4) {
    if (s.alignV == 1) y += (H - bh) / 2;
    if (s.alignV == 2) y += H - bh;
  }
  return LPointTemplate<float>(x, y);
}

void QMRichTextSource::RenderFrame(LVideoFrame& frame) {
  if (frame.image.GetPixelFormat() != LPF_B8G8R8A8) return;
  frame.MakeWritable();
  if (!laidOut_) {
    LImageBufferPainterDirect painter(frame.image);
    // laidOut_ is still false here, so the next frame tries the layout again; this one goes out
    // without its title.
    if (!painter.GetContext().target) return;
    QMPaintTextMeasurer measurer(painter.GetContext());
    box_ = RenderBlocks(text_, settings_.alignH, float(frame.image.GetHeight()), measurer, blocks_);
    // fonts_ runs parallel to blocks_: DrawLayer uses one index for both.
    for (const QMRichTextBlock& block : blocks_) {
      measurer.SetFont(*block.font);
      fonts_.push_back(painter.GetContext().font);
    }
    laidOut_ = true;
  }
  const LPointTemplate<float> at =
      GetTextOrigin(settings_, box_, frame.image.GetWidth(), frame.image.GetHeight(), position,
                    length, format.frameRate);
  Draw(frame.image, at.x, at.y);
}

void QMRichTextSource::Draw(LImageBuffer& image, float x, float y) {
  const int W = image.GetWidth(), H = image.GetHeight();
  if (settings_.backgroundMode == QMRichTextSourceSettings::kBackgroundFullFrame) {
    const LGuiColorRef& c = settings_.backgroundColor;
    image.Clear(LPixelColour(c.GetBlue(), c.GetGreen(), c.GetRed(), 255));
  }
  // Exact comparison works for a still title, whose place comes out of the same sums each time.
  // drawn_ is set even when DrawLayer leaves no layer, so a title outside the frame is not tried
  // again until it moves.
  if (!drawn_ || x != drawnX_ || y != drawnY_ || W != drawnWidth_ || H != drawnHeight_) {
    DrawLayer(W, H, x, y);
    drawn_ = true;
    drawnX_ = x;
    drawnY_ = y;
    drawnWidth_ = W;
    drawnHeight_ = H;
  }
  QMDrawPremultipliedLayerOver(image, layer_, layerX_, layerY_);
}

void QMRichTextSource::DrawLayer(int width, int height, float x, float y) {
  // Dropped first, so that each early return below leaves no old picture behind.
  layer_.Destroy();
  const float W = float(width), H = float(height);
  const LBoundingBox2T<float> clip(0, 0, W, H);
  const LBoundingBox2T<float> placed = Translated(box_, x, y);
  if (blocks_.empty() || !Meets(placed, clip)) return;

  const bool outline = settings_.useBorder && settings_.outlineScale > 0;
  float stroke = 0;
  if (outline) {
    for (const QMRichTextBlock& block : blocks_) stroke = std::max(stroke, block.size * settings_.outlineScale);
  }
  // Whatever the drawing can reach: the box, the outline beyond it, antialiased edges.
  const float reach = stroke + 2;
  layerX_ = int(std::floor(std::max(placed.x1 - reach, 0.0f)));
  layerY_ = int(std::floor(std::max(placed.y1 - reach, 0.0f)));
  const int right = int(std::ceil(std::min(placed.x2 + reach, W)));
  const int bottom = int(std::ceil(std::min(placed.y2 + reach, H)));
  if (right <= layerX_ || bottom <= layerY_) return;
  layer_.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, right - layerX_, bottom - layerY_));
  if (!layer_.IsValid() || layer_.Clear(LPixelColour(0, 0, 0, 0)) != kLProcessCompleted) {
    layer_.Destroy();
    return;
  }
  LImageBufferPainterDirect painter(layer_);
  LPaintContext& ctx = painter.GetContext();
  if (!ctx.target) return;
  // The painter puts integer coordinates at pixel centres; text space has them at edges.
  LPaintSurface::TransformTranslate(ctx, x - float(layerX_) - 0.5f, y - float(layerY_) - 0.5f);
  if (settings_.backgroundMode == QMRichTextSourceSettings::kBackgroundBehindText) {
    LPaintSurface::FillRectangle(ctx, box_, LGuiSolidBrush(settings_.backgroundColor));
  }
  LDrawTextFormat format;
  format.wrapping = kLTextWrap;
  // All outlines are stroked before any text is filled, so a block's outline cannot cover its
  // neighbour's letters. Without an outline the first pass is skipped.
  for (int pass = outline ? 0 : 1; pass < 2; ++pass) {
    for (size_t i = 0; i < blocks_.size(); ++i) {
      const QMRichTextBlock& block = blocks_[i];
      const LBoundingBox2T<float> blockBox(block.left, block.top, block.right, block.bottom);
      if (!Meets(Translated(blockBox, x, y), clip)) continue;
      ctx.SetFont(fonts_[i]);
      const LBoundingBox2T<float> at(block.x, block.y, block.x + kTextBoxSize, block.y + kTextBoxSize);
      if (pass == 0) {
        const LGuiSolidBrush border(settings_.borderColor);
        LPaintSurface::DrawTextGenericTypographicOutline(ctx, block.text.GetString(), at, format, border, border,
                                                        block.size * settings_.outlineScale);
      } else {
        LPaintSurface::DrawText(ctx, block.text.GetString(), at, format, LGuiSolidBrush(block.colour));
      }
    }
  }
}
