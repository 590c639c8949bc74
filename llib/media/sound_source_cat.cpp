/*
 * Plays a list of sources in sequence through one open part at a time. Open makes the next item
 * current, either as a converted source or as a count of silent frames, and moves nextItem on.
 * Read drains the current part and calls Open when it runs short, while Seek walks the list again
 * from its first item. An error in current is the sign, throughout, that the silence count applies
 * instead.
 */
#include "llib/media/sound_source_cat.h"

#include "llib/gen/min_max.h"
#include "llib/media/convert_source_rate_channels.h"
#include "llib/media/sample_codecs.h"

namespace {

const LSoundSourceCat::Item* NextOf(const LSoundSourceCat::Item* item) {
  return static_cast<const LSoundSourceCat::Item*>(item->next);
}

}  // namespace

void LSoundSourceCat::AddSource(const LSoundSource& source, const LSoundTime& silence) {
  items.AddBottom(new Item(source, silence));
}

LSoundSource LSoundSourceCat::OpenSource(int sampleRate, unsigned char channels) const {
  int maxSample = kLSoundMaxSample16;
  for (const Item& item : items)
    if (!item.source.Error()) maxSample = ::max(maxSample, item.source.GetMaxSample());
  return LSoundSource(new LSSRCCat(*this, sampleRate, channels, maxSample));
}

LSSRCCat::LSSRCCat(const LSoundSourceCat& list, int sampleRate, unsigned char channels,
                   int maxSample)
    : LSoundSourceBase(sampleRate, channels, maxSample) {
  // The list is copied because nextItem points into it; parts added to the LSoundSourceCat later
  // do not show up here.
  LListCopy(items, list.GetItems());
  nextItem = items.GetFirst();
  Open();
}

void LSSRCCat::Open() {
  current.Close();
  silence = 0;
  if (!nextItem) return;
  if (nextItem->source.Error()) {
    silence = nextItem->silence.GetSamples(GetSampleRate());
  } else {
    current = nextItem->source;
    // The handle shares its source with the item, so an earlier pass may have left it at another
    // frame.
    current.SeekSample(0);
    LSPConvertSourceRateChannels(GetSampleRate(), GetChannels(), current);
  }
  // From here nextItem is the part after the current one, where GetEndSample and the streaming
  // methods start their loops.
  nextItem = NextOf(nextItem);
}

void LSSRCCat::Read(int* buffer, int frames) {
  int channels = GetChannels();
  int done = 0;
  // Position is negative after a seek before the start. At -100, a read of 300 frames gives 100
  // silent ones and then 200 from the current part.
  if (position < 0 && frames > 0) {
    int d = int(::min<int64_t>(-position, frames));
    ClearAudioBuffer(buffer, d, channels);
    done = d;
    position += d;
  }
  for (;;) {
    int64_t left = frames - done;
    int64_t available =
        current.Error() ? silence : current.GetEndSample() - current.GetPositionSample();
    // An empty or used-up part gives 0 here, and the loop goes on to the next. It ends because
    // each Open uses up one item.
    int d = int(::max<int64_t>(::min(available, left), 0));
    int* to = buffer + size_t(done) * channels;
    if (current.Error()) {
      ClearAudioBuffer(to, d, channels);
      silence -= d;
    } else {
      current.Read(to, d);
    }
    done += d;
    position += d;
    if (done >= frames) return;
    if (!nextItem) {
      ClearAudioBuffer(buffer + size_t(done) * channels, frames - done, channels);
      return;
    }
    Open();
  }
}

int64_t LSSRCCat::ItemLength(const LSoundSourceCat::Item& item) const {
  if (item.source.Error()) return item.silence.GetSamples(GetSampleRate());
  int64_t frames = item.source.GetEndSample() - item.source.GetPositionSample();
  int rate = item.source.GetSampleRate();
  // In this source's frames, as the converted part will count them.
  if (rate == GetSampleRate()) return frames;
  // The product is 128 bits wide so that long parts cannot overflow it. Division rounds down for
  // both signs: 1000 frames at 48000 Hz are 918.75 at 44100 Hz and count as 918, while -1000 count
  // as -919.
  __int128 scaled = (__int128)frames * GetSampleRate();
  return int64_t(scaled >= 0 ? scaled / rate : -((-scaled + rate - 1) / rate));
}

int64_t LSSRCCat::GetEndSample() {
  // Before the start Read plays silence up to frame 0, where the first part begins.
  int64_t end = ::max<int64_t>(position, 0);
  end += current.Error() ? silence : current.GetEndSample() - current.GetPositionSample();
  for (const LSoundSourceCat::Item* item = nextItem; item; item = NextOf(item))
    end += ItemLength(*item);
  return end;
}

// Opens each part in turn to learn its converted length. With parts of 100 and 50 frames, frame
// 120 falls 20 frames into the second. Frame 100 stays at the end of the first, and the next Read
// moves on from there.
void LSSRCCat::Seek(int64_t frame) {
  nextItem = items.GetFirst();
  position = 0;
  while (nextItem) {
    Open();
    int64_t length = current.Error() ? silence : current.GetEndSample();
    if (frame - position <= length) {
      // A frame before the start is played as silence by Read, so the part starts at 0.
      int64_t offset = ::max<int64_t>(frame - position, 0);
      if (current.Error())
        silence -= offset;
      else
        current.SeekSample(offset);
      position = frame;
      return;
    }
    position += length;
  }
  // Closing current makes Read and GetEndSample use the silence count, so the end becomes frame
  // plus one second. A frame exactly at the end of the last part does not get here.
  current.Close();
  silence = GetSampleRate();
  position = frame;
}

bool LSSRCCat::IsStreaming() {
  if (!current.Error() && current.IsStreaming()) return true;
  for (const LSoundSourceCat::Item* item = nextItem; item; item = NextOf(item))
    if (!item->source.Error() && item->source.IsStreaming()) return true;
  return false;
}

void LSSRCCat::WaitForStreamingData(int milliseconds) {
  if (!current.Error()) current.WaitForStreamingData(milliseconds);
  // Only the first later part that has not failed is waited on, after the current one, so a call
  // makes at most two waits.
  for (const LSoundSourceCat::Item* item = nextItem; item; item = NextOf(item)) {
    if (!item->source.Error()) {
      item->source.WaitForStreamingData(milliseconds);
      return;
    }
  }
}
