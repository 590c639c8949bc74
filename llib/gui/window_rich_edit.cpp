// Rich edit controls: the styled text of a rich text view as RTF (through the formatted
// text's codec), the attributes of its selection, its selection, lines, background and
// read-only setting. The view holds runs of styled text; formatted text holds format
// commands at byte positions with sizes in half-points, so every read and write maps one
// onto the other.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "llib/gen/formatted_text.h"
#include "llib/gen/utf16_text.h"
#include "llib/gen/utf8_text.h"
#include "llib/gui/edit_selection_scope.h"
#include "llib/gui/font_lookup.h"
#include "llib/gui/fonts_installed.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/window.h"

using platform::ui::TextRun;
using platform::ui::View;
namespace ui = platform::ui;

namespace {

constexpr int kStyleBold = 1;
constexpr int kStyleItalic = 2;
constexpr int kStyleUnderline = 4;
constexpr int kLargestPoints = 1000;
// The italic rule's faces: the first has no italic of its own.
constexpr char kUprightFace[] = "Lucida Grande";
constexpr char kItalicFace[] = "Helvetica";

ControlRef RichControl(ControlRef control) {
  return View::IsValid(control) && control->GetKind() == ui::kViewKindTextView &&
                 control->HasProperty(kLPropertyCreator, kLTagRichText)
             ? control
             : nullptr;
}

// A change made while the view is read-only: the setting is lifted for it.
class WritableScope {
public:
  explicit WritableScope(ControlRef control) : control_(control), readOnly_(LWindow::_RichEditIsReadOnly(control)) {
    if (readOnly_) LWindow::_RichEditSetReadOnly(control_, false);
  }
  ~WritableScope() {
    if (readOnly_ && View::IsValid(control_)) LWindow::_RichEditSetReadOnly(control_, true);
  }
  WritableScope(const WritableScope&) = delete;
  WritableScope& operator=(const WritableScope&) = delete;

private:
  ControlRef control_;
  bool readOnly_;
};

void FireChange(ControlRef control) {
  LWindow::CheckAndHandleControlEvent(kLNotifyEdit, control);
  if (View::IsValid(control)) LWindow::CheckAndHandleControlEvent(kLNotifySelection, control);
}

std::vector<TextRun> SelectionRuns(ControlRef control) {
  LEditSelectionScope scope(control);
  return control->GetTextRuns(scope.GetStart(), scope.GetEnd());
}

// The value when every run of the selection has it.
template <class Value>
bool Continuous(const std::vector<TextRun>& runs, Value TextRun::*field, Value& value) {
  if (runs.empty()) return false;
  value = runs.front().*field;
  return std::all_of(runs.begin(), runs.end(), [&](const TextRun& run) { return run.*field == value; });
}

bool TextRun::*StyleField(int style) {
  switch (style) {
    case kStyleBold: return &TextRun::bold;
    case kStyleItalic: return &TextRun::italic;
    case kStyleUnderline: return &TextRun::underline;
    default: return nullptr;
  }
}

void SetSelectionAttribute(ControlRef control, const TextRun& style, unsigned attribute) {
  int start = 0, end = 0;
  control->GetSelection(&start, &end);
  control->SetTextRunStyle(start, end, style, attribute);
}

void SetSelectionFamily(ControlRef control, const char* family) {
  TextRun style;
  style.family = family;
  SetSelectionAttribute(control, style, ui::kTextRunFamily);
}

// The installed family of a family name that is not installed: the one with a face of
// that name ("Liberation Sans Bold"), or when drawn also the one the desktop draws it in
// ("Arial"); false when the name is installed or nothing is found.
bool FoundFamily(const std::string& family, bool drawn, std::string& found) {
  if (family.empty() || LFindInstalledFont(family.c_str()) != nullptr) return false;
  uint32_t id = 0;
  char name[260];
  bool any = drawn ? LGetMacFontID(id, family.c_str(), false) : LGetNamedFontID(id, family.c_str(), false);
  if (!any || !LGetMacFontName(name, id, kLFontNameFamily) || !name[0]) return false;
  found = name;
  return found != family;
}

int UTF16Length(const std::string& text) { return int(LUTF16FromUTF8(text.c_str(), text.size()).size()); }

// Runs of the selection whose family is not installed take the family of the face that has
// the name, over their own range; a name the desktop only draws in another family stays, as
// the text keeps it. The italic rule's faces stand for themselves: renamed, the rule could
// not find its way back.
void ReplaceFamiliesNotInstalled(ControlRef control) {
  int start = 0, end = 0;
  control->GetSelection(&start, &end);
  int at = start;
  for (const TextRun& run : control->GetTextRuns(start, end)) {
    int length = UTF16Length(run.text);
    std::string found;
    if (run.family != kUprightFace && run.family != kItalicFace && FoundFamily(run.family, false, found)) {
      TextRun style;
      style.family = found;
      control->SetTextRunStyle(at, at + length, style, ui::kTextRunFamily);
    }
    at += length;
  }
}

// ---- Runs and formatted text ----

struct FormatValues {
  int values[6] = {0, 0, 0, 0, 0, 0};
  bool operator==(const FormatValues&) const = default;
};

// The view's runs as formatted text: a font and a colour table of the runs' families and
// colours, all six values at the start and then each value where it changes.
void FormattedTextOf(const std::vector<TextRun>& runs, LFormattedText& text) {
  std::vector<std::pair<std::string, int>> families;  // a run's family, its table entry
  std::vector<std::string> table;                     // the entries' names as the table keeps them
  std::vector<LGuiColorRef> colours;
  std::string all;
  FormatValues current;
  bool first = true;
  for (const TextRun& run : runs) {
    if (run.text.empty()) continue;
    auto family = std::find_if(families.begin(), families.end(), [&](const auto& f) { return f.first == run.family; });
    if (family == families.end()) {
      // Two families the table keeps under one name are one entry, so that the text reads back the same.
      LFormattedText probe;
      probe.SetFont(0, run.family.c_str());
      std::string kept = probe.GetFontInTable(0);
      auto entry = std::find(table.begin(), table.end(), kept);
      if (entry == table.end()) entry = table.insert(table.end(), kept);
      family = families.insert(families.end(), {run.family, int(entry - table.begin())});
    }
    LGuiColorRef colour(uint8_t(run.red >> 8), uint8_t(run.green >> 8), uint8_t(run.blue >> 8));
    auto known = std::find_if(colours.begin(), colours.end(), [&](const LGuiColorRef& c) {
      return c.red == colour.red && c.green == colour.green && c.blue == colour.blue;
    });
    if (known == colours.end()) known = colours.insert(colours.end(), colour);
    FormatValues values;
    values.values[kLTextFormatFont] = family->second;
    values.values[kLTextFormatSize] = run.pointSize * 2;
    values.values[kLTextFormatColor] = int(known - colours.begin());
    values.values[kLTextFormatBold] = run.bold;
    values.values[kLTextFormatItalic] = run.italic;
    values.values[kLTextFormatUnderline] = run.underline;
    for (int type = 0; type < 6; ++type) {
      if (first || values.values[type] != current.values[type])
        text.InsertFormat(uint32_t(all.size()), type, values.values[type]);
    }
    current = values;
    first = false;
    all += run.text;
  }
  text.SetText(all.c_str());
  for (uint32_t n = 0; n < table.size(); ++n) text.SetFont(n, table[n].c_str());
  for (uint32_t n = 0; n < colours.size(); ++n) text.SetColor(n, colours[n]);
}

// Formatted text as runs. As titles draw it, a text without commands is in the tables' first
// font and colour; a font beyond the table is the view's own and a colour beyond it black.
// Sizes come from files: beyond 1,000 points they are held there. Every line break (CR, LF
// or CR LF) is one paragraph break.
std::vector<TextRun> RunsOf(const LFormattedText& text) {
  std::vector<std::string> families;
  for (uint32_t n = 0; n < text.GetFontCount(); ++n) {
    const char* name = text.GetFontInTable(n);
    const LMacFontListable* installed = name[0] ? LFindInstalledFont(name) : nullptr;
    families.push_back(installed != nullptr ? installed->familyName : name);
  }
  auto styleOf = [&](const FormatValues& v) {
    TextRun style;
    int font = v.values[kLTextFormatFont], colour = v.values[kLTextFormatColor];
    if (font >= 0 && uint32_t(font) < families.size()) style.family = families[size_t(font)];
    int halfPoints = v.values[kLTextFormatSize];
    style.pointSize = halfPoints > 0 ? std::min(kLargestPoints, halfPoints / 2 + halfPoints % 2) : 0;
    if (colour >= 0 && uint32_t(colour) < text.GetColorCount()) {
      LGuiColorRef c = text.GetColorInTable(uint32_t(colour));
      style.red = c.red, style.green = c.green, style.blue = c.blue;
    }
    style.bold = v.values[kLTextFormatBold] != 0;
    style.italic = v.values[kLTextFormatItalic] != 0;
    style.underline = v.values[kLTextFormatUnderline] != 0;
    return style;
  };
  std::vector<TextRun> runs;
  FormatValues values;
  TextRun style = styleOf(values);
  bool afterCR = false;
  LFormattedTextCharIterator it(text);
  for (; !it.IsEnd(); it.position += it.length, it.Update()) {
    bool changed = false;
    while (const LTextFormatCommand* command = it.FetchNextFormat()) {
      if (command->type < 0 || command->type > 5) continue;
      values.values[command->type] = command->value;
      changed = true;
    }
    if (changed) style = styleOf(values);
    char c = it.character[0];
    if (c == '\n' && afterCR) {
      afterCR = false;
      continue;
    }
    afterCR = c == '\r';
    if (runs.empty() || !runs.back().SameStyle(style)) runs.push_back(style);
    if (c == '\r' || c == '\n')
      runs.back().text += '\n';
    else
      runs.back().text.append(it.character, it.length);
  }
  return runs;
}

}  // namespace

