// QMTrackClip: clip kind 7, a project clip placed on a track of a sequence. It names the
// clip it shows by handle, stands at an offset on the sequence's timeline, and carries its
// own in and out points (source time of the shown clip), effect chain, fade-in, the
// transition that starts at it and the link to its partner track clip (a video's sound).
#pragma once

#include <cstdint>

#include "project/clip.h"

class QMTrackClip : public QMClip {
public:
  // A fresh handle, the shown clip's handle and its base fields (name, bin, region, full
  // length, chain, link...), no transition, no fade-in, at the offset.
  QMTrackClip(const QMClip& shown, int offset);
  // The same placement, same handle.
  QMTrackClip(const QMTrackClip& other) = default;

  QMClip* Clone() const override { return new QMTrackClip(*this); }
  // "h", "horiginalclip", "name", "offset", "in", "out", "hlinked", "fadeinduration",
  // "thumbpos"; no line end (the project file adds the track).
  void Marshal(LStringLongTemplate<char>& record) const override;
  // Every key defaults to the current value; "voll"/"volr" of older files (thousandths of
  // a dB) become the chain's volumes. Always 0.
  int Unmarshal(const char* record) override;
  // The shown clip's picture (a still lasting as long as the placement, a nested sequence
  // with its whole length) cut to the region, through the own effects and speed.
  LVideoSource OpenSource(const QMProject& project, const LVideoFormat& format, QMClipSourceServices& engine,
                          const QMClipOpenSourceFlags* flags) const override;
  LSoundSource OpenSoundSource(const QMProject& project, QMClipSourceServices& engine) const override {
    return OpenSoundSource(project, engine, false);
  }
  // The shown clip's sound (a video's through its linked track clip) cut to the region at
  // the own speed; in error when the clip or the placement's track is unknown.
  LSoundSource OpenSoundSource(const QMProject& project, QMClipSourceServices& engine, bool scrubbing) const;
  void GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                const QMTrackClip* placement) const override;

  // Tracks keep their clips in this order.
  bool operator<(const QMTrackClip& other) const { return offset < other.offset; }

  // offset + GetDuration, or offset + the full length while in..out is empty.
  int GetOffsetEnd(bool timeline) const;

  uint32_t shownClip = 0;   // the project clip it shows ("horiginalclip")
  int32_t offset = 0;       // start on the sequence's timeline, ms
  uint32_t transition = 0;  // the transition that starts here (this is its clip A)
  int32_t fadeInDuration = 0;  // ms of timeline time
};
