// Reading of dictation files: the metadata, and with LProcessDCTRead the audio channels.
// Every length is checked against the bytes the file still holds before anything is
// allocated for it.
#pragma once

#include <string>
#include <vector>

#include "llib/gen/blowfish.h"
#include "llib/gen/process_interface.h"
#include "llib/media/dct_meta_data.h"
#include "llib/unix/open_file.h"

class LProcessDCTReadMetaData {
public:
  // An empty password means none: an enciphered file then reads up to its notes.
  LProcessDCTReadMetaData(const char* path, const char* password, LDCTMetaDataRead& metaData);

  const std::string& GetPath() const { return path_; }

protected:
  // 0 read, 2 failed with the error set on progress.
  LProcessResult ReadHeader(LProcessInterface& progress);
  bool ReadString(std::string& text);                       // a length byte and the bytes
  bool ReadString(std::string& text, bool decipher);        // a 4-byte length and the bytes
  bool ReadBytes(LDCTByteArray& out, uint64_t length, bool decipher);
  bool Fail(LProcessInterface& progress, const char* text);
  bool Deciphering() const { return metaData_.encryption == kLDCTDeciphering; }
  int64_t Remaining() const { return size_ - file_.Tell64(); }

  std::string path_;
  std::string password_;
  LDCTMetaDataRead& metaData_;
  LReadFile file_;
  int64_t size_ = 0;
  LBlowFish cipher_;
};

class LProcessDCTRead : public LProcessDCTReadMetaData {
public:
  using LProcessDCTReadMetaData::LProcessDCTReadMetaData;

  friend LProcessResult Process(LProcessInterface& progress, LProcessDCTRead& job);

  std::vector<LDCTAudioData> channels;

private:
  LProcessResult ReadAudio(LProcessInterface& progress);
};

// 0 read (or enciphered without a password: the metadata only), 2 failed.
LProcessResult Process(LProcessInterface& progress, LProcessDCTRead& job);
