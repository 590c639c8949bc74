// QMFormattedLineRenderer: cuts one line of a title into runs of one format, measures
// each run and appends it as a block placed on the line's shared baseline.
#pragma once

#include "engine/rich_text_block.h"
#include "engine/rich_text_format.h"
#include "engine/text_measurer.h"

// A line as the line breaker hands it over.
struct QMRichTextLine {
  unsigned index = 0;
  float height = 0;
  float ascent = 0;
  float top = 0;
  float scale = 1;
  // Sizes are held to this.
  float largestSize = 1;
  // The format in force at the line's first byte.
  QMRichTextFormat format;
};

class QMFormattedLineRenderer {
public:
  QMFormattedLineRenderer(const LFormattedText& text, QMRichTextBlocks& blocks,
                          QMTextMeasurer& measurer, const QMRichTextLine& line);

  // Walks the characters from the iterator's position to its end; the iterator's next
  // command is the first one the line has not applied.
  void RenderLine(LFormattedTextCharIterator characters);

private:
  // Closes the current run: a block when it holds text.
  void RenderText();

  const LFormattedText& text_;
  QMRichTextBlocks& blocks_;
  QMTextMeasurer& measurer_;
  QMRichTextLine line_;
  QMRichTextFormat format_;
  LStringLongTemplate<char> run_;
  float x_ = 0;
};

// True for the two characters that break lines.
inline bool QMIsLineBreak(const LFormattedTextCharIterator& c) {
  return c.length == 1 && (c.character[0] == '\n' || c.character[0] == '\r');
}
