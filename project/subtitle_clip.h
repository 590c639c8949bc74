// QMSubtitleClip: one subtitle of a sequence's subtitle track, a text clip (kind 4) shown
// from its start offset on the sequence's timeline for its duration (out - in, with the
// in point kept at 0): its text and plain-text style, and the margins (percent of the
// frame) that place it. Its picture is one transparent frame with the text drawn on it.
#pragma once

#include <cstdint>

#include "llib/effects/text_title_settings.h"
#include "project/clip.h"

class QMSubtitleClip : public QMClip {
public:
  // The user's last text style ("VideoEffects"), then Arial at 18 %, centred both ways,
  // outlined in black, no margins.
  QMSubtitleClip();
  QMSubtitleClip(const QMSubtitleClip& other) = default;

  // The full length and the out point both.
  int SetDuration(int value) override {
    QMClip::SetDuration(value);
    return SetOut(value);
  }
  int64_t GetOffsetEnd() const { return int64_t(startOffset) + GetDuration(false); }
  bool operator<(const QMSubtitleClip& other) const { return startOffset < other.startOffset; }

  void SetText(const char* text);
  void SetSettings(const LTextTitleEffectSettings& value);

  QMClip* Clone() const override { return new QMSubtitleClip(*this); }
  // From another subtitle its settings and margins as well; the start offset stays.
  void CopyFrom(const QMClip& other) override;
  void Marshal(LStringLongTemplate<char>& record) const override;
  int Unmarshal(const char* record) override;
  // A still transparent frame of the clip's length with the text drawn, cut to in..out.
  LVideoSource OpenSource(const QMProject& project, const LVideoFormat& format, QMClipSourceServices& engine,
                          const QMClipOpenSourceFlags* flags) const override;
  LSoundSource OpenSoundSource(const QMProject&, QMClipSourceServices&) const override { return LSoundSource(); }
  void GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                const QMTrackClip* placement) const override;

  // The font's pixel size on a frame of that height; a stored size outside 1..100 % is
  // drawn held to it.
  int GetPixelSize(int frameHeight) const;

  LTextTitleEffectSettings settings;
  int32_t horizontalMargin = 0;
  int32_t verticalMargin = 0;
  int32_t startOffset = 0;  // ms on the sequence's timeline
};
