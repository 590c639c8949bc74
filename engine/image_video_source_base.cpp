/*
 * Decodes a still file, runs it through a fixed chain of picture steps and hands the result out as
 * a single frame. The constructor and ReadFrame both go through GetImageBufferFromCache, which
 * builds a key from the file and the settings, tries the stored entry, and falls back to Prepare
 * followed by WriteEntry. The constructor ignores the outcome, so a file that fails to decode
 * still gives a usable source. The flags delivered_ and ended_ track the one frame: a first read
 * sets delivered_, a further read sets ended_, and Seek clears both.
 */
#include "engine/image_video_source_base.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "llib/graphics/image.h"
#include "llib/graphics/image_flip.h"
#include "llib/graphics/image_rotate.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/media/image_video_source.h"
#include "llib/media/preview_format.h"
#include "llib/media/stereo_source.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/frame_size.h"

namespace {

constexpr unsigned kFileOpenWaitMs = 3000;

// A ratio with 0 in either part means "not set", and Prepare then skips that step.
bool IsRatioSet(LAspectRatio ratio) { return ratio.num != 0 && ratio.den != 0; }

// Whole transfers: a short read or write is a failure.
bool ReadAll(int fd, unsigned char* bytes, size_t count) {
  // One call may transfer fewer bytes than asked, so the loop goes on from where it stopped. A
  // result of 0 means the file ended before count bytes came, which fails like an error.
  while (count > 0) {
    const ssize_t got = read(fd, bytes, count);
    if (got <= 0) return false;
    bytes += got;
    count -= size_t(got);
  }
  return true;
}

bool WriteAll(int fd, const unsigned char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t put = write(fd, bytes, count);
    if (put <= 0) return false;
    bytes += put;
    count -= size_t(put);
  }
  return true;
}

}  // namespace

QMImageVideoSourceBase::QMImageVideoSourceBase(QMCacheManager* cache, const char* path, const LVideoFormat& videoFormat,
                                               int lengthMs, stereoformat_t stereoInput, stereoformat_t stereoOutput,
                                               bool stereoStretch, int rotation, LAspectRatio stretch,
                                               LAspectRatio crop, bool flipHorizontal, bool flipVertical)
    : cache_(cache),
      path_(path ? path : ""),
      stereoInput_(stereoInput),
      stereoOutput_(stereoOutput),
      stereoStretch_(stereoStretch),
      rotation_(rotation),
      stretch_(stretch),
      crop_(crop),
      flipHorizontal_(flipHorizontal),
      flipVertical_(flipVertical) {
  format = videoFormat;
  if (!format.IsValid()) QMGetPreviewFormat(format, LPF_B8G8R8A8);
  length = lengthMs;
  LImageBuffer scratch;
  // Load is off, so scratch stays empty when an entry of the right size exists. Otherwise it
  // receives the prepared pixels, which are dropped here after being stored.
  GetImageBufferFromCache(scratch, false);
}

// Sources share an entry only when this whole text matches. A new setting that changes pixels must
// be added here, or a source could read back pixels made with another value. The length is left
// out because it does not affect the picture. Path and image format come from the arguments, the
// other settings from the object.
void QMImageVideoSourceBase::GetStateStringForFormat(LStringLongTemplate<char>& text, const char* path,
                                                     const LImageFormat& image) const {
  LStringLongTemplate<char> fingerprint;
  QMCacheManager::AppendFingerprint(fingerprint, path);
  text.sprintf(
      "ImageOriginalPath=%s&Fingerprint=%s&ModifiedTime=%u&pf=%i&Width=%i&Height%i&UpDown=%i&sfInput=%i&sfOutput=%i&"
      "bStereoStretch=%i&rotation=%d&arStretchNum=%d&arStretchDen=%d&arCropNum=%d&arCropDen=%d&bFlipHorz=%d&"
      "bFlipVert=%d",
      path, fingerprint.GetString(), unsigned(LFile::GetFileModifiedTime(path)), int(image.pf), int(image.width),
      int(image.height), int(image.bottomUp), int(stereoInput_), int(stereoOutput_), int(stereoStretch_), rotation_,
      int(stretch_.num), int(stretch_.den), int(crop_.num), int(crop_.den), int(flipHorizontal_),
      int(flipVertical_));
}