// ---- Content ----

void LWindow::RichEditGetRTF(int id, LStringLongTemplate<char>& rtf) {
  rtf = "";
  ControlRef control = RichControl(FindControlHandle(id));
  if (control == nullptr) return;
  LFormattedText text;
  FormattedTextOf(control->GetTextRuns(0, INT_MAX), text);
  if (!LFormattedTextToRTF(text, rtf)) rtf = "";
}

void LWindow::RichEditSetRTF(int id, const LStringLongTemplate<char>& rtf) {
  RichEditSetRTF(id, rtf.GetLength() > 0 ? rtf.GetString() : "");
}

void LWindow::RichEditSetRTF(int id, const char* rtf) {
  ControlRef control = RichControl(FindControlHandle(id));
  if (control == nullptr) return;
  if (rtf == nullptr || rtf[0] == 0) {
    EditTextClear(id);
    return;
  }
  LFormattedText text;
  if (!LRTFToFormattedText(rtf, text)) return;
  control->SetTextRuns(RunsOf(text));
}

void LWindow::RichEditSetBackgroundColor(int id, const LGuiColorRef& colour) {
  if (ControlRef control = RichControl(FindControlHandle(id)))
    control->SetTextBackgroundColour(uint32_t(colour.GetRed()) << 16 | uint32_t(colour.GetGreen()) << 8 |
                                     colour.GetBlue());
}

