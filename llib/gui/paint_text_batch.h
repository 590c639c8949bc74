// LDrawMultiTextTemplate: many short texts (ruler numbers, time codes) queued and drawn at
// once, each unclipped with its top-left corner at its point, in the context's current font
// and colours; the batch draws itself when it is full.
#pragma once

#include <cstddef>

#include "llib/gen/utf8_text.h"
#include "llib/gui/paint_surface.h"

template <size_t Capacity, size_t TextSize>
class LDrawMultiTextTemplate {
public:
  explicit LDrawMultiTextTemplate(LPaintContext& ctx) : ctx_(ctx) {}
  LDrawMultiTextTemplate(const LDrawMultiTextTemplate&) = delete;
  LDrawMultiTextTemplate& operator=(const LDrawMultiTextTemplate&) = delete;

  // The text is cut to TextSize - 1 bytes.
  void Add(const char* text, int x, int y) {
    Entry& e = entries_[count_++];
    LUTF8CopyCut(e.text, text ? text : "", TextSize - 1);
    e.x = x;
    e.y = y;
    if (count_ == Capacity) DrawAndClear();
  }

  void DrawAndClear() {
    for (size_t i = 0; i < count_; ++i) {
      const Entry& e = entries_[i];
      LPaintSurface::DrawText(ctx_, e.text, e.x, e.y, 0, 0, kLAlignLeft, kLAlignTop, kLTextNoWrap,
                              kLTextNoTrimming);
    }
    count_ = 0;
  }

  size_t GetCount() const { return count_; }

private:
  struct Entry {
    char text[TextSize];
    int x, y;
  };

  size_t count_ = 0;
  Entry entries_[Capacity];
  LPaintContext& ctx_;
};

using LDrawMultiText = LDrawMultiTextTemplate<40, 30>;
