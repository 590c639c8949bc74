/*
 * Reads a dictation file front to back in one pass. Process clears the results, opens the file,
 * lets ReadHeader fill the caller's metadata and ReadAudio append the channels, so each step
 * relies on the file position the one before it left. The state found by ReadHeader steers the
 * rest: size_ bounds every ReadBytes call, version chooses the layout, and encryption decides
 * whether payloads go through cipher_. A failing step sets its text on the progress object and
 * ends the job, leaving in the metadata and channels what was read until then.
 */
#include "llib/media/dct_read.h"

#include <cstdio>
#include <new>

#include "llib/gen/process_interface_nested.h"
#include "llib/unix/file.h"

namespace {

constexpr unsigned kLockWaitMs = 3000;
constexpr int kMaxChannels = 32;

// Every line break becomes "\n": CR, LF, CR LF and LF CR.
std::string UnixLines(const std::string& text) {
  // The result is never longer than the text, so one reservation is enough.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    out += '\n';
    // Only a different second break character belongs to the same line end: CR LF gives one "\n",
    // while LF LF gives two and keeps the blank line.
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
  }
  return out;
}

}  // namespace

// A null password counts as an empty one. The metadata is held by reference and must outlive the
// reader.
LProcessDCTReadMetaData::LProcessDCTReadMetaData(const char* path, const char* password,
                                                 LDCTMetaDataRead& metaData)
    : path_(path), password_(password ? password : ""), metaData_(metaData) {}

bool LProcessDCTReadMetaData::Fail(LProcessInterface& progress, const char* text) {
  progress.SetError(text);
  return false;
}

