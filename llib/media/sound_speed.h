// The granular speed change for speeds beyond the phase vocoder's: grains of 1/90 s are
// joined by a raised-cosine cross-fade, each grain's new stream starting J values on
// from the last (J = speed x grain; negative plays backwards). Integer arithmetic on
// interleaved values throughout; the speed may ramp to an end speed over a time.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/arrays.h"
#include "llib/media/sound_process.h"

class LSPSpeed : public LSoundProcess {
public:
  // timeScaled: positions, lengths and seeks are the input's divided by |speed|.
  LSPSpeed(double speed, double endSpeed, LSoundTime rampTime, bool timeScaled)
      : speed(speed), endSpeed(endSpeed), rampTime(rampTime), timeScaled(timeScaled) {}
  LSoundSource OpenSource(LSoundSource& input) override;

private:
  double speed;
  double endSpeed;
  LSoundTime rampTime;
  bool timeScaled;
};

// The output frames of one piece that Read produced and the input frames they stand for.
struct LSRCSpeedOffsetPosition {
  LSRCSpeedOffsetPosition() = default;
  LSRCSpeedOffsetPosition(int outputFrames, int inputFrames) : output(outputFrames), input(inputFrames) {}
  int32_t output = 0;
  int32_t input = 0;
};

class LSRCSpeed : public LSoundProcessBase {
public:
  // Speeds that are not finite play at 1; the others are held within +-1000.
  LSRCSpeed(const LSoundSource& input, double speed, double endSpeed, LSoundTime rampTime, bool timeScaled);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override;
  int64_t GetEndSample() override;
  void Seek(int64_t frame) override;
  // 6 translates an offset of output frames into input frames, 1 corrects a position
  // for what is buffered; both go on to the input.
  bool ControlMessage(int id, void* data) override;

  // A negative offset of output frames through the newest records; the position is
  // not needed, as the records are walked from the newest for any.
  int AdjustOffsetFromPosition(int offset, int64_t position) const;
  int AdjustPositionOffset(int offset) { return AdjustOffsetFromPosition(offset, GetPositionSample()); }

  int GetGrainValues() const { return static_cast<int>(grain); }
  int64_t GetJump() const { return jump; }
  // For tests of the translation: a record as Read would add it.
  void AddOffsetRecord(LSRCSpeedOffsetPosition record);

private:
  // Records beyond these are folded into the speed: offsets asked for reach back less.
  static constexpr size_t kRecords = 4096;

  void Restart();
  void ReBuffer();
  void ReadValues(int64_t at, int64_t values);
  int64_t WholeFrames(int64_t values) const;
  int64_t BufferedFrames() const;

  int ch;
  double speed;
  bool timeScaled;
  int64_t grain;     // G, values
  int64_t jump;      // J, values
  int64_t endJump;   // J_end
  int64_t ramp;      // V, values still to ramp
  int64_t capacity;  // B = 8 G
  LArray<int> buffer;
  LArray<int> fade;  // Q24, G entries
  int64_t oldIndex = 0, newIndex = 0, jumpStart = 0, bufferEnd = 0, grainIndex = 0;
  bool bufferValid = false;
  std::vector<LSRCSpeedOffsetPosition> records;  // a ring, newest at head - 1
  size_t head = 0, recordCount = 0;
};
