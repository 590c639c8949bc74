// QMFileOpeningSourceServices: the sources a sequence's clips open straight from their files,
// pictures and sound, with no render cache between them and their reader; what the export
// tests and benchmarks run on and compare with other tools.
#pragma once

#include "engine/engine_source_services.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/stereo_source.h"
#include "llib/media/video_file.h"
#include "llib/unix/process_interface_void.h"

class QMFileOpeningSourceServices : public QMEngineSourceServices {
public:
  LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) override {
    LProcessInterfaceVoid process;
    return LVideoFile::OpenSource(process, params.filePath.GetString());
  }
  // As the media opener gives it: the file through the stereo stage, in the format asked.
  LVideoSource Open3DVideoSource(const QMVideoFileManagerOpenSourceParams& params) override {
    LProcessInterfaceVoid process;
    LVideoSource file = LVideoFile::OpenSource(process, params.filePath.GetString());
    if (file.Error()) return LVideoSource();
    LVideoSource stereo(new LQMStereo(file, stereoformat_t(params.stereoFormat), stereoformat_t(params.stereoMode),
                                      params.stereoStretch));
    return LConvertVideoFormat(stereo, params.format, false);
  }
  LSoundSource OpenClipSound(uint32_t, const char* path, int in, int out, const LEffectChain&) override {
    LProcessInterfaceVoid process;
    return OpenSoundRegion(LVideoFile::OpenSoundSource(process, path), in, out);
  }
};
