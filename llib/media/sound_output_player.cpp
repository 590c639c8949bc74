#include "llib/media/sound_output_player.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "llib/gen/tick_count.h"
#include "llib/gen/utf8_text.h"

namespace {

constexpr int kStartWaitMs = 1000;
// The done-handler looks for a new level report this often while the output plays (a
// fraction of the 1/30 s between reports), and checks for a lost output after a second
// without one.
constexpr unsigned kLevelPollMs = 8;
constexpr unsigned kLevelPollPausedMs = 50;
constexpr unsigned kLevelWaitMs = 1000;
// What the caller of a write may ask for at most, and the room a buffer needs.
constexpr int kBufferFrames = LCARingBuffer::kPieceFrames;
constexpr int kReportsPerSecond = 30;

}  // namespace

LSoundPlayerLLCA::LSoundPlayerLLCA(LSignalObject& start)
    : startEvent(start), output(RenderData_, this) {
  for (auto& level : meterLevels) level.store(kLdBSilence, std::memory_order_relaxed);
}

LSoundPlayerLLCA::~LSoundPlayerLLCA() {
  Stop();
  CloseAudioUnit();
}

bool LSoundPlayerLLCA::Init(LSoundSource& next, unsigned short paused, LThread* thread) {
  errorText[0] = 0;
  if (!OpenAudioUnit(next)) return false;
  lastPosition.store(next.GetPositionSample());
  SetSoundSource(next);
  feedingThread = thread;
  reportsSeen = levelReports.load();
  startPaused = paused;
  return true;
}

void LSoundPlayerLLCA::Start() {
  if (startPaused == 1) {
    output.Stop();
    playState.fetch_or(kStatePaused);
  } else {
    firstRender.store(true);
    Play();
  }
  startPaused = 0;
}

void LSoundPlayerLLCA::Play() {
  if (!output.IsOpen() || startEvent.WaitEvent(kStartWaitMs) <= 0) {
    if (output.IsOpen())
      utf8strlcpy(errorText, "The sound was not ready in time to play.", sizeof errorText);
    playState.store(kStateIdle);
    return;
  }
  playState.store(kStatePlaying);
  output.Start();
}

bool LSoundPlayerLLCA::Pause() {
  output.Stop();
  playState.fetch_or(kStatePaused);
  return true;
}

void LSoundPlayerLLCA::_Stop() {
  output.Stop();
  playState.fetch_or(kStatePaused);
  // Halted, so no render begins; one in progress ends before the ring is emptied.
  WaitForRenderToEnd();
  ring.Clear(false, 0, 0);
  resync.store(false);
  ResetLevelReports();
  playState.store(kStateIdle);
}

void LSoundPlayerLLCA::Stop() {
  _Stop();
  CloseAudioUnit();
  source.Close();
}

int64_t LSoundPlayerLLCA::WriteBuffer(int frames) {
  int64_t left = std::max<int64_t>(source.GetEndSample() - source.GetPositionSample(), 0);
  int count =
      int(std::min<int64_t>({int64_t(frames), int64_t(rate.load() / kReportsPerSecond), left}));
  if (count > 0) ring.Write(source, count);
  int64_t position = _GetPositionSample();
  lastPosition.store(position);
  return position;
}

bool LSoundPlayerLLCA::IsNextBufferReady() {
  return ring.GetFramesWriteAvailable() >= kBufferFrames;
}

bool LSoundPlayerLLCA::PlayRemainingBuffer() {
  lastPosition.store(_GetPositionSample());
  return ring.GetFramesReadAvailable() > 0;
}

bool LSoundPlayerLLCA::WaitForEmptyBuffer() {
  if (feedingThread == nullptr) return false;
  // The render side only counts its reports: a wake-up sent from the callback would let the
  // woken thread take the callback's processor in the middle of a render.
  unsigned waited = 0;
  for (;;) {
    uint32_t reports = levelReports.load(std::memory_order_acquire);
    if (reports != reportsSeen) {
      reportsSeen = reports;
      return true;
    }
    if (feedingThread->IsToStop()) return false;
    if (waited >= kLevelWaitMs) {
      if (IsOutputLost()) return false;
      waited = 0;
    }
    unsigned poll = playState.load() == kStatePlaying ? kLevelPollMs : kLevelPollPausedMs;
    feedingThread->ProcessWait(poll);
    waited += poll;
  }
}

int LSoundPlayerLLCA::GetLagToPlayCursor() const {
  return playState.load() == kStateIdle ? 0 : ring.GetFramesReadAvailable();
}

