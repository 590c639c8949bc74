// QMDelayedOpeningVideoSource: a video file's source that knows its format and length at
// once but opens the file only when a frame is first needed, or ahead of time on its
// loader thread when the track asks (kLVideoMsgOpenInBackground), so that playback does
// not stall at a clip boundary. Made on a playback thread, it takes its decoder from the
// shared source cache and gives it back when it ends.
#pragma once

#include "engine/video_file_index.h"
#include "llib/media/video_source.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"
#include "project/video_file_open_params.h"

class QMVideoSourceLoaderThread : public LThread {
public:
  QMVideoSourceLoaderThread(const LVideoFileIndex& index, const QMVideoFileManagerOpenSourceParams& params,
                            bool useSourceCache);
  ~QMVideoSourceLoaderThread() override;

  // Restarts the thread to open the source at position (ms).
  void OpenSourceAsync(int position);
  // Opens on the calling thread; an empty handle when the file cannot be opened.
  LVideoSource OpenSourceBlocking(int position);
  // Set once the thread has stored its source.
  const LSignalObject& GetOpenedEvent() const { return openedEvent_; }
  // The stored source, left empty.
  LVideoSource GetOpenedSource();

protected:
  void ThreadFunction() override;

private:
  // Every stage over the decoder, sought to position; a blocking open also seeks a
  // cached source that is already there.
  LVideoSource BuildChain(bool blocking, int position);

  LLockObject lock_;
  const bool useSourceCache_;
  int position_ = 0;
  LSignalObject openedEvent_;
  LVideoFileIndex index_;
  LVideoSource openedSource_;
  QMVideoFileManagerOpenSourceParams params_;
};

class QMDelayedOpeningVideoSource : public LVideoSourceBase {
public:
  QMDelayedOpeningVideoSource(const LVideoFileIndex& index, const QMVideoFileManagerOpenSourceParams& params);
  ~QMDelayedOpeningVideoSource() override;

  int GetPosition() override;
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override;
  bool ControlMessage(int id, void* data) override;

  // Frames read through a delayed source carry this flag.
  static constexpr uint32_t kFrameFlagFromFile = 8;

private:
  // Takes the loader's source when it is ready, else opens here; whether one is usable.
  bool EnsureSourceReady();

  QMVideoSourceLoaderThread loader_;
  LVideoSource source_;
  QMVideoFileManagerOpenSourceParams params_;
  const bool createdOnPlaybackThread_;
};
