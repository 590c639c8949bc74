#include "llib/media/video_conversion_loop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "llib/gen/process_interface_nested.h"
#include "llib/gen/tick_count.h"

namespace {

constexpr int kPiece = 8192;
constexpr int kReadTimeout = 100;
constexpr int kTimeoutsAtEnd = 300;
constexpr unsigned kStatusInterval = 100;
constexpr int kEndWait = 30;
constexpr int kEndWaitLimit = 3000;
constexpr char kPositionLabel[] = "Video position: ";

// Whether a frame falls on or after the end: its own time, or the time of the slot of the
// rate's grid it would be shown in (a sequence's last picture comes a millisecond before
// its end, and then one after it).
bool PastTheEnd(int position, int length, double frameRate) {
  if (length <= 0) return false;
  if (position >= length) return true;
  if (!(frameRate > 0)) return false;
  const double period = 1000.0 / frameRate;
  return std::round(position / period) * period + 0.5 >= length;
}

// The time of the rate's last grid slot before the length, whole milliseconds; -1 without
// a rate.
int LastSlotBefore(int length, double frameRate) {
  if (length <= 0 || !(frameRate > 0)) return -1;
  const double period = 1000.0 / frameRate;
  return int(std::lround((std::ceil(length / period - 1e-6) - 1) * period));
}

// Whether a frame at that time was already the one shown in the slot at last: the slot a
// whole-millisecond time names, whether it was cut down from the slot's exact time (as the
// fixed-rate stage does) or rounded (as LastSlotBefore does). Milliseconds alone would
// take 3966 and 3967 for two slots, and the GIF would get a frame that lasts no time.
bool FillsSlotOf(int position, int last, double frameRate) {
  if (!(frameRate > 0)) return position >= last;
  const double period = 1000.0 / frameRate;
  const auto slot = [period](int ms) { return std::floor((ms + 1) / period - 1e-9); };
  return slot(position) >= slot(last);
}

class Loop {
public:
  Loop(LProcessInterface& progress, LVSPSourceToSink2& job) : progress_(progress), job_(job) {}

  LProcessResult Run(const char* status);

private:
  bool CopySound(int64_t frames);
  void WriteSilence(int64_t frames);
  LProcessResult EndPhase();
  void ShowPosition(int position);
  // Samples beyond the progress total are never written ahead of the video: the file's
  // sound ends with its pictures.
  int64_t SoundLimit() const { return determinate_ ? int64_t(rate_) * total_ / 1000 : INT64_MAX; }

