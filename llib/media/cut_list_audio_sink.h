// Records a sound into a new number of the tank: the samples as they come into its
// ".aud" file, their peaks into its ".grf" file. When the sink goes, its owner becomes a
// list of the one segment written.
#pragma once

#include <memory>

#include "llib/media/cut_list_audio.h"
#include "llib/media/sound_peaks_sink.h"
#include "llib/unix/open_file.h"

class LCutListAudioSink : public LSoundSinkBase {
public:
  LCutListAudioSink(LCutListAudio& owner, int sampleRate, unsigned char channels);
  ~LCutListAudioSink() override;

  void Write(const int* buffer, int frames) override;
  // Both files go on from the frame: what follows is written over what was there.
  void Seek(int64_t frame) override;
  bool Finish() override;

private:
  LCutListAudio& owner_;
  LCutListSegment segment_;
  LSharedWriteFile samples_;
  std::unique_ptr<QMSoundPeaksSink> peaks_;
  int64_t bytesPerFrame_;
};
