/*
 * Works out the range to read and only ever reads the view's selection, so nothing has to be
 * restored.
 */
#include "llib/gui/edit_selection_scope.h"

#include "llib/gen/utf8_text.h"

LEditSelectionScope::LEditSelectionScope(platform::ui::View* text) : text_(text) {
  if (!platform::ui::View::IsValid(text_)) return;
  text_->GetSelection(&start_, &end_);
  if (start_ != end_) return;
  wasEmpty_ = true;
  std::string after;
  // Two positions are read because a character such as U+1F600 fills both; "A" moves end_ by one,
  // and without text the range stays empty.
  for (const platform::ui::TextRun& run : text_->GetTextRuns(start_, start_ + 2)) after += run.text;
  uint32_t c = 0;
  if (!after.empty() && LUTF8DecodeCharacter(reinterpret_cast<const unsigned char*>(after.c_str()), c) > 0)
    end_ = start_ + (c >= 0x10000 ? 2 : 1);
}
