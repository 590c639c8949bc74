// The effect-chain files (".vfc" for video clips, ".afc" for sound clips).
#include <climits>
#include <cstdlib>
#include <cstring>

#include "llib/effects/effect_chain.h"
#include "llib/effects/effect_field_table.h"
#include "llib/gen/formatter.h"
#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/load_text.h"

namespace {

// The next line of text without its end (CR, LF, CR LF or LF CR); false at
// the end with nothing left. The text is ended there in place.
bool NextLine(char*& at, const char*& line) {
  if (!*at) return false;
  line = at;
  while (*at && *at != '\r' && *at != '\n') ++at;
  if (*at) {
    char end = *at;
    *at++ = 0;
    if (*at == (end == '\r' ? '\n' : '\r')) ++at;
  }
  return true;
}

// Leading blanks, a sign and digits, as the C library reads a decimal; 0 when
// there are none, the limit beyond the range of int.
int ReadVersion(const char* text) {
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The chain text as the writer ends it: every entry with its type and data, the fade
// points' count, the volumes and, last of all, the mute flag. A file cut anywhere before
// its end lacks one of them; read as it was, a cut chain became an effect at the readers'
// defaults.
bool IsWholeChainText(const char* text) {
  LEffectFieldTable fields(text);
  const char* mute = fields.Find("mute");
  if (!fields.Exists("size") || !fields.Exists("fadepoints") || !fields.Exists("voll") || !fields.Exists("volr") ||
      !mute || (mute[0] != '0' && mute[0] != '1'))
    return false;
  const int size = fields.GetInt("size", 0);
  for (int i = 0; i < size; ++i)
    if (!fields.Exists("type", i) || !fields.Exists("data", i)) return false;
  return true;
}

}  // namespace

bool LEffectChain::SaveToFile(const char* path, int version) const {
  LStringLongTemplate<char> chain;
  SaveToString(chain, false, true);
  LStringLongTemplate<char> file;
  sprintf(file, "%s\r\n%d\r\n%s\r\n", kEffectChainFileProductWord, version, chain.GetString());
  return LSaveFileAtomically(path, file.GetString(), file.GetLength());
}

bool LEffectChain::LoadFromFile(const char* path, int& version, LEffectChainLoadReport* report) {
  LStringLongTemplate<char> file;
  if (!LLoadText(path, file) || !file.GetBuffer()) return false;
  char* at = file.GetBuffer();
  const char* line = nullptr;
  if (!NextLine(at, line) || std::strcmp(line, kEffectChainFileProductWord) != 0) return false;
  if (!NextLine(at, line)) return false;
  version = ReadVersion(line);
  if (!NextLine(at, line)) return false;
  if (!IsWholeChainText(line)) {
    if (report) report->damagedFields = true;
    return false;
  }
  LoadFromString(line, nullptr, report);
  return true;
}
