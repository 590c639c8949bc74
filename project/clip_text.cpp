/*
 * Holds a title's formatted text and layout, writes them to and reads them from a one-line record
 * of named fields, and opens the title as a picture. The text is saved as RTF where it can be
 * converted, otherwise as tables of fonts, colours and format commands. When a record's RTF could
 * be read only in part, the original is kept beside the RTF produced from what was read, and
 * saving compares the two to decide which one to write.
 */
#include "project/clip_text.h"

#include <cstring>

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/clip_source_services.h"
#include "project/colour_int.h"
#include "project/record_counts.h"
#include "project/record_hundredths.h"

namespace {

constexpr LGuiColorRef kWhite(255, 255, 255);

}  // namespace

QMClipText::QMClipText() : QMClip(kQMClipText) {
  // These values apply to new clips only. A record without the matching fields gives alignments of
  // 0 and no border, see LoadSettings; just the outline scale is the same there, 5 hundredths.
  settings.alignH = 1;
  settings.alignV = 1;
  settings.useBorder = true;
  settings.outlineScale = 0.05f;
  SetDefaultFormat();
}

void QMClipText::SetDefaultFormat() {
  // Font and colour commands carry an index into the font and colour tables, so their 0 means the
  // first entry. The size command carries the size itself.
  formattedText.SetFont(0, "Arial");
  formattedText.InsertFormat(0, kLTextFormatFont, 0);
  formattedText.InsertFormat(0, kLTextFormatSize, 10);
  formattedText.InsertFormat(0, kLTextFormatColor, 0);
  formattedText.SetColor(0, kWhite);
}

void QMClipText::SetText(const char* text) {
  formattedText.SetText(text);
  // The kept RTF belongs to the text just replaced, so it is dropped together with it.
  unreadRichText_ = "";
  SetChanged(true);
}

// The text is cleared first, so after a false result it holds only what could be read. No copy of
// the source is kept here, unlike in Unmarshal, and the caller learns of it from the result.
bool QMClipText::SetRichText(const char* rtf) {
  formattedText.Clear();
  unreadRichText_ = "";
  SetChanged(true);
  return LRTFToFormattedText(rtf, formattedText);
}

// When this returns false, Marshal writes the format tables instead.
bool QMClipText::GetRichText(LStringLongTemplate<char>& rtf) const {
  rtf = "";
  return LFormattedTextToRTF(formattedText, rtf);
}

void QMClipText::CopyFrom(const QMClip& other) {
  // The kind is compared before anything is copied, so a clip of another kind leaves this one
  // untouched. A clip of the same kind without a title's text still passes on the common fields.
  if (&other == this || other.GetType() != GetType()) return;
  QMClip::CopyFrom(other);
  // Subtitles share the kind's code but not its text.
  const auto* text = dynamic_cast<const QMClipText*>(&other);
  if (!text) return;
  settings = text->settings;
  formattedText = text->formattedText;
}

void QMClipText::Marshal(LStringLongTemplate<char>& record) const {
  record = "";
  const QMRichTextSourceSettings& s = settings;
  // Scales and offsets are written as whole hundredths, so 0.05 becomes 5. The background mode is
  // split into two flags: 0 and 0 for none, 1 and 0 behind the text, 1 and 1 for the full frame.
  tsprintfappend(record,
                 "h=%i&type=%i&name=%U&note=%U&hfolder=%i&duration=%i&backgroundcolor=%i&usebackground=%i"
                 "&usefullbackground=%i&bordercolor=%i&useborder=%i&outlinescale=%d&valign=%i&halign=%i"
                 "&hmargin=%i&vmargin=%i&offsetx=%d&offsety=%d&scrollingmode=%i",
                 int(handle), GetType(), GetName(), GetNote(), int(GetFolder()), GetMaxDuration(false),
                 QMColor2Int(s.backgroundColor), int(s.backgroundMode != 0),
                 int(s.backgroundMode == QMRichTextSourceSettings::kBackgroundFullFrame), QMColor2Int(s.borderColor),
                 int(s.useBorder), QMToHundredths(s.outlineScale), s.alignV, s.alignH, s.marginH, s.marginV,
                 QMToHundredths(s.offsetX), QMToHundredths(s.offsetY), s.scrollingMode);
  LStringLongTemplate<char> rtf;
  // The comparison also notices changes made directly to formattedText, as in CopyFrom, which do
  // not go through SetText.
  if (GetRichText(rtf)) {
    // Until the text changes, a partly read RTF goes back as it came: nothing of it is lost.
    const bool unchanged = IsRichTextPartlyRead() && std::strcmp(rtf.GetString(), readRichText_.GetString()) == 0;
    tsprintfappend(record, "&richtext=%U", unchanged ? unreadRichText_.GetString() : rtf.GetString());
  } else {
    SaveFormat(record);
  }
  tsprintfappend(record, "&thumbpos=%i\n", GetThumbPosition());
}