int LSoundPlayerLLCA::GetLagToWriteCursor() const {
  if (resync.load()) return resyncLag;
  return std::max(GetLagToPlayCursor() - ring.GetKeptFrames(), 0);
}

int64_t LSoundPlayerLLCA::_GetPositionSample() {
  int64_t position = source.GetPositionSample();
  // What waits in the ring is not heard yet, also before the output starts: the first
  // writes of a playback come while it is still idle.
  int32_t offset = -ring.GetFramesReadAvailable();
  // Stages that change time turn the offset into their input's frames.
  source.ControlMessage(kLSoundMsgConvertOffset, &offset);
  return std::max<int64_t>(position + offset, 0);
}

void LSoundPlayerLLCA::ResyncStart() {
  // The render side goes on meanwhile: what it takes comes off the frames to keep, which
  // still end where they ended.
  // Idle, nothing in the ring is kept (as GetLagToPlayCursor counts it).
  bool idle = playState.load() == kStateIdle;
  int held = 0;
  keptEnd = ring.GetReadPlace(idle ? 0 : ring.GetKeptFrames(), &held);
  resyncLag = idle ? 0 : std::max(held - ring.GetKeptFrames(), 0);
  resync.store(true);
}

void LSoundPlayerLLCA::ResyncBuffer(bool refill) {
  lastPosition.store(std::max<int64_t>(source.GetPositionSample(), 0));
  ring.StopReadingAt(keptEnd);
  WaitForRenderToEnd();
  ring.CutAtReadStop();
  resync.store(false);
  if (refill) WriteBuffer(kBufferFrames);
}

