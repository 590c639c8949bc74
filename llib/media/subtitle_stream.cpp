/*
 * Stores subtitles as clips in an ordered list per stream, and settles which clip deletes a bitmap
 * when clips or whole streams are copied.
 */
#include "llib/media/subtitle_stream.h"

#include <cstring>

#include "llib/media/ffmpeg_codec_numbers.h"

// Any format other than plain text and SSA is encoded as DVD subtitles.
int LSubtitleEncoderCodecNumber(LSubtitleFormat format) {
  switch (format) {
    case kLSubtitlePlainText:
      return kLCodecText;
    case kLSubtitleSSA:
      return kLCodecSSA;
    default:
      return kLCodecDVDSubtitle;
  }
}

// The copy points to the same bitmap without owning it, so it must not use the bitmap after an
// owning original is gone.
LSubtitleClip::LSubtitleClip(const LSubtitleClip& other)
    : LListable(other),
      start(other.start),
      duration(other.duration),
      text(other.text),
      producerValue1(other.producerValue1),
      producerValue2(other.producerValue2),
      marginLeft(other.marginLeft),
      marginRight(other.marginRight),
      marginTop(other.marginTop),
      marginBottom(other.marginBottom),
      hasBitmap(other.hasBitmap),
      ownsBitmap(false),
      bitmap(other.bitmap),
      producerValue3(other.producerValue3),
      written(other.written) {}

LSubtitleClip::~LSubtitleClip() {
  if (ownsBitmap) delete bitmap;
}

void LSubtitleClip::SetBitmap(LImageBuffer* image, bool owned) {
  // Passing the current bitmap again only changes its ownership; deleting it here would leave the
  // clip with a dangling pointer.
  if (ownsBitmap && bitmap != image) delete bitmap;
  bitmap = image;
  ownsBitmap = image && owned;
  hasBitmap = image != nullptr;
}

LSubtitleStream::LSubtitleStream(LSubtitleFormat streamFormat, const char* languageCode)
    : format(streamFormat) {
  if (languageCode) strncpy(language, languageCode, sizeof language - 1);
}

LSubtitleStream::LSubtitleStream(const LSubtitleStream& other) : format(other.format) {
  memcpy(language, other.language, sizeof language);
  // AddBottom keeps the order of the other list, so no sorting is needed.
  for (const LSubtitleClip& clip : other.clips) clips.AddBottom(new LSubtitleClip(clip));
}

// Note the order of the margins: left, right, bottom, top. The clip is filled in before AddOrdered
// finds its place.
LSubtitleClip* LSubtitleStream::AddSubtitle(int32_t start, int32_t duration, int32_t left,
                                            int32_t right, int32_t bottom, int32_t top,
                                            double value1, double value2, int32_t value3) {
  LSubtitleClip* clip = new LSubtitleClip;
  clip->start = start;
  clip->duration = duration;
  clip->marginLeft = left;
  clip->marginRight = right;
  clip->marginBottom = bottom;
  clip->marginTop = top;
  clip->producerValue1 = value1;
  clip->producerValue2 = value2;
  clip->producerValue3 = value3;
  clips.AddOrdered(clip);
  return clip;
}
