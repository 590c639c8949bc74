#include "engine/clip_list_thumb_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/background_decoder_threads.h"
#include "engine/cache_manager.h"
#include "engine/checkerboard_source.h"
#include "engine/engine.h"
#include "engine/playback_source_clip.h"
#include "llib/graphics/image.h"
#include "llib/graphics/inscribe_rect.h"
#include "llib/media/pixel_format_converter_video.h"
#include "llib/media/preview_format.h"
#include "llib/media/video_letterbox.h"
#include "llib/media/wave_profile.h"
#include "project/clip.h"
#include "project/clip_file.h"
#include "project/clip_image.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

using Queue = QMClipListThumbFramesQueue;

LImageFormat ThumbFormat() { return LImageFormat(LPF_B8G8R8A8, Queue::kWidth, Queue::kHeight); }

// The type is checked before the cast, since stereoFormat is read through QMClipImage, for video
// clips too. Formats 2 to 7 count as stereo.
bool IsStereo(const QMClip* clip) {
  if (clip == nullptr || (clip->GetType() != kQMClipImage && clip->GetType() != kQMClipVideo)) return false;
  const int format = static_cast<const QMClipImage*>(clip)->stereoFormat;
  return format >= 2 && format <= 7;
}

void Fill(LImageBuffer& image, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  for (int y = 0; y < image.GetHeight(); ++y) {
    uint8_t* row = image.GetPictureRow(y);
    for (int x = 0; x < image.GetWidth(); ++x) {
      // The bytes of a pixel lie in the order blue, green, red, alpha, the reverse of the colour
      // arguments.
      row[4 * x] = b, row[4 * x + 1] = g, row[4 * x + 2] = r, row[4 * x + 3] = a;
    }
  }
}

// The resource laid over image at (x, y), its top-left w x h at most; nothing when it is missing.
void BlendResource(LImageBuffer& image, int id, int x, int y, int w, int h) {
  LImageBuffer icon;
  if (!LImage::LoadResource(icon, id, LImage::kEncodingPNG) || !icon.IsValid()) return;
  LImageBuffer bgra(LImageFormat(LPF_B8G8R8A8, icon.GetWidth(), icon.GetHeight()));
  if (!bgra.IsValid()) return;
  // Starts out transparent, so anything the copy leaves unwritten does not show in the blend.
  Fill(bgra, 0, 0, 0, 0);
  LImage::Copy(icon, bgra, 0, 0, 0, 0, icon.GetWidth(), icon.GetHeight());
  LImage::CopyAlphaBlend(bgra, image, x, y, 0, 0, std::min(w, bgra.GetWidth()), std::min(h, bgra.GetHeight()));
}

// Tries a real open, because the index can list a file that has since gone or cannot be read.
bool CanRead(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Fails when the file's peaks are not in the cache yet; it does not make them. By then out may
// already be allocated and filled, so only the result tells whether it holds a picture.
LProcessResult SoundPicture(const QMClip& clip, const QMProject& project, QMEngine* engine, LImageBuffer& out) {
  out.AllocateNewBuffer(ThumbFormat());
  if (!out.IsValid() || engine == nullptr || !clip.IsClipFile()) return kLProcessFailed;
  Fill(out, 50, 58, 85, 255);
  LSoundSource source = clip.OpenSoundSource(project, engine->sourceServices);
  if (source.Error()) return kLProcessFailed;
  const int rate = source.GetSampleRate();
  // The product needs 64 bits: 60,000 ms at 48,000 Hz is 2,880,000,000, past the range of int,
  // before the division brings it to sample 2,880,000.
  const int64_t first = int64_t(clip.GetIn(false)) * rate / 1000;
  const int64_t last = int64_t(clip.GetOut(false)) * rate / 1000;
  QMCacheID id;
  // The key is an empty clip state plus the fingerprint of the file. Clips of one file therefore
  // share its peaks whatever their in and out points, which only choose the part drawn.
  QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundPeaks, id);
  QMCacheManager::AppendFingerprint(id.clipState.text, static_cast<const QMClipFile&>(clip).GetFilePath());
  QMCacheFile found;
  if (!engine->GetCacheManager().GetCacheFile(id, found) || !CanRead(found.dataFilePath.GetString()))
    return kLProcessFailed;
  unsigned char up[Queue::kWidth] = {}, down[Queue::kWidth] = {};
  // The last argument advances in whole steps of 256 samples: for stereo with first at 48,000 it
  // is 2 * 187 * 2 = 748.
  LWaveControl::GenerateWaveProfileGrf(source, up, down, Queue::kWidth, first, last, found.dataFilePath.GetString(),
                                       int64_t(source.GetChannels()) * (first / 256) * 2);
  LImageBuffer wave(ThumbFormat());
  if (!wave.IsValid()) return kLProcessFailed;
  Fill(wave, 255, 255, 255, 255);
  auto put = [&](int x, int y) {
    // Points outside the picture are dropped, so the drawing loops need no bounds of their own.
    if (x < 0 || x >= Queue::kWidth || y < 0 || y >= Queue::kHeight) return;
    uint8_t* pixel = wave.GetPictureRow(y) + 4 * x;
    pixel[0] = 85, pixel[1] = 58, pixel[2] = 50, pixel[3] = 255;
  };
  for (int i = 0; i < Queue::kWidth; ++i) {
    // Scales 0 to 255 down to at most 29 rows on either side of row 30: 255 above reaches row 1,
    // and 128 gives 14 rows and reaches row 16. Silence leaves just the middle row.
    const int above = up[i] * 29 / 255, below = down[i] * 29 / 255;
    for (int y = 30 - above; y <= 30 + below; ++y) put(i, y);
  }
  for (int x = 0; x < Queue::kWidth; ++x) put(x, 30);
  LImage::CopyAlphaBlend(wave, out, 0, 0, 0, 0, Queue::kWidth, Queue::kHeight);
  return kLProcessCompleted;
}

}  // namespace

