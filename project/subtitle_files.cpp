// SRT and SSA/ASS files of a subtitle track.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "llib/gen/text_parsers.h"
#include "llib/sys/web_pages.h"
#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/free_heap_size.h"
#include "project/colour_int.h"
#include "project/subtitle_style.h"
#include "project/subtitle_track.h"

namespace {

using ClipList = std::vector<std::unique_ptr<QMSubtitleClip>>;

// Plain range tests, which depend on no locale and are defined for negative char values, as bytes
// above 127 may be.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

bool StartsWithNoCase(const char* text, const char* prefix) { return strncasecmp(text, prefix, strlen(prefix)) == 0; }

// The comparison stops at a zero byte, so a text shorter than three bytes is not read past its
// end.
const char* SkipByteOrderMark(const char* text) {
  return std::strncmp(text, "\xEF\xBB\xBF", 3) == 0 ? text + 3 : text;
}

// The whole file as text (a zero byte ends it); false when it cannot be read. A file too
// large for 32 bits reads as empty.
bool ReadWholeFile(LReadFileRef& file, LStringLongTemplate<char>& text) {
  text = "";
  if (!file.IsOpen() || !file.IsRegularFile()) return false;
  const uint64_t size = file.GetFileSizeBytes64();
  if (size >= 0xFFFFFFFFull) return true;
  if (size >= LMemoryGetFreeHeapSize()) return false;
  // The size is at most 0xFFFFFFFE here, so the extra byte for the closing zero cannot wrap the
  // 32-bit count.
  text.GrowToSize(uint32_t(size) + 1);
  char* buffer = text.GetBuffer();
  // A short read counts as failure and the text is emptied, so that no half-read file is parsed.
  if (file._ReadAt(0, buffer, size_t(size)) != size_t(size)) {
    text = "";
    return false;
  }
  buffer[size] = 0;
  // The bytes were written straight into the buffer, so the string has to find its length again.
  text.UpdateLength();
  return true;
}

// The next line (to CR, LF, CR LF or LF CR) as GetToEndOfLineAndSkip takes it, but at most
// kQMSubtitleLongestLine bytes of it (cut at a character's start, and counted in cut): one
// line of tens of megabytes would otherwise be copied whole into the cue, its cleaned
// text and the clip.
bool TakeLine(LStringParserTemplate<char>& parser, LStringLongTemplate<char>& line, int& cut) {
  // False means the end of the text, not an empty line: an empty line gives true with line empty.
  // The cue loop of the SRT reader depends on that difference.
  const char* at = parser.GetPosition();
  if (!*at) {
    line = "";
    return false;
  }
  const size_t length = std::strcspn(at, "\r\n");
  size_t kept = length;
  if (length > kQMSubtitleLongestLine) {
    kept = kQMSubtitleLongestLine;
    while (kept > 0 && (static_cast<unsigned char>(at[kept]) & 0xC0) == 0x80) --kept;
    ++cut;
  }
  LStringAssignBytes(line, at, kept);
  // The step uses the full length rather than the part kept, so the rest of a cut line is dropped
  // and not read as the next line.
  const char* next = at + length;
  if (*next == '\r' || *next == '\n') {
    const char first = *next++;
    // Two different end characters form one line end, while the same one twice is two. "\r\n" is
    // thus passed in one go, but "\n\n" leaves an empty line to be read.
    if ((*next == '\r' || *next == '\n') && *next != first) ++next;
  }
  parser.SetPosition(next);
  return true;
}

// Digits with at most maxDigits of them and a value of at most maxValue; p moves past them.
bool ReadBoundedNumber(const char*& p, int maxDigits, int maxValue, int& value) {
  // Leading zeros count as digits too. Callers allow at most 9 digits, which keeps the value at or
  // below 999,999,999 and so within an int. After a failure p may already have moved, so the
  // caller has to give up on the text.
  value = 0;
  int digits = 0;
  for (; IsDigit(*p); ++p) {
    if (++digits > maxDigits) return false;
    value = value * 10 + (*p - '0');
  }
  return digits > 0 && value <= maxValue;
}

// A decimal number held to the int range; 0 when none begins the text.
int ReadInt(const char* text) {
  // strtol holds a huge number to the limits of long, and the clamp then brings it into the int
  // range where long is wider.
  long value = std::strtol(text, nullptr, 10);
  return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Digits only (blanks around them allowed), held to 999,999,999.
bool ReadDigitsOnly(const char* text, int& value) {
  const char* p = SkipBlanks(text);
  if (!IsDigit(*p)) return false;
  int64_t v = 0;
  // Holding the value at each step, not just at the end, keeps a digit string of any length from
  // overflowing the 64-bit sum.
  for (; IsDigit(*p); ++p) v = std::min<int64_t>(v * 10 + (*p - '0'), 999999999);
  value = int(v);
  // The value is set even when other text follows: "12px" gives 12 but returns false, so callers
  // must test the result first.
  return *SkipBlanks(p) == 0;
}

// The clip is added unless its times did not read or end before they start.
void Keep(ClipList& read, std::unique_ptr<QMSubtitleClip> clip, bool timesRead, int start, int end, int& skipped) {
  // A cue that ends where it starts is kept. A refused clip is freed when the pointer goes out of
  // scope.
  if (!timesRead || end < start) {
    ++skipped;
    return;
  }
  clip->startOffset = start;
  clip->SetDuration(end - start);
  read.push_back(std::move(clip));
}

// What the readers finish with: the clips read go to the track, each ahead of the one read
// before it, only when the read succeeded and gave any.
bool Finish(LList<QMSubtitleClip>& clips, ClipList& read, bool ok, int& count, int* skipped, int skippedCount) {
  // The counts are set before the early return, so the caller learns how many cues were skipped
  // even when none was added. On failure the clips read so far are freed with the vector and the
  // track stays as it was.
  if (skipped) *skipped = skippedCount;
  count = 0;
  if (!ok || read.empty()) return false;
  // release hands each clip to the track's list, which holds it from here on.
  for (auto& clip : read) clips.AddTop(clip.release());
  count = int(read.size());
  return true;
}

// A copy of the prototype as a clip of its own.
std::unique_ptr<QMSubtitleClip> NewClip(const QMSubtitleClip& prototype) {
  auto clip = std::make_unique<QMSubtitleClip>(prototype);
  // The copy constructor takes over the prototype's handle, so without a new one the cues of a
  // file would all share it.
  clip->handle = QMHandle::New();
  clip->SetChanged(true);
  return clip;
}

// ---- SRT

// Whether a tag's content (white space removed, lower case) names a colour: the six hex
// digits after "color='#", each pair that does not read giving 255 as from here on.
bool ReadFontColour(const std::string& tag, LGuiColorRef& colour, bool& isColourTag) {
  isColourTag = false;
  // Three outcomes reach the caller: no colour tag, a colour tag that was read, and a colour tag
  // that could not be read. The last returns false with isColourTag set, so the tag is removed
  // from the text but the colour stays.
  if (tag.find("font") == std::string::npos) return false;
  const size_t at = tag.find("color='#");
  if (at == std::string::npos) return false;
  isColourTag = true;
  const size_t from = at + 8;
  const size_t quote = tag.find('\'', from);
  if (quote == std::string::npos || quote - from != 6) return false;
  // Lower case is enough, because the caller has already lowered the tag.
  auto hex = [](char c) { return IsDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1; };
  int channel[3] = {255, 255, 255};
  for (int i = 0; i < 3; ++i) {
    const int high = hex(tag[from + 2 * i]), low = hex(tag[from + 2 * i + 1]);
    // The first bad pair ends the reading and leaves the remaining channels at 255: "12zz56" gives
    // 18, 255, 255 although its last pair is good.
    if (high < 0 || low < 0) break;
    channel[i] = high * 16 + low;
  }
  colour = LGuiColorRef(uint8_t(channel[0]), uint8_t(channel[1]), uint8_t(channel[2]));
  return true;
}

// The cue text without the tags it knows, whose effect goes to the whole cue; other tags
// and a '<' without a '>' stay as text.
void ApplySRTTags(const char* text, LTextTitleEffectSettings& s, std::string& out) {
  constexpr size_t kLongestTag = 259;
  out.clear();
  const char* close = nullptr;  // the first '>' after the current '<', while ahead of it
  bool noClose = false;
  std::string tag;
  for (const char* p = text; *p;) {
    if (*p == '<' && !noClose) {
      // The position found is kept until the scan has passed it, and noClose remembers that none
      // is left. Without both, a text full of '<' would be searched to its end again for every one
      // of them.
      if (!close || close < p) close = std::strchr(p + 1, '>');
      if (!close) noClose = true;
      if (close && size_t(close - p) <= kLongestTag) {
        tag.clear();
        for (const char* q = p + 1; q < close; ++q) {
          if (!(*q == ' ' || (*q >= '\t' && *q <= '\r'))) tag += Lower(*q);
        }
        bool known = true;
        bool colourTag = false;
        // A closing tag switches the attribute on just as the opening one does and never off, so
        // "<i>one</i> two" makes the whole cue italic.
        if (tag == "b" || tag == "/b") {
          s.weight = 700;
        } else if (tag == "u" || tag == "/u") {
          s.underline = true;
        } else if (tag == "i" || tag == "/i") {
          s.italic = true;
        } else if (ReadFontColour(tag, s.textColor, colourTag) || colourTag) {
        } else if (tag != "/font") {
          known = false;
        }
        if (known) {
          p = close + 1;
          continue;
        }
      }
    }
    // After an unknown tag only its '<' is copied and the scan goes on inside it. In "a < b <i>"
    // the first '<' gives the unknown tag "b<i" and stays as text, then "<i>" is recognised by
    // itself, which leaves "a < b " in italics.
    out += *p++;
  }
}

}  // namespace

// Zero is both the failure value and a real time, so a caller that has to tell them apart must
// pass valid. Null text reads as empty and fails. White space or a line end may follow the time,
// but nothing else directly after it.
int QMParseSRTTimestamp(const char* text, bool* valid) {
  if (valid) *valid = false;
  const char* p = text ? SkipBlanks(text) : "";
  int h = 0, m = 0, s = 0, ms = 0;
  if (!ReadBoundedNumber(p, 9, 99, h) || *p++ != ':') return 0;
  if (!ReadBoundedNumber(p, 9, 59, m) || *p++ != ':') return 0;
  if (!ReadBoundedNumber(p, 9, 59, s) || (*p != ',' && *p != '.')) return 0;
  ++p;
  if (!ReadBoundedNumber(p, 3, 999, ms)) return 0;
  p = SkipBlanks(p);
  if (*p != 0 && *p != '\r' && *p != '\n') return 0;
  if (valid) *valid = true;
  // With the bounds above the largest result is 99:59:59,999, or 359,999,999 ms, which fits an
  // int. 00:01:02,500 gives 62,500.
  return h * 3600000 + m * 60000 + s * 1000 + ms;
}

// Negative times are written as zero. Hours are not wrapped at a day and may take more than two
// digits: 3,723,004 ms becomes 01:02:03,004. The 64-bit argument leaves room for a start plus a
// duration beyond the int range.
void QMMakeSRTTimestamp(int64_t ms, char* buffer, size_t size) {
  ms = std::max<int64_t>(ms, 0);
  std::snprintf(buffer, size, "%02lld:%02d:%02d,%03d", (long long)(ms / 3600000), int(ms / 60000 % 60),
                int(ms / 1000 % 60), int(ms % 1000));
}

// Returns an empty string when nothing was cut, so a caller can test for that instead of the
// count.
std::string QMSubtitleCutLinesNote(int cutLines) {
  if (cutLines <= 0) return std::string();
  char note[200];
  std::snprintf(note, sizeof note, "%d %s of the subtitle file %s longer than %zu bytes and %s cut to that length.",
                cutLines, cutLines == 1 ? "line" : "lines", cutLines == 1 ? "was" : "were", kQMSubtitleLongestLine,
                cutLines == 1 ? "was" : "were");
  return note;
}

bool QMSubtitleTrack::LoadFromSRTFile(LReadFileRef& file, int& count, int* skipped, int* cutLines) {
  LStringLongTemplate<char> text;
  // The result is held back until the outputs are zeroed, so that they are defined even when the
  // file could not be read.
  const bool read = ReadWholeFile(file, text);
  count = 0;
  if (skipped) *skipped = 0;
  if (cutLines) *cutLines = 0;
  return read && LoadFromSRTText(text.GetString(), count, skipped, cutLines);
}

bool QMSubtitleTrack::LoadFromSRTText(const char* text, int& count, int* skipped, int* cutLines) {
  static const char kDigits[] = "0123456789";
  // Each cue starts as a copy of this clip: 14 % high, at the bottom, centred, with a black
  // outline. Tags then change the copy alone, so the style of one cue does not run on into the
  // next.
  QMSubtitleClip prototype;
  prototype.settings.heightPercent = 14;
  prototype.settings.verticalAlign = 2;
  prototype.settings.horizontalAlign = 1;
  prototype.settings.border = true;
  prototype.settings.borderColor = LGuiColorRef(0, 0, 0);

  ClipList read;
  int skippedCount = 0, cut = 0;
  LStringParserTemplate<char> parser(SkipByteOrderMark(text ? text : ""));
  LStringLongTemplate<char> line, cue;
  std::string cleaned;
  char field[260];
  while (!parser.IsEnd()) {
    // Whatever stands before the next digit is passed over, so stray lines between cues do no
    // harm.
    if (!parser.SkipToCharacter(kDigits)) break;
    TakeLine(parser, line, cut);
    // The cue number only marks where a cue begins; its value is not kept.
    if (std::strtol(line.GetString(), nullptr, 10) <= 0) continue;

    TakeLine(parser, line, cut);
    const char* times = SkipBlanks(line.GetString());
    bool startRead = false, endRead = false;
    // The start time ends at the first blank or minus sign, so an arrow written directly after it
    // does not spoil it.
    const char* rest = times + LParseGetToCharacters(times, " -", field);
    const int start = QMParseSRTTimestamp(field, &startRead);
    // Skips the arrow up to the next digit. The end time is then cut at white space, so anything
    // after it on the line, such as coordinates, is ignored.
    rest += std::strcspn(rest, kDigits);
    LParseGetToCharacters(rest, " \t\r\n", field);
    const int end = QMParseSRTTimestamp(field, &endRead);

    // Every line up to an empty one, each with its CR LF; the end of the file ends the
    // last cue as an empty line would.
    cue = "";
    // The closing empty line adds its own CR LF, so a cue with the single line "Hi" becomes
    // "Hi\r\n\r\n", and the same comes out when the file ends right after "Hi".
    for (;;) {
      const bool more = TakeLine(parser, line, cut);
      if (more) cue.Append(line);
      cue.Append("\r\n");
      if (!more || line.IsEmpty()) break;
    }

    auto clip = NewClip(prototype);
    // Tags write into the clip's settings and the cleaned text goes out separately, so SetText has
    // to follow to replace the prototype's text.
    ApplySRTTags(cue.GetString(), clip->settings, cleaned);
    clip->SetText(cleaned.c_str());
    Keep(read, std::move(clip), startRead && endRead, start, end, skippedCount);
  }
  if (cutLines) *cutLines = cut;
  // Nothing in the text makes the whole read fail here; the result is false only when no cue was
  // kept.
  return Finish(clips, read, true, count, skipped, skippedCount);
}

bool QMSubtitleTrack::SaveToSRTFile(const char* path) const {
  std::vector<const QMSubtitleClip*> sorted;
  // Pointers are sorted rather than the clips, since the track is const and its list must keep its
  // order. The stable sort leaves clips with the same start in list order.
  for (const QMSubtitleClip& clip : clips) sorted.push_back(&clip);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const QMSubtitleClip* a, const QMSubtitleClip* b) { return *a < *b; });

  std::string out;
  out.reserve(sorted.size() * 96);
  char buffer[96], start[32], end[32];
  int number = 0;
  for (const QMSubtitleClip* clip : sorted) {
    const LTextTitleEffectSettings& s = clip->settings;
    QMMakeSRTTimestamp(clip->startOffset, start, sizeof start);
    QMMakeSRTTimestamp(clip->GetOffsetEnd(), end, sizeof end);
    std::snprintf(buffer, sizeof buffer, "%03d\r\n%s --> %s\r\n", ++number, start, end);
    out += buffer;
    // The colour channels are wider than a byte, so the shift takes the high eight bits for the
    // two hex digits. The tag is built once here and reused for each line of the cue, which is why
    // buffer must not be written to in the loop below.
    std::snprintf(buffer, sizeof buffer, "<font color='#%02X%02X%02X'>", s.textColor.red >> 8, s.textColor.green >> 8,
                  s.textColor.blue >> 8);
    const bool bold = s.weight >= 700;
    for (const char* p = s.text.GetString(); *p;) {
      const size_t n = std::strcspn(p, "\r\n");
      // An empty line would end the cue for a reader, so writing stops at the first one.
      if (n == 0) break;
      if (bold) out += "<b>";
      if (s.italic) out += "<i>";
      if (s.underline) out += "<u>";
      out += buffer;
      out.append(p, n);
      out += "</font>";
      if (s.underline) out += "</u>";
      if (s.italic) out += "</i>";
      if (bold) out += "</b>";
      out += "\r\n";
      p += n;
      // A CR LF or LF CR pair is passed as one line end, the same rule TakeLine reads by. Taken
      // singly, the second character would look like an empty line and end the text.
      if ((p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r')) {
        p += 2;
      } else if (*p) {
        ++p;
      }
    }
    // This empty line separates the cue from the next.
    out += "\r\n";
  }
  return LSaveFileAtomically(path, out.data(), out.size());
}

