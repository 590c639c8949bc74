// Adapters that let a writer of one channel count feed a sink of another. Each is named
// for the target as the writer sees it: LSinkConvertMonoToStereo presents a mono sink
// as a stereo one (writing (L + R) / 2), LSinkConvertStereoToMono a stereo sink as a
// mono one (the sample on both), LSinkConvert4ToStereo a stereo sink as a four-channel
// one (the front pair kept), LSinkConvert6ToStereo a six-channel sink as a stereo one
// (L R L L L L). Any other pair gives an error sink.
#pragma once

#include "llib/gen/arrays.h"
#include "llib/media/sound_sink.h"

class LSinkConvertChannels {
public:
  // The target itself when the counts are equal.
  static LSoundSink OpenSink(LSoundSink& target, unsigned char writerChannels);
};

// The shared part of the four: writes of any size, converted in pieces of 8192 frames.
class LSinkConvertChannelsBase : public LSoundSinkBase {
public:
  LSinkConvertChannelsBase(const LSoundSink& target, unsigned char writerChannels);

  void Write(const int* buffer, int frames) override;
  // Seeks the target and takes its count of frames written as its own.
  void Seek(int64_t frame) override;
  using LSoundSinkBase::Seek;
  bool Finish() override { return target.Finish() && !IsFailed(); }

protected:
  virtual void Convert(const int* from, int* to, int frames) = 0;

private:
  static constexpr int kPiece = 8192;
  LSoundSink target;
  LArray<int> converted;
};

class LSinkConvertMonoToStereo : public LSinkConvertChannelsBase {
public:
  explicit LSinkConvertMonoToStereo(const LSoundSink& target)
      : LSinkConvertChannelsBase(target, 2) {}

protected:
  void Convert(const int* from, int* to, int frames) override;
};

class LSinkConvertStereoToMono : public LSinkConvertChannelsBase {
public:
  explicit LSinkConvertStereoToMono(const LSoundSink& target)
      : LSinkConvertChannelsBase(target, 1) {}

protected:
  void Convert(const int* from, int* to, int frames) override;
};

class LSinkConvert4ToStereo : public LSinkConvertChannelsBase {
public:
  explicit LSinkConvert4ToStereo(const LSoundSink& target) : LSinkConvertChannelsBase(target, 4) {}

protected:
  void Convert(const int* from, int* to, int frames) override;
};

class LSinkConvert6ToStereo : public LSinkConvertChannelsBase {
public:
  explicit LSinkConvert6ToStereo(const LSoundSink& target) : LSinkConvertChannelsBase(target, 2) {}

protected:
  void Convert(const int* from, int* to, int frames) override;
};
