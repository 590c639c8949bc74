// QMClipSound: the sound of a media file (clip kind 5), with the sample rate and channel
// count of the decoded sound that the import measured. It plays from the engine's sound
// cache; a video file's sound clip is linked to the file's video clip.
#pragma once

#include "project/clip_file.h"

class QMClipSound : public QMClipFile {
public:
  QMClipSound() : QMClipFile(kQMClipSound) {}
  QMClipSound(const QMClipSound& other) = default;

  QMClip* Clone() const override { return new QMClipSound(*this); }
  void Marshal(LStringLongTemplate<char>& record) const override;
  int Unmarshal(const char* record) override;
  // A sound has no picture: a source in error.
  LVideoSource OpenSource(const QMProject& project, const LVideoFormat& format, QMClipSourceServices& engine,
                          const QMClipOpenSourceFlags* flags) const override;
  // The cached sound cut to in..out with the chain, at the chain's speed.
  LSoundSource OpenSoundSource(const QMProject& project, QMClipSourceServices& engine) const override;
  void GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                const QMTrackClip* placement) const override;

  // "Audio channels" and "Audio sample rate (Hz)".
  unsigned GetPropertyCount() const override { return 2; }
  const char* GetPropertyName(unsigned long index) const override;
  void GetPropertyString(unsigned long index, char* buffer) const override;

  int sampleRate = 0;
  int channels = 0;
};
