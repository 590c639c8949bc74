#include "engine/formatted_line_renderer.h"

#include <algorithm>

#include "llib/gen/utf8_text.h"

QMFormattedLineRenderer::QMFormattedLineRenderer(const LFormattedText& text,
                                                 QMRichTextBlocks& blocks,
                                                 QMTextMeasurer& measurer,
                                                 const QMRichTextLine& line)
    : text_(text), blocks_(blocks), measurer_(measurer), line_(line), format_(line.format) {}

void QMFormattedLineRenderer::RenderLine(LFormattedTextCharIterator c) {
  for (; !c.IsEnd() && c.length > 0; c.position += c.length, c.Update()) {
    while (const LTextFormatCommand* command = c.FetchNextFormat()) {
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
  block.font = format_.GetFontAttributes(text_, line_.scale, line_.largestSize);
  block.size = block.font.size;
  measurer_.SetFont(block.font);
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
  block.text = run_;
  blocks_.push_back(std::move(block));
  run_ = "";
  x_ += w;
}
