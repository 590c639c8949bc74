// The still-image file jobs: a load picks the codec by the file's extension, opens the
// file and runs the codec's load job; a save writes through the codec into a temporary
// file beside the destination that replaces it only once everything was written, so a
// failed or stopped save leaves an existing file untouched. The dispatches run the
// codec's own job over any stream; the jobs report the registry's error texts.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_codec.h"
#include "llib/graphics/image_encode_settings.h"
#include "llib/unix/file.h"

constexpr const char* kLImageErrorNotFound = "The file could not be found.";
constexpr const char* kLImageErrorNotRecognized = "The file type is not recognized.";
constexpr const char* kLImageErrorNotSupported = "The file format is not supported.";
constexpr const char* kLImageErrorNotOpened = "The file could not be opened.";
constexpr const char* kLImageErrorNotLoaded = "The image could not be loaded.";
constexpr const char* kLImageErrorNotSaved = "The image could not be saved";
constexpr const char* kLImageErrorNotWritten = "File could not be written.";

struct LProcessImageLoadFile {
  LProcessImageLoadFile(const char* filePath, unsigned waitMs, const LImageCodecVetoer* codecVetoer,
                        LImageBuffer& target);
  LFilePathBuffer path;  // empty when the path did not fit
  unsigned fileOpenWaitMs;
  const LImageCodecVetoer* vetoer;
  LImageBuffer& image;
  int32_t result = 0;  // the bits per pixel of a loaded file
};

struct LProcessImageSaveFile {
  LProcessImageSaveFile(const LImageBuffer& source, const char* filePath, const LImageEncodeSettings& encodeSettings,
                        unsigned waitMs, const LImageCodecVetoer* codecVetoer);
  const LImageBuffer& image;
  LFilePathBuffer path;
  LImageEncodeSettings settings;
  unsigned fileOpenWaitMs;
  const LImageCodecVetoer* vetoer;
};

// Streams: LInputStreamFile or LInputStreamBuffer.
template <class S>
struct LProcessImageLoad {
  LProcessImageLoad(S& s, int32_t codecId, LImageBuffer& target) : stream(s), codec(codecId), image(target) {}
  S& stream;
  int32_t codec;
  LImageBuffer& image;
  int32_t result = 0;  // bits per pixel as the codec reports them, 0 when it reports none
};

// Streams: LOutputStreamFile, LOutputStreamAtomicFile or LOutputStreamByteArray.
template <class S>
struct LProcessImageSave {
  LProcessImageSave(const LImageBuffer& source, int32_t codecId, const LImageEncodeSettings& encodeSettings, S& out)
      : image(source), codec(codecId), settings(encodeSettings), stream(out) {}
  const LImageBuffer& image;
  int32_t codec;
  const LImageEncodeSettings& settings;
  S& stream;
};

LProcessResult Process(LProcessInterface& process, LProcessImageLoadFile& job);
LProcessResult Process(LProcessInterface& process, LProcessImageSaveFile& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessImageLoad<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessImageSave<S>& job);
