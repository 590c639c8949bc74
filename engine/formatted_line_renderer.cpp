/*
 * Characters gather in run_ until a format command arrives or the line ends; RenderText then
 * measures them, appends a block and moves the pen x_ right by the run's width. Commands change
 * format_, a copy of the line's format, so the line breaker's own state is untouched. An object
 * serves one line, since nothing sets x_ back to 0.
 */
#include "engine/formatted_line_renderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "llib/gen/utf8_text.h"

namespace {

bool SameFont(const LFontAttributes& a, const LFontAttributes& b) {
  return a.size == b.size && a.flags == b.flags && strcmp(a.faceName, b.faceName) == 0;
}

// The font of one of the last few blocks when it is the same, else a new one: formats
// that alternate share their fonts while the search stays short.
std::shared_ptr<const LFontAttributes> ShareFont(const QMRichTextBlocks& blocks, const LFontAttributes& font) {
  constexpr size_t kLooked = 8;
  // With 20 blocks this looks at indexes 19 down to 12; adding kLooked to i instead of subtracting
  // it from the size keeps the unsigned arithmetic from wrapping when there are fewer than 8.
  for (size_t i = blocks.size(); i > 0 && i + kLooked > blocks.size(); --i) {
    const std::shared_ptr<const LFontAttributes>& known = blocks[i - 1].font;
    if (known && SameFont(*known, font)) return known;
  }
  return std::make_shared<const LFontAttributes>(font);
}

}  // namespace

QMFormattedLineRenderer::QMFormattedLineRenderer(const LFormattedText& text,
                                                 QMRichTextBlocks& blocks,
                                                 QMTextMeasurer& measurer,
                                                 const QMRichTextLine& line)
    : text_(text), blocks_(blocks), measurer_(measurer), line_(line), format_(line.format) {}

void QMFormattedLineRenderer::RenderLine(LFormattedTextCharIterator c) {
  for (; !c.IsEnd() && c.length > 0; c.position += c.length, c.Update()) {
    while (const LTextFormatCommand* command = c.FetchNextFormat()) {
      // The characters so far belong to the old format, so they are closed before the command
      // applies. A second command at the same place finds the run empty and adds no block.
      RenderText();
      format_.Apply(*command);
    }
    if (QMIsLineBreak(c)) continue;
    // A broken sequence would reach the text engine as bytes it may read on from.
    if (LUTF8ValidPrefixLength(c.character) == c.length) {
      run_.Append(c.character);
    } else {
      run_.Append("\xEF\xBF\xBD");
    }
  }
  RenderText();
}

void QMFormattedLineRenderer::RenderText() {
  if (run_.GetLength() == 0) return;
  QMRichTextBlock block;
  block.font = ShareFont(blocks_, format_.GetFontAttributes(text_, line_.scale, line_.largestSize));
  block.size = block.font->size;
  measurer_.SetFont(*block.font);
  // Run and line share a baseline: with ascents of 8 and 32 the run starts 24 below the line's
  // top.
  const float top = line_.top + line_.ascent - measurer_.GetAscent();
  float w = 0, h = 0;
  measurer_.Measure(run_.GetString(), run_.GetLength(), w, h);
  block.x = x_;
  block.y = top;
  block.left = x_;
  block.right = x_ + w;
  block.top = std::min(top, line_.top);
  block.bottom = std::max(top + h, line_.top + line_.height);
  const float pad = 0.2f * block.size;
  block.left -= pad;
  block.top -= pad;
  block.right += pad;
  block.bottom += pad;
  block.colour = format_.GetColour(text_);
  block.line = line_.index;
  block.text = std::move(run_);
  blocks_.push_back(std::move(block));
  // The move leaves run_ with contents not to be relied on, so it is emptied before the next run.
  run_ = "";
  x_ += w;
}
