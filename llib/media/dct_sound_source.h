// Dictation files (".dct"): each audio channel, an embedded WAVE file, is written to a
// temporary file of its own and read from there with the WAVE reader; the channels play
// side by side at the highest of their rates. The temporary files live exactly as long as
// the source. Enciphered dictations are reported as such (no password is asked).
#pragma once

#include <string>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/media/dct_meta_data.h"
#include "llib/media/sound_source.h"

class LDCTSoundSource : public LSoundSourceBase {
public:
  // Error 4: no such file; 3: not readable as a dictation; 6: enciphered; 2: a temporary
  // file could not be written or read back; 1: stopped.
  static LSoundSource Open(LProcessInterface& progress, const char* path);

  LDCTSoundSource();
  ~LDCTSoundSource() override;

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override;
  int64_t GetEndSample() override;

private:
  struct AudioFile {
    std::string path;
    LSoundSource source;
  };

  void Make(LProcessInterface& progress, const char* path);
  LProcessResult Initialise(LProcessInterface& progress, const std::vector<LDCTAudioData>& channels);

  std::vector<AudioFile> files_;
  std::vector<int> buffer_;
};
