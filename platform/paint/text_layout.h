// TextLayout: the text engine's layout of one UTF-16 text in one style. Characters the
// face lacks come from other faces. It breaks lines at a width and at the text's line
// breaks (CR, LF, CR LF), measures any range of the text laid out as one line (within a
// line width, flushed left, centred or right, trailing spaces left out; optionally cut at
// its end with an ellipsis when wider) and draws such a line into a drawing context. Ranges
// are UTF-16 offsets. A layout belongs to one thread; laid-out lines are cached per thread,
// so the same label measured and drawn again is not laid out twice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/paint/context.h"
#include "platform/paint/font_style.h"

namespace platform::paint {

class TextLayout {
public:
  TextLayout(std::u16string text, const FontStyle& style);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // False without an application object: nothing is measured or drawn then.
  bool IsValid() const;
  const std::u16string& GetText() const { return text_; }

  // 0: no line width (lines are as wide as their text, and not flushed or cut).
  void SetLineWidth(double width);
  // 0 left, 0.5 centred, 1 right within the line width.
  void SetFlush(double factor);
  void SetTruncateEnd(bool truncate);

  // The offsets at which the lines after the first begin.
  std::vector<uint32_t> BreakLines(double width) const;
  double GetAscent() const;
  double GetDescent() const;
  // The smallest left and greatest right x of the glyphs of the range laid out as one line
  // (their advances and any ink beyond them), from the start of the line width.
  void GetLineBounds(uint32_t start, uint32_t end, double& left, double& right) const;
  // Draws the range as one line, the start of its line width at x and its baseline at y,
  // in a user space whose y points up, as glyphs do. In the context's fill-and-stroke text
  // mode the glyphs are also stroked with its stroke colour and line width.
  void DrawLine(Context& context, uint32_t start, uint32_t end, double x, double y) const;

  struct Engine;

private:
  std::u16string text_;
  FontStyle style_;
  double lineWidth_ = 0;
  double flush_ = 0;
  bool truncate_ = false;
  std::unique_ptr<Engine> engine_;
};

// The ascent and descent of a style's face at its size; false without an application
// object.
bool GetFontAscentDescent(const FontStyle& style, double& ascent, double& descent);

}  // namespace platform::paint
