/*
 * Removes access-key marks from captions through one shared routine, whose flag decides whether a
 * tab ends the text.
 */
#include "llib/gen/menu_item_text.h"

#include <string>

#include "llib/gen/utf8_text.h"

namespace {

void Strip(char* out, const char* text, bool stopAtTab) {
  std::string result;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (stopAtTab && *p == '\t') break;
    if (*p == '&') {
      // "A&&&B" becomes "A&B": the first two give one '&', the third is dropped.
      if (p[1] != '&') continue;
      ++p;
    }
    result += *p;
  }
  LUTF8CopyCut(out, result.c_str(), 259);
}

}  // namespace

void LStripAmpersand(char* out, const char* text) { Strip(out, text, false); }

void LPrepareForDisplay(char* out, const char* text) { Strip(out, text, false); }

void LPrepareForMenuItem(char* out, const char* text) { Strip(out, text, true); }