bool QMImageVideoSourceBase::GetImageBufferFromCache(LImageBuffer& image, bool load) {
  const LImageFormat& out = format.imageFormat;
  // Without a cache there is nothing to look up or store, so the load flag plays no part.
  if (!cache_) return Prepare(image);
  QMClipState state;
  GetStateStringForFormat(state.text, path_.GetString(), out);
  QMCacheID id;
  QMCacheManager::GetCacheID(state, kQMCacheTypeImage, id);
  QMCacheFile entry;
  if (cache_->GetCacheFile(id, entry)) {
    // Entries have no header, so the byte count is the only check on them. A 160x120 BGRA picture
    // must be 160 * 120 * 4 = 76800 bytes.
    if (LFile::GetFileSizeBytes64(entry.dataFilePath.GetString()) == out.CalculateBufferSize64()) {
      if (!load) return true;
      // ReadEntry fills an existing buffer, so the buffer must have the output format first.
      if (!image.IsValid() || image.GetFormat() != out) image.AllocateNewBuffer(out);
      if (image.IsValid() && ReadEntry(entry, image)) return true;
    }
    // A damaged entry is replaced rather than left to fail every later open.
    cache_->RemoveCacheFile(entry);
    QMCacheManager::DeleteCacheFile(entry);
  }
  if (!Prepare(image)) return false;
  QMCacheFile created;
  // A failure to store does not fail the call: image already holds the prepared pixels, and only
  // the reuse by later opens is lost.
  if (cache_->CreateCacheFile(id, created) && WriteEntry(created, image)) {
    cache_->AddCacheFile(created);
  } else {
    QMCacheManager::DeleteCacheFile(created);
  }
  return true;
}

