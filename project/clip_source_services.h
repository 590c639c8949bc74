// QMClipSourceServices: what a clip asks of the layers around the project model when it
// becomes a source: the engine's shared media opener and its render and sound caches, and
// the source stages (format conversion, region cuts, blank, transparent and gradient
// frames, titles, sound speed change) that the media, effects and audio layers provide.
// The engine implements it and is handed to every clip's OpenSource; the project model
// never sees the engine itself. Every open that fails gives a source in error.
#pragma once

#include <cstdint>

#include "llib/effects/effect_chain.h"
#include "llib/effects/rich_text_source_settings.h"
#include "llib/effects/text_title_settings.h"
#include "llib/gen/gui_color.h"
#include "llib/gen/point.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_source.h"
#include "project/video_file_open_params.h"

class LFormattedText;
class QMClip;
class QMProject;
class QMSequence;
class QMTrack;
struct QMSequenceOpenSourceFlags;

class QMClipSourceServices {
public:
  virtual ~QMClipSourceServices() = default;

  // The shared media opener: still images, videos and their stereoscopic forms.
  virtual LVideoSource OpenImageSource(const QMVideoFileManagerOpenSourceParams& params) = 0;
  virtual LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) = 0;
  virtual LVideoSource Open3DImageSource(const QMVideoFileManagerOpenSourceParams& params) = 0;
  virtual LVideoSource Open3DVideoSource(const QMVideoFileManagerOpenSourceParams& params) = 0;
  // The preview-cache frames of a video clip (the clip as the cache renders it: its whole
  // file, no effects) when cache files cover its whole render identity; in error otherwise.
  virtual LVideoSource OpenFullyCachedVideo(const QMClip& clip, const QMProject& project) = 0;
  // The decoded sound of a file from the sound cache, cut to in..out (ms) with the chain;
  // an empty source when it is not cached.
  virtual LSoundSource OpenClipSound(uint32_t clip, const char* path, int in, int out, const LEffectChain& chain) = 0;
  // The program-wide setting that opens ordinary pictures as stereoscopic sources.
  virtual bool IsConvert2DToPseudo3D() = 0;

  // Source stages.
  virtual LVideoSource ConvertVideoFormat(const LVideoSource& source, const LVideoFormat& format, bool keepAspect) = 0;
  // Only start..end (ms) of the source.
  virtual LVideoSource OpenRegion(const LVideoSource& source, int start, int end) = 0;
  virtual LVideoSource OpenTransparent(const LVideoFormat& format, int length, bool still) = 0;
  virtual LVideoSource OpenBlankFrameAlpha(const LVideoFormat& format, const LGuiColorAlpha& colour, int length,
                                           bool still) = 0;
  // A linear gradient through count colour stops between two points given as fractions
  // of the frame.
  virtual LVideoSource OpenGradient(const LVideoFormat& format, const LGuiColorRef* colours, const float* positions,
                                    unsigned long count, const LPointTemplate<float>& from,
                                    const LPointTemplate<float>& to, int length, bool still) = 0;
  // The formatted text drawn with its layout over the background.
  virtual LVideoSource OpenRichText(const LVideoSource& background, const LFormattedText& text,
                                    const QMRichTextSourceSettings& settings) = 0;
  // The plain text of the settings over the background in a font of that pixel size, kept
  // the margins (percent of the width and the height) from the frame's edges.
  virtual LVideoSource OpenTextOverlay(const LVideoSource& background, const LTextTitleEffectSettings& settings,
                                       int pixelSize, int horizontalMargin, int verticalMargin) = 0;
  // The sound at the chain's speed, its pitch kept or changed as the chain says.
  virtual LSoundSource ApplySoundSpeedChange(const LSoundSource& source, const LEffectChain& chain) = 0;
  // The same, cheaper, for scrubbing.
  virtual LSoundSource ApplySoundSpeedChangeForScrubbing(const LSoundSource& source, const LEffectChain& chain) = 0;

  // Whole sequences and tracks: the engine's sources over a copy of the sequence.
  virtual LVideoSource OpenSequenceVideoSource(const QMSequence& sequence, const QMProject& project,
                                               const LVideoFormat& format, const QMSequenceOpenSourceFlags& flags) = 0;
  // The mixed sound, at the sequence's own speed.
  virtual LSoundSource OpenSequenceSoundSource(const QMSequence& sequence, const QMProject& project,
                                               bool scrubbing) = 0;
  // The mixed sound of one track's clips with volumes, pans and fades.
  virtual LSoundSource OpenTrackSoundSource(const QMTrack& track, const QMProject& project, bool scrubbing) = 0;
  // Frames at a fixed rate, for the stages after it that work frame by frame.
  virtual LVideoSource OpenFixedFramerate(const LVideoSource& source, double frameRate) = 0;
  // The clip's effect chain on the source, converted to the format; the flag asks for
  // rendering in the background.
  virtual LVideoSource OpenEffects(const LVideoSource& source, const QMClip& clip, const LVideoFormat& format,
                                   bool background) = 0;
  // Played at a speed factor (backwards when negative), in the format.
  virtual LVideoSource OpenSpeedChange(const LVideoSource& source, double speed, const LVideoFormat& format) = 0;
  // Only start..end (ms) of the sound.
  virtual LSoundSource OpenSoundRegion(const LSoundSource& source, int start, int end) = 0;
};
