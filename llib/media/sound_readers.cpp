#include "llib/media/sound_readers.h"

#include "llib/media/dct_sound_source.h"
#include "llib/media/gsm_file.h"
#include "llib/media/moh_source.h"
#include "llib/media/sound_file_openers.h"
#include "llib/media/voc_file.h"
#include "llib/media/wave_format_openers.h"

namespace {

LProcessResult Result(LSoundSource& source, const LSoundSource& made) {
  source = made;
  return made.Error() ? kLProcessFailed : kLProcessCompleted;
}

LProcessResult OpenGSM(LSoundSource& source, const char* path, const char*, LProcessInterface&) {
  return Result(source, LGSMFile::OpenSource(path));
}

LProcessResult OpenVoc(LSoundSource& source, const char* path, const char*, LProcessInterface&) {
  return Result(source, LVocFile::OpenSource(path));
}

LProcessResult OpenMOH(LSoundSource& source, const char* path, const char*, LProcessInterface&) {
  return Result(source, LMOHSource::OpenSource(path));
}

LProcessResult OpenDCT(LSoundSource& source, const char* path, const char*, LProcessInterface& progress) {
  source = LDCTSoundSource::Open(progress, path);
  if (!source.Error()) return kLProcessCompleted;
  return progress.IsToStop() ? kLProcessStopped : kLProcessFailed;
}

}  // namespace

void LInstallSoundReaders() {
  LWaveSetFormatOpener(49, LGSMWaveOpenSource);
  LSoundFileSetOpener(".gsm", OpenGSM);
  LSoundFileSetOpener(".voc", OpenVoc);
  LSoundFileSetOpener(".moh", OpenMOH);
  LSoundFileSetOpener(".dct", OpenDCT);
}
