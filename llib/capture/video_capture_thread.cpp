/*
 * Feeds a recording from a camera stream and an optional sound stream. OpenSources opens both and
 * starts a SoundReader, whose thread fills a queue under a lock; ReadPicture copies one picture
 * from the camera, and WriteSound empties the queue into the sink. CloseSources may run only when
 * the loop no longer reads. The sound's rate and channels outlast the streams, so a later opening
 * is held to them.
 */
#include "llib/capture/video_capture_thread.h"

#include <algorithm>
#include <cstring>

// Reads the sound input into a queue that the capture loop empties.
class LVideoCaptureThread::SoundReader : public LThread {
public:
  SoundReader(LCaptureShim& shim, QTCSStream* stream) : shim_(shim), stream_(stream) {}
  // The thread stops before the stream closes, because ThreadFunction reads from it. The reader
  // owns the stream from construction on.
  ~SoundReader() override {
    StopThreadNow();
    shim_.qtcs_close(stream_);
  }

  // The queued samples (16-bit, interleaved) moved into out.
  void Take(std::vector<int16_t>& out) {
    // The swap keeps the lock short and gives out's old storage to the queue; the clear then drops
    // what out held before.
    LLockObjectScope hold(lock_);
    out.swap(queue_);
    queue_.clear();
  }

protected:
  void ThreadFunction() override {
    QTCSPacket packet;
    while (!IsToStop() && shim_.qtcs_read(stream_, &packet) == 1) {
      if (packet.samples == nullptr || packet.frames <= 0) continue;
      // At 44100 Hz and 2 channels the limit is 882000 samples, ten seconds. It is tested before
      // the insert, so the queue may pass it by one packet.
      LLockObjectScope hold(lock_);
      // A loop that stopped taking (a stalled writer) must not let the queue grow unbounded.
      if (queue_.size() > size_t(packet.rate) * size_t(packet.channels) * 10) queue_.clear();
      queue_.insert(queue_.end(), packet.samples, packet.samples + size_t(packet.frames) * size_t(packet.channels));
    }
  }

private:
  LCaptureShim& shim_;
  QTCSStream* stream_;
  LLockObject lock_;
  std::vector<int16_t> queue_;
};

LVideoCaptureThread::LVideoCaptureThread(LQueuedNotifyDataHandler& handler, LCaptureShim& shim,
                                         const LCaptureDevice& video, const QTCSFormat& videoFormat,
                                         const LCaptureDevice* sound, const QTCSFormat& soundFormat, int soundMode)
    : LSimpleCaptureThread(handler, soundMode),
      shim_(shim),
      video_(video.device),
      videoWanted_(videoFormat),
      withSound_(sound != nullptr),
      soundWanted_(soundFormat) {
  if (sound != nullptr) soundDevice_ = sound->device;
}

LVideoCaptureThread::~LVideoCaptureThread() {
  // The loop uses this object's sources: it ends before they go.
  CallOffSoon();
  StopThreadNow();
  CloseSources();
}

void LVideoCaptureThread::SoundOn() {
  LCaptureThreadBase::SoundOn();
  soundModeChanged_.Set();
}

void LVideoCaptureThread::SoundOff() {
  LCaptureThreadBase::SoundOff();
  soundModeChanged_.Set();
}

void LVideoCaptureThread::SoundOutputSilence() {
  LCaptureThreadBase::SoundOutputSilence();
  soundModeChanged_.Set();
}

QTCSFormat LVideoCaptureThread::GetVideoFormat() const {
  // The lock keeps a caller on another thread from reading a half-written format while OpenSources
  // stores it.
  LLockObjectScope hold(formatLock_);
  return videoGot_;
}

