#include "llib/gen/formatted_text.h"

#include <atomic>

#include "llib/gen/utf8_text.h"

namespace {

std::atomic<const LFormattedTextRTFCodec*> installedCodec{nullptr};

}  // namespace

LFormattedText& LFormattedText::operator=(const LFormattedText& other) {
  if (&other == this) return *this;
  text_ = other.text_;
  commands_.Clear();
  last_ = nullptr;
  for (const LTextFormatCommand& command : other.commands_) {
    auto* copy = new LTextFormatCommand(command.position, command.type, command.value);
    commands_.AddAfter(copy, LListIterator<LTextFormatCommand>(last_));
    last_ = copy;
  }
  fonts_ = other.fonts_;
  colors_ = other.colors_;
  return *this;
}

void LFormattedText::Clear() {
  text_ = "";
  commands_.Clear();
  last_ = nullptr;
  fonts_.clear();
  colors_.clear();
}

void LFormattedText::InsertFormat(uint32_t position, int type, int value) {
  auto* command = new LTextFormatCommand(position, type, value);
  if (!last_ || last_->position <= position) {
    commands_.AddAfter(command, LListIterator<LTextFormatCommand>(last_));
    last_ = command;
    return;
  }
  LListIterator<LTextFormatCommand> after;
  for (LListIterator<LTextFormatCommand> at(commands_); at.IsValid() && at->position <= position; at.Next()) after = at;
  commands_.AddAfter(command, after);
}

void LFormattedText::AppendFormat(int type, int value) {
  auto* command = new LTextFormatCommand(text_.GetLength(), type, value);
  commands_.AddAfter(command, LListIterator<LTextFormatCommand>(last_));
  last_ = command;
}

void LFormattedText::SetFont(uint32_t index, const char* name) {
  if (fonts_.size() <= index) fonts_.resize(size_t(index) + 1);
  char cut[260];
  LUTF8CopyCut(cut, name ? name : "", 259);
  fonts_[index] = cut;
}

void LFormattedText::SetColor(uint32_t index, const LGuiColorRef& colour) {
  if (colors_.size() <= index) colors_.resize(size_t(index) + 1);
  colors_[index] = colour;
}

const char* LFormattedText::GetFontInTable(uint32_t index) const {
  return index < fonts_.size() ? fonts_[index].GetString() : "";
}

LGuiColorRef LFormattedText::GetColorInTable(uint32_t index) const {
  return index < colors_.size() ? colors_[index] : LGuiColorRef();
}

void LSetFormattedTextRTFCodec(const LFormattedTextRTFCodec* codec) { installedCodec.store(codec); }

bool LRTFToFormattedText(const char* rtf, LFormattedText& target) {
  const LFormattedTextRTFCodec* codec = installedCodec.load();
  return codec && codec->Read(rtf ? rtf : "", target);
}

bool LFormattedTextToRTF(const LFormattedText& text, LStringLongTemplate<char>& rtf) {
  const LFormattedTextRTFCodec* codec = installedCodec.load();
  return codec && codec->Write(text, rtf);
}
