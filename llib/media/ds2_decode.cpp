/*
 * Decodes a DS2 dictation into a temporary raw file and can open that file as a sound source.
 * Process converts a temporary copy of the input and fills in the output path and sample rate;
 * LDS2OpenSource relies on both to wrap the result.
 */
#include "llib/media/ds2_decode.h"

#include <unistd.h>

#include <string>

#include "llib/media/ds2_data_block.h"
#include "llib/media/raw_file_source.h"
#include "llib/media/sample_codecs.h"
#include "llib/media/wave_delete_when_closed.h"
#include "llib/unix/open_file.h"

LProcessResult Process(LProcessInterface& progress, LDS2DecodeData& job) {
  job.outputPath[0] = 0;
  LFilePathBuffer name;
  LFile::_GetFileFromPath(name, job.inputPath);
  progress.SetStatus("Decoding DSS File", 0);
  progress.SetStatus(name, 1);
  LFilePathBuffer copy;
  if (!LFile::GetTempFilePathWithExt(copy, ".ds2")) return kLProcessFailed;
  if (!LFile::CopyFile(job.inputPath, copy)) {
    unlink(copy);
    return kLProcessFailed;
  }
  std::string output(copy);
  // The copy's name ends in the four characters .ds2, so x.ds2 becomes x.raw in the same folder.
  output.replace(output.size() - 4, 4, ".raw");
  snprintf(job.outputPath, sizeof job.outputPath, "%s", output.c_str());
  int lastType = 0;
  int64_t blocks = LDS2DataBlock::Convert(progress, copy, job.outputPath, &lastType);
  // One rate serves the whole file, chosen by the type of the last decoded data block.
  job.sampleRate = lastType == 6 ? 16000 : 12000;
  unlink(copy);
  if (blocks > 0) return kLProcessCompleted;
  // Convert has already created the output file, so it must be removed when no data block was
  // decoded.
  unlink(job.outputPath);
  job.outputPath[0] = 0;
  return kLProcessFailed;
}

LSoundSource LDS2OpenSource(LProcessInterface& progress, const char* path) {
  LDS2DecodeData job{path};
  if (Process(progress, job) != kLProcessCompleted) return LSoundSource(kLSoundErrorInputFailed);
  LSharedReadFile file(job.outputPath);
  LSoundSource raw(new LRawFileDataSoundSource<LSF16>(file, job.sampleRate, 1, 0xFFFFFFFFu));
  return LSoundSource(new LWavSourceDeleteWhenClosed(raw, job.outputPath));
}
