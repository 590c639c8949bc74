/*
 * Copies, measures and replaces the segment list, and opens the sink and source that record and
 * play it. Copying duplicates the segment entries and the descriptive fields, while the sound
 * itself stays in the working files. The sink is handed this object itself, since closing it
 * changes the list.
 */
#include "llib/media/cut_list_audio.h"

#include <cstring>

#include "llib/media/cut_list_audio_sink.h"
#include "llib/media/cut_list_audio_source.h"

LCutListAudio::LCutListAudio(const LCutListAudio& other)
    : sampleRate(other.sampleRate), channels(other.channels),
      trackNumberPlusOne(other.trackNumberPlusOne) {
  LListCopy(unknown, other.unknown);
  LListCopy(segments, other.segments);
  memcpy(name, other.name, sizeof name);
}

LCutListAudio& LCutListAudio::operator=(const LCutListAudio& other) {
  if (this == &other) return *this;
  // Copied before the old segments go, so a number both hold keeps its files.
  LList<LCutListSegment> copies;
  LListCopy(copies, other.segments);
  segments.Assign(copies);
  LListCopy(unknown, other.unknown);
  sampleRate = other.sampleRate;
  channels = other.channels;
  trackNumberPlusOne = other.trackNumberPlusOne;
  // The name is a fixed array, so the whole of it is copied, whatever its length.
  memcpy(name, other.name, sizeof name);
  return *this;
}

// Lengths of 100 and 50 give 150; an empty list gives 0.
int64_t LCutListAudio::GetEndSample() const {
  int64_t end = 0;
  for (const LCutListSegment& segment : segments) end += segment.length;
  return end;
}

// The segment is copied before the old list is replaced, so it may be one of this list's own. The
// unknown chunks, track number and name stay as they were.
void LCutListAudio::SetSingleCutListSegment(const LCutListSegment& segment, int rate,
                                            unsigned char channelCount) {
  LList<LCutListSegment> one;
  one.AddBottom(new LCutListSegment(segment));
  segments.Assign(one);
  sampleRate = rate;
  channels = channelCount;
}

LSoundSink LCutListAudio::OpenSink(int rate, unsigned char channelCount, const char*) {
  return LSoundSink(new LCutListAudioSink(*this, rate, channelCount));
}

LSoundSource LCutListAudio::OpenSource() const { return LSoundSource(new LCutListAudioSource(*this)); }