// ---- Badge strips ----

void QMClipListThumbFramesQueue::BuildStrip(Strip strip) {
  struct Icon {
    int id, x;
  };
  std::vector<Icon> icons;
  // Strips with a linked badge keep this full width because that badge sits at x 94; the others
  // are cut to what their icons need, which leaves less to blend.
  int width = kWidth;
  switch (strip) {
    case kText: icons = {{598, 0}}, width = 18; break;
    case kImage: icons = {{600, 0}}, width = 18; break;
    case kImage3D: icons = {{600, 0}, {603, 46}}, width = 64; break;
    case kVideo: icons = {{601, 0}}, width = 18; break;
    case kVideo3D: icons = {{601, 0}, {603, 46}}, width = 64; break;
    case kVideoLinked: icons = {{601, 0}, {599, 94}}; break;
    case kVideo3DLinked: icons = {{601, 0}, {603, 46}, {599, 94}}; break;
    case kSequence: icons = {{602, 0}}, width = 18; break;
    case kSequenceLinked: icons = {{602, 0}, {599, 94}}; break;
    default: return;
  }
  LImageBuffer& out = strips_[strip];
  out.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, width, kBadgeHeight));
  if (!out.IsValid()) return;
  Fill(out, 0, 0, 0, 0);
  // A missing icon leaves its place transparent and the strip still counts as built, so it is not
  // loaded again later.
  for (const Icon& icon : icons) BlendResource(out, icon.id, icon.x, 0, kBadgeWidth, kBadgeHeight);
  ++built_;
}

// Returns a copy of the strip that suits the clip, or false when there is nothing to lay over.
// Blank and sound clips leave out untouched, while an unknown type sets it to a single pixel.
bool QMClipListThumbFramesQueue::GetOverlayForThumb(LImageBuffer& out, const QMClip* clip) {
  const int type = clip != nullptr ? clip->GetType() : 0;
  if (type == kQMClipBlank || type == kQMClipSound) return false;
  Strip strip;
  const bool linked = clip != nullptr && clip->GetLinkedClip() != 0;
  switch (type) {
    case kQMClipText: strip = kText; break;
    case kQMClipImage: strip = IsStereo(clip) ? kImage3D : kImage; break;
    case kQMClipVideo: strip = IsStereo(clip) ? (linked ? kVideo3DLinked : kVideo3D) : (linked ? kVideoLinked : kVideo); break;
    case kQMClipSequence: strip = linked ? kSequenceLinked : kSequence; break;
    default:
      out.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, 1, 1));
      return false;
  }
  // Two workers may ask for the same empty strip at once: it is built under the lock.
  std::lock_guard<std::mutex> hold(stripLock_);
  if (!strips_[strip].IsValid()) BuildStrip(strip);
  const LImageBuffer& built = strips_[strip];
  if (!built.IsValid()) return false;
  // The caller gets its own copy and can blend it after the lock is released.
  out.AllocateNewBuffer(built.GetFormat());
  LImage::Copy(built, out, 0, 0, 0, 0, built.GetWidth(), built.GetHeight());
  return true;
}

// ---- Pictures ----

LProcessResult GenerateThumbframeFromSolidColor(LGuiColor colour, LImageBuffer& out) {
  out.AllocateNewBuffer(ThumbFormat());
  if (!out.IsValid()) return kLProcessFailed;
  Fill(out, colour.GetRed(), colour.GetGreen(), colour.GetBlue(), 255);
  return kLProcessCompleted;
}