int LWindow::RichEditGetLineCount(int id) {
  ControlRef control = RichControl(FindControlHandle(id));
  return control != nullptr ? control->GetTextLineCount() : 0;
}

int LWindow::RichEditGetLineLength(int id, int start) {
  ControlRef control = RichControl(FindControlHandle(id));
  if (control == nullptr) return 0;
  std::string text = control->GetTitle();
  auto* p = reinterpret_cast<const unsigned char*>(text.c_str());
  int index = 0, length = 0;
  while (*p != 0) {
    uint32_t c = 0;
    int bytes = LUTF8DecodeCharacter(p, c);
    if (bytes <= 0) bytes = 1;
    if (index >= start) {
      if (c == '\r' || c == '\n') break;
      ++length;
    }
    ++index;
    p += bytes;
  }
  return length;
}

// ---- Selection ----

void LWindow::RichEditGetTextSelection(int id, int& start, int& end) {
  start = end = 0;
  if (ControlRef control = RichControl(FindControlHandle(id))) control->GetSelection(&start, &end);
}

void LWindow::RichEditSetTextSelection(int id, int start, int end) {
  ControlRef control = RichControl(FindControlHandle(id));
  if (control == nullptr) return;
  control->SetSelection(start, end);
  CheckAndHandleControlEvent(kLNotifySelection, control);
}

void LWindow::RichEditSetTextSelection(int id, int position) { RichEditSetTextSelection(id, position, position); }

void LWindow::RichEditDeselect(int id) {
  ControlRef control = RichControl(FindControlHandle(id));
  if (control == nullptr) return;
  int start = 0, end = 0;
  control->GetSelection(&start, &end);
  control->SetSelection(end, end);
  CheckAndHandleControlEvent(kLNotifySelection, control);
}

// ---- Read-only ----

bool LWindow::_RichEditIsReadOnly(ControlRef control) {
  control = RichControl(control);
  return control != nullptr && control->IsReadOnly();
}

void LWindow::_RichEditSetReadOnly(ControlRef control, bool on) {
  if ((control = RichControl(control)) != nullptr) control->SetReadOnly(on);
}

// ---- Selection attributes ----

bool LWindow::_RichEditGetSelectionStyle(ControlRef control, int style) {
  control = RichControl(control);
  bool TextRun::*field = StyleField(style);
  bool value = false;
  return control != nullptr && field != nullptr && Continuous(SelectionRuns(control), field, value) && value;
}

