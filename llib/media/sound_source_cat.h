// A list of sources played one after another as one source (LSSRCCat), each part
// brought to one rate and channel count. A part whose source has failed plays as its
// silence length instead. Parts are opened in turn and let go when the next opens.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "llib/media/sound_source.h"
#include "llib/media/sound_time.h"

class LSoundSourceCat {
public:
  class Item : public LListable {
  public:
    explicit Item(const LSoundSource& part, const LSoundTime& silenceLength = LSoundTime())
        : source(part), silence(silenceLength) {}
    Item(const Item& other) = default;

    LSoundSource source;
    LSoundTime silence;  // played in place of a failed source
  };

  // silence stands in for the source when the source has an error code.
  void AddSource(const LSoundSource& source, const LSoundTime& silence = LSoundTime());
  // A concatenation of the parts added so far; it declares the largest magnitude of the
  // parts that have not failed, at least 0x7FFF0.
  LSoundSource OpenSource(int sampleRate, unsigned char channels) const;

  const LList<Item>& GetItems() const { return items; }

private:
  LList<Item> items;
};

class LSSRCCat : public LSoundSourceBase {
public:
  LSSRCCat(const LSoundSourceCat& list, int sampleRate, unsigned char channels, int maxSample);

  // Past the last part: silence, and the position stays at the end.
  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override;
  // A frame past every part plays one second of silence before the end.
  void Seek(int64_t frame) override;
  bool IsStreaming() override;
  void WaitForStreamingData(int milliseconds) override;

private:
  void Open();
  // The frames of an unopened item at this rate.
  int64_t ItemLength(const LSoundSourceCat::Item& item) const;

  LList<LSoundSourceCat::Item> items;
  const LSoundSourceCat::Item* nextItem = nullptr;
  int64_t position = 0;
  LSoundSource current;  // error 1 when no part is open
  int64_t silence = 0;   // still to play for a failed part
};
