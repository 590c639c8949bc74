// LVideoFile: the one door through which the program opens a media file as a video
// source, a sound source or both. Files with an ignored extension and empty files
// are refused without being read; the decoding manager of the file is shared by the
// sources made from it and lives as long as they do; rotated video comes out
// upright. Every failure gives error sources (code 1), never a message.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_source.h"

class LFFMPEGSourceManagerBase;

class LVideoFile {
public:
  LVideoFile() = delete;

  static LVideoSource OpenSource(LProcessInterface& process, const char* path);
  // The file's video alone.
  static LVideoSource OpenFFMPEGSource(LProcessInterface& process, const char* path, void* unused);
  // Both outputs closed first; nothing for a file without video.
  static void OpenSource(LProcessInterface& process, const char* path, LVideoSource& video,
                         LSoundSource& sound, const char* unused);
  static void OpenFFMPEGSource(LProcessInterface& process, const char* path, LVideoSource& video,
                               LSoundSource& sound);
  // channelLayout: the library's channel mask of the sound, when the file has some.
  static void OpenFFMPEGSource(LProcessInterface& process, const char* path, LVideoSource& video,
                               LSoundSource& sound, uint64_t& channelLayout);

  // Also refuses paths of disc titles ("DVD:").
  static LSoundSource OpenSoundSource(LProcessInterface& process, const char* path);
  static LSoundSource OpenFFMPEGSoundSource(LProcessInterface& process, const char* path,
                                            uint64_t& channelLayout);

  // Whether the chosen sound stream can be decoded: it needs no component, or the
  // component it needs is installed.
  static bool InstallFFMPEGSoundComponent(LProcessInterface& process,
                                          LFFMPEGSourceManagerBase& manager, int ordinal,
                                          bool usableOnly);
  // Whether the file opens and has a main video stream.
  static bool IsFFMPEGVideoStreamAvailable(const char* path);
};
