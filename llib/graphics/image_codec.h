// The registry of the 27 still-image codecs: which file name extension selects which
// codec, the key, names and description of each, which can load and which can save, and
// the vetoer through which a caller refuses codecs for a file job.
#pragma once

#include <cstdint>

// The IO types the registry answers; any other counts as not implemented.
enum LImageIOType : int32_t {
  kLImageIOLoad = 2,
  kLImageIOSave = 3,
};

// Codec ids, the rows of the codec table.
enum LImageCodecId : int32_t {
  kLImageCodecNone = -1,
  kLImageCodecBMP = 0,
  kLImageCodecDNG = 1,
  kLImageCodecGIF = 2,
  kLImageCodecJPEG = 3,
  kLImageCodecJPEG2000 = 4,
  kLImageCodecPCX = 5,
  kLImageCodecPNG = 6,
  kLImageCodecPNM = 7,
  kLImageCodecPSD = 8,
  kLImageCodecRAS = 9,
  kLImageCodecRAW = 10,
  kLImageCodecRawCanon = 11,
  kLImageCodecRawSony = 22,
  kLImageCodecTGA = 23,
  kLImageCodecTIFF = 24,
  kLImageCodecWBMP = 25,
  kLImageCodecWEBP = 26,
};
constexpr int32_t kLImageCodecCount = 27;

struct LImageCodecFileExtInfo {
  const char* extension;  // with its dot, lower case
  int32_t codec;
};

struct LImageCodecInfo {
  const char* key;
  const char* displayName;
  const char* description;
  bool canLoad;
  bool canSave;
};

// Searched from the first row; the first exact match wins.
extern const LImageCodecFileExtInfo arImageCodecFileExtInfo[38];
// Indexed by codec id.
extern const LImageCodecInfo arImageCodecInfo[kLImageCodecCount];

class LImageCodec {
public:
  LImageCodec() = default;
  explicit LImageCodec(int32_t id) : codec(id) {}

  // By the path's extension, without regard to case; -1 and false when none matches.
  bool InitFromFilePath(const char* path);
  // Ids 0 to 26: the table's can-load byte for type 2, can-save for type 3.
  bool IsImplemented(int32_t ioType) const;
  bool IsValid() const { return codec >= 0 && codec < kLImageCodecCount; }
  int32_t GetId() const { return codec; }
  // Null for an id outside the table.
  const LImageCodecInfo* GetInfo() const { return IsValid() ? &arImageCodecInfo[codec] : nullptr; }

  int32_t codec = kLImageCodecNone;
};

// Refuses codecs for a file job. The base allows what the table implements.
class LImageCodecVetoer {
public:
  virtual ~LImageCodecVetoer() = default;
  virtual bool IsEnabled(const LImageCodec& codec, int32_t ioType) const;
};

// The codec of an encoding of in-memory and resource pictures (LImage::Encoding); -1 for
// any other value.
int32_t LImageGetCodecFromEncoding(int32_t encoding);
