// LVideoFile: the one door through which the program opens a media file as a video
// source, a sound source or both. Files with an ignored extension and empty files
// are refused without being read; the decoding manager of the file is shared by the
// sources made from it and lives as long as they do; rotated video comes out
// upright. Every failure gives error sources (code 1), never a message.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/gen/arrays.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sound_source.h"
#include "llib/media/subtitle_container.h"
#include "llib/media/video_output_settings.h"
#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"
#include "llib/media/vob_nav_pack.h"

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

  // The two sinks of an output file: our own writer where it takes the settings, else
  // (or when it cannot start) the library writer. Both sinks closed when neither works.
  // The pass number and statistics are the library writer's; the navigation packs and
  // subtitles go to whichever writer is used.
  static void OpenFFMPEGSink(LProcessInterface& process, const char* path, const LVideoFormat& format,
                             int sampleRate, unsigned char channels, const LVideoOutputSettings& settings,
                             LVideoSink& video, LSoundSink& sound, int pass, void* statistics,
                             LVector<NAVPackData>* navPacks, LSubtitleContainer* subtitles);
  // The video sink alone; an error sink when nothing works.
  static LVideoSink OpenFFMPEGSink(LProcessInterface& process, const char* path, const LVideoFormat& format,
                                   const LVideoOutputSettings& settings, int pass, void* statistics,
                                   LVector<NAVPackData>* navPacks, LSubtitleContainer* subtitles);
  // Only AVI of "AVI_Type" 0, at the settings' own sound rate and channels; both closed
  // otherwise.
  static void OpenAVISink(LProcessInterface& process, const char* path, const LVideoFormat& format,
                          const LVideoOutputSettings& settings, LVideoSink& video, LSoundSink& sound);
  static LVideoSink OpenAVISink(LProcessInterface& process, const char* path, const LVideoFormat& format,
                                const LVideoOutputSettings& settings);
};
