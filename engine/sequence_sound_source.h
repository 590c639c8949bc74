// QMSequenceSoundSource: the sound of every track of a sequence added up at the
// program's sample rate and channel count, and QMRegionSoundSource: a span of another
// sound source with its own times counted from the span's start. The mix is not limited:
// the limit belongs to the player and the export chain.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/owning_list.h"
#include "llib/media/sound_source.h"

class QMClipSourceServices;
class QMProject;
class QMSequence;

struct LSoundSourceListable : LListable {
  LSoundSource source;
};

class QMSequenceSoundSourceBase : public LSoundSourceBase {
public:
  static constexpr int kChunk = 8192;

  QMSequenceSoundSourceBase(const QMSequence& sequence, const QMProject& project, QMClipSourceServices& services,
                            bool scrubbing);

  void Read(int* samples, int count) override;
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override { return end_; }
  void Seek(int64_t sample) override;
  bool ControlMessage(int id, void* data) override;

  size_t GetTrackCount() const { return sources_.GetCount(); }

private:
  LList<LSoundSourceListable> sources_;
  std::vector<int> scratch_;
  int64_t position_ = 0;
  int64_t end_ = 0;
};

class QMSequenceSoundSource {
public:
  QMSequenceSoundSource() = delete;
  // Through the sound speed change when the sequence's own speed is not 1.
  static LSoundSource OpenSource(const QMSequence& sequence, const QMProject& project, QMClipSourceServices& services,
                                 bool scrubbing);
};

class QMRegionSoundSourceBase : public LSoundSourceBase {
public:
  // start..end in ms of the input's time.
  QMRegionSoundSourceBase(const LSoundSource& input, int start, int end);

  // Everything past the region's end reads as silence.
  void Read(int* samples, int count) override;
  int64_t GetPositionSample() override { return input_.GetPositionSample() - start_; }
  int64_t GetEndSample() override { return length_; }
  void Seek(int64_t sample) override { input_.SeekSample(sample + start_); }
  bool ControlMessage(int id, void* data) override { return input_.ControlMessage(id, data); }

private:
  LSoundSource input_;
  int64_t start_;
  int64_t length_;
};

class QMRegionSoundSource {
public:
  QMRegionSoundSource() = delete;
  static LSoundSource OpenSource(const LSoundSource& input, int start, int end);
};
