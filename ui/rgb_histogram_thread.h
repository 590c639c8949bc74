// QMRGBHistogramThread: the worker that counts the histograms of a clip's frame for the
// colour-curves panel, away from the main thread. The panel hands it the source of the
// frame as it looks before the curves (SetSource, any time) and the position to analyse
// (Seek); the thread opens the source scaled to 512 x 288, reads the frame there, counts it
// and posts message 16 to the dialog's window: the effect's address (matched there, never
// read), and the serial shifted left by one with the success in bit 0. It never touches a
// window. A source that cannot open, seek or read ends the thread quietly; the next Seek
// starts it again.
#pragma once

#include <atomic>
#include <memory>

#include "llib/gen/arrays.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"
#include "ui/rgb_histogram.h"

class LEffectCurves;
class LWindow;
class QMPlaybackSourceClip;

class QMRGBHistogramThread : public LThread {
public:
  static constexpr int kMessageDone = 16;
  static constexpr int kWidth = 512;
  static constexpr int kHeight = 288;

  QMRGBHistogramThread(LWindow& window, const LEffectCurves* item, int serial);
  ~QMRGBHistogramThread() override;

  // A copy of the source; a walk under way ends without a result.
  void SetSource(const QMPlaybackSourceClip& source);
  // Asks for the histograms at ms, starting the thread when it is not running.
  void Seek(int ms);
  // The last counted tables, 256 entries each.
  void GetHistograms(LSizedArray<int>& composite, LSizedArray<int>& red, LSizedArray<int>& green,
                     LSizedArray<int>& blue);
  // The value2 of message 16.
  static intptr_t MessageValue(int serial, bool ok) { return (intptr_t(serial) << 1) | (ok ? 1 : 0); }

protected:
  void ThreadFunction() override;

private:
  // Waits for a request; false on a stop request.
  bool WaitForRequest();

  LWindow& window_;
  const LEffectCurves* item_;
  const int serial_;
  // Written before the request event is set, read after the thread wakes.
  std::atomic<int> position_{-1};
  // Guards the stored source, the changed flag and the results.
  LLockObject lock_;
  std::unique_ptr<QMPlaybackSourceClip> source_;
  std::atomic<bool> sourceChanged_{false};
  QMRGBHistograms result_;
  LSignalObject request_;
};