// ---- SSA and ASS

namespace {

// The columns a style line can hold. Some, such as kSecondary and kShadow, are recognised but set
// nothing; kOther stands for a column that is counted and passed over.
enum class StyleColumn {
  kName, kFont, kSize, kPrimary, kSecondary, kOutlineColour, kBack, kBold, kItalic, kUnderline, kStrikeOut,
  kBorderStyle, kOutline, kShadow, kAlignment, kMarginL, kMarginR, kMarginV, kAlphaLevel, kEncoding, kOther
};
using C = StyleColumn;

// The order assumed in a "[V4 Styles]" section until a Format line gives another. Values are
// matched by position, so a column left out here would shift those after it.
const std::vector<StyleColumn> kSSAColumns = {
    C::kName, C::kFont, C::kSize, C::kPrimary, C::kSecondary, C::kOutlineColour, C::kBack, C::kBold, C::kItalic,
    C::kBorderStyle, C::kOutline, C::kShadow, C::kAlignment, C::kMarginL, C::kMarginR, C::kMarginV,
    C::kAlphaLevel, C::kEncoding};
// The same for "[V4+ Styles]", with 23 columns. The four kOther entries hold the places of columns
// that have no setting here.
const std::vector<StyleColumn> kASSColumns = {
    C::kName, C::kFont, C::kSize, C::kPrimary, C::kSecondary, C::kOutlineColour, C::kBack, C::kBold, C::kItalic,
    C::kUnderline, C::kStrikeOut, C::kOther, C::kOther, C::kOther, C::kOther, C::kBorderStyle, C::kOutline,
    C::kShadow, C::kAlignment, C::kMarginL, C::kMarginR, C::kMarginV, C::kEncoding};

// Case does not matter, and several spellings lead to the outline colour. An unknown name still
// gives a column, so the values after it keep their places.
StyleColumn ColumnNamed(const char* name) {
  static const struct {
    const char* name;
    StyleColumn column;
  } kNames[] = {{"name", C::kName}, {"fontname", C::kFont}, {"fontsize", C::kSize},
                {"primarycolour", C::kPrimary}, {"secondarycolour", C::kSecondary},
                {"tertiarycolour", C::kOutlineColour}, {"outlinecolour", C::kOutlineColour},
                {"outlinecolor", C::kOutlineColour}, {"backcolour", C::kBack}, {"bold", C::kBold},
                {"italic", C::kItalic}, {"underline", C::kUnderline}, {"strikeout", C::kStrikeOut},
                {"borderstyle", C::kBorderStyle}, {"outline", C::kOutline}, {"shadow", C::kShadow},
                {"alignment", C::kAlignment}, {"marginl", C::kMarginL}, {"marginr", C::kMarginR},
                {"marginv", C::kMarginV}, {"alphalevel", C::kAlphaLevel}, {"encoding", C::kEncoding}};
  for (const auto& each : kNames) {
    if (strcasecmp(name, each.name) == 0) return each.column;
  }
  return C::kOther;
}

// The comma-separated fields after a line's prefix, each cut at 259 bytes and trimmed.
std::vector<std::string> SplitFields(const char* p, size_t maxFields) {
  std::vector<std::string> fields;
  char field[260];
  for (;;) {
    // The last field allowed takes the rest of the line with its commas: "a,b,c,d" split into at
    // most 3 gives "a", "b" and "c,d". Empty text still gives one empty field, so the result is
    // never empty.
    if (fields.size() + 1 == maxFields) {
      LParseGetToCharacter(p, 0, field);
    } else {
      p += LParseGetToCharacter(p, ',', field);
    }
    LStringLongTemplate<char> trimmed(field);
    trimmed.TrimWhiteSpace();
    fields.emplace_back(trimmed.GetString());
    if (fields.size() == maxFields || *p != ',') break;
    ++p;
  }
  return fields;
}

// "&H" then hex digits (as far as they go), or a decimal number: blue, green and red from
// the high byte down; the transparency above them is dropped.
LGuiColorRef ReadSSAColour(const char* field) {
  const char* hex = strcasestr(field, "&H");
  // The low byte is red, so "&H00FF8000" gives blue 255, green 128 and red 0, and the decimal 255
  // is pure red. Hex reading stops at the first other character, such as a closing "&".
  const unsigned long value = hex ? std::strtoul(hex + 2, nullptr, 16) : (unsigned long)std::strtol(field, nullptr, 10);
  return LGuiColorRef(uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16));
}

