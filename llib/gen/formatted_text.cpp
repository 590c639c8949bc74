/*
 * Keeps rich text as one string plus a list of commands sorted by byte position, and walks the two
 * in step. Edits keep last_ on the final command, so whatever empties the list must reset it too.
 * The iterator borrows the text and its commands without copying them, so neither may change
 * during a walk. RTF conversion and font naming go through two process-wide pointers that are
 * installed from outside.
 */
#include "llib/gen/formatted_text.h"

#include <algorithm>
#include <atomic>

#include "llib/gen/utf8_text.h"

namespace {

std::atomic<const LFormattedTextRTFCodec*> installedCodec{nullptr};
std::atomic<LFormattedTextFontNameHook> installedFontNameHook{nullptr};

}  // namespace

LFormattedText& LFormattedText::operator=(const LFormattedText& other) {
  if (&other == this) return *this;
  text_ = other.text_;
  commands_.Clear();
  // Clear has deleted the command this pointed to; null also makes the first copy below go in at
  // the head.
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
  // Stays empty when every command lies further on, which inserts at the head. With commands at 0
  // and 6, a new one at 3 goes after the 0, and last_ stays right because the new command is never
  // the final one here.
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
  // Widened before adding, since the largest 32-bit index plus one would wrap to 0.
  if (fonts_.size() <= index) fonts_.resize(size_t(index) + 1);
  char cut[260];
  LUTF8CopyCut(cut, name ? name : "", 259);
  char canonical[260];
  LFormattedTextFontNameHook hook = installedFontNameHook.load();
  // The hook sees the name already cut, and its answer is cut again; when it returns false, cut
  // still holds the given name.
  if (hook && cut[0] && hook(cut, canonical)) LUTF8CopyCut(cut, canonical, 259);
  fonts_[index] = cut;
}

void LFormattedText::CopyTables(const LFormattedText& other) {
  if (&other == this) return;
  fonts_ = other.fonts_;
  colors_ = other.colors_;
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

LFormattedTextCharIterator::LFormattedTextCharIterator(const LFormattedText& text)
    : LFormattedTextCharIterator(text, 0, text.GetTextLength()) {}

LFormattedTextCharIterator::LFormattedTextCharIterator(const LFormattedText& text, uint32_t start,
                                                       uint32_t last)
    : position(start),
      end(std::min(last, text.GetTextLength())),
      text_(text.GetText()),
      next_(text.GetFormats().GetFirst()) {
  // A command exactly at start is kept and handed out with the first character.
  while (next_ && next_->position < start)
    next_ = static_cast<const LTextFormatCommand*>(next_->next);
  Update();
}

void LFormattedTextCharIterator::Update() {
  length = 0;
  character[0] = 0;
  isASCII = true;
  if (position >= end) return;
  // The lead byte gives the length hoped for, and the loop may stop sooner. For E2 28 62 it hopes
  // for 3, but 28 is no continuation byte, so length is 1 and the next character starts at 28. The
  // first byte is exempt from that test.
  uint32_t wanted =
      uint32_t(LGetUTF8CharacterByteCount(static_cast<unsigned char>(text_[position])));
  // A broken sequence ends before the first byte that cannot continue it, so the
  // characters after it stay whole.
  while (length < wanted && position + length < end &&
         (length == 0 || (static_cast<unsigned char>(text_[position + length]) & 0xC0) == 0x80)) {
    character[length] = text_[position + length];
    ++length;
  }
  character[length] = 0;
  isASCII = static_cast<unsigned char>(character[0]) < 0x80;
}

const LTextFormatCommand* LFormattedTextCharIterator::FetchNextFormat() {
  // Hands out one command per call, so callers repeat until null. A command at byte 1 of a
  // two-byte character waits until the position reaches 2.
  if (!next_ || next_->position > position) return nullptr;
  const LTextFormatCommand* due = next_;
  next_ = static_cast<const LTextFormatCommand*>(next_->next);
  return due;
}

void LSetFormattedTextFontNameHook(LFormattedTextFontNameHook hook) {
  installedFontNameHook.store(hook);
}

void LSetFormattedTextRTFCodec(const LFormattedTextRTFCodec* codec) { installedCodec.store(codec); }

bool LRTFToFormattedText(const char* rtf, LFormattedText& target) {
  // Loaded once, so the null test and the call use the same codec even if another is installed
  // meanwhile.
  const LFormattedTextRTFCodec* codec = installedCodec.load();
  return codec && codec->Read(rtf ? rtf : "", target);
}

bool LFormattedTextToRTF(const LFormattedText& text, LStringLongTemplate<char>& rtf) {
  const LFormattedTextRTFCodec* codec = installedCodec.load();
  return codec && codec->Write(text, rtf);
}
