// For the playback engine's tests and benchmark: a clock that moves only when the engine
// sleeps or a read takes its time (and can be held at a tick), a playback source whose
// frames carry their own positions in their first pixel, with reads that can be slowed,
// failed or held; and a sink that notes what reaches it and when.
#pragma once

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/playback_source.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"
#include "ui/playback_clock.h"

namespace playtest {

class StepClock : public QMPlaybackClock {
public:
  // Tick 0 means "not taken" to the engine.
  static constexpr uint32_t kStart = 1000;

  uint32_t GetTick() override { return now.load(); }
  bool Sleep(LProcessInterface& thread, unsigned ms) override {
    bool counted = false;
    while (now.load() >= holdAt.load() && !thread.IsToStop()) {
      if (!counted) holds.fetch_add(1);
      counted = true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (thread.IsToStop()) return false;
    now.fetch_add(ms);
    std::this_thread::sleep_for(std::chrono::microseconds(20));  // the others' turn
    return true;
  }
  // Ticks since the start.
  int Elapsed() const { return int(now.load() - kStart); }
  // Sleeps wait once the clock is ms on from now; the holds counted so far.
  int HoldAfter(int ms) {
    int count = holds.load();
    holdAt.store(now.load() + uint32_t(ms));
    return count;
  }
  void Release() { holdAt.store(UINT32_MAX); }

  std::atomic<uint32_t> now{kStart};
  std::atomic<uint32_t> holdAt{UINT32_MAX};
  std::atomic<int> holds{0};  // times a sleep began to wait
};

inline int Tag(const LImageBuffer& image) {
  int32_t tag;
  std::memcpy(&tag, image.GetData(), sizeof tag);
  return tag;
}

// What the sources of one playback source share with the test.
struct Script {
  LVideoFormat format{LImageFormat(LPF_B8G8R8A8, 64, 36), 25.0};
  int length = 2000;
  QMPlaybackClock* clock = nullptr;  // moved on by slow reads
  std::mutex lock;
  std::condition_variable changed;
  std::map<int, int> slowAt;  // frame position -> ms its read takes
  std::set<int> failAt;       // frame positions whose reads fail
  std::set<int> holdAt;       // frame positions whose reads wait for Let
  // Only a source's reads after its first seek wait: a read-ahead that starts as the source
  // opens could otherwise be held before the seek that shows the first frame.
  bool holdOnlyAfterASeek = false;
  int waitingAt = -1;
  std::vector<int> seeks;
  bool unopenable = false;

  // Waits (real time, up to 10 s) until a read waits at the position.
  bool AwaitHeld(int position) {
    std::unique_lock hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(10), [&] { return waitingAt == position; });
  }
  void Let(int position) {
    std::lock_guard hold(lock);
    holdAt.erase(position);
    changed.notify_all();
  }
  std::vector<int> Seeks() {
    std::lock_guard hold(lock);
    return seeks;
  }
};

class TimedSource : public LVideoSourceBase {
public:
  explicit TimedSource(std::shared_ptr<Script> script) : script_(std::move(script)) {
    format = script_->format;
    length = script_->length;
    period_ = int(1000 / format.frameRate);
  }
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned) override {
    if (next_ >= length) return false;
    const int at = next_;
    int slow = 0;
    bool fail = false;
    {
      std::unique_lock hold(script_->lock);
      if (script_->holdAt.count(at) && (sought_ || !script_->holdOnlyAfterASeek)) {
        script_->waitingAt = at;
        script_->changed.notify_all();
        while (script_->holdAt.count(at) && !process.IsToStop())
          script_->changed.wait_for(hold, std::chrono::milliseconds(10));
        script_->waitingAt = -1;
      }
      auto s = script_->slowAt.find(at);
      if (s != script_->slowAt.end()) slow = s->second;
      fail = script_->failAt.count(at) != 0;
    }
    if (slow > 0 && script_->clock)
      static_cast<StepClock*>(script_->clock)->now.fetch_add(uint32_t(slow));
    next_ += period_;
    if (fail) return false;
    frame.SetFrame(format.imageFormat, at);
    if (!frame.IsValid()) return false;
    std::memset(frame.image.GetData(), 0x55, frame.image.GetFormat().CalculateBufferSize());
    std::memcpy(frame.image.GetData(), &at, sizeof at);
    position = at;
    return true;
  }
  bool Seek(int target) override {
    {
      std::lock_guard hold(script_->lock);
      script_->seeks.push_back(target);
    }
    if (target < 0 || target > length) return false;
    sought_ = true;
    next_ = target / period_ * period_;
    position = target;
    return true;
  }
  bool IsEnd() override { return next_ >= length; }

private:
  std::shared_ptr<Script> script_;
  int period_;
  int next_ = 0;
  bool sought_ = false;
};

class TimedPlayback : public QMPlaybackSource {
public:
  TimedPlayback(std::shared_ptr<Script> script, uint32_t handle,
                LSoundSource sound = LSoundSource())
      : script_(std::move(script)), handle_(handle), sound_(sound) {}
  LVideoSource OpenSource(const LVideoFormat&) const override {
    if (script_->unopenable) return LVideoSource();
    return LVideoSource(new TimedSource(script_));
  }
  LSoundSource OpenSoundSource() const override { return sound_; }
  std::unique_ptr<QMPlaybackSource> Clone() const override {
    return std::make_unique<TimedPlayback>(*this);
  }
  uint32_t GetSourceHandle() const override { return handle_; }

private:
  std::shared_ptr<Script> script_;
  uint32_t handle_;
  LSoundSource sound_;
};

struct Written {
  int position;  // the frame's
  int tag;       // what its pixels say
  int alpha;     // of its first pixel
  int tick;      // the clock's, since its start
};

class RecordingSink : public LVideoSinkBase {
public:
  RecordingSink(QMPlaybackClock& clock, const LVideoFormat& sinkFormat) : clock_(clock) {
    format = sinkFormat;
  }
  bool WriteFrame(const LVideoFrame& frame) override {
    std::lock_guard hold(lock_);
    if (failWrites) return false;
    written_.push_back({frame.position, Tag(frame.image), frame.image.GetData()[3],
                        int(clock_.GetTick() - StepClock::kStart)});
    position = frame.position;
    return true;
  }
  std::vector<Written> Frames() {
    std::lock_guard hold(lock_);
    return written_;
  }
  size_t Count() {
    std::lock_guard hold(lock_);
    return written_.size();
  }
  void Clear() {
    std::lock_guard hold(lock_);
    written_.clear();
  }
  std::atomic<bool> failWrites{false};

private:
  QMPlaybackClock& clock_;
  std::mutex lock_;
  std::vector<Written> written_;
};

}  // namespace playtest