// The reverse of ReadSSAColour, with the high byte of each wide channel: pure red packs to 255,
// pure blue to 16711680.
int PackSSAColour(const LGuiColorRef& colour) {
  return ((colour.blue >> 8) << 16) | ((colour.green >> 8) << 8) | (colour.red >> 8);
}

// "H:MM:SS.cc" (any punctuation but a comma between the numbers) in milliseconds.
bool ReadSSATime(const std::string& field, int& ms) {
  const char* p = field.c_str();
  int h = 0, m = 0, s = 0, cs = 0;
  // At the end of the text this steps past the zero, but it then returns false and p is not used
  // again.
  auto separator = [&p] {
    const char c = *p++;
    return c != 0 && c != ',' && std::ispunct(static_cast<unsigned char>(c));
  };
  if (!ReadBoundedNumber(p, 9, 99, h) || !separator()) return false;
  if (!ReadBoundedNumber(p, 9, 59, m) || !separator()) return false;
  if (!ReadBoundedNumber(p, 9, 59, s) || !separator()) return false;
  if (!ReadBoundedNumber(p, 2, 99, cs) || *p != 0) return false;
  // The last number counts hundredths, so 0:01:02.50 gives 62,500. The output is written only when
  // the whole time has been read.
  ms = h * 3600000 + m * 60000 + s * 1000 + cs * 10;
  return true;
}

