/*
 * Saves a subtitle clip as a line of key=value pairs, reads it back, and opens it as a picture.
 * One helper writes the style keys for both the saved record and the render state, so a style key
 * added there reaches both, while reading it back needs its own line in Unmarshal. Opening stacks
 * three engine calls, in which the text is drawn on a transparent background and the result is cut
 * to the clip's in and out points.
 */
#include "project/subtitle_clip.h"

#include <algorithm>
#include <cstring>

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/clip_source_services.h"
#include "project/colour_int.h"

namespace {

// Keys "color" to "vmargin" of the record, shared by the record and the render state.
void AppendStyle(LStringLongTemplate<char>& text, const QMSubtitleClip& clip) {
  const LTextTitleEffectSettings& s = clip.settings;
  // The 19 arguments must follow the order and types of the conversions. The border colour is
  // written twice, as bordercolor and as outline; Unmarshal reads only the first.
  tsprintfappend(text,
                 "&color=%i&backgroundcolor=%i&usebackground=%i&usefullbackground=%i&bordercolor=%i&useborder=%i"
                 "&height=%i&weight=%i&underline=%i&italic=%i&face=%U&strikeout=%i&charset=%i&wrap=%i"
                 "&outline=%i&valign=%i&halign=%i&hmargin=%i&vmargin=%i",
                 QMColor2Int(s.textColor), QMColor2Int(s.backColor), int(s.background), int(s.fullBackground),
                 QMColor2Int(s.borderColor), int(s.border), s.heightPercent, s.weight, int(s.underline),
                 int(s.italic), s.face.c_str(), int(s.strikeOut), s.charSet, int(s.wrap), QMColor2Int(s.borderColor),
                 s.verticalAlign, s.horizontalAlign, clip.horizontalMargin, clip.verticalMargin);
}

}  // namespace

// The settings constructor loads the user's style, so the assignments must come after it to win.
// What they do not touch, such as weight and text colour, stays the user's.
QMSubtitleClip::QMSubtitleClip() : QMClip(kQMClipText), settings("VideoEffects") {
  settings.SetFace("Arial");
  settings.heightPercent = 18;
  settings.verticalAlign = 1;
  settings.horizontalAlign = 1;
  settings.border = true;
  settings.borderColor = LGuiColorRef(0, 0, 0);
}

// Null is taken as empty text.
void QMSubtitleClip::SetText(const char* text) {
  settings.text = text ? text : "";
  SetChanged(true);
}

// The text is part of the settings and is replaced with them, so a caller that sets both must call
// SetText second.
void QMSubtitleClip::SetSettings(const LTextTitleEffectSettings& value) {
  settings = value;
  SetChanged(true);
}

void QMSubtitleClip::CopyFrom(const QMClip& other) {
  if (&other == this || other.GetType() != GetType()) return;
  // Another class can share this clip's type number. For such a clip the cast gives null, and only
  // the part that QMClip copies is taken over.
  const auto* subtitle = dynamic_cast<const QMSubtitleClip*>(&other);
  QMClip::CopyFrom(other);
  if (!subtitle) return;
  settings = subtitle->settings;
  horizontalMargin = subtitle->horizontalMargin;
  verticalMargin = subtitle->verticalMargin;
}

// Names, notes and text go through %U, so an ampersand in them does not start a new field. The
// line feed at the end closes the record.
void QMSubtitleClip::Marshal(LStringLongTemplate<char>& record) const {
  record = "";
  tsprintfappend(record, "h=%i&type=%i&name=%U&note=%U&hfolder=%i&duration=%i", int(handle), GetType(), GetName(),
                 GetNote(), int(GetFolder()), GetMaxDuration(false));
  AppendStyle(record, *this);
  tsprintfappend(record, "&text=%U&thumbpos=%i\n", settings.text.GetString(), GetThumbPosition());
}

// A missing key does not mean the constructor's default: the height falls to 12 rather than 18,
// both alignments to 0 and the border to off. Colours and the character set keep the value the
// clip already has. The type in the record is not read.
int QMSubtitleClip::Unmarshal(const char* record) {
  LHashTable fields;
  fields.LoadHTTPString(record);
  ReadHandleNameNote(fields);
  ReadFolder(fields);
  ReadStillDuration(fields);
  LTextTitleEffectSettings& s = settings;
  s.textColor = QMInt2Color(fields.GetInt("color", QMColor2Int(s.textColor)));
  s.backColor = QMInt2Color(fields.GetInt("backgroundcolor", QMColor2Int(s.backColor)));
  // Only the value 1 switches a flag on; a 2 reads as off, like a missing key.
  s.background = fields.GetInt("usebackground", 0) == 1;
  s.fullBackground = fields.GetInt("usefullbackground", 0) == 1;
  s.borderColor = QMInt2Color(fields.GetInt("bordercolor", QMColor2Int(s.borderColor)));
  s.border = fields.GetInt("useborder", 0) == 1;
  s.heightPercent = fields.GetInt("height", 12);
  s.weight = fields.GetInt("weight", 400);
  s.underline = fields.GetInt("underline", 0) == 1;
  s.italic = fields.GetInt("italic", 0) == 1;
  char face[260];
  fields.GetString("face", "Arial", face);
  s.SetFace(face);
  s.strikeOut = fields.GetInt("strikeout", 0) == 1;
  s.charSet = fields.GetInt("charset", s.charSet);
  s.wrap = fields.GetInt("wrap", 0) == 1;
  s.verticalAlign = fields.GetInt("valign", 0);
  s.horizontalAlign = fields.GetInt("halign", 0);
  horizontalMargin = fields.GetInt("hmargin", 0);
  verticalMargin = fields.GetInt("vmargin", 0);
  fields.GetString("text", "", s.text);
  ReadThumbPosition(fields);
  SetChanged(true);
  return 0;
}

int QMSubtitleClip::GetPixelSize(int frameHeight) const {
  // Integer division drops the fraction: 10 % of 576 lines is 57 pixels. A stored 250 counts as
  // 100 and a stored 0 as 1, while the setting itself is left alone.
  return std::clamp(settings.heightPercent, 1, 100) * frameHeight / 100;
}

LVideoSource QMSubtitleClip::OpenSource(const QMProject&, const LVideoFormat& format, QMClipSourceServices& engine,
                                        const QMClipOpenSourceFlags*) const {
  // The background spans the clip's whole duration, because the in and out points are applied only
  // by the region at the end.
  LVideoSource background = engine.OpenTransparent(format, GetDuration(false), true);
  LVideoSource text = engine.OpenTextOverlay(background, settings, GetPixelSize(format.imageFormat.height),
                                             horizontalMargin, verticalMargin);
  return engine.OpenRegion(text, GetIn(false), GetOut(false));
}

void QMSubtitleClip::GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                              const QMTrackClip* placement) const {
  QMClip::GetState(state, project, start, end, enabledOnly, placement);
  // The style and text follow the common part, so two clips that differ only in their text still
  // give different states.
  AppendStyle(state.text, *this);
  tsprintfappend(state.text, "&text=%U", settings.text.GetString());
}