void LSoundPlayerLLCA::WaitForRenderToEnd() {
  // A render that began before the caller's last change may not have seen it; later ones do.
  uint32_t seen = rendering.load();
  if (seen % 2 == 0) return;
  for (int spins = 0; rendering.load() == seen; ++spins) {
    if (spins < 64)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

void LSoundPlayerLLCA::ResyncFinish() { lastPosition.store(_GetPositionSample()); }

void LSoundPlayerLLCA::SetPlayVolumeStandard(const LdB<signed char>& level) {
  volume = level;
  volumeGain.store(level.GetLin() >> 15);
}

void LSoundPlayerLLCA::SetDevice(const LSoundPlayDevice& next) {
  if (next == device) return;
  bool sameDevice = next.listIndex == device.listIndex;
  device = next;
  if (sameDevice) {
    if (!source.Error()) MapChannels();
    return;
  }
  CloseAudioUnit();
  if (!source.Error() && OpenAudioUnit(source) && playState.load() == kStatePlaying) output.Start();
}

bool LSoundPlayerLLCA::IsOutputLost() const {
  return playState.load() != kStateIdle && (!output.IsOpen() || output.IsLost());
}

LDBMultiChannel<LdB<signed char>> LSoundPlayerLLCA::GetMeterLevels() const {
  LDBMultiChannel<LdB<signed char>> levels;
  levels.SetChannelCount(meterCount.load(std::memory_order_relaxed));
  for (int i = 0; i < 256; ++i)
    levels[i] = LdB<signed char>(meterLevels[i].load(std::memory_order_relaxed));
  return levels;
}

bool LSoundPlayerLLCA::OpenAudioUnit(const LSoundSource& next) {
  if (output.IsOpen()) return true;
  // The output is opened for the source it will play, so it need not open twice.
  const LSoundSource& format = next.Error() ? source : next;
  int openRate = format.Error() ? rate.load() : format.GetSampleRate();
  int openChannels = format.Error() ? channels : format.GetChannels();
  uint32_t id = uint32_t(LSoundPlayDevice::GetListDeviceIDAtIndex(device.listIndex));
  if (!output.Open(id, openRate, openChannels)) {
    utf8strlcpy(errorText, output.GetError().c_str(), sizeof errorText);
    return false;
  }
  MapChannels();
  ring.SetKeptFrames(4 * output.GetMaxFramesPerRender());
  return true;
}

void LSoundPlayerLLCA::CloseAudioUnit() { output.Close(); }

void LSoundPlayerLLCA::SetFormat() {
  if (!output.SetStreamFormat(source.GetSampleRate(), source.GetChannels()))
    utf8strlcpy(errorText, output.GetError().c_str(), sizeof errorText);
}

void LSoundPlayerLLCA::MapChannels() {
  if (!output.IsOpen()) return;
  int size = output.GetChannelMapSize();
  int map[platform::audio::SoundOutput::kMaxChannels];
  map[0] = device.leftChannel;
  if (size > 1) {
    int right = device.rightChannel;
    if (channels < 2)
      right = device.leftChannel;
    else if (right == device.leftChannel)
      right = device.leftChannel > 0 ? device.leftChannel - 1 : 1;
    map[1] = right;
    device.rightChannel = right;
  }
  // Further channels keep their own device channel where the device has it and the pair
  // does not take it.
  for (int k = 2; k < size; ++k)
    map[k] = k < output.GetDeviceChannels() && k != map[0] && k != map[1] ? k : -1;
  output.SetChannelMap(map, size);
  meterLeft.store(map[0] & 0xFF);
  meterRight.store((size > 1 ? map[1] : map[0]) & 0xFF);
}

void LSoundPlayerLLCA::SetSoundSource(LSoundSource& next) {
  if (next.Error()) return;
  bool changed = next.GetChannels() != channels || next.GetSampleRate() != rate.load() ||
                 (output.IsOpen() && (output.GetRate() != next.GetSampleRate() ||
                                      output.GetChannels() != next.GetChannels()));
  if (changed) {
    ring.ReInit(next.GetSampleRate(), next.GetChannels());
    meterCount.store(next.GetChannels());
  }
  source = next;
  rate.store(next.GetSampleRate());
  channels = next.GetChannels();
  if (!changed || !output.IsOpen()) return;
  output.Stop();
  SetFormat();
  if (output.IsOpen()) {
    MapChannels();
    ring.SetKeptFrames(4 * output.GetMaxFramesPerRender());
  }
  if (IsNextBufferReady()) WriteBuffer(kBufferFrames);
  if (playState.load() == kStatePlaying) output.Start();
}

void LSoundPlayerLLCA::ResetLevelReports() {
  framesSinceReport.store(0, std::memory_order_relaxed);
  rendersSinceReport.store(0, std::memory_order_relaxed);
  leftSum.store(0, std::memory_order_relaxed);
  rightSum.store(0, std::memory_order_relaxed);
}

int LSoundPlayerLLCA::RenderData(int32_t* buffer, int frames) {
  // Odd while a render runs, so that a resynchronisation knows when this one has seen its
  // stop; the render itself never waits.
  rendering.fetch_add(1);
  int delivered = std::min(ring.GetFramesReadable(), frames);
  LdB<signed char> left(kLdBSilence), right(kLdBSilence);
  if (delivered > 0) {
    unsigned long bytes = 0;
    ring.Read(buffer, &bytes, delivered, volumeGain.load(std::memory_order_relaxed), left, right);
  } else {
    std::memset(buffer, 0, size_t(std::max(frames, 0)) * ring.GetChannels() * sizeof(int32_t));
  }
  int since = framesSinceReport.load(std::memory_order_relaxed) + frames;
  int renders = rendersSinceReport.load(std::memory_order_relaxed) + 1;
  double leftTotal = leftSum.load(std::memory_order_relaxed) + left.GetLinFloat();
  double rightTotal = rightSum.load(std::memory_order_relaxed) + right.GetLinFloat();
  if (since >= rate.load(std::memory_order_relaxed) / kReportsPerSecond || delivered < frames) {
    LdB<signed char> leftMean, rightMean;
    leftMean.SetLinFloat(leftTotal / renders);
    rightMean.SetLinFloat(rightTotal / renders);
    meterLevels[meterLeft.load(std::memory_order_relaxed)].store(leftMean.GetDB(),
                                                                 std::memory_order_relaxed);
    meterLevels[meterRight.load(std::memory_order_relaxed)].store(rightMean.GetDB(),
                                                                  std::memory_order_relaxed);
    ResetLevelReports();
    levelReports.fetch_add(1, std::memory_order_release);
  } else {
    framesSinceReport.store(since, std::memory_order_relaxed);
    rendersSinceReport.store(renders, std::memory_order_relaxed);
    leftSum.store(leftTotal, std::memory_order_relaxed);
    rightSum.store(rightTotal, std::memory_order_relaxed);
  }
  rendering.fetch_add(1, std::memory_order_release);
  return delivered;
}

int LSoundPlayerLLCA::RenderData_(void* context, int32_t* buffer, int frames) {
  auto* player = static_cast<LSoundPlayerLLCA*>(context);
  int delivered = player->RenderData(buffer, frames);
  if (player->firstRender.exchange(false)) player->firstRenderTime.store(LGetTickCountMSAccurate());
  return delivered;
}
