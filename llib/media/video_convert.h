// LVideoConvert: opens the sinks of an output file for the export settings and fits the
// stream to them: the disc kinds' frame geometry, the user's resize and frame-rate
// choices, the writer's size, pixel format and frame-rate rules, and the sound brought
// to the sink's rate and speakers with its peaks limited. Failures come back as false;
// the messages are the caller's, except where the sound cannot be written at all.
#pragma once

#include "llib/gen/arrays.h"
#include "llib/gen/process_interface.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sound_source.h"
#include "llib/media/subtitle_container.h"
#include "llib/media/surround_sound_mix.h"
#include "llib/media/video_output_settings.h"
#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"
#include "llib/media/vob_nav_pack.h"

class LVideoConvert {
public:
  LVideoConvert() = delete;

  // Opens the output's sinks; sound when rate and channels are both set. True when the
  // video sink works.
  static bool ConvertBase(LProcessInterface& process, LVideoFormat& format, int sampleRate,
                          unsigned char channels, const char* path, LVideoSink& video, LSoundSink& sound,
                          const LVideoOutputSettings& settings, LVector<NAVPackData>* navPacks,
                          LSubtitleContainer* subtitles);
  // The caller keeps its source; the video sink takes the source's format.
  static bool MatchSinks(LProcessInterface& process, const LVideoFormat& source, int sampleRate,
                         unsigned char channels, const char* path, LVideoSink& video, LSoundSink& sound,
                         const LVideoOutputSettings& settings, bool minimumFramerate);
  // The source is replaced by one that delivers what the video sink takes.
  static bool MatchSources(LProcessInterface& process, LVideoSource& source, int sampleRate,
                           unsigned char channels, const char* path, LVideoSink& video, LSoundSink& sound,
                           const LVideoOutputSettings& settings, LVector<NAVPackData>* navPacks,
                           LSubtitleContainer* subtitles, bool minimumFramerate);
  // With the sound fitted too. A sound the output kind cannot encode fails the whole
  // export (process's error text set, nothing left on disk) rather than writing a file
  // without it. layout: the sound's speakers, unknown for the default of its channels.
  static bool MatchSources(LProcessInterface& process, LVideoSource& video, LSoundSource& sound,
                           const char* path, LVideoSink& videoSink, LSoundSink& soundSink,
                           const LVideoOutputSettings& settings, LVector<NAVPackData>* navPacks,
                           LSubtitleContainer* subtitles, bool minimumFramerate,
                           LSpeakerLayout layout = kLSpeakerLayoutUnknown);
};

// The frame geometry of the disc kinds (VOB, DV, M2TS): the square-pixel size the picture
// is letterboxed into, the size it is then scaled to and the display aspect it is shown
// at. False for other kinds.
struct LDiscFrameGeometry {
  int letterboxWidth, letterboxHeight;
  int width, height;
  LAspectRatio aspect;
};
bool LGetDiscFrameGeometry(const LVideoOutputSettings& settings, LDiscFrameGeometry& geometry);
