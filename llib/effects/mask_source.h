// Restricting an effect to a polygon: LMaskSource reads the unmasked frame, lets the
// wrapped effect process a copy of it (the effect reads it from the proxy source),
// paints the polygon into an opaque mask image and lays the processed copy over the
// frame inside the polygon only; feathering blurs the mask's edge first. The mask and its
// feathering are made again only when the polygon's corners or the feathering change.
#pragma once

#include <utility>
#include <vector>

#include "llib/effects/mask_effect_record.h"
#include "llib/effects/smooth_sharpen.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/media/video_source.h"
#include "llib/unix/work_pool.h"

// 0 lays the processed copy over the frame by its alpha; 1 replaces the frame's pixels
// inside the polygon (the wrapped effect is Opacity).
enum LMaskSourceBlendMode : int { kLMaskBlendOver = 0, kLMaskBlendReplace = 1 };

// Hands out copies of the frame the mask source reads, as often as it is read while the
// mask source's own read lends it the frame; at other times there is none to read. A
// pool's threads share the copying.
class LMaskEffectProxySource : public LVideoSourceBase {
public:
  LMaskEffectProxySource(const LVideoFormat& videoFormat, int lengthMs, LWorkPool* pool = nullptr);

  void Lend(const LVideoFrame* frame) { lent_ = frame; }
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int) override { return true; }
  bool IsEnd() override { return false; }

private:
  const LVideoFrame* lent_ = nullptr;
  LWorkPool* pool_;
};

class LMaskSource : public LVideoSourceBase {
public:
  LMaskSource(const LVideoSource& input, const LEffectMask& mask, LMaskSourceBlendMode mode);

  // The wrapped effect is built over this.
  const LVideoSource& GetEffectProxySource() const { return proxyHandle_; }
  void SetEffectSource(const LVideoSource& effect) { effect_ = effect; }

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override { return input_.Seek(target); }
  bool IsEnd() override { return input_.IsEnd(); }
  bool ControlMessage(int id, void* data) override { return input_.ControlMessage(id, data); }
  bool Error() const override { return errorCode != 0 || input_.Error(); }

  const LVideoSource& GetInput() const { return input_; }
  const LVideoSource& GetEffectSource() const { return effect_; }
  const LEffectMask& GetMask() const { return mask_; }
  LMaskSourceBlendMode GetBlendMode() const { return mode_; }

  // Columns [x0, x1) of rows [y0, y1).
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // Each row's first and end column that are not 0.
  using Spans = std::vector<std::pair<int, int>>;
  static constexpr uint32_t kOpaqueBlack = 0xFF000000;

  // The polygon's antialiased coverage (0 outside, 255 inside) into the box of the one-byte
  // plane and its spans, painted through the BGRA image of the same size, which is opaque
  // black before and after (else false); in bands on the pool's threads (none: the box
  // whole, on the caller), the bytes the same either way.
  static bool PaintCoverage(LWorkPool* pool, LImageBuffer& image, LImageBuffer& plane,
                            const Box& box, const std::vector<float>& corners, Spans& spans);

private:
  // The polygon's corners in pixels, x then y, at relative position r.
  std::vector<float> Corners(int width, int height, double r) const;
  bool PaintMask(int width, int height, const std::vector<float>& corners);
  bool UpdateMask(LProcessInterface& process, int width, int height, double r);
  // The mask plane blurred by feather_ into featherPlane_.
  bool Feather(LProcessInterface& process);
  // The processed copy over the frame, both read and the mask made.
  void Combine(LVideoFrame& frame, LVideoFrame& processed) const;
  // The pixels the polygon may cover, within the frame; empty (all 0) for none.
  static Box PolygonBox(const std::vector<float>& corners, int width, int height);
  // The plane's bytes in old and not in kept set to 0.
  static void ClearOutside(LImageBuffer& plane, const Box& old, const Box& kept);
  // The processed copy's alpha of count (1 or 4) pixels through their mask bytes.
  static void MaskAlpha(const uint8_t* mask, LPFB8G8R8A8* pixels, int count, bool feathered);
  // The red channel of count BGRA pixels.
  static void RedOf(const uint8_t* bgra, uint8_t* grey, int count);
  static void Blacken(uint32_t* pixels, int count);
  // The first and end column not 0 of the row's [first, end); {0, 0} for none.
  static std::pair<int, int> RowSpan(const uint8_t* row, int first, int end);
  // The spans of a plane that is 0 outside the box, in bands on the pool.
  static void FindSpans(LWorkPool* pool, const LImageBuffer& plane, const Box& box, Spans& spans);

  LVideoSource input_;
  LMaskEffectProxySource* proxy_;
  LVideoSource proxyHandle_;
  LVideoSource effect_;
  LEffectMask mask_;
  LMaskSourceBlendMode mode_;
  // Opaque black but where a polygon is being painted, unless maskImageBlack_ is false.
  LImageBuffer maskImage_;
  bool maskImageBlack_ = false;
  // One byte a pixel: the mask's grey level (0 outside, 255 inside) and its blurred form.
  LImageBuffer maskPlane_;
  LImageBuffer featherPlane_;
  // Where each plane may not be 0: what the next mask clears.
  Box maskBox_;
  Box featherBox_;
  // Shares the frame's work out; the feathering's blur too.
  LWorkPool* pool_;
  LImgProSS feather_;
  // What the planes hold: the corners painted (none before the first) and the feathering
  // radius, 0 for none.
  std::vector<float> corners_;
  double featherRadius_ = 0;
  bool maskValid_ = false;
  Spans maskSpans_;
  // The feathered plane's, widened to the mask's own.
  Spans featherSpans_;
};
