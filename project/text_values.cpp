/*
 * Shared helpers that format positions, end record lines and cut names to a 260-byte buffer before
 * storing them.
 */
#include "project/text_values.h"

#include "llib/gen/hash_table.h"
#include "llib/gen/utf8_text.h"
#include "llib/media/video_position_text.h"

char* QMPositionToText(int position, char* buffer) { return LVideoPositionToText(position, buffer, true); }

bool QMEnsureStringHasNewline(LStringLongTemplate<char>& text) {
  uint32_t length = text.GetLength();
  // The length is unsigned, so zero must be ruled out before subtracting one.
  if (length > 0 && text.GetString()[length - 1] == '\n') return true;
  text.Append("\n");
  return false;
}

void QMSetName(LStringLongTemplate<char>& name, const char* text) {
  char cut[260];
  // 259 bytes leave room for the terminating zero.
  LUTF8CopyCut(cut, text ? text : "", 259);
  name = cut;
}

void QMReadName(const LHashTable& fields, LStringLongTemplate<char>& name) {
  char cut[260];
  fields.GetString("name", "", cut);
  name = cut;
}