// The image must already be allocated in the entry's format, since its format decides how many
// bytes are expected. The size is checked again on the open descriptor, so it belongs to the very
// file being read.
bool QMImageVideoSourceBase::ReadEntry(const QMCacheFile& entry, LImageBuffer& image) {
  const int fd = open(entry.dataFilePath.GetString(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  const uint64_t size = image.GetFormat().CalculateBufferSize64();
  const bool read = fstat(fd, &info) == 0 && uint64_t(info.st_size) == size && ReadAll(fd, image.GetData(), size);
  close(fd);
  return read;
}

bool QMImageVideoSourceBase::WriteEntry(const QMCacheFile& entry, const LImageBuffer& image) {
  if (entry.dataFilePath.IsEmpty()) return false;
  const int fd = open(entry.dataFilePath.GetString(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, image.GetData(), image.GetFormat().CalculateBufferSize());
  // The close comes first in the test so that the descriptor is released even after a failed
  // write. Its result counts too, because some write errors are reported only there.
  return close(fd) == 0 && written;
}

// The order of steps matters: flip, rotate, stretch, crop, stereo, pixel format, fit. Each one
// works on the size the step before it left in picture, and image is not touched until the end.
bool QMImageVideoSourceBase::Prepare(LImageBuffer& image) {
  const LImageFormat& out = format.imageFormat;
  LImageBuffer picture;
  if (!LImage::Load(picture, path_.GetString(), kFileOpenWaitMs) || !picture.IsValid()) return false;
  LProcessInterfaceVoid process;
  const int flip = (flipHorizontal_ ? LImgProFlip::kHorizontal : 0) | (flipVertical_ ? LImgProFlip::kVertical : 0);
  if (flip != 0 && LImgProFlip(flip).ProcessImage(process, picture) != kLProcessCompleted) return false;
  // Full turns are skipped: 360 % 360 is 0. For 90, 90 % 180 is not 0, so width and height swap
  // and a 200x100 picture becomes 100x200. For 180 the size stays.
  if (rotation_ % 360 != 0) {
    const bool quarter = rotation_ % 180 != 0;
    const int w = quarter ? picture.GetHeight() : picture.GetWidth();
    const int h = quarter ? picture.GetWidth() : picture.GetHeight();
    LImageBuffer rotated(LImageFormat(picture.GetPixelFormat(), w, h));
    if (!rotated.IsValid()) return false;
    LApplyImageProcess(rotated, picture, LImgProRotoClip(rotation_, LRectangle(0, 0, w, h)));
    picture.Assign(rotated);
  }
  if (IsRatioSet(stretch_)) {
    LImageBuffer stretched;
    // Only the width changes to reach the ratio; the height is kept.
    const int w = QMGetStretchedFrameWidth(picture.GetWidth(), picture.GetHeight(), stretch_);
    LImage::Resize(picture, stretched, w, picture.GetHeight(), false, LImage::kResizeBilinear);
    if (!stretched.IsValid()) return false;
    picture.Assign(stretched);
  }
  if (IsRatioSet(crop_)) {
    int cw = picture.GetWidth(), ch = picture.GetHeight();
    QMGetCroppedFrameSize(cw, ch, crop_);
    LImageBuffer cropped(LImageFormat(picture.GetPixelFormat(), cw, ch));
    if (!cropped.IsValid()) return false;
    // The cut is centred: taking 100x100 out of 200x100 starts at x = (200 - 100) / 2 = 50, y = 0.
    LImage::Copy(picture, cropped, 0, 0, (picture.GetWidth() - cw) / 2, (picture.GetHeight() - ch) / 2, cw, ch);
    picture.Assign(cropped);
  }
  if (stereoInput_ != kStereoNone) {
    // The stereo conversion works on video sources, so the picture is wrapped as one and a single
    // frame is read back through the converter.
    LVideoSource still(new LImageVideoSourceBase(picture, 25, 1000));
    LVideoSource stereo(new LQMStereo(still, stereoInput_, stereoOutput_, stereoStretch_));
    LVideoFrame frame;
    if (!stereo.ReadFrame(process, frame, 0)) return false;
    frame.MakeWritable();
    picture.Assign(frame.image);
  }
  // The pixel format is converted before the fit, because the copies below write into a buffer of
  // the output format.
  if (picture.GetPixelFormat() != out.pf) {
    LImageBuffer converted(LImageFormat(out.pf, picture.GetWidth(), picture.GetHeight()));
    if (!converted.IsValid()) return false;
    LConvertPixelFormat(converted, picture);
    picture.Assign(converted);
  }
  if (!image.IsValid() || image.GetFormat() != out) image.AllocateNewBuffer(out);
  if (!image.IsValid()) return false;
  // A picture that already has the output size is copied without resampling, so its pixels stay
  // exact.
  if (picture.GetWidth() == out.width && picture.GetHeight() == out.height) {
    LImageBufferCopy(image, picture);
    return true;
  }
  // The areas beside a picture of another shape keep this transparent black. A 200x100 picture
  // fitted into 160x120 becomes 160x80 and is placed at y = (120 - 80) / 2 = 20, which leaves 20
  // clear rows above and below.
  image.Clear(LPixelColour(0, 0, 0, 0));
  LImageBuffer fitted;
  LImage::Resize(picture, fitted, out.width, out.height, true, LImage::kResizeBilinear);
  if (!fitted.IsValid()) return false;
  if (fitted.GetWidth() == out.width && fitted.GetHeight() == out.height) {
    LImageBufferCopy(image, fitted);
  } else {
    LImage::CopyAlphaBlend(fitted, image, (out.width - fitted.GetWidth()) / 2, (out.height - fitted.GetHeight()) / 2,
                           0, 0, fitted.GetWidth(), fitted.GetHeight());
  }
  return true;
}

bool QMImageVideoSourceBase::ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) {
  // The end is reported only after a read past the single frame. Right after the successful read
  // IsEnd is still false.
  if (delivered_ || IsEnd()) {
    ended_ = true;
    return false;
  }
  position = 0;
  delivered_ = true;
  frame.SetFrame(format.imageFormat, 0);
  frame.flags = 0;
  if (!frame.IsValid()) return false;
  // A picture that cannot be prepared shows as transparent black, never as stale memory.
  if (!GetImageBufferFromCache(frame.image, true)) frame.image.Clear(LPixelColour(0, 0, 0, 0));
  return frame.IsValid();
}

// There is one frame, so the target is ignored and each seek makes that frame readable again.
bool QMImageVideoSourceBase::Seek(int) {
  position = 0;
  delivered_ = false;
  ended_ = false;
  return true;
}