// What the header lines of a script have set so far. Lines are applied in file order, so
// resolution and Format lines affect only the styles that come after them, and an event finds only
// styles already read.
struct SSAReader {
  int frameHeight = 0;
  int scriptHeight = 0;
  bool ssaScript = false;  // legacy alignment numbers
  std::vector<StyleColumn> columns = kASSColumns;
  LList<QMSubtitleStyle> styles;  // the script's own, the newest first
  // Points to styles owned by the list above. Styles are only ever added while a script is read,
  // so the pointers stay good for the life of the reader.
  std::unordered_map<std::string, const QMSubtitleStyle*> named;
  QMSubtitleStyle fallback;  // for events whose style is not found
  QMSubtitleStyle prototype;

  const QMSubtitleStyle* Find(const char* name) const {
    // The name must match exactly, including its case.
    const auto found = named.find(name);
    return found == named.end() ? nullptr : found->second;
  }

  void ReadPlayResY(const char* rest) {
    int value = 0;
    if (!ReadDigitsOnly(rest, value)) return;
    // A height below 100 is not used as a script height; the frame height takes its place, so font
    // sizes then count as lines of the frame. A value that does not read changes nothing.
    scriptHeight = value < 100 ? frameHeight : value;
  }

  void ReadPlayResX(const char* rest) {
    int value = 0;
    if (!ReadDigitsOnly(rest, value) || value < 100 || scriptHeight != 0) return;
    // The width serves only while no height is known, and a 4:3 picture is assumed: 640 gives 480.
    // A PlayResY that comes later still replaces the result.
    scriptHeight = value / 4 * 3;
    if (scriptHeight < 100) scriptHeight = frameHeight;
  }

