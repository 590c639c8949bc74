/*
 * Moves sound from an input stream to a work file on the recorder's thread and passes the time and
 * the channel peaks to the notify target. Start opens the stream first, as its actual rate and
 * channel count shape the file, the buffers and the report interval. From then until Stop has
 * waited for the thread, the stream and the sink belong to that thread; only the atomics are read
 * meanwhile. Stop then completes the file and renames or deletes it, also after a lost device has
 * already ended the thread.
 */
#include "llib/capture/sound_recorder.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "llib/media/db_multi_channel.h"
#include "llib/media/wave_file.h"
#include "llib/unix/file.h"

namespace {

enum : unsigned { kReport = 1, kLost = 2 };

// Travels through the queue as plain bytes and is rebuilt by EvQueuedNotifyData, so it must stay
// trivially copyable: no strings, vectors or owning pointers.
struct LRecorderReport {
  int64_t frames = 0;
  int sampleRate = 0;
  int channels = 0;
  signed char levels[8] = {};
};

// Must not exceed the length of LRecorderReport::levels. Start refuses streams with more channels,
// so the loops over channels need no check.
constexpr int kMaxChannels = 8;
// The thread looks for a stop request only between reads, so a longer wait here makes Stop slower
// on a silent device.
constexpr unsigned kReadWaitMs = 50;

// Decibels below 16-bit full scale: 32768 gives 0, 16384 gives -6 and 1 gives -90. Zero has no
// logarithm and takes the floor of -127.
signed char PeakDB(int peak) {
  if (peak <= 0) return -127;
  const double db = 20.0 * std::log10(double(peak) / 32768.0);
  return static_cast<signed char>(std::clamp(int(std::lround(db)), -127, 0));
}

}  // namespace

// The thread must end before the members it uses are destroyed, and before the handler it posts to
// is taken down.
LSoundRecorder::~LSoundRecorder() {
  Stop(false);
  QueuedNotifyDataHandlerDestroy();
}

bool LSoundRecorder::Start(LSoundInputs& inputs, const std::string& deviceId, const LSoundInputFormat& format,
                           const char* folder) {
  Stop(false);
  deviceLost_.store(false);
  frames_.store(0);
  stream_ = inputs.Open(deviceId, format);
  if (stream_ == nullptr || stream_->GetSampleRate() <= 0 || stream_->GetChannels() <= 0 ||
      stream_->GetChannels() > kMaxChannels) {
    stream_.reset();
    return false;
  }
  sampleRate_ = stream_->GetSampleRate();
  channels_ = stream_->GetChannels();
  folder_ = folder != nullptr ? folder : "";
  work_.clear();
  if (!folder_.empty()) {
    LFilePathBuffer work;
    if (!LFile::GetTempFilePath(folder_.c_str(), work, ".wav")) {
      stream_.reset();
      return false;
    }
    work_ = work;
    sink_ = LWaveFile::OpenSinkPCM(work, sampleRate_, static_cast<unsigned char>(channels_), 16);
    if (sink_.IsFailed()) {
      sink_.Close();
      unlink(work_.c_str());
      work_.clear();
      stream_.reset();
      return false;
    }
  }
  // Set before the thread starts, because Stop does nothing without it and is what cleans up when
  // the start fails. The failures above come earlier and clean up by hand.
  started_ = true;
  if (!StartSame()) {
    Stop(false);
    return false;
  }
  return true;
}

void LSoundRecorder::ThreadFunction() {
  // Room for a tenth of a second: 4410 frames at 44100, or 8820 values in stereo.
  std::vector<int16_t> input(size_t(sampleRate_ / 10) * size_t(channels_));
  std::vector<int> samples(input.size());
  const int maxFrames = sampleRate_ / 10;
  const int64_t reportEvery = std::max(1, sampleRate_ / 30);
  int64_t nextReport = 0;
  int peaks[kMaxChannels] = {};
  while (!IsToStop()) {
    const int got = stream_->Read(input.data(), maxFrames, kReadWaitMs);
    if (got < 0) {
      // Set before the post, so that IsDeviceLost already answers true inside srntfStop. The work
      // file stays open until the owner calls Stop, which decides whether it is kept.
      deviceLost_.store(true);
      PostNotifyFromSender(kLost, nullptr, 0);
      return;
    }
    if (got == 0) continue;
    const size_t values = size_t(got) * size_t(channels_);
    for (size_t i = 0; i < values; ++i) {
      // The sink gets samples with four more low bits, so 16384 is written as 262144.
      samples[i] = int(input[i]) * 16;
      int& peak = peaks[i % size_t(channels_)];
      // Held across reads until a report takes it, so a short peak between two reports still
      // shows. As an int, the magnitude of -32768 fits.
      peak = std::max(peak, std::abs(int(input[i])));
    }
    if (!work_.empty()) sink_.Write(samples.data(), got);
    const int64_t total = frames_.fetch_add(got) + got;
    if (total >= nextReport) {
      LRecorderReport report;
      report.frames = total;
      report.sampleRate = sampleRate_;
      report.channels = channels_;
      for (int c = 0; c < channels_; ++c) {
        report.levels[c] = PeakDB(peaks[c]);
        peaks[c] = 0;
      }
      PostNotifyFromSender(kReport, &report, sizeof report);
      // Counted from the frames really read, so a long read brings one report and not a burst to
      // catch up.
      nextReport = total + reportEvery;
    }
  }
}

void LSoundRecorder::EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) {
  if (notify_ == nullptr) return;
  if (code == kLost) {
    notify_->srntfStop(notifyId_);
    return;
  }
  LRecorderReport report;
  if (code != kReport || length != sizeof report) return;
  std::copy_n(static_cast<const char*>(data), sizeof report, reinterpret_cast<char*>(&report));
  notify_->srntfTime(LSoundTime(report.frames * 1000 / std::max(1, report.sampleRate)), notifyId_);
  LDBMultiChannel<LdB<signed char>> levels;
  levels.SetChannelCount(uint8_t(report.channels));
  for (int c = 0; c < report.channels; ++c) levels[c] = LdB<signed char>(report.levels[c]);
  notify_->srntfLevel(levels, notifyId_);
}

bool LSoundRecorder::Stop(bool keep, const char* pattern, std::string* path) {
  if (!started_) return false;
  // The thread has to be finished before the stream is released and the sink completed, as it uses
  // both without a lock.
  StopThreadSoon();
  WaitToStop();
  started_ = false;
  stream_.reset();
  bool kept = false;
  if (!work_.empty()) {
    const bool finished = sink_.Finish();
    sink_.Close();
    if (keep && finished && frames_.load() > 0 && pattern != nullptr) {
      // A name that turned up meanwhile is passed over, never replaced.
      for (int n = 1; n < 100000 && !kept; ++n) {
        char name[260];
        snprintf(name, sizeof name, pattern, n);
        LFilePathBuffer target;
        if (!LFile::_MakeFilePath(target, folder_.c_str(), name)) break;
        if (LFile::TestFileExists(target)) continue;
        // If 1 is taken, 2 is tried, and so on; a rename that fails also goes on to the next
        // number.
        kept = LFile::RenameFile(work_.c_str(), target);
        if (kept && path != nullptr) *path = target;
      }
    }
    if (!kept) unlink(work_.c_str());
    work_.clear();
  }
  return kept;
}