void LWindow::_RichEditSetSelectionStyle(ControlRef control, int style, bool on) {
  control = RichControl(control);
  if (control == nullptr || StyleField(style) == nullptr) return;
  {
    WritableScope writable(control);
    if (style == kStyleItalic) {
      // Compared as text: neither face needs to be installed.
      std::string family;
      bool continuous = Continuous(SelectionRuns(control), &TextRun::family, family);
      if (continuous && on && family == kUprightFace)
        SetSelectionFamily(control, kItalicFace);
      else if (continuous && !on && family == kItalicFace)
        SetSelectionFamily(control, kUprightFace);
    }
    TextRun styled;
    styled.bold = styled.italic = styled.underline = on;
    SetSelectionAttribute(control, styled,
                          style == kStyleBold     ? ui::kTextRunBold
                          : style == kStyleItalic ? ui::kTextRunItalic
                                                  : ui::kTextRunUnderline);
    ReplaceFamiliesNotInstalled(control);
  }
  FireChange(control);
}

bool LWindow::RichEditGetSelectionBold(int id) { return _RichEditGetSelectionStyle(FindControlHandle(id), kStyleBold); }
bool LWindow::RichEditGetSelectionItalic(int id) {
  return _RichEditGetSelectionStyle(FindControlHandle(id), kStyleItalic);
}
bool LWindow::RichEditGetSelectionUnderline(int id) {
  return _RichEditGetSelectionStyle(FindControlHandle(id), kStyleUnderline);
}
void LWindow::RichEditSetSelectionBold(int id, bool on) { _RichEditSetSelectionStyle(FindControlHandle(id), kStyleBold, on); }
void LWindow::RichEditSetSelectionItalic(int id, bool on) {
  _RichEditSetSelectionStyle(FindControlHandle(id), kStyleItalic, on);
}
void LWindow::RichEditSetSelectionUnderline(int id, bool on) {
  _RichEditSetSelectionStyle(FindControlHandle(id), kStyleUnderline, on);
}

void LWindow::RichEditGetSelectionFont(int id, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = 0;
  ControlRef control = RichControl(FindControlHandle(id));
  std::string family;
  if (control == nullptr || !Continuous(SelectionRuns(control), &TextRun::family, family)) return;
  std::string found;
  if (family.empty()) {
    char system[260];
    LGuiFont::GetSystemFontName(system);
    family = system;
  } else if (FoundFamily(family, true, found)) {
    family = found;
  }
  LUTF8CopyCut(buffer, family.c_str(), size_t(size - 1));
}

void LWindow::RichEditSetSelectionFont(int id, const char* name) {
  ControlRef control = RichControl(FindControlHandle(id));
  if (control == nullptr || name == nullptr || name[0] == 0) return;
  {
    WritableScope writable(control);
    SetSelectionFamily(control, name);
  }
  FireChange(control);
}

LGuiColor LWindow::RichEditGetSelectionFontColor(int id) {
  ControlRef control = RichControl(FindControlHandle(id));
  if (control == nullptr) return LGuiColor(255, 255, 255);
  std::vector<TextRun> runs = SelectionRuns(control);
  uint16_t red = 0, green = 0, blue = 0;
  if (Continuous(runs, &TextRun::red, red) && Continuous(runs, &TextRun::green, green) &&
      Continuous(runs, &TextRun::blue, blue))
    return LGuiColor::FromChannels(red, green, blue);
  return LGuiColor(255, 255, 255);
}

void LWindow::RichEditSetSelectionFontColor(int id, const LGuiColorRef& colour) {
  ControlRef control = RichControl(FindControlHandle(id));
  if (control == nullptr) return;
  {
    WritableScope writable(control);
    TextRun style;
    style.red = colour.red, style.green = colour.green, style.blue = colour.blue;
    SetSelectionAttribute(control, style, ui::kTextRunColour);
  }
  FireChange(control);
}

int LWindow::RichEditGetSelectionFontSize(int id) {
  ControlRef control = RichControl(FindControlHandle(id));
  int size = 0;
  return control != nullptr && Continuous(SelectionRuns(control), &TextRun::pointSize, size) ? size : 0;
}

void LWindow::RichEditSetSelectionFontSize(int id, int points) {
  ControlRef control = RichControl(FindControlHandle(id));
  if (control == nullptr || points <= 0 || points > kLargestPoints) return;
  {
    WritableScope writable(control);
    TextRun style;
    style.pointSize = points;
    SetSelectionAttribute(control, style, ui::kTextRunSize);
  }
  FireChange(control);
}
