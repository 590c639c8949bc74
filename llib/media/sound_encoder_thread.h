// The library writer's sound encoder threads: the writer feeds them whole encoder
// frames of interleaved engine samples (20-bit, each encoder takes what precision it can)
// from its own thread (WriteSound, at the end EndOfStream) and they hand each encoded
// packet to the writer's WriteSoundPacket, from their own thread or from the writer's.
#pragma once

#include "llib/gen/arrays.h"
#include "llib/media/media_packet.h"
#include "llib/unix/thread.h"

// What the threads deliver to: the library writer, which serialises its container
// writes itself.
class LSoundEncoderThreadOutput {
public:
  virtual ~LSoundEncoderThreadOutput() = default;
  virtual bool WriteSoundPacket(LMediaPacket& packet) = 0;
};

class LSoundEncoderThreadFFMPEGBase : public LThread {
public:
  explicit LSoundEncoderThreadFFMPEGBase(LSoundEncoderThreadOutput& manager) : manager_(manager) {}

  // Sample frames of one encoder frame.
  virtual int GetInputSamplesNumber() = 0;
  // Writes the decoder configuration; its size, 0 for none.
  virtual int GetExtraInfo(LArray<unsigned char>& out) = 0;
  // Sample frames the encoder puts before the sound (its priming), which the packets'
  // times include; 0 when it tells none.
  virtual int GetDelaySamples() { return 0; }
  virtual void WriteSound(const int* samples, int frames) = 0;
  virtual void EndOfStream() = 0;
  virtual bool IsFinished() = 0;

protected:
  LSoundEncoderThreadOutput& manager_;
};