  void ReadFormat(const char* rest) {
    // The line replaces the section's default order completely.
    columns.clear();
    for (const std::string& name : SplitFields(rest, SIZE_MAX)) columns.push_back(ColumnNamed(name.c_str()));
  }

  void ReadStyle(const char* rest) {
    const std::vector<std::string> fields = SplitFields(rest, columns.size());
    // A line may leave out only a last Encoding.
    if (fields.size() < columns.size() && !(fields.size() + 1 == columns.size() && columns.back() == C::kEncoding)) {
      return;
    }
    // The style is built in a local copy and added only at the end, so a return from the middle
    // leaves the line out without a half-read style in the list.
    QMSubtitleStyle style(prototype);
    LTextTitleEffectSettings& s = style.settings;
    for (size_t i = 0; i < fields.size(); ++i) {
      const char* f = fields[i].c_str();
      switch (columns[i]) {
        case C::kName:
          // A leading star is dropped here and from the style name of an event, so that the two
          // still match.
          if (*f == '*') ++f;
          // The first style of a name wins, and a later line with that name is left out.
          if (Find(f)) return;
          style.SetName(f);
          break;
        case C::kFont: {
          char face[260];
          LParseGetToCharacter(f, 0, face);
          s.SetFace(face);
          break;
        }
        case C::kSize: {
          int size = 0;
          if (!ReadDigitsOnly(f, size)) return;
          // With no resolution given, sizes count as lines of the frame. This also settles the
          // script height for good as far as PlayResX is concerned, since that line acts only
          // while the height is 0.
          if (scriptHeight == 0) scriptHeight = frameHeight;
          s.heightPercent = 1;
          if (frameHeight > 0 && scriptHeight > 0) {
            // The size is scaled from script lines to frame lines and then expressed in 72nds of a
            // percent scale: 40 in a script of 288 lines is 80 on a frame of 576, and 80 * 72 /
            // 576 gives 10. Saving uses the same 72.
            const double t = double(size) / scriptHeight * frameHeight;
            // The test keeps a huge size from overflowing; such a style stays at 1 %.
            if (t * 72 <= INT_MAX) s.heightPercent = int(std::abs(int64_t(t) * 72 / frameHeight));
          }
          break;
        }
        case C::kPrimary: s.textColor = ReadSSAColour(f); break;
        case C::kOutlineColour: s.borderColor = ReadSSAColour(f); break;
        case C::kBack: s.backColor = ReadSSAColour(f); break;
        case C::kBold: s.weight = ReadInt(f) != 0 ? 700 : 400; break;
        case C::kItalic: s.italic = ReadInt(f) != 0; break;
        case C::kUnderline: s.underline = ReadInt(f) != 0; break;
        case C::kStrikeOut: s.strikeOut = ReadInt(f) != 0; break;
        // Style 3 stands for a filled box behind the text, and saving writes the same number for
        // it.
        case C::kBorderStyle: s.background = ReadInt(f) == 3; break;
        // Any width above zero turns the border on; the width itself is not kept.
        case C::kOutline: s.border = std::strtod(f, nullptr) > 0; break;
        case C::kAlignment: ReadAlignment(ReadInt(f), s); break;
        case C::kMarginL: style.horizontalMargin = ReadInt(f); break;
        case C::kMarginV: style.verticalMargin = ReadInt(f); break;
        case C::kEncoding:
          // An empty field leaves the prototype's character set, as does a line that ends before
          // this column.
          if (*f) s.charSet = ReadInt(f);
          break;
        default: break;
      }
    }
    // The list takes the new style, and the map copies its name as the key but keeps a plain
    // pointer to it.
    auto* added = new QMSubtitleStyle(style.name, style);
    styles.AddTop(added);
    named.emplace(added->name, added);
  }