// Blowfish works on blocks of 8 bytes, so an enciphered payload takes up its length rounded up: 13
// bytes are stored as 16. The padding stays in out; a caller that needs the exact length has to
// cut it off itself. Needs size_, which ReadHeader sets first.
bool LProcessDCTReadMetaData::ReadBytes(LDCTByteArray& out, uint64_t length, bool decipher) {
  uint64_t stored = decipher ? (length + 7) / 8 * 8 : length;
  if (Remaining() < 0 || stored > uint64_t(Remaining())) return false;
  // A length that fits the file may still be more than memory can give; that too counts as a
  // failed read.
  try {
    out.data.resize(size_t(stored));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (file_._Read(out.data.data(), out.data.size()) != out.data.size()) return false;
  if (decipher) cipher_.Decode(out.data.data(), out.data.size());
  return true;
}

bool LProcessDCTReadMetaData::ReadString(std::string& text) {
  uint8_t length = 0;
  LDCTByteArray bytes;
  if (file_._Read(&length, 1) != 1 || !ReadBytes(bytes, length, false)) return false;
  // A length byte reaches at most 255, so the limit of 259 never shortens the text here.
  text.assign(bytes.data.begin(), bytes.data.begin() + std::min<size_t>(length, kLDCTTextChars));
  return true;
}

bool LProcessDCTReadMetaData::ReadString(std::string& text, bool decipher) {
  uint32_t length = 0;
  LDCTByteArray bytes;
  if (file_._Read(&length, 4) != 4 || !ReadBytes(bytes, length, decipher)) return false;
  // Drops the cipher's padding: a text of 5 bytes was read as 8 and keeps its first 5.
  text.assign(bytes.data.begin(), bytes.data.begin() + length);
  return true;
}

LProcessResult LProcessDCTReadMetaData::ReadHeader(LProcessInterface& progress) {
  constexpr const char* kReadFailed = "File read failed";
  LDCTMetaDataRead& m = metaData_;
  uint64_t size = file_.GetFileSizeBytes64();
  size_ = int64_t(size);
  uint32_t flags = 0;
  if (file_._Read(&m.version, 2) != 2) return Fail(progress, kReadFailed), kLProcessFailed;
  if (m.version > 3) return Fail(progress, "Unsupported DCT file format version"), kLProcessFailed;
  if (file_._Read(&m.fileLength, 4) != 4) return Fail(progress, kReadFailed), kLProcessFailed;
  // For a file under 4 GiB the stored length must equal its size to the byte, so a file cut short
  // ends here, before its other fields are used.
  if (m.fileLength != (size >> 32 ? 0 : uint32_t(size)))
    return Fail(progress, "Invalid file length"), kLProcessFailed;
  if (file_._Read(&flags, 4) != 4 || file_._Read(&m.valueA, 4) != 4 || file_._Read(&m.valueB, 4) != 4)
    return Fail(progress, kReadFailed), kLProcessFailed;
  m.headerOnly = flags & 1;
  // Such a file has nothing more to read; encryption stays at kLDCTNotRead.
  if (m.headerOnly) return kLProcessCompleted;

  m.encryption = kLDCTPlain;
  // Versions 0 and 1 ignore this flag, and no check byte is read for them.
  if (m.version >= 2 && (flags & 2)) {
    uint8_t check = 0;
    if (file_._Read(&check, 1) != 1) return Fail(progress, kReadFailed), kLProcessFailed;
    if (password_.empty()) {
      m.encryption = kLDCTNoPassword;
    } else {
      uint8_t sum = 0;
      // The check byte is the sum of the password's bytes modulo 256. It refuses a wrong password
      // early, but different passwords can share a sum, so a match does not prove the password
      // right.
      for (char c : password_) sum = uint8_t(sum + uint8_t(c));
      if (sum != check) {
        m.encryption = kLDCTWrongPassword;
        return Fail(progress, "Decryption key is incorrect"), kLProcessFailed;
      }
      cipher_.SetKey(password_.c_str());
      m.encryption = kLDCTDeciphering;
    }
  }
  progress.SetProgress(double(file_.Tell64()) / double(std::max<uint32_t>(m.fileLength, 1)));

  if (file_._Read(&m.time, 4) != 4) return Fail(progress, kReadFailed), kLProcessFailed;
  // Turns the order by one place: the first text read goes to index 10, the second to 0, the last
  // to 9.
  for (int i = 0; i < kLDCTTexts; ++i)
    if (!ReadString(m.texts[(i + kLDCTTexts - 1) % kLDCTTexts])) return Fail(progress, kReadFailed), kLProcessFailed;
  if (file_._Read(&m.spare, 1) != 1) return Fail(progress, kReadFailed), kLProcessFailed;
  // The time, texts and spare byte are stored plain, but the notes are enciphered from here on.
  // Without a password reading stops as a success, with the notes and attachments left empty.
  if (m.encryption == kLDCTNoPassword) return kLProcessCompleted;

  if (!ReadString(m.notes, Deciphering())) return Fail(progress, kReadFailed), kLProcessFailed;
  m.notes = UnixLines(m.notes);
  progress.SetProgress(double(file_.Tell64()) / double(std::max<uint32_t>(m.fileLength, 1)));

  if (flags & 4) {
    uint8_t count = 0;
    if (file_._Read(&count, 1) != 1) return Fail(progress, kReadFailed), kLProcessFailed;
    m.attachments.clear();
    for (int i = 0; i < count; ++i) {
      LDCTMetaDataWrite::Attachment attachment;
      uint32_t length = 0;
      if (!ReadString(attachment.name) || file_._Read(&length, 4) != 4 ||
          !ReadBytes(attachment.data, length, Deciphering()))
        return Fail(progress, kReadFailed), kLProcessFailed;
      // Up to version 2 the stored name serves only as an ending: ".jpg" on the first attachment
      // becomes "Attachment0.jpg". snprintf cuts a longer result to 259 characters.
      if (m.version <= 2) {
        char name[kLDCTTextChars + 1];
        snprintf(name, sizeof name, "Attachment%d%s", i, attachment.name.c_str());
        attachment.name = name;
      }
      m.attachments.push_back(std::move(attachment));
      progress.SetProgress(double(file_.Tell64()) / double(std::max<uint32_t>(m.fileLength, 1)));
    }
  }
  return kLProcessCompleted;
}

LProcessResult LProcessDCTRead::ReadAudio(LProcessInterface& progress) {
  LDCTMetaDataRead& m = metaData_;
  int count = 1;
  // Version 0 has no count byte and holds exactly one channel.
  if (m.version >= 1) {
    uint8_t stored = 0;
    if (file_._Read(&stored, 1) != 1) return Fail(progress, "File read failed"), kLProcessFailed;
    if (stored == 0) return Fail(progress, "File contains no audio channels"), kLProcessFailed;
    if (stored > kMaxChannels) return Fail(progress, "File contains too many audio channels"), kLProcessFailed;
    count = stored;
  }
  for (int i = 0; i < count; ++i) {
    uint64_t length = 0;
    if (m.version == 0) {
      // In version 0 no length is stored either: the channel is all that is left of the file.
      length = uint64_t(std::max<int64_t>(Remaining(), 0));
    } else {
      uint32_t stored = 0;
      if (file_._Read(&stored, 4) != 4) return Fail(progress, "File read failed"), kLProcessFailed;
      length = stored;
    }
    LDCTAudioData channel;
    // An enciphered channel keeps up to 7 bytes of padding after its WAVE data.
    if (!ReadBytes(channel.bytes, length, Deciphering())) return Fail(progress, "File read failed"), kLProcessFailed;
    channels.push_back(std::move(channel));
    progress.SetProgress(double(file_.Tell64()) / double(std::max<uint32_t>(m.fileLength, 1)));
  }
  return kLProcessCompleted;
}

LProcessResult Process(LProcessInterface& progress, LProcessDCTRead& job) {
  LFilePathBuffer name;
  LFile::_GetFileFromPath(name, job.path_.c_str());
  std::string status = std::string("Loading DCT File: ") + static_cast<const char*>(name);
  if (status.size() > 259) status.resize(259);
  progress.SetStatus(status.c_str(), 0);
  job.metaData_.Reset();
  // ReadAudio only appends, so a second run of the same job would otherwise add to the first one's
  // channels.
  job.channels.clear();
  if (!job.file_.Open(job.path_.c_str(), kLockWaitMs)) {
    progress.SetError("File could not be opened");
    return kLProcessFailed;
  }
  {
    LProcessInterfaceSubProcess header(progress, 0, 0.5);
    if (job.ReadHeader(header) != kLProcessCompleted) return kLProcessFailed;
  }
  // The file position is still in front of the enciphered notes, so the audio cannot be reached
  // from here.
  if (job.metaData_.encryption == kLDCTNoPassword) return kLProcessCompleted;
  if (!job.metaData_.headerOnly && job.ReadAudio(progress) != kLProcessCompleted) return kLProcessFailed;
  // The size is asked for again after reading, so a file that grew or shrank in the meantime fails
  // as well.
  if (int64_t(job.file_.GetFileSizeBytes64()) != int64_t(job.metaData_.fileLength)) {
    progress.SetError("Invalid file length");
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}
