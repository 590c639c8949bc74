/*
 * Runs a capture on its own thread: Record opens the sources, then the writer if there is a path,
 * and loops over pictures until a stop, a lost device or a failed write. Other threads steer it
 * only through the stop request, callOff_, iState and wake_, and learn of progress through
 * atomics, posted notifications and the preview kept under previewLock_. The writer belongs to the
 * capture thread, which decides after the loop whether to finish or abandon the file.
 */
#include "llib/capture/simple_capture_thread.h"

#include <algorithm>
#include <cmath>

#include "llib/media/convert_video_format.h"
#include "llib/media/ffmpeg_sink_manager.h"
#include "llib/media/sink_convert_channels.h"
#include "llib/media/sink_convert_rate.h"

// Members are destroyed in reverse order, so both sinks go before this handle to the manager they
// came from.
struct LSimpleCaptureThread::Writer {
  LFFMPEGSinkManager::Handle manager;
  LVideoSink video;
  LSoundSink sound;
};

LSimpleCaptureThread::LSimpleCaptureThread(LQueuedNotifyDataHandler& handler, int soundMode)
    : LCaptureThreadBase(handler, soundMode) {}

LSimpleCaptureThread::~LSimpleCaptureThread() {
  // A capture let go while it runs is called off: no half recording is left.
  callOff_.store(true);
  StopThreadNow();
  timer_.TimerReset();
}

void LSimpleCaptureThread::SetOutput(const std::string& path, const LVideoOutputSettings& settings) {
  path_ = path;
  settings_ = settings;
}

// The flag is set before the stop request: Record reads it after its loop, and in the other order
// it could see the stop first and save the file.
void LSimpleCaptureThread::CallOffSoon() {
  callOff_.store(true);
  LThread::StopThreadSoon();
}

// Takes effect only while capturing; in any other state the exchange fails and the request is
// dropped.
void LSimpleCaptureThread::Pause() {
  int capturing = kCapturing;
  iState.compare_exchange_strong(capturing, kPauseRequested);
}

void LSimpleCaptureThread::Resume() {
  LCaptureThreadBase::Resume();
  wake_.Set();
}

void LSimpleCaptureThread::tmntfTimer() {
  const int32_t ms = recordedMs_.load();
  Post(kNotifyTime, &ms, sizeof ms);
  if (IsRunning()) timer_.TimerSet(kTimerMs, this);
}

void LSimpleCaptureThread::Post(unsigned code, const void* data, unsigned long length) {
  PostNotify(code, data, length);
}

// The picture counts as taken only after the copy, so a failed allocation leaves it for the next
// call. Rows are copied one by one because the two buffers may differ in stride.
bool LSimpleCaptureThread::TakePreview(LImageBuffer& out) {
  LLockObjectScope hold(previewLock_);
  if (!previewNew_ || !preview_.IsValid()) return false;
  out.AllocateNewBuffer(preview_.GetFormat());
  if (!out.IsValid()) return false;
  for (int y = 0; y < preview_.GetHeight(); ++y)
    std::copy_n(preview_.GetPictureRow(y), size_t(preview_.GetWidth()) * 4, out.GetPictureRow(y));
  previewNew_ = false;
  return true;
}

// The clock restarts for each stretch between pauses, so picture times begin anew and Record has
// to add its own base.
bool LSimpleCaptureThread::OpenSources(LVideoFormat& format) {
  if (source_.Error()) return false;
  clock_.Restart();
  if (!source_.StartCapture(clock_)) return false;
  format = source_.GetFormat();
  return format.IsValid();
}

void LSimpleCaptureThread::CloseSources() { source_.StopCapture(); }

int LSimpleCaptureThread::ReadPicture(LVideoFrame& frame, int& ms) {
  if (source_.ReadFrame(*this, frame, 1000)) {
    ms = frame.position;
    return 1;
  }
  return IsToStop() ? 0 : -1;
}

// Needs the sources open, since the sound rate and channels are known only then. On failure
// writer_ stays set: Record abandons the file through it and ThreadFunction deletes it. The sound
// chain is built from the file backwards, so samples pass the rate conversion first, then the
// channel conversion, then the manager's sink.
bool LSimpleCaptureThread::OpenWriter(const LVideoFormat& format) {
  writer_ = new Writer;
  writer_->manager = LFFMPEGSinkManager::Handle(new LFFMPEGSinkManager(settings_));
  if (!writer_->manager->InitFile(path_.c_str())) return false;
  writer_->video = LConvertVideoFormat(format, writer_->manager->GetVideoSink(writer_->manager, format));
  if (HasSound()) {
    const int rate = GetSoundRate();
    const auto channels = static_cast<unsigned char>(GetSoundChannels());
    LSoundSink sink = writer_->manager->GetSoundSink(writer_->manager, rate, channels);
    LSoundSink mixed = LSinkConvertChannels::OpenSink(sink, channels);
    writer_->sound = LSinkConvertRate(rate).OpenSink(mixed, false);
    if (writer_->sound.IsFailed()) return false;
  }
  return !writer_->video.Error() && writer_->manager->Init();
}