void QMClipText::SaveFormat(LStringLongTemplate<char>& record) const {
  const LFormattedText& text = formattedText;
  // Each count precedes its numbered entries, and LoadFormat runs its loops by these counts. The
  // numbering starts at 0 because font and colour commands refer to their tables by index.
  tsprintfappend(record, "&fonts=%u", text.GetFontCount());
  for (uint32_t i = 0; i < text.GetFontCount(); ++i) tsprintfappend(record, "&font%u=%U", i, text.GetFontInTable(i));
  tsprintfappend(record, "&colors=%u", text.GetColorCount());
  for (uint32_t i = 0; i < text.GetColorCount(); ++i) {
    tsprintfappend(record, "&color%u=%i", i, QMColor2Int(text.GetColorInTable(i)));
  }
  tsprintfappend(record, "&formats=%u", uint32_t(text.GetFormats().GetCount()));
  uint32_t i = 0;
  for (const LTextFormatCommand& command : text.GetFormats()) {
    tsprintfappend(record, "&fmtpos%u=%u&fmtid%u=%i&fmtparam%u=%i", i, command.position, i, command.type, i,
                   command.value);
    ++i;
  }
  tsprintfappend(record, "&text=%U", text.GetText());
}

int QMClipText::Unmarshal(const char* record) {
  LHashTable fields;
  fields.LoadHTTPString(record);
  ReadHandleNameNote(fields);
  ReadFolder(fields);
  ReadStillDuration(fields);

  // Clearing first keeps fonts, colours and formats of an earlier text from mixing with those of
  // the record.
  formattedText.Clear();
  unreadRichText_ = "";
  bool rich = fields.TestFieldExists("richtext");
  // Records without RTF get their formats here and their text further down, so setting the text
  // must leave the formats in place.
  if (!rich) {
    if (fields.TestFieldExists("formats")) {
      LoadFormat(fields);
    } else {
      LoadPlainTextFormat(fields);
    }
  }
  LoadSettings(fields);
  if (rich) {
    const char* rtf = fields.GetParm("richtext", "");
    // The second conversion runs only if the first could not read everything. The original is kept
    // only when there is also an RTF to compare it with, so the two are always stored as a pair.
    if (!LRTFToFormattedText(rtf, formattedText) && GetRichText(readRichText_)) unreadRichText_ = rtf;
  } else {
    LStringLongTemplate<char> text;
    fields.GetString("text", "", text);
    formattedText.SetText(text.GetString());
  }
  ReadThumbPosition(fields);
  SetChanged(true);
  // Missing fields take their defaults, so reading a title always reports 0.
  return 0;
}

