#include "project/timeline_bookmark.h"

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "llib/gen/utf8_text.h"
#include "project/colour_int.h"

LTimeLineBookmark::LTimeLineBookmark(const char* name, int at, const LGuiColorRef& c) : position(at), colour(c) {
  SetName(name);
}

void LTimeLineBookmark::SetName(const char* name) {
  char cut[260];
  LUTF8CopyCut(cut, name ? name : "", 259);
  name_ = cut;
}

void LTimeLineBookmark::Marshal(LStringLongTemplate<char>& text) const {
  text = "";
  tsprintfappend(text, "name=%U&position=%i&color=%i", GetName(), position, QMColor2Int(colour));
}

void LTimeLineBookmark::Unmarshal(const char* text) {
  LHashTable fields;
  fields.LoadHTTPString(text);
  char name[260];
  fields.GetString("name", "", name);
  SetName(name);
  position = fields.GetInt("position", 0);
  colour = QMInt2Color(fields.GetInt("color", 0));
}