// Shrinks or enlarges the image to fit with its proportions kept, then centres it on an opaque
// checkerboard that shows through its transparent parts and fills the margins.
LProcessResult GenerateThumbframeFromImage(LProcessInterface& process, const LImageBuffer& image, LImageBuffer& out) {
  if (!image.IsValid()) return kLProcessFailed;
  LImageBuffer bgra(LImageFormat(LPF_B8G8R8A8, image.GetWidth(), image.GetHeight()));
  if (!bgra.IsValid()) return kLProcessFailed;
  // Alpha begins at 255, so a pixel stays opaque wherever the copy writes no alpha.
  Fill(bgra, 0, 0, 0, 255);
  LImage::Copy(image, bgra, 0, 0, 0, 0, image.GetWidth(), image.GetHeight());
  int width = 0, height = 0;
  LInscribeRect(image.GetWidth(), image.GetHeight(), Queue::kWidth, Queue::kHeight, width, height);
  LImageBuffer resized;
  if (LImage::Resize(process, bgra, resized, width, height, false, LImage::kResizeBilinear) != kLProcessCompleted ||
      !resized.IsValid())
    return kLProcessFailed;
  out.AllocateNewBuffer(ThumbFormat());
  if (!out.IsValid()) return kLProcessFailed;
  for (int y = 0; y < Queue::kHeight; ++y) {
    uint8_t* row = out.GetPictureRow(y);
    for (int x = 0; x < Queue::kWidth; ++x) {
      // Cells are 3 pixels wide: in the top row x 0 to 2 is 220, x 3 to 5 is 175, and the next
      // three rows start the other way round.
      const uint8_t grey = ((x / 3) + (y / 3)) % 2 == 0 ? 220 : 175;
      row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = grey;
      row[4 * x + 3] = 255;
    }
  }
  // Halving rounds down, so an odd margin of 5 puts 2 pixels on the left and 3 on the right.
  LImage::CopyAlphaBlend(resized, out, (Queue::kWidth - resized.GetWidth()) / 2,
                         (Queue::kHeight - resized.GetHeight()) / 2, 0, 0, resized.GetWidth(), resized.GetHeight());
  return kLProcessCompleted;
}

LProcessResult GenerateThumbFrameFromVideoSource(LProcessInterface& process, LVideoSource source, int position,
                                                 LImageBuffer& out) {
  if (source.Error()) return kLProcessFailed;
  // Converted ahead of the letterbox and the board, as the board needs the source's alpha to show
  // through and the thumbnail itself is in this format.
  if (source.GetFormat().imageFormat.pf != LPF_B8G8R8A8) source = LQMConvertPixelFormat::OpenSource(source, LPF_B8G8R8A8);
  LVideoSource boxed = LQMLetterBox::OpenSource(source, Queue::kWidth, Queue::kHeight, false);
  if (boxed.Error()) return kLProcessFailed;
  LVideoSource checked = QMCheckerboardSource::OpenSource(boxed);
  if (checked.Error()) return kLProcessFailed;
  // Sought on the combined source, so that the board is rewound along with the video.
  if (!checked.Seek(position)) return kLProcessFailed;
  LVideoFrame frame;
  if (!checked.ReadFrame(process, frame, 0xFFFFFFFFu) || !frame.IsValid()) return kLProcessFailed;
  // The caller blends badges into this picture, so it has to be writable before it leaves the
  // frame.
  frame.MakeWritable();
  out = std::move(frame.image);
  return kLProcessCompleted;
}

// Leaves out as it was when the clip is null or its type has no picture, so callers have to allow
// for an unchanged buffer.
void LQMGetThumbImageForClipState(LImageBuffer& out, const QMClip* clip) {
  if (clip == nullptr) return;
  const int picture = LQMGetClipIdentifierFromClip(clip, false);
  if (picture == 0) return;
  out.AllocateNewBuffer(ThumbFormat());
  if (!out.IsValid()) return;
  Fill(out, 0, 0, 0, 0);
  BlendResource(out, picture, 0, 0, Queue::kWidth, Queue::kHeight);
  if (IsStereo(clip)) BlendResource(out, 603, 46, 42, Queue::kBadgeWidth, Queue::kBadgeHeight);
  // Laid on after the type's picture and the stereo badge, so the processing state stays on top.
  if (clip->GetProcessingState() == 1) BlendResource(out, 595, 0, 0, 56, 31);
  if (clip->GetProcessingState() == 2) BlendResource(out, 596, 0, 0, 56, 31);
}

