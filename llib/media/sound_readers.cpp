/*
 * Fills two registries, one keyed by WAVE format tag and one by file extension, with adapters
 * around the individual decoders. An extension opener reports completed, failed or stopped and,
 * except when the DART decoding step itself does not complete, also hands back the source it made,
 * so a failed source can still tell its error code. The adapters with no use for the temporary
 * path or the progress interface leave those parameters unnamed.
 */
#include "llib/media/sound_readers.h"

#include <unistd.h>

#include "llib/media/dart_decode.h"
#include "llib/media/dct_sound_source.h"
#include "llib/media/ds2_decode.h"
#include "llib/media/gen_source_open.h"
#include "llib/media/gsm_file.h"
#include "llib/media/moh_source.h"
#include "llib/media/mp3_source.h"
#include "llib/media/sound_file_openers.h"
#include "llib/media/wave_delete_when_closed.h"
#include "llib/media/voc_file.h"
#include "llib/media/wave_format_openers.h"

namespace {

LProcessResult Result(LSoundSource& source, const LSoundSource& made) {
  source = made;
  return made.Error() ? kLProcessFailed : kLProcessCompleted;
}

// Unlike MP3 inside a WAVE file, a refused .mp3 keeps the reader's own error code.
LProcessResult OpenMP3(LSoundSource& source, const char* path, const char*, LProcessInterface&) {
  return Result(source, LMP3File::OpenSource(path, false));
}

// MP3 in a WAVE file is the stream of its data chunk. What our decoder refuses goes on to
// the library decoders.
LSoundSource OpenMP3InWave(const LWaveDataInfo& data) {
  // The stream starts at the file's current offset, so data.file must still stand at the beginning
  // of the chunk's data here.
  LSoundSource source(new LMP3Source(data.path, data.file->Tell64(), data.dataSize));
  if (source.GetErrorCode() == kLSoundErrorBadFormat) return LSoundSource(kLSoundErrorNeedsDecoder);
  return source;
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
  // Asked only after a failure: a source that opened counts as completed even if a stop was
  // requested meanwhile.
  return progress.IsToStop() ? kLProcessStopped : kLProcessFailed;
}

// The WAVE reader leaves TrueSpeech to the library decoders, so the written file is
// opened through the opener as any WAVE file needing a decoder would be.
LProcessResult OpenDart(LSoundSource& source, const char* path, const char* tempPath, LProcessInterface& progress) {
  LProcessResult result = Process(progress, LPCDartDecode{path, tempPath});
  if (result != kLProcessCompleted) return result;
  LSoundSource decoded;
  result = LGenSourceOpenProcess(progress, decoded, tempPath, "");
  if (result != kLProcessCompleted) {
    // No wrapper exists yet that would delete the temporary file, so this path removes it; on
    // success that duty passes to LWavSourceDeleteWhenClosed.
    unlink(tempPath);
    source = decoded;
    return result;
  }
  source = LSoundSource(new LWavSourceDeleteWhenClosed(decoded, tempPath));
  return kLProcessCompleted;
}

LProcessResult OpenDS2(LSoundSource& source, const char* path, const char*, LProcessInterface& progress) {
  source = LDS2OpenSource(progress, path);
  if (!source.Error()) return kLProcessCompleted;
  return progress.IsToStop() ? kLProcessStopped : kLProcessFailed;
}

}  // namespace

void LInstallSoundReaders() {
  // The keys are WAVE format tags; decimal 49 is 0x31.
  LWaveSetFormatOpener(49, LGSMWaveOpenSource);
  LWaveSetFormatOpener(0x55, OpenMP3InWave);
  LSoundFileSetOpener(".mp3", OpenMP3);
  LSoundFileSetOpener(".gsm", OpenGSM);
  LSoundFileSetOpener(".voc", OpenVoc);
  LSoundFileSetOpener(".moh", OpenMOH);
  LSoundFileSetOpener(".dct", OpenDCT);
  LSoundFileSetOpener(".dart", OpenDart);
  LSoundFileSetOpener(".ds2", OpenDS2);
}
