// QMClipVideo: the picture of a video file (clip kind 3). Its length is the file's, as
// the import measured it; a file with sound also gives a sound clip, linked to this one,
// whose sound this clip plays.
#pragma once

#include "project/clip_image.h"

class QMClipVideo : public QMClipImage {
public:
  QMClipVideo() : QMClipImage(kQMClipVideo) {}
  QMClipVideo(const QMClipVideo& other) = default;

  QMClip* Clone() const override { return new QMClipVideo(*this); }
  void Marshal(LStringLongTemplate<char>& record) const override;
  int Unmarshal(const char* record) override;
  // From the preview cache when the options ask for it and it covers the whole file,
  // else the file through the shared opener.
  LVideoSource OpenSource(const QMProject& project, const LVideoFormat& format, QMClipSourceServices& engine,
                          const QMClipOpenSourceFlags* flags) const override;
  // The sound of the linked sound clip; in error without one.
  LSoundSource OpenSoundSource(const QMProject& project, QMClipSourceServices& engine) const override;
};
