/*
 * Opens a video file late, either ahead of need on a loader thread or on the caller's own thread,
 * and builds the same chain of stages both ways. The loader stores its finished chain under a lock
 * and then sets an event; the delayed source polls that event and takes the chain, or opens one
 * itself rather than wait. After that, reads and seeks go to the chain. A source made on a
 * playback thread looks in the shared cache first and offers its chain back when destroyed.
 */
#include "engine/delayed_opening_video_source.h"

#include <optional>

#include "engine/background_decoder_threads.h"
#include "engine/video_file_manager.h"
#include "engine/video_file_stages.h"
#include "engine/video_index_source.h"
#include "engine/video_source_cache.h"
#include "llib/capture/playback_single.h"
#include "llib/graphics/pixel_format.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/pixel_format_converter_video.h"
#include "llib/media/stereo_source.h"
#include "llib/media/video_file.h"
#include "llib/media/video_fix_aspect.h"
#include "llib/unix/process_interface_void.h"

namespace {

// An empty handle for a stage in error, so that later stages see the failure at once.
LVideoSource Usable(const LVideoSource& source) { return source.Error() ? LVideoSource() : source; }

}  // namespace

QMVideoSourceLoaderThread::QMVideoSourceLoaderThread(const LVideoFileIndex& index,
                                                     const QMVideoFileManagerOpenSourceParams& params,
                                                     bool useSourceCache)
    : useSourceCache_(useSourceCache), params_(params) {
  // Without useIndex the member stays empty, and BuildChain opens the file by its path alone.
  if (params.useIndex) index_.CopyFrom(index);
}

QMVideoSourceLoaderThread::~QMVideoSourceLoaderThread() {
  // ThreadFunction uses the members below: stop it before they go.
  StopThreadNow();
  openedSource_.Close();
}

void QMVideoSourceLoaderThread::OpenSourceAsync(int position) {
  // The thread reads position_ without the lock, so an earlier run must be over before it changes.
  StopThreadNow();
  position_ = position;
  StartSame();
}

LVideoSource QMVideoSourceLoaderThread::GetOpenedSource() {
  // Reset comes before the take: the other way round, it could wipe the signal of a source stored
  // in between.
  openedEvent_.Reset();
  LLockObjectScope scope(lock_);
  LVideoSource source = openedSource_;
  openedSource_.Close();
  return source;
}

// Touches neither position_ nor openedSource_, so a result the loader thread has stored stays
// there to be taken.
LVideoSource QMVideoSourceLoaderThread::OpenSourceBlocking(int position) { return BuildChain(true, position); }

void QMVideoSourceLoaderThread::ThreadFunction() {
  LVideoSource source = BuildChain(false, position_);
  {
    LLockObjectScope scope(lock_);
    openedSource_ = source;
  }
  // Set after a failed open too, with an empty handle stored: the event means finished, not
  // opened.
  openedEvent_.Set();
}

LVideoSource QMVideoSourceLoaderThread::BuildChain(bool blocking, int position) {
  // A preview that opens a file while an export runs decodes on few threads: the export has
  // the processors, and each frame thread keeps pictures of its own.
  std::optional<QMBackgroundDecoderThreadsScoped> few;
  if (useSourceCache_ && QMVideoFileManagerDisableSourceCacheScoped::ExportsRunning() > 0) few.emplace();
  if (useSourceCache_) {
    LVideoSource cached = QMVideoFileManagerLowLevel::Get().GetSource(params_);
    if (!cached.Error()) {
      // A cached chain already has its stages. In the background, one standing at 2000 and wanted
      // at 2000 is left alone; a blocking open seeks it even then.
      if (cached.GetPosition() != position || blocking) cached.Seek(position);
      return cached;
    }
  }
  LVideoSource source;
  if (!params_.useIndex) {
    LProcessInterfaceVoid quiet;
    // An index without entries leaves the source empty and the open fails below; it does not fall
    // back to this path.
    source = LVideoFile::OpenSource(quiet, params_.filePath.GetString());
  } else if (index_.count > 0) {
    source = LVideoIndexSource::OpenSource(params_.filePath.GetString(), index_);
  }
  if (source.Error()) return LVideoSource();
  // Raw RGB pictures come bottom-up from either reader; the stages after expect them upright.
  source = LVideoSource(new QMUnflipSource(source));
  source = LVideoSource(new QMVideoSourceFrameCopy(source));
  source = Usable(LQMFixAspect::OpenSource(source, source.GetFormat().aspectRatio, true));
  if (source.GetFormat().imageFormat.pf == LPF_R8G8B8A8)
    source = Usable(LQMConvertPixelFormat::OpenSource(source, LPF_B8G8R8A8));
  if (params_.flipHorizontal || params_.flipVertical)
    source = QMFlipSource(source, params_.flipHorizontal, params_.flipVertical);
  source = QMRotateSource(source, params_.rotation);
  // Clips ask for either the stereo stage or the aspects, never both: the order is free.
  source = Usable(QMFixAspect(source, params_.stretch, params_.crop));
  // A stereoFormat of -1 means no stereo stage. The error check keeps the new stage from being
  // wrapped around an empty handle.
  if (params_.stereoFormat != -1 && !source.Error())
    source = LVideoSource(new LQMStereo(source, stereoformat_t(params_.stereoFormat),
                                        stereoformat_t(params_.stereoMode), params_.stereoStretch));
  if (source.Error()) return LVideoSource();
  source = Usable(LConvertVideoFormat(source, params_.format, false));
  // Sought last, so that the seek passes through every stage.
  source.Seek(position);
  return source;
}

