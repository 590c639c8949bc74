#include "project/project_text_check.h"

#include <cstring>
#include <unordered_map>

#include "llib/effects/effect_field_table.h"
#include "project/folder.h"
#include "project/project.h"
#include "project/project_text_lines.h"

namespace {

class TextCheck {
public:
  explicit TextCheck(const char* text) : lines_(text) {}

  bool Run() {
    lines_.NextLine(line_);  // the version, read by the read job
    lines_.NextLine(line_);  // the handle counter
    lines_.NextLine(line_);
    if (const char* at = std::strstr(line_.GetString(), "securitybookmarks=")) {
      int n = 0;
      QMParseHeaderCount(at, "securitybookmarks=", n);
      if (n < 0 || !lines_.SkipLines(n)) return false;
      lines_.NextLine(line_);
    }
    int count = 0;
    if (!Header("folders=", count)) return Ended();
    if (count < 0 || uint32_t(count) > QMFolder::kMaxPerSnapshot || !Bins(count)) return false;
    lines_.NextLine(line_);
    if (!Header("clips=", count)) return Ended();
    for (int i = 0; i < count; ++i) {
      if (!lines_.NextLineToLF(line_)) return false;
    }
    for (const char* section : {"tracks=", "trackclips=", "subtitletracks=", "subtitleclips=", "transitions=",
                                "effectchains=", "groups=", "bookmarks="}) {
      lines_.NextLine(line_);
      if (!Header(section, count)) return Ended();
      // Each group is two lines.
      if (!lines_.SkipLines(std::strcmp(section, "groups=") == 0 ? 2LL * count : count)) return false;
    }
    return true;
  }

private:
  // The line is the section's header with its count (0 or more); false, count -1, for any
  // other line.
  bool Header(const char* prefix, int& count) {
    count = -1;
    return QMParseHeaderCount(line_, prefix, count) && count >= 0;
  }
  // What stands where a header was expected is fine only when the sections end there: at
  // the end of the text or at its checksum line.
  bool Ended() const {
    return (line_.GetLength() == 0 && lines_.AtEnd()) || std::strncmp(line_.GetString(), "checksum=", 9) == 0;
  }

  bool Bins(int count) {
    std::unordered_map<int, int> parents;  // bin handle -> parent handle
    for (int i = 0; i < count; ++i) {
      if (!lines_.NextLine(line_)) return false;
      LEffectFieldTable fields(line_.GetString());
      parents[fields.GetInt("h", 0)] = fields.GetInt("hfolder", 0);
    }
    for (const auto& [bin, parent] : parents) {
      if (parent == 0) continue;
      if (parent == bin) return false;
      auto found = parents.find(parent);
      if (found != parents.end() && found->second != 0) return false;  // a bin in a sub-bin
    }
    return true;
  }

  QMProjectTextLines lines_;
  LStringLongTemplate<char> line_;
};

}  // namespace

bool QMIsProjectTextWhole(const char* text) { return text && TextCheck(text).Run(); }

bool QMIsProjectTextIntact(const char* text, int version) {
  return QMProject::IsChecksumValid(text, version) && (version < 7 || QMIsProjectTextWhole(text));
}
