/*
 * Holds the picture settings of a still, carries them to and from the text record, and opens the
 * still as a video source. Writing and reading go through paired helpers that must agree on key
 * names, with the file's fields before the picture's and the still's own last. Opening takes one
 * of two routes: a stereoscopic open whose source is returned as the engine gives it, or a plain
 * open followed by a conversion to the wanted format.
 */
#include "project/clip_image.h"

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/clip_open_source_flags.h"
#include "project/clip_source_services.h"
#include "project/video_file_open_params.h"

void QMClipImage::SetStretchAspectRatio(LAspectRatio ratio) {
  stretch_ = ratio;
  SetChanged(true);
}

void QMClipImage::SetCropAspectRatio(LAspectRatio ratio) {
  crop_ = ratio;
  SetChanged(true);
}

void QMClipImage::CopyFrom(const QMClipImage& other) {
  if (&other == this) return;
  stereoFormat = other.stereoFormat;
  stereoStretch = other.stereoStretch;
  frameWidth = other.frameWidth;
  frameHeight = other.frameHeight;
  flippedVertically = other.flippedVertically;
  flippedHorizontally = other.flippedHorizontally;
  rotation = other.rotation;
  stretch_ = other.stretch_;
  crop_ = other.crop_;
  // The qualified name picks the base class's copy; a plain CopyFrom(other) would resolve to this
  // overload again and recurse without end.
  QMClipFile::CopyFrom(other);
}

const char* QMClipImage::GetPropertyName(unsigned long index) const {
  switch (index) {
    case 0: return "Dimensions";
    case 1: return "Aspect ratio";
    default: return "";
  }
}

// Writes at most 260 bytes, so the buffer must hold that many. An index other than 0 or 1 leaves
// it untouched.
void QMClipImage::GetPropertyString(unsigned long index, char* buffer) const {
  int width = frameWidth;
  int height = frameHeight;
  if (index == 0) {
    // Full-width (or full-height) views: one view is half the frame.
    if (stereoFormat >= 2 && stereoFormat <= 7 && !stereoStretch) {
      // A 3840 x 1080 frame in format 2 reads "1920 x 1080"; in format 4 it reads "3840 x 540".
      if (stereoFormat == 2 || stereoFormat == 3) width /= 2;
      if (stereoFormat == 4 || stereoFormat == 5) height /= 2;
    }
    tplsnprintf(buffer, 260, "%d x %d", width, height);
  } else if (index == 1) {
    // The ratio comes from the whole stored frame, reduced: 1920 by 1080 gives "16 : 9".
    LAspectRatio ratio(width, height);
    ratio.Simplify();
    tplsnprintf(buffer, 260, "%d : %d", ratio.num, ratio.den);
  }
}

// The text begins with "&", so the file head must already be in the record. The frame size is not
// written.
void QMClipImage::MarshalPictureFields(LStringLongTemplate<char>& record) const {
  tsprintfappend(record,
                 "&stereoformat=%i&stereostretch=%i&bFlippedVert=%d&bFlippedHorz=%d&rotation=%d"
                 "&arStretchNum=%d&arStretchDen=%d&arCropNum=%d&arCropDen=%d",
                 stereoFormat, int(stereoStretch), int(flippedVertically), int(flippedHorizontally), rotation,
                 stretch_.num, stretch_.den, crop_.num, crop_.den);
}

// A missing key resets its field to the default given here, unlike the still's duration, which
// keeps its earlier value. The frame size is left alone.
void QMClipImage::UnmarshalPictureFields(const LHashTable& fields) {
  stereoFormat = fields.GetInt("stereoformat", 0);
  stereoStretch = fields.GetBool("stereostretch", false);
  flippedVertically = fields.GetBool("bFlippedVert", false);
  flippedHorizontally = fields.GetBool("bFlippedHorz", false);
  rotation = fields.GetInt("rotation", 0);
  // The setters also mark the clip as changed, so reading a record does so too.
  SetStretchAspectRatio(LAspectRatio(fields.GetInt("arStretchNum", 0), fields.GetInt("arStretchDen", 0)));
  SetCropAspectRatio(LAspectRatio(fields.GetInt("arCropNum", 0), fields.GetInt("arCropDen", 0)));
}

void QMClipImage::Marshal(LStringLongTemplate<char>& record) const {
  MarshalFileHead(record);
  MarshalPictureFields(record);
  // The line break ends the record, so this part has to come last.
  tsprintfappend(record, "&hfolder=%i&duration=%i&thumbpos=%i\n", int(GetFolder()), GetDuration(false),
                 GetThumbPosition());
}

// Does not restore the file path, which the caller sets. The result is 0 whatever the record
// holds.
int QMClipImage::Unmarshal(const char* record) {
  LHashTable fields;
  fields.LoadHTTPString(record);
  UnmarshalFileHead(fields);
  UnmarshalPictureFields(fields);
  ReadFolder(fields);
  ReadStillDuration(fields);
  ReadThumbPosition(fields);
  return 0;
}

// An ordinary picture also counts as stereoscopic while the engine converts 2D to pseudo 3D.
bool QMClipImage::IsStereoscopic(QMClipSourceServices& engine) const {
  return (stereoFormat >= 2 && stereoFormat <= 7) || engine.IsConvert2DToPseudo3D();
}

// Leaves the duration unset; the caller fills it in.
void QMClipImage::FillPictureParams(QMVideoFileManagerOpenSourceParams& params, const LVideoFormat& format) const {
  params.filePath = GetFilePath();
  params.format = format;
  params.rotation = rotation;
  params.stretch = stretch_;
  params.crop = crop_;
  params.flipHorizontal = flippedHorizontally;
  params.flipVertical = flippedVertically;
}

void QMClipImage::FillStereoParams(QMVideoFileManagerOpenSourceParams& params, const LVideoFormat& format,
                                   const QMClipOpenSourceFlags* flags) const {
  int mode = flags ? flags->stereoMode : 0;
  // With the keep option, format 6 or 7 replaces the requested output mode: format 6 with a
  // requested mode of 2 opens in mode 6, while format 3 stays at 2.
  if (flags && flags->keepStereoFormat && (stereoFormat == 7 || stereoFormat == 6)) mode = stereoFormat;
  params.filePath = GetFilePath();
  params.format = format;
  params.duration = GetDuration(false);
  params.stereoFormat = stereoFormat;
  params.stereoMode = mode;
  params.stereoStretch = stereoStretch;
}

LVideoSource QMClipImage::OpenSource(const QMProject&, const LVideoFormat& format, QMClipSourceServices& engine,
                                     const QMClipOpenSourceFlags* flags) const {
  // An invalid format ends here, before the engine is asked for anything.
  if (!format.IsValid()) return LVideoSource();
  QMVideoFileManagerOpenSourceParams params;
  if (IsStereoscopic(engine)) {
    FillStereoParams(params, format, flags);
    return engine.Open3DImageSource(params);
  }
  FillPictureParams(params, format);
  params.duration = GetDuration(false);
  LVideoSource source = engine.OpenImageSource(params);
  if (source.Error()) return LVideoSource();
  // The opened source need not have the wanted format yet. A failure in either step gives a
  // default-constructed source instead of the engine's failed one.
  LVideoSource converted = engine.ConvertVideoFormat(source, format, false);
  if (converted.Error()) return LVideoSource();
  return converted;
}

LSoundSource QMClipImage::OpenSoundSource(const QMProject&, QMClipSourceServices&) const { return LSoundSource(); }
