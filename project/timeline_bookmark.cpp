/*
 * Writes a bookmark as URL-style fields and reads it back, with names cut by the shared helpers
 * and the colour packed into an integer.
 */
#include "project/timeline_bookmark.h"

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/colour_int.h"
#include "project/text_values.h"

LTimeLineBookmark::LTimeLineBookmark(const char* name, int at, const LGuiColorRef& c) : position(at), colour(c) {
  SetName(name);
}

void LTimeLineBookmark::SetName(const char* name) { QMSetName(name_, name); }

void LTimeLineBookmark::Marshal(LStringLongTemplate<char>& text) const {
  text = "";
  tsprintfappend(text, "name=%U&position=%i&color=%i", GetName(), position, QMColor2Int(colour));
}

void LTimeLineBookmark::Unmarshal(const char* text) {
  LHashTable fields;
  fields.LoadHTTPString(text);
  QMReadName(fields, name_);
  // A missing field resets the value to its default; what the bookmark held before is not kept.
  position = fields.GetInt("position", 0);
  colour = QMInt2Color(fields.GetInt("color", 0));
}
