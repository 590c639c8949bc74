// QMClipText: a title (clip kind 4): formatted text drawn with its layout over a
// transparent frame. Its length is the user's choice. The record keeps the text as RTF;
// while no RTF codec is installed it keeps the text, its format commands and its tables
// in the fields that older records used, so nothing of a title is lost.
#pragma once

#include "llib/effects/rich_text_source_settings.h"
#include "llib/gen/formatted_text.h"
#include "project/clip.h"

class QMClipText : public QMClip {
public:
  // White 10-point Arial, centred, with a black outline.
  QMClipText();
  QMClipText(const QMClipText& other) = default;

  QMClip* Clone() const override { return new QMClipText(*this); }
  // From another text clip its layout and text as well; another kind is ignored.
  void CopyFrom(const QMClip& other) override;
  void Marshal(LStringLongTemplate<char>& record) const override;
  int Unmarshal(const char* record) override;
  LVideoSource OpenSource(const QMProject& project, const LVideoFormat& format, QMClipSourceServices& engine,
                          const QMClipOpenSourceFlags* flags) const override;
  LSoundSource OpenSoundSource(const QMProject& project, QMClipSourceServices& engine) const override;
  void GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                const QMTrackClip* placement) const override;

  // Font 0 Arial, colour 0 white, and at position 0 font 0, size 10, colour 0.
  void SetDefaultFormat();
  // Replaces the plain text; the format commands stay.
  void SetText(const char* text);
  // Replaces the formatted text with what the RTF holds; false when it could not be read.
  bool SetRichText(const char* rtf);
  // The formatted text as RTF; false (and empty) without an RTF codec.
  bool GetRichText(LStringLongTemplate<char>& rtf) const;

  // Parts of Unmarshal that the reader of old projects uses too: the tables and commands
  // of "fonts", "colors" and "formats"; the one-format text of older records ("face",
  // "height", "color", "weight", "italic", "underline"); and the layout.
  void LoadFormat(const LHashTable& fields);
  void LoadPlainTextFormat(const LHashTable& fields);
  void LoadSettings(const LHashTable& fields);

  // Appends the fonts, colours and format commands of the text, then the plain text: the
  // record's fields of a title kept without RTF, and the text of its render state.
  void SaveFormat(LStringLongTemplate<char>& text) const;

  // True when the record's RTF could not be read whole: the text holds what was read, and
  // the record keeps the RTF as it came until the text changes.
  bool IsRichTextPartlyRead() const { return unreadRichText_.GetLength() != 0; }

  LFormattedText formattedText;
  QMRichTextSourceSettings settings;

private:
  // The RTF as the record held it, and the RTF of what was read from it.
  LStringLongTemplate<char> unreadRichText_;
  LStringLongTemplate<char> readRichText_;
};