// The constructing thread decides on the cache, because the loader thread that may open the file
// later is a different one. The length comes from the index until an opened source replaces it.
QMDelayedOpeningVideoSource::QMDelayedOpeningVideoSource(const LVideoFileIndex& index,
                                                         const QMVideoFileManagerOpenSourceParams& params)
    : loader_(index, params, QMPlaybackSingle::IsCurrentThreadPlayback()),
      params_(params),
      createdOnPlaybackThread_(QMPlaybackSingle::IsCurrentThreadPlayback()) {
  format = params.format;
  length = index.duration;
}

QMDelayedOpeningVideoSource::~QMDelayedOpeningVideoSource() {
  if (createdOnPlaybackThread_) QMVideoFileManagerLowLevel::Get().AddSource(source_, params_);
  loader_.StopThreadNow();
  source_.Close();
}

bool QMDelayedOpeningVideoSource::EnsureSourceReady() {
  // An empty source_ also stands for not opened yet, so after a failed open the next call tries
  // again. The wait of 0 only polls: while the loader is still busy, the file is opened here from
  // 0.
  if (!source_.Error()) return true;
  if (loader_.GetOpenedEvent().WaitEvent(0) > 0)
    source_ = loader_.GetOpenedSource();
  else
    source_ = loader_.OpenSourceBlocking(0);
  if (!source_.Error()) length = source_.GetLength();
  return !source_.Error();
}

int QMDelayedOpeningVideoSource::GetPosition() {
  EnsureSourceReady();
  return position;
}

bool QMDelayedOpeningVideoSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (!EnsureSourceReady()) return false;
  const bool read = source_.ReadFrame(process, frame, timeout);
  frame.flags |= kFrameFlagFromFile;
  position = frame.position;
  return read;
}

bool QMDelayedOpeningVideoSource::Seek(int target) {
  if (!EnsureSourceReady()) return false;
  const bool sought = source_.Seek(target);
  position = target;
  return sought;
}

bool QMDelayedOpeningVideoSource::IsEnd() {
  EnsureSourceReady();
  return source_.IsEnd();
}

bool QMDelayedOpeningVideoSource::ControlMessage(int id, void* data) {
  // The cast holds only for the messages that carry a request. Others bring other data, such as
  // the bool of kLVideoMsgPassPlanar420, so request must not be read before the id is known.
  auto* request = static_cast<LVideoOpenRequest*>(data);
  switch (id) {
    case kLVideoMsgTakeOpened:
      if (request == nullptr) return false;
      // Never opens or waits: if the loader is not done, opened is reported false.
      if (source_.Error() && loader_.GetOpenedEvent().WaitEvent(0) > 0) {
        source_ = loader_.GetOpenedSource();
        if (!source_.Error()) length = source_.GetLength();
      }
      request->opened = !source_.Error();
      return true;
    case kLVideoMsgOpenNow:
      if (request == nullptr) return false;
      // A source already open is not sought to the requested position. The return value says the
      // message was handled; request->opened tells the outcome.
      if (source_.Error()) {
        source_ = loader_.OpenSourceBlocking(request->position);
        if (!source_.Error()) {
          length = source_.GetLength();
          position = request->position;
        }
      }
      request->opened = !source_.Error();
      return true;
    case kLVideoMsgOpenInBackground:
      if (request == nullptr) return false;
      loader_.OpenSourceAsync(request->position);
      return true;
    case kLVideoMsgReturnDecoder: {
      QMVideoFileManagerLowLevel& cache = QMVideoFileManagerLowLevel::Get();
      // Gives back the chain in use and also one the loader has finished but nobody took. source_
      // is then empty, so the next read or seek opens again.
      cache.AddSource(source_, params_);
      source_.Close();
      if (loader_.GetOpenedEvent().WaitEvent(0) > 0) cache.AddSource(loader_.GetOpenedSource(), params_);
      return true;
    }
    default:
      // Passed on without opening the file for it.
      return source_.ControlMessage(id, data);
  }
}
