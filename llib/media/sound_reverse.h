// The stage that plays its input backwards from the input's position when it is opened
// (callers seek the input to its end first): output frame q is input frame P - q - 1.
#pragma once

#include <cstdint>

#include "llib/media/sound_process.h"

class LSPReverse : public LSoundProcess {
public:
  LSoundSource OpenSource(LSoundSource& input) override;
};

class LSRCReverse : public LSoundProcessBase {
public:
  explicit LSRCReverse(const LSoundSource& input);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return end; }
  void Seek(int64_t frame) override;
  // An offset of output frames (6) is one of input frames the other way.
  bool ControlMessage(int id, void* data) override;

private:
  int64_t end;
  int64_t position = 0;
};