// Nearest pixels are enough for a preview; BT.601 studio range for the YUV pictures.
void LSimpleCaptureThread::MakePreview(const LImageBuffer& picture) {
  const int w = picture.GetWidth(), h = picture.GetHeight();
  const int32_t pf = picture.GetPixelFormat();
  if (w <= 0 || h <= 0 || (pf != LPF_YUV420P && pf != LPF_YUVJ420P && pf != LPF_B8G8R8A8)) return;
  // Never enlarges: 1920x1080 becomes 320x180, and a very flat picture keeps at least one row.
  const int pw = std::min(w, kPreviewWidth), ph = std::max(1, int(int64_t(h) * pw / w));
  LImageBuffer small(LImageFormat(LPF_B8G8R8A8, pw, ph));
  if (!small.IsValid()) return;
  for (int y = 0; y < ph; ++y) {
    const int sy = int(int64_t(y) * h / ph);
    uint8_t* out = small.GetPictureRow(y);
    for (int x = 0; x < pw; ++x) {
      const int sx = int(int64_t(x) * w / pw);
      if (pf == LPF_B8G8R8A8) {
        std::copy_n(picture.GetPictureRow(sy) + sx * 4, 4, out + x * 4);
      } else {
        const double Y = picture.GetData()[size_t(sy) * picture.GetRowStride() + sx] - 16.0;
        // One chroma sample serves two by two pixels, hence the halved coordinates.
        const size_t c = size_t(sy / 2) * picture.GetStrideU() + size_t(sx / 2);
        const double U = picture.GetFirstScanLineU()[c] - 128.0;
        const double V = picture.GetFirstScanLineV()[size_t(sy / 2) * picture.GetStrideV() + size_t(sx / 2)] - 128.0;
        auto clamp = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
        out[x * 4 + 0] = clamp(1.164 * Y + 2.018 * U);
        out[x * 4 + 1] = clamp(1.164 * Y - 0.391 * U - 0.813 * V);
        out[x * 4 + 2] = clamp(1.164 * Y + 1.596 * V);
        out[x * 4 + 3] = 255;
      }
    }
  }
  // Held only for the swap, so TakePreview never waits for the scaling above.
  LLockObjectScope hold(previewLock_);
  preview_ = std::move(small);
  previewNew_ = true;
}

int32_t LSimpleCaptureThread::Record() {
  LVideoFormat format;
  if (!OpenSources(format)) return kOutcomeFailed;
  if (!path_.empty() && !OpenWriter(format)) {
    CloseSources();
    if (writer_->manager) writer_->manager->Abandon();
    return kOutcomeFailed;
  }
  const int frameMs = format.frameRate > 0 ? std::max(1, int(std::lround(1000.0 / format.frameRate))) : 33;
  int base = 0, first = -1, last = -1;
  bool lost = false, failed = false;
  LVideoFrame frame;
  LSoundSink discard;
  while (!IsToStop()) {
    if (iState.load() == kPauseRequested) {
      CloseSources();
      // The recording goes on one frame after the last picture: with last = 1000 and frameMs = 40
      // the base is 1040, and the first picture after the pause lands there whatever its own time,
      // as first is taken anew.
      if (last >= 0) base = last + frameMs;
      first = -1;
      iState.store(kPaused);
      while (iState.load() == kPaused && !IsToStop()) {
        // The state decides, not the signal: a wake-up lost to the Reset costs at most one more
        // wait of 100 ms.
        ProcessWaitSignal(wake_, 100);
        wake_.Reset();
      }
      if (IsToStop()) break;
      if (!OpenSources(format)) {
        lost = true;
        break;
      }
      int resuming = kResumeRequested;
      iState.compare_exchange_strong(resuming, kCapturing);
      continue;
    }
    int ms = 0;
    const int read = ReadPicture(frame, ms);
    if (read == 0) break;
    if (read < 0) {
      lost = true;
      break;
    }
    if (first < 0) first = ms;
    const int position = base + ms - first;
    if (position <= last) continue;  // a device repeating a time
    frame.position = position;
    if (writer_ != nullptr) {
      if (!writer_->video.WriteFrame(frame)) {
        failed = true;
        break;
      }
      if (HasSound()) WriteSound(writer_->sound);
    } else if (HasSound()) {
      WriteSound(discard);
    }
    last = position;
    framesWritten_.fetch_add(1);
    recordedMs_.store(position + frameMs);
    // Starting from -1000, the first picture gives a preview at once; at 25 frames a second the
    // next ones follow at 120 and 240 ms.
    if (position - lastPreviewMs_ >= 100 || position < lastPreviewMs_) {
      lastPreviewMs_ = position;
      MakePreview(frame.image);
      Post(kNotifyPreview, nullptr, 0);
    }
  }
  // Also reached with the sources already closed, after a stop during a pause, so an override of
  // CloseSources must bear a second call.
  CloseSources();
  if (writer_ == nullptr) return lost ? kOutcomeDeviceLost : kOutcomeSaved;
  // A recording without a single picture is dropped as failed, even after a plain stop. A write
  // failure outranks a call-off in the outcome.
  if (callOff_.load() || failed || framesWritten_.load() == 0) {
    writer_->manager->Abandon();
    return callOff_.load() && !failed ? kOutcomeCalledOff : kOutcomeFailed;
  }
  bool ok = true;
  if (HasSound()) ok = writer_->sound.Finish();
  // Finish comes before ok in the condition so that the video is finished even when the sound
  // failed.
  ok = writer_->video.Finish() && ok;
  if (!ok) return kOutcomeFailed;
  return lost ? kOutcomeDeviceLost : kOutcomeSaved;
}

void LSimpleCaptureThread::ThreadFunction() {
  Ended ended{Record(), 0, 0};
  // The writer goes before the end is posted, so the handler never hears of the end while this
  // thread still holds the file's sinks.
  delete writer_;
  writer_ = nullptr;
  ended.ms = recordedMs_.load();
  ended.frames = framesWritten_.load();
  Post(kNotifyEnded, &ended, sizeof ended);
}
