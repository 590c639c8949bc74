// LSubtitleStream: one subtitle track on its way from disc authoring to a writer: its
// format, its clips in start order and a two-letter language. A clip carries its text
// or an 8-bit bitmap of palette indices, and a written flag that the encoder sets once
// the clip has gone into the output.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "llib/gen/string_long.h"
#include "llib/graphics/image_buffer.h"

enum LSubtitleFormat : int {
  kLSubtitleBitmap = 1,
  kLSubtitlePlainText = 2,
  kLSubtitleSSA = 3,
};

// The codec a stream of the format is encoded with (the stored codec numbers of
// ffmpeg_codec_numbers.h): plain text, SSA, else DVD subpictures.
int LSubtitleEncoderCodecNumber(LSubtitleFormat format);

class LSubtitleClip : public LListable {
public:
  LSubtitleClip() = default;
  // Shares the other's bitmap but never owns it: an owned bitmap goes with its clip.
  LSubtitleClip(const LSubtitleClip& other);
  LSubtitleClip& operator=(const LSubtitleClip&) = delete;
  ~LSubtitleClip();

  // Start order; a clip with the start of others goes after them.
  bool operator<(const LSubtitleClip& other) const { return start < other.start; }

  void GetText(LStringLongTemplate<char>& out) const { out = text; }
  // Takes the bitmap over (owned) or refers to it (not owned).
  void SetBitmap(LImageBuffer* image, bool owned);
  // The end in ms, past the last moment the clip shows.
  int64_t GetEnd() const { return int64_t(start) + duration; }

  int32_t start = 0;     // ms
  int32_t duration = 0;  // ms
  LStringLongTemplate<char> text;
  double producerValue1 = 0;
  double producerValue2 = 0;
  int32_t marginLeft = 0;
  int32_t marginRight = 0;
  int32_t marginTop = 0;
  int32_t marginBottom = 0;
  bool hasBitmap = false;
  bool ownsBitmap = false;
  LImageBuffer* bitmap = nullptr;
  int32_t producerValue3 = 0;
  bool written = false;
};

class LSubtitleStream {
public:
  LSubtitleStream() = default;
  LSubtitleStream(LSubtitleFormat streamFormat, const char* languageCode);
  // Copies the clips one by one.
  LSubtitleStream(const LSubtitleStream& other);
  LSubtitleStream& operator=(const LSubtitleStream&) = delete;

  // Note the order of the margins: bottom before top. Returns the new clip.
  LSubtitleClip* AddSubtitle(int32_t start, int32_t duration, int32_t left, int32_t right,
                             int32_t bottom, int32_t top, double value1, double value2,
                             int32_t value3);

  LSubtitleFormat GetFormat() const { return format; }
  const char* GetLanguage() const { return language; }
  LList<LSubtitleClip>& GetClips() { return clips; }
  const LList<LSubtitleClip>& GetClips() const { return clips; }

  LSubtitleFormat format = kLSubtitleBitmap;
  char language[3] = {};

private:
  LList<LSubtitleClip> clips;
};