bool LVideoCaptureThread::OpenSources(LVideoFormat& format) {
  if (!shim_.IsLoaded()) return false;
  QTCSFormat got = videoWanted_;
  videoStream_ = shim_.qtcs_open(&video_, &got);
  // A stream with an unusable size stays in videoStream_, so CloseSources still closes it.
  if (videoStream_ == nullptr || got.width <= 0 || got.height <= 0) return false;
  {
    LLockObjectScope hold(formatLock_);
    videoGot_ = got;
  }
  imageFormat_ = LImageFormat(LPF_YUV420P, got.width, got.height);
  // 30000 over 1001 gives about 29.97 pictures a second; a zero denominator falls back to 30.
  format = LVideoFormat(imageFormat_, got.rateDen > 0 ? double(got.rateNum) / got.rateDen : 30.0);
  // The sound's rate and channels stay those of the first stretch: the recording has one.
  if (withSound_) {
    QTCSFormat soundGot = soundWanted_;
    if (soundRate_ > 0) {
      soundGot.rate = soundRate_;
      soundGot.channels = soundChannels_;
    }
    // A reopened input must match the first rate and channels: 48000 after 44100 is closed again,
    // and the pictures go on without sound.
    QTCSStream* stream = shim_.qtcs_open(&soundDevice_, &soundGot);
    if (stream != nullptr && soundGot.rate > 0 && soundGot.channels > 0 &&
        (soundRate_ == 0 || (soundGot.rate == soundRate_ && soundGot.channels == soundChannels_))) {
      soundRate_ = soundGot.rate;
      soundChannels_ = soundGot.channels;
      sound_ = new SoundReader(shim_, stream);
      if (!sound_->Start(kPriorityNormal)) {
        // The reader's destructor closes the stream, so a failed start needs no close of its own.
        delete sound_;
        sound_ = nullptr;
      }
    } else if (stream != nullptr) {
      shim_.qtcs_close(stream);
    }
  }
  return true;
}

void LVideoCaptureThread::CloseSources() {
  // Deleting the reader ends its thread before the members are cleared. Both pointers become null,
  // so the destructor can call this again after the loop did.
  delete sound_;
  sound_ = nullptr;
  if (videoStream_ != nullptr) shim_.qtcs_close(videoStream_);
  videoStream_ = nullptr;
}

int LVideoCaptureThread::ReadPicture(LVideoFrame& frame, int& ms) {
  QTCSPacket packet;
  for (;;) {
    // A failed read is an ordinary end (0) when a stop was asked for, and a lost source (-1)
    // otherwise.
    if (videoStream_ == nullptr || shim_.qtcs_read(videoStream_, &packet) != 1) return IsToStop() ? 0 : -1;
    // Pictures of another size are skipped, since the copies below fill a frame of the size fixed
    // by OpenSources.
    if (packet.width == imageFormat_.width && packet.height == imageFormat_.height) break;
  }
  frame.SetFrame(imageFormat_, 0);
  if (!frame.IsValid()) return -1;
  LImageBuffer& image = frame.image;
  // The chroma planes are half size, rounded up: a width of 321 needs 161 bytes a row. Rows are
  // copied singly because the strides of packet and image may differ.
  const int cw = (packet.width + 1) / 2, ch = (packet.height + 1) / 2;
  for (int y = 0; y < packet.height; ++y)
    std::memcpy(image.GetData() + size_t(y) * image.GetRowStride(), packet.planes[0] + size_t(y) * packet.strides[0],
                size_t(packet.width));
  for (int y = 0; y < ch; ++y) {
    std::memcpy(image.GetFirstScanLineU() + size_t(y) * image.GetStrideU(),
                packet.planes[1] + size_t(y) * packet.strides[1], size_t(cw));
    std::memcpy(image.GetFirstScanLineV() + size_t(y) * image.GetStrideV(),
                packet.planes[2] + size_t(y) * packet.strides[2], size_t(cw));
  }
  ms = int(packet.time / 1000);
  return 1;
}

void LVideoCaptureThread::WriteSound(LSoundSink& sink) {
  if (sound_ == nullptr) return;
  std::vector<int16_t> taken;
  sound_->Take(taken);
  // A change of the mode is heard from what is written now on.
  if (soundModeChanged_.IsSignaled()) soundModeChanged_.Reset();
  if (taken.empty() || soundChannels_ <= 0) return;
  const bool on = GetSoundMode() == kSoundOn;
  samples_.resize(taken.size());
  for (size_t i = 0; i < taken.size(); ++i) samples_[i] = on ? int(taken[i]) * 16 : 0;
  // The sink counts frames, not samples: 8820 samples of 2 channels are 4410 frames.
  sink.Write(samples_.data(), int(taken.size() / size_t(soundChannels_)));
}
