/*
 * Builds the picture stages that clips stack on one another: some make a picture from a format and
 * a length, the others take a source and answer a new one that works on it. The operations use no
 * member of the services, so they need no render cache and can be called in whatever order a clip
 * requires. Failure travels as a source in error, which callers find with Error() on the result.
 */
#include "engine/effect_video_source.h"
#include "engine/engine_source_services.h"
#include "engine/rich_text_source.h"
#include "engine/text_overlay_source.h"
#include "llib/effects/gradient_source.h"
#include "llib/media/blank_frame_alpha_source.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/fixed_framerate_source.h"
#include "llib/media/region_video_source.h"
#include "llib/media/video_speed_change.h"

LVideoSource QMEngineSourceServices::ConvertVideoFormat(const LVideoSource& source,
                                                        const LVideoFormat& format,
                                                        bool keepAspect) {
  // The result takes its size from the format: an 8x4 BGRA source asked for as 4x2 BGR comes out 4
  // wide.
  return LConvertVideoFormat(source, format, keepAspect);
}

LVideoSource QMEngineSourceServices::OpenRegion(const LVideoSource& source, int start, int end) {
  // Start may lie after end: 800 to 200 over a source of 1000 ms gives a region of 600 ms, not an
  // error.
  return QMRegionVideoSource::OpenSource(source, start, end);
}

LVideoSource QMEngineSourceServices::OpenTransparent(const LVideoFormat& format, int length,
                                                     bool still) {
  return LOpenTransparentSource(format, length, still);
}

LVideoSource QMEngineSourceServices::OpenBlankFrameAlpha(const LVideoFormat& format,
                                                         const LGuiColorAlpha& colour, int length,
                                                         bool still) {
  return LVideoSource(new LBlankFrameAlphaSource(format, colour, length, still));
}

LVideoSource QMEngineSourceServices::OpenFixedFramerate(const LVideoSource& source,
                                                        double frameRate) {
  // A constructor has no way to answer an empty source, so a failed input is turned away here
  // before the stage is built on it.
  if (source.Error()) return LVideoSource();
  return LVideoSource(new LFixedFramerateSource(source, frameRate));
}

LVideoSource QMEngineSourceServices::OpenEffects(const LVideoSource& source, const QMClip& clip,
                                                 const LVideoFormat& format, bool background) {
  return QMEffectVideoSource::OpenSource(source, clip, format, background);
}

LVideoSource QMEngineSourceServices::OpenSpeedChange(const LVideoSource& source, double speed,
                                                     const LVideoFormat& format) {
  return LVideoSpeedChange::OpenSource(source, speed, format);
}

LVideoSource QMEngineSourceServices::OpenGradient(const LVideoFormat& format, const LGuiColorRef* colours,
                                                  const float* positions, unsigned long count,
                                                  const LPointTemplate<float>& from,
                                                  const LPointTemplate<float>& to, int length, bool still) {
  return LOpenGradientSource(format, colours, positions, count, from, to, length, still);
}

LVideoSource QMEngineSourceServices::OpenRichText(const LVideoSource& background,
                                                  const LFormattedText& text,
                                                  const QMRichTextSourceSettings& settings) {
  return QMRichTextSource::OpenSource(background, text, settings);
}

LVideoSource QMEngineSourceServices::OpenTextOverlay(const LVideoSource& background,
                                                     const LTextTitleEffectSettings& s, int pixelSize,
                                                     int horizontalMargin, int verticalMargin) {
  // The three settings are independent bits: a title with a border and a full background gives
  // kOutline | kFullBackground, and one with none of them gives 0.
  const unsigned char mode = (s.border ? LTextOverlaySource::kOutline : 0) |
                             (s.background ? LTextOverlaySource::kTextBackground : 0) |
                             (s.fullBackground ? LTextOverlaySource::kFullBackground : 0);
  // One marginPercent serves both axes at opening; the caller's separate horizontal and vertical
  // margins are set afterwards.
  LVideoSource opened = LTextOverlaySource::OpenSource(
      background, s.text.GetString(), s.verticalAlign, s.horizontalAlign, pixelSize, s.textColor, s.backColor,
      s.borderColor, mode, LPointTemplate<int>(s.marginPercent, s.marginPercent), nullptr, false, true, 0, 0, 0);
  // Must come before the cast: a source in error need not hold an LTextOverlaySource.
  if (opened.Error()) return opened;
  // The cast is unchecked and rests on the overlay's own OpenSource having made the object, so an
  // opener that wrapped the overlay in another stage would break it.
  auto* overlay = static_cast<LTextOverlaySource*>(opened.Get());
  // The overlay is the object that opened holds, so the font and margins set here are in place
  // before a caller can read a frame.
  overlay->SetFont(pixelSize, s.weight, s.family, s.underline, s.italic, s.face.c_str(), s.strikeOut);
  overlay->SetMargin(horizontalMargin, verticalMargin);
  return opened;
}