void QMClipText::LoadFormat(const LHashTable& fields) {
  char key[48];
  // The counts come from the record and are limited before they drive a loop. A numbered number
  // that is missing reads as 0.
  int fonts = QMClampRecordCount(fields, fields.GetInt("fonts", 0));
  for (int i = 0; i < fonts; ++i) {
    tplsnprintf(key, sizeof key, "font%d", i);
    char name[260];
    fields.GetString(key, "", name);
    formattedText.SetFont(uint32_t(i), name);
  }
  int colours = QMClampRecordCount(fields, fields.GetInt("colors", 0));
  for (int i = 0; i < colours; ++i) {
    tplsnprintf(key, sizeof key, "color%d", i);
    formattedText.SetColor(uint32_t(i), QMInt2Color(fields.GetInt(key, 0)));
  }
  int formats = QMClampRecordCount(fields, fields.GetInt("formats", 0));
  for (int i = 0; i < formats; ++i) {
    tplsnprintf(key, sizeof key, "fmtpos%d", i);
    uint32_t position = uint32_t(fields.GetInt(key, 0));
    tplsnprintf(key, sizeof key, "fmtid%d", i);
    int type = fields.GetInt(key, 0);
    tplsnprintf(key, sizeof key, "fmtparam%d", i);
    formattedText.InsertFormat(position, type, fields.GetInt(key, 0));
  }
}

// For records without format tables: one font, size and colour for the whole text, put into the
// first table entries. A missing size gives 12, while a new clip starts with 10.
void QMClipText::LoadPlainTextFormat(const LHashTable& fields) {
  char face[260];
  fields.GetString("face", "Arial", face);
  formattedText.SetFont(0, face);
  formattedText.InsertFormat(0, kLTextFormatFont, 0);
  formattedText.InsertFormat(0, kLTextFormatSize, fields.GetInt("height", 12));
  formattedText.InsertFormat(0, kLTextFormatColor, 0);
  formattedText.SetColor(0, QMInt2Color(fields.GetInt("color", QMColor2Int(kWhite))));
  // Only a weight of exactly 700 makes the text bold; 600 or 800 leaves it normal.
  if (fields.GetInt("weight", 400) == 700) formattedText.InsertFormat(0, kLTextFormatBold, 1);
  if (fields.GetInt("italic", 0) == 1) formattedText.InsertFormat(0, kLTextFormatItalic, 1);
  if (fields.GetInt("underline", 0) == 1) formattedText.InsertFormat(0, kLTextFormatUnderline, 1);
}

void QMClipText::LoadSettings(const LHashTable& fields) {
  QMRichTextSourceSettings& s = settings;
  bool background = fields.GetBool("usebackground", false);
  bool fullBackground = fields.GetBool("usefullbackground", false);
  // The full-frame flag counts only when the background is switched on at all.
  s.backgroundMode = !background ? QMRichTextSourceSettings::kNoBackground
                     : fullBackground ? QMRichTextSourceSettings::kBackgroundFullFrame
                                      : QMRichTextSourceSettings::kBackgroundBehindText;
  s.backgroundColor = QMInt2Color(fields.GetInt("backgroundcolor", 0));
  s.useBorder = fields.GetBool("useborder", false);
  s.borderColor = QMInt2Color(fields.GetInt("bordercolor", 0));
  // Stored as whole hundredths, the reverse of Marshal: 5 becomes 0.05.
  s.outlineScale = float(fields.GetInt("outlinescale", 5) / 100.0);
  s.alignV = fields.GetInt("valign", 0);
  s.alignH = fields.GetInt("halign", 0);
  s.marginH = fields.GetInt("hmargin", 0);
  s.marginV = fields.GetInt("vmargin", 0);
  s.offsetX = float(fields.GetInt("offsetx", 0) / 100.0);
  s.offsetY = float(fields.GetInt("offsety", 0) / 100.0);
  s.scrollingMode = fields.GetInt("scrollingmode", 0);
  SetChanged(true);
}

LVideoSource QMClipText::OpenSource(const QMProject&, const LVideoFormat& format, QMClipSourceServices& engine,
                                    const QMClipOpenSourceFlags*) const {
  // Each step builds on the one before: background, text over it, then the cut to the region. The
  // background may be marked still only while the text does not scroll. Project and flags are not
  // used, so the flags may be null.
  LVideoSource background = engine.OpenTransparent(format, GetDuration(false), settings.scrollingMode == 0);
  LVideoSource title = engine.OpenRichText(background, formattedText, settings);
  return engine.OpenRegion(title, GetIn(false), GetOut(false));
}

// Titles are silent, so the result is an empty source, which the tests see as an error.
LSoundSource QMClipText::OpenSoundSource(const QMProject&, QMClipSourceServices&) const { return LSoundSource(); }