  LProcessInterface& progress_;
  LVSPSourceToSink2& job_;
  int64_t total_ = INT_MAX;
  bool determinate_ = false;
  double progressValue_ = 0;
  int rate_ = 0;
  int64_t samples_ = 0;  // S
  int64_t soundTime_ = 0;  // Ts, ms
  std::vector<int> buffer_;
  bool shown_ = false;
  uint32_t lastStatus_ = 0;
};

bool Loop::CopySound(int64_t frames) {
  while (frames > 0) {
    if (progress_.IsToStop()) return false;
    const int n = int(std::min<int64_t>(frames, kPiece));
    job_.soundSource.Read(LArrayRef<int>(buffer_.data()), n);
    job_.soundSink.Write(buffer_.data(), n);
    frames -= n;
  }
  return true;
}

void Loop::WriteSilence(int64_t frames) {
  std::fill(buffer_.begin(), buffer_.end(), 0);
  while (frames > 0) {
    const int n = int(std::min<int64_t>(frames, kPiece));
    job_.soundSink.Write(buffer_.data(), n);
    frames -= n;
  }
}

void Loop::ShowPosition(int position) {
  // The tick count is wall-clock time cut to 32 bits: only differences between two of
  // its readings mean anything.
  const uint32_t now = LGetTickCountMS();
  if (shown_ && now - lastStatus_ < kStatusInterval) return;
  shown_ = true;
  lastStatus_ = now;
  const int p = std::max(position, 0);
  progress_.SetStatusF(1, "%s %.2d:%.2d:%.2d.%.3d", kPositionLabel, p / 3600000, p / 60000 % 60, p / 1000 % 60,
                       p % 1000);
  if (determinate_) {
    progressValue_ = total_ > 0 ? std::min(1.0, double(position) / double(total_)) : 0;
    progress_.SetProgress(progressValue_);
  }
}

LProcessResult Loop::EndPhase() {
  LSoundSource& sound = job_.soundSource;
  const int64_t target = int64_t(job_.videoSource.GetPosition() / 1000.0 * rate_);
  int waited = 0;
  for (;;) {
    if ((!sound.IsStreaming() && sound.IsEnd()) || progress_.IsToStop()) break;
    if (job_.paceSound && samples_ >= target) break;
    int64_t available = sound.GetEndSample() - sound.GetPositionSample();
    if (available <= 0) {
      if (progress_.ProcessWait(kEndWait) == kLWaitStopRequested) break;
      waited += kEndWait;
      if (waited >= kEndWaitLimit) break;
      continue;
    }
    available = std::min<int64_t>(available, kPiece);
    if (job_.paceSound) available = std::min(available, target - samples_);
    if (!CopySound(available)) break;
    samples_ += available;
    waited = 0;
  }
  if (determinate_) progress_.SetProgress(1);
  return kLProcessCompleted;
}

LProcessResult Loop::Run(const char* status) {
  LVideoSource& video = job_.videoSource;
  LSoundSource& sound = job_.soundSource;
  progress_.SetStatus(status ? status : "Converting video file...", 0);
  progress_.SetStatusF(1, "%s 00:00:00.000", kPositionLabel);
  const int length = video.GetLength();
  if (length > 0) {
    total_ = job_.endPosition > 0 && job_.endPosition < length ? job_.endPosition : length;
    determinate_ = true;
  } else if (job_.endPosition > 0) {
    total_ = job_.endPosition;
    determinate_ = true;
  } else {
    progress_.SetProgressIndeterminateOn();
  }
  rate_ = std::max(sound.GetSampleRate(), 1);
  const int start = video.GetPosition();
  samples_ = int64_t(rate_) * start / 1000;
  soundTime_ = start;
  const int64_t step = rate_ / 2;
  buffer_.assign(size_t(kPiece) * std::max<int>(sound.GetChannels(), job_.soundSink.GetChannels()), 0);
  const bool soundSinkWasFailed = job_.soundSink.IsFailed();
  const unsigned timeout = job_.waitForFrames ? kLWaitForever : unsigned(kReadTimeout);

  LVideoFrame frame;
  int timeouts = 0;
  int lastWritten = 0;
  bool written = false;
  bool soundAhead = false;
  for (;;) {
    if (progress_.IsToStop()) return kLProcessStopped;
    if (video.Error()) return kLProcessFailed;
    if (!soundSinkWasFailed && job_.soundSink.IsFailed()) return kLProcessFailed;
    if (video.IsEnd() || timeouts >= kTimeoutsAtEnd) return EndPhase();

    // Sound step: at most half a second ahead, silence where the sound has run out.
    if (!sound.IsStreaming() && sound.IsEnd()) {
      soundAhead = false;
      if (!sound.Error()) {
        const int v = video.GetPosition();
        const int64_t gap = v >= soundTime_ ? v - soundTime_ + 500 : 0;
        int64_t n = std::min(gap * rate_ / 1000, step);
        n = std::max<int64_t>(0, std::min(n, SoundLimit() - samples_));
        samples_ += n;
        WriteSilence(n);
        soundTime_ = samples_ * 1000 / rate_;
        soundAhead = true;
      }
    } else {
      int64_t available = sound.GetEndSample() - sound.GetPositionSample();
      available = std::max<int64_t>(0, std::min({available, step, SoundLimit() - samples_}));
      soundAhead = available > 0;
      if (soundAhead) timeouts = 0;
      samples_ += available;
      CopySound(available);
      soundTime_ = samples_ * 1000 / rate_;
    }

    // Video step, until more sound is needed.
    for (;;) {
      if (progress_.IsToStop()) break;
      const int v = video.GetPosition();
      // Once all the sound there will be is written, only the pictures are left to read;
      // a frame at or past the length would otherwise wait for sound that never comes.
      if (soundAhead && soundTime_ <= v && samples_ < SoundLimit()) break;
      if (!soundAhead) soundAhead = sound.GetEndSample() - sound.GetPositionSample() > 0;
      LProcessInterfaceSubProcess reader(progress_, progressValue_, 0);
      if (!video.ReadFrame(reader, frame, timeout)) {
        if (!job_.waitForFrames) {
          ++timeouts;
          break;
        }
        if (video.IsEnd()) break;
        return progress_.IsToStop() ? kLProcessStopped : kLProcessFailed;
      }
      if (job_.endAtLength && PastTheEnd(frame.position, length, video.GetFormat().frameRate)) {
        // The sequence's last picture (a millisecond before its end, or at the end of the
        // region a main-window export cuts one short) stands for the slots since the last
        // one written: the file lasts as long as its source, though nothing changed at the end.
        const int last = LastSlotBefore(length, video.GetFormat().frameRate);
        if (frame.position <= length && last >= 0 &&
            !(written && FillsSlotOf(lastWritten, last, video.GetFormat().frameRate))) {
          frame.position = last;
          if (!job_.videoSink.WriteFrame(frame)) {
            job_.sinkFailed = true;
            return kLProcessFailed;
          }
          ++job_.framesWritten;
        }
        return EndPhase();
      }
      if (written && frame.position <= lastWritten) {
        job_.framesSkipped = true;
        timeouts = 0;
        continue;
      }
      if (!job_.videoSink.WriteFrame(frame)) {
        job_.sinkFailed = true;
        return kLProcessFailed;
      }
      lastWritten = frame.position;
      written = true;
      ++job_.framesWritten;
      timeouts = 0;
      ShowPosition(frame.position);
      if (job_.endPosition > 0 && frame.position >= job_.endPosition) return EndPhase();
    }
  }
}

}  // namespace

LProcessResult Process(LProcessInterface& progress, LVSPSourceToSink2& job, const char* status) {
  job.framesSkipped = false;
  job.sinkFailed = false;
  job.framesWritten = 0;
  const bool soundWanted = !job.soundSink.IsFailed();
  LProcessResult result = Loop(progress, job).Run(status);
  job.lastWrittenPosition = job.videoSink.GetPosition();
  // The writers' last step (drain, trailer, close) can fail too, and a sound sink may
  // have refused samples on the way: then the file is no export.
  if (result == kLProcessCompleted && soundWanted && (job.soundSink.IsFailed() || !job.soundSink.Finish()))
    result = kLProcessFailed;
  if (result == kLProcessCompleted && !job.videoSink.Finish()) result = kLProcessFailed;
  job.soundSource.Close();
  job.soundSink.Close();
  job.videoSource.Close();
  job.videoSink.Close();
  progress.SetStatus("", 1);
  progress.SetProgressIndeterminateOff();
  return result;
}