  void ReadAlignment(int n, LTextTitleEffectSettings& s) const {
    if (ssaScript) {
      // Legacy numbers are bits: 4 for the top, 8 for the middle, neither for the bottom, with 1
      // to 3 in the low bits for left, centre and right. So 6 is top centre and 10 is middle
      // centre.
      s.verticalAlign = (n & 4) ? 0 : (n & 8) ? 1 : 2;
      if (n & 3) s.horizontalAlign = (n & 3) - 1;
    } else if (n >= 1 && n <= 9) {  // the keys of a numeric keypad
      // 8 gives 2 - 7 / 3 = 0, the top, and 7 % 3 = 1, the centre. A number outside 1 to 9 leaves
      // the alignment unchanged.
      s.verticalAlign = 2 - (n - 1) / 3;
      s.horizontalAlign = (n - 1) % 3;
    }
  }
};

}  // namespace

bool QMSubtitleTrack::LoadFromSSAFile(LReadFileRef& file, int frameHeight, int& count, int* skipped,
                                      int* cutLines) {
  LStringLongTemplate<char> text;
  const bool read = ReadWholeFile(file, text);
  count = 0;
  if (skipped) *skipped = 0;
  if (cutLines) *cutLines = 0;
  return read && LoadFromSSAText(text.GetString(), frameHeight, count, skipped, cutLines);
}

