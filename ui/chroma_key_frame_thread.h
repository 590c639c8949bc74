// QMChromaKeyFrameThread: reads, away from the main thread, the frame the green-screen panel
// keys on its preview: the clip's frame at the cursor as it enters the effect. The panel
// hands it a source of the clip with only the effects before this one (SetSource, any time)
// and the time to read (Seek); the thread opens the source in the preview format, reads the
// frame there, keeps it under its lock and posts message 15 to the dialog's window: the
// effect's address (matched there, never read) and the serial shifted left by one with the
// success in bit 0. It never touches a window. A source that cannot open, seek or read ends
// the thread quietly, keeping the last frame; the next Seek starts it again.
#pragma once

#include <atomic>
#include <memory>

#include "llib/graphics/image_buffer.h"
#include "llib/media/video_frame.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"

class LEffectChromaKey;
class LWindow;
class QMPlaybackSourceClip;

class QMChromaKeyFrameThread : public LThread {
public:
  static constexpr int kMessageDone = 15;

  QMChromaKeyFrameThread(LWindow& dialog, const LEffectChromaKey* effect, int serial);
  ~QMChromaKeyFrameThread() override;

  // A copy of the source, opened at the next request.
  void SetSource(const QMPlaybackSourceClip& source);
  // Asks for the frame at ms, starting the thread when it is not running.
  void Seek(int ms);
  // A copy of the last frame read, in its own pixel format; false (image untouched) before
  // the first.
  bool GetImageBuffer(LImageBuffer& image);
  // The value2 of message 15.
  static intptr_t MessageValue(int serial, bool ok) { return (intptr_t(serial) << 1) | (ok ? 1 : 0); }

protected:
  void ThreadFunction() override;

private:
  // Waits for a request; false on a stop request.
  bool WaitForRequest();

  LWindow& dialog_;
  const LEffectChromaKey* effect_;
  const int serial_;
  // Written before the wake-up signal is set, read after the thread wakes.
  std::atomic<int> seekTime_{-1};
  // Guards the stored source, the changed flag and the frame.
  LLockObject lock_;
  std::unique_ptr<QMPlaybackSourceClip> source_;
  bool sourceChanged_ = false;
  LVideoFrame frame_;
  LSignalObject wakeUp_;
};
