#include "project/text_values.h"

#include "llib/media/video_position_text.h"

char* QMPositionToText(int position, char* buffer) { return LVideoPositionToText(position, buffer, true); }

bool QMEnsureStringHasNewline(LStringLongTemplate<char>& text) {
  uint32_t length = text.GetLength();
  if (length > 0 && text.GetString()[length - 1] == '\n') return true;
  text.Append("\n");
  return false;
}