bool QMSubtitleTrack::LoadFromSSAText(const char* text, int frameHeight, int& count, int* skipped,
                                      int* cutLines) {
  SSAReader reader;
  reader.frameHeight = frameHeight;
  // Used for events that name no known style; saving gives its first style the same 5 % and Arial.
  reader.fallback.settings.heightPercent = 5;
  reader.fallback.settings.SetFace("Arial");
  const QMSubtitleClip prototype;
  // The user's margin setting replaces the one in each event's settings further down.
  const int userMargin = LTextTitleEffectSettings("VideoEffects").marginPercent;

  ClipList read;
  int skippedCount = 0;
  bool ok = true;
  bool inStyles = false;
  LStringParserTemplate<char> parser(SkipByteOrderMark(text ? text : ""));
  LStringLongTemplate<char> lineText;
  int cut = 0;
  while (TakeLine(parser, lineText, cut)) {
    const char* line = SkipBlanks(lineText.GetString());
    if (*line == ';') continue;
    // A line that begins with "!" fails the whole read: Finish then adds nothing, not even the
    // events already collected.
    if (*line == '!') {
      ok = false;
      break;
    }
    if (*line == '[') {
      // Any other section header clears the flag, so the Format line of the events section is not
      // mistaken for the columns of a style.
      inStyles = StartsWithNoCase(line, "[V4 Styles]") || StartsWithNoCase(line, "[V4+ Styles]");
      if (inStyles) {
        reader.ssaScript = StartsWithNoCase(line, "[V4 Styles]");
        // Reset at each styles section, so that a Format line from an earlier one does not carry
        // over.
        reader.columns = reader.ssaScript ? kSSAColumns : kASSColumns;
      }
    } else if (StartsWithNoCase(line, "PlayResY:")) {
      reader.ReadPlayResY(line + 9);
    } else if (StartsWithNoCase(line, "PlayResX:")) {
      reader.ReadPlayResX(line + 9);
    } else if (inStyles && StartsWithNoCase(line, "Format:")) {
      reader.ReadFormat(line + 7);
    } else if (StartsWithNoCase(line, "Style:")) {
      reader.ReadStyle(line + 6);
    } else if (StartsWithNoCase(line, "Dialogue:")) {
      // Everything up to the first comma is passed over. The fields after it are start, end,
      // style, name, left, right and vertical margin, effect and text, in this fixed order; the
      // section's own Format line is not consulted.
      const char* p = std::strchr(line, ',');
      if (!p) continue;
      const std::vector<std::string> fields = SplitFields(p + 1, 9);
      if (fields.size() < 9) continue;
      LStringLongTemplate<char> eventText;
      // The text keeps its own blanks: take it from the line itself.
      const char* rest = p + 1;
      // Nine fields mean that at least eight commas follow, so strchr finds one each time and
      // cannot return null here.
      for (int i = 0; i < 8; ++i) rest = std::strchr(rest, ',') + 1;
      eventText = rest;
      if (eventText.IsEmpty()) continue;
      // The two marks give back the CR and LF that saving turned into them, so "\R\N" becomes a CR
      // LF pair.
      eventText.ReplaceText("\\R", "\r");
      eventText.ReplaceText("\\N", "\n");
      int start = 0, end = 0;
      // When either time fails the event still goes through to Keep, which leaves it out and
      // counts it as skipped.
      const bool timesRead = ReadSSATime(fields[0], start) && ReadSSATime(fields[1], end);
      const char* styleName = fields[2].c_str();
      if (*styleName == '*') ++styleName;
      const QMSubtitleStyle* style = reader.Find(styleName);
      LTextTitleEffectSettings settings = (style ? *style : reader.fallback).settings;
      settings.marginPercent = userMargin;
      auto clip = NewClip(prototype);
      // Must come before SetText, because it replaces the text along with the style.
      clip->SetSettings(settings);
      clip->SetText(eventText.GetString());
      clip->horizontalMargin = ReadInt(fields[4].c_str());
      clip->verticalMargin = ReadInt(fields[6].c_str());
      Keep(read, std::move(clip), timesRead, start, end, skippedCount);
    }
  }
  if (cutLines) *cutLines = cut;
  return Finish(clips, read, ok, count, skipped, skippedCount);
}

namespace {

// "H:MM:SS.cc", to the nearest hundredth.
void AppendSSATime(std::string& out, int64_t ms) {
  // Adding 5 before the fraction is cut rounds to the nearest hundredth: 1234 ms gives 1.23 and
  // 1235 gives 1.24. Because it is added to the whole time, the carry works too, and 59,995 ms
  // becomes 0:01:00.00.
  ms = std::max<int64_t>(ms, 0) + 5;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%.2d:%.2d.%.2d", int(ms / 3600000), int(ms / 60000 % 60),
                int(ms / 1000 % 60), int(ms % 1000 / 10));
  out += buffer;
}

