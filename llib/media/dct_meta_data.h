// What a dictation file holds besides its audio: the header fields, eleven short texts,
// the notes and the attachments; and the channels' bytes as read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LDCTByteArray {
  std::vector<unsigned char> data;
  size_t Size() const { return data.size(); }
};

// One audio channel: a complete WAVE file.
struct LDCTAudioData {
  LDCTByteArray bytes;
};

constexpr int kLDCTTexts = 11;
constexpr size_t kLDCTTextChars = 259;

class LDCTMetaDataWrite {
public:
  struct Attachment {
    LDCTByteArray data;
    std::string name;
  };

  virtual ~LDCTMetaDataWrite() = default;
  // Empties every field; the time becomes now and the spare byte 50.
  virtual void Reset();

  uint32_t valueA = 0;
  uint32_t valueB = 0;
  bool headerOnly = false;
  // The file's first text is kept last, the other ten in file order before it.
  std::string texts[kLDCTTexts];
  uint32_t time = 0;  // seconds since 1970
  uint8_t spare = 50;
  std::string notes;
  std::vector<Attachment> attachments;
};

enum LDCTEncryption : int {
  kLDCTNotRead = -1,
  kLDCTPlain = 0,
  kLDCTNoPassword = 1,
  kLDCTDeciphering = 2,
  kLDCTWrongPassword = 3,
};

class LDCTMetaDataRead : public LDCTMetaDataWrite {
public:
  void Reset() override;

  uint16_t version = 0;
  uint32_t fileLength = 0;
  int encryption = kLDCTNotRead;
};