// Built from the same three things that LQMGetThumbImageForClipState draws from, so equal keys
// mean equal pictures. The state takes 0 to 2 and stereo adds 4, which fits below the factor of 8:
// a stereo video in state 2 gives 592 * 8 + 4 + 2 = 4742. Anything new that changes the picture
// must enter the key as well.
int LQMGetThumbStateKey(const QMClip* clip) {
  if (clip == nullptr) return 0;
  const int state = clip->GetProcessingState() == 1 ? 1 : clip->GetProcessingState() == 2 ? 2 : 0;
  return LQMGetClipIdentifierFromClip(clip, false) * 8 + (IsStereo(clip) ? 4 : 0) + state;
}

// Holds two separate numberings. Without the state it returns the resource of the type's picture,
// with 0 for none; with it, a small index where 0 is a valid value and 14 means no known clip.
int LQMGetClipIdentifierFromClip(const QMClip* clip, bool withState) {
  if (clip == nullptr) return withState ? 14 : 0;
  if (!withState) {
    switch (clip->GetType()) {
      case kQMClipBlank: return 588;
      case kQMClipText: return 589;
      case kQMClipSound: return 590;
      case kQMClipImage: return 591;
      case kQMClipVideo: return 592;
      case kQMClipSequence: return 593;
      default: return 0;
    }
  }
  // The processing state outranks the type: in state 1 or 2 all clips share one index.
  if (clip->GetProcessingState() == 1) return 0;
  if (clip->GetProcessingState() == 2) return 1;
  switch (clip->GetType()) {
    case kQMClipSequence: return 2;
    // Gives 3 for linked, 4 for unlinked, 5 for linked stereo and 6 for unlinked stereo.
    case kQMClipVideo: return 3 + (IsStereo(clip) ? 2 : 0) + (clip->GetLinkedClip() == 0 ? 1 : 0);
    case kQMClipImage: return IsStereo(clip) ? 8 : 7;
    case kQMClipSound: return 9;
    case kQMClipText: return 10;
    case kQMClipBlank: return 11;
    default: return 14;
  }
}

// ---- The job ----

LProcessResult Process(LProcessInterface& process, QMQueueItemClipListThumbFrames& job,
                       const QMProcessQueueDataRepository& repository) {
  // Stays alive until the function returns, so it covers both opening the source and reading the
  // frame.
  QMBackgroundDecoderThreadsScoped fewThreads;
  // Read only, so shared: a copy of a large project for each of its thumbnails would cost
  // far more than the thumbnails.
  const std::shared_ptr<const QMProject> snapshot = repository.GetSnapshot();
  if (!snapshot) return kLProcessFailed;
  const QMProject& project = *snapshot;
  // The job carries a handle, not a pointer, as the clip may have been removed while the job
  // waited; it then fails here. The snapshot keeps the clip found alive to the end.
  const QMClip* clip = project.GetProjectClip(job.clipHandle);
  if (clip == nullptr || job.engine == nullptr) return kLProcessFailed;
  // Sound has no video to open and gets no badges, so it leaves before the playback source is
  // made.
  if (clip->GetType() == kQMClipSound) return SoundPicture(*clip, project, job.engine, job.picture);
  QMPlaybackSourceClipFlags flags;
  flags.applySpeed = false;
  flags.generateCache = false;
  // Only a sequence's picture needs other clips; the playback source copies the project it
  // is given, so any other clip's is made from a project of just it and its linked clip.
  QMProject alone(false);
  if (clip->GetType() != kQMClipSequence) alone.CopyFrom(project, {clip->handle, clip->GetLinkedClip()});
  const QMProject& source = clip->GetType() != kQMClipSequence ? alone : project;
  QMPlaybackSourceClip playback(*clip, source, job.engine->sourceServices, &flags);
  LVideoFormat format;
  QMGetPreviewFormat(format, 0);
  LVideoSource video = playback.OpenSource(format);
  if (video.Error()) return kLProcessFailed;
  if (LProcessResult result = GenerateThumbFrameFromVideoSource(process, video, job.thumbPosition, job.picture);
      result != kLProcessCompleted)
    return result;
  LImageBuffer strip;
  // Laid along the bottom edge. Without a strip the picture stays as it is and the job still
  // succeeds.
  if (job.queue != nullptr && job.queue->GetOverlayForThumb(strip, clip))
    LImage::CopyAlphaBlend(strip, job.picture, 0, Queue::kHeight - Queue::kBadgeHeight, 0, 0, strip.GetWidth(),
                           strip.GetHeight());
  return kLProcessCompleted;
}

// The temporary job only describes what to remove, by engine, clip and queue; an engine without
// the queue has nothing to cancel.
void CancelThumbsBuildingFor(QMEngine& engine, uint32_t clip) {
  if (QMClipListThumbFramesQueue* queue = engine.GetClipListThumbQueue())
    queue->RemoveItem(QMQueueItemClipListThumbFrames(&engine, clip, 0, queue));
}