int SSAAlignment(const LTextTitleEffectSettings& s) {
  // The legacy numbers that ReadAlignment takes apart: top centre is 5 + 1 = 6, middle left 9 and
  // bottom right 1 + 2 = 3.
  const int base = s.verticalAlign == 0 ? 5 : s.verticalAlign == 1 ? 9 : 1;
  const int column = s.horizontalAlign == 1 ? 1 : s.horizontalAlign == 2 ? 2 : 0;
  return base + column;
}

// A header value on one line.
std::string OneLine(const char* text) {
  // Null gives an empty value. A line end inside it would start a new script line, so each is
  // turned into a blank.
  std::string value = text ? text : "";
  std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return value;
}

}  // namespace

bool QMSubtitleTrack::SaveToSSAFile(const char* path, int playResX, int playResY, const char* title,
                                    const char* author) const {
  LList<QMSubtitleStyle> styles;
  auto* first = new QMSubtitleStyle;
  first->settings.heightPercent = 5;
  first->settings.SetFace("Arial");
  styles.AddTop(first);
  // Events share a style while their settings differ in nothing but the text.
  LTextTitleEffectSettings current = first->settings;
  // Points into a style that the list holds until the function ends, so it stays good while styles
  // are added.
  const char* currentName = first->name;
  int styleNumber = 0;

  // Events are collected in a string of their own because the pass over the clips also finds the
  // styles, which have to stand before the events in the file.
  std::string events = "[Events]\r\nFormat: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
  events.reserve(clips.GetCount() * 96);
  char buffer[128];
  for (const QMSubtitleClip& clip : clips) {
    // Taking over the clip's text first leaves only the style to make a difference. The comparison
    // is with the latest style alone, so clips styled A, B, A write three styles.
    current.text = clip.settings.text;
    if (!(clip.settings == current)) {
      std::snprintf(buffer, sizeof buffer, "Style%d", ++styleNumber);
      auto* style = new QMSubtitleStyle(buffer, clip.settings);
      style->settings.text = "";
      styles.AddTop(style);
      current = style->settings;
      currentName = style->name;
    }
    events += "Dialogue: Marked=0,";
    AppendSSATime(events, clip.startOffset);
    events += ',';
    // The sum is made in 64 bits, so a late start with a long duration cannot overflow.
    AppendSSATime(events, int64_t(clip.startOffset) + clip.GetMaxDuration(false));
    events += ',';
    events += currentName;
    // One horizontal margin serves as both left and right, so it is written twice; the reader
    // above takes it from the left.
    std::snprintf(buffer, sizeof buffer, ",,%04d,%04d,%04d,!Effect,", clip.horizontalMargin, clip.horizontalMargin,
                  clip.verticalMargin);
    events += buffer;
    // An event must stay on one line, so line ends are written as the marks that loading turns
    // back into characters.
    for (const char* p = clip.settings.text.GetString(); *p; ++p) {
      if (*p == '\r') {
        events += "\\R";
      } else if (*p == '\n') {
        events += "\\N";
      } else {
        events += *p;
      }
    }
    events += "\r\n";
  }

  std::string out = "[Script Info]\r\n; This script was generated by Qumara Video Editor\r\n; To download Qumara, go to ";
  out += kLProductSite;
  out += "\r\n\r\nTitle: " + OneLine(title) + "\r\nOriginal Script: " + OneLine(author) +
         "\r\nScriptType: v4.00\r\nCollisions: Normal\r\n";
  std::snprintf(buffer, sizeof buffer, "PlayResY: %d\r\nPlayResX: %d\r\n", playResY, playResX);
  out += buffer;
  out += "PlayDepth: 0\r\nTimer: 100.0000\r\n\r\n[V4 Styles]\r\n"
         "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, BackColour, Bold, Italic, "
         "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, AlphaLevel, Encoding\r\n";
  for (const QMSubtitleStyle& style : styles) {
    const LTextTitleEffectSettings& s = style.settings;
    // The reverse of the size calculation in ReadStyle: 5 % at 720 lines gives 50, and 50 * 72 /
    // 720 is 5 again.
    const int64_t size = int64_t(playResY) * s.heightPercent / 72;
    out += "Style: ";
    out += style.name;
    out += ',';
    out += s.face;
    // The 16 numbers must stay in the order of the Format line above, after the name and the face.
    // That line has no column for underline or strikeout, so neither reaches the file.
    std::snprintf(buffer, sizeof buffer, ",%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\r\n",
                  int(size > INT_MAX ? -1 : size), PackSSAColour(s.textColor), 0, PackSSAColour(s.borderColor),
                  PackSSAColour(s.backColor), s.weight == 700 ? 1 : 0, s.italic ? 1 : 0, s.background ? 3 : -1,
                  s.border ? 1 : 0, 0, SSAAlignment(s), style.horizontalMargin, style.horizontalMargin,
                  style.verticalMargin, 0, 0);
    out += buffer;
  }
  out += "\r\n";
  out += events;
  // The script goes out in one call when it is complete, and the result of that call is the
  // function's own.
  return LSaveFileAtomically(path, out.data(), out.size());
}
