/*
 * Checks the dictation reader and the sound source on files put together byte by byte. A test
 * fills in a Dictation, Build turns it into the file's bytes, enciphering the payloads through the
 * openssl tool where asked, and the fixture writes them to a temporary folder and opens them.
 * Results are compared as samples, error codes, error texts and the number of temporary files left
 * behind.
 */
#include "llib/media/dct_sound_source.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "llib/media/dct_read.h"
#include "llib/media/sound_pump_test_support.h"
#include "llib/media/wave_test_support.h"
#include "llib/unix/file.h"
#include "testsupport/test_support.h"

namespace {

using soundtest::RecordingProgress;
using wavetest::LE16;
using wavetest::LE32;

constexpr char kPassword[] = "0123456789abcdef";  // 16 bytes: openssl's key as it stands

// The recipe for one file; its defaults give a plain version 1 file without channels. In flags, 1
// means header only, 2 enciphered and 4 attachments present. The flag and the enciphered member
// are separate, so a test can set the flag over plain payloads.
struct Dictation {
  uint16_t version = 1;
  uint32_t flags = 0;
  std::string notes = "notes";
  std::vector<std::pair<std::string, std::string>> attachments;
  std::vector<std::string> channels;
  // Added to the true length in the header, to make it disagree with the file's size.
  int lengthError = 0;
  bool enciphered = false;  // the payloads, with kPassword
};

// The length has to fit one byte, so the text may have at most 255.
std::string Short(const std::string& text) { return char(text.size()) + text; }

// Blowfish over little-endian halves: openssl works on big-endian ones, so each 32-bit
// word is turned around before and after.
std::string Encipher(std::string data) {
  // With -nopad openssl takes whole blocks only, so zeros fill the last one: 25 bytes become 32.
  // This also makes the length a multiple of 4, which the swapping needs.
  data.resize((data.size() + 7) / 8 * 8, '\0');
  auto swap = [](std::string& d) {
    for (size_t i = 0; i < d.size(); i += 4) {
      std::swap(d[i], d[i + 3]);
      std::swap(d[i + 1], d[i + 2]);
    }
  };
  swap(data);
  std::string key;
  // openssl expects the key in hex: the character "0" becomes "30", and the 16 characters give 32
  // digits.
  for (const char* c = kPassword; *c; ++c) {
    char hex[3];
    snprintf(hex, sizeof hex, "%02x", uint8_t(*c));
    key += hex;
  }
  // Blowfish lives in openssl's legacy provider. Naming a provider keeps the default one from
  // loading by itself, so both are named.
  qmtest::ToolResult r = qmtest::RunTool(
      {"openssl", "enc", "-bf-ecb", "-nopad", "-K", key, "-provider", "legacy", "-provider", "default"}, data);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  swap(r.out);
  return r.out;
}

std::string Payload(const Dictation& d, const std::string& bytes) {
  return d.enciphered ? Encipher(bytes) : bytes;
}

// Writes the fields in the order ReadHeader and ReadAudio take them. The stored payload lengths
// are the plain ones, although enciphered payloads are padded beyond them.
std::string Build(const Dictation& d) {
  std::string body;
  if (!(d.flags & 1)) {
    if (d.version >= 2 && (d.flags & 2)) {
      uint8_t sum = 0;
      // The same sum the reader makes: the bytes of kPassword add up to 1122, which leaves 98 in
      // one byte.
      for (const char* c = kPassword; *c; ++c) sum = uint8_t(sum + uint8_t(*c));
      body += char(sum);
    }
    body += LE32(1700000000);
    for (int i = 0; i < 11; ++i) body += Short("text" + std::to_string(i));
    body += char(50);
    body += LE32(uint32_t(d.notes.size())) + Payload(d, d.notes);
    if (d.flags & 4) {
      body += char(d.attachments.size());
      for (auto& [name, data] : d.attachments) body += Short(name) + LE32(uint32_t(data.size())) + Payload(d, data);
    }
    // Version 0 gets neither the count nor the lengths, so more than one channel would run
    // together into a single one.
    if (d.version >= 1) body += char(d.channels.size());
    for (const std::string& c : d.channels) {
      if (d.version >= 1) body += LE32(uint32_t(c.size()));
      body += Payload(d, c);
    }
  }
  // The fixed header is 18 bytes: 2 for the version and 4 each for the length, the flags and the
  // two values.
  uint32_t length = uint32_t(18 + body.size() + d.lengthError);
  return LE16(d.version) + LE32(length) + LE32(d.flags) + LE32(7) + LE32(9) + body;
}

// Includes both ends of the 16-bit range.
const std::vector<int> kRamp = {0, 1000, -2000, 3000, -4000, 5000, 32767, -32768};

std::string Mono(uint32_t rate, const std::vector<int>& samples = kRamp) {
  return wavetest::Wave16(1, rate, samples);
}

// Counts whatever carries the ending in the shared temporary folder, including files of other
// processes, so only the difference between two calls means something. -1 if there is no folder.
int DictationTempFiles() {
  LFilePathBuffer folder;
  if (!LFile::GetTempFolder(folder)) return -1;
  int n = 0;
  DIR* dir = opendir(folder);
  while (dirent* e = dir ? readdir(dir) : nullptr) n += std::string(e->d_name).find(".dct.wav") != std::string::npos;
  if (dir) closedir(dir);
  return n;
}

class DCTSoundSource : public ::testing::Test {
protected:
  // The running number gives every file in a test its own path.
  std::string Write(const std::string& bytes) {
    std::string path = dir.file("d" + std::to_string(++files) + ".dct");
    EXPECT_TRUE(qmtest::WriteFile(path, bytes));
    return path;
  }
  LSoundSource Open(const Dictation& d) { return LDCTSoundSource::Open(progress, Write(Build(d)).c_str()); }
  qmtest::TempDir dir;
  RecordingProgress progress;
  int files = 0;
};

TEST_F(DCTSoundSource, ReadsEveryVersion) {
  for (uint16_t version : {0, 1, 2, 3}) {
    Dictation d;
    d.version = version;
    d.channels = {Mono(8000)};
    // Version 1 ignores the encipherment flag.
    if (version == 1) d.flags = 2;
    LSoundSource source = Open(d);
    ASSERT_FALSE(source.Error()) << version << " " << int(source.GetErrorCode());
    EXPECT_EQ(source.GetSampleRate(), 8000);
    EXPECT_EQ(source.GetChannels(), 1);
    EXPECT_EQ(wavetest::Read(source, int(kRamp.size())), wavetest::Engine16(kRamp)) << version;
  }
}

TEST_F(DCTSoundSource, RefusesBrokenFilesWithTheirTexts) {
  struct Case {
    const char* name;
    Dictation d;
    int code;
    const char* error;
  };
  // noChannels stays at the defaults: version 1 with a count byte of 0.
  Dictation v4, off, headerOnly, noChannels, tooMany, secret;
  v4.version = 4;
  off.lengthError = 1;
  headerOnly.flags = 1;
  // One more than the reader's limit of 32; the count alone is refused, so the channels may be
  // empty.
  tooMany.channels.assign(33, "");
  secret.version = 2;
  secret.flags = 2;
  secret.enciphered = true;
  secret.channels = {Mono(8000)};
  // With a good channel in each, the one changed field is the only reason left to fail.
  for (Dictation* d : {&v4, &off, &headerOnly}) d->channels = {Mono(8000)};
  const Case cases[] = {
      {"version 4", v4, 3, "Unsupported DCT file format version"},
      {"length off by one", off, 3, "Invalid file length"},
      {"header only", headerOnly, 3, nullptr},
      {"no channels", noChannels, 3, "File contains no audio channels"},
      {"33 channels", tooMany, 3, "File contains too many audio channels"},
      {"enciphered", secret, 6, nullptr},
  };
  for (const Case& c : cases) {
    // The recorder gathers texts over all cases, so each case starts empty.
    progress.errors.clear();
    LSoundSource source = Open(c.d);
    EXPECT_EQ(source.GetErrorCode(), c.code) << c.name;
    // The reader itself completes in the two cases without a text; the code is then set by the
    // sound source.
    if (c.error) {
      EXPECT_EQ(progress.errors, std::vector<std::string>{c.error}) << c.name;
    }
  }
  EXPECT_EQ(LDCTSoundSource::Open(progress, dir.file("none.dct").c_str()).GetErrorCode(), 4);
  // A file made only of its fixed header.
  std::string bare = LE16(1) + LE32(18) + LE32(0) + LE32(0) + LE32(0);
  // The stored length of 18 is correct, so the header passes and the failure comes at the time
  // field.
  EXPECT_EQ(LDCTSoundSource::Open(progress, Write(bare).c_str()).GetErrorCode(), 3);
}

TEST_F(DCTSoundSource, HugeLengthsFailBeforeAllocating) {
  // A notes length of 2^31 in a small file.
  Dictation empty;
  empty.notes = "";
  std::string bytes = Build(empty);
  // The texts "text0" to "text9" take 6 bytes each with their length byte and "text10" takes 7, so
  // the notes' length stands at offset 90.
  size_t notes = 18 + 4 + 10 * 6 + 7 + 1;  // the time, the texts, the spare byte
  // Four bytes replace four, so the file length check still passes and the notes' own length is
  // what fails.
  bytes.replace(notes, 4, LE32(0x80000000u));
  progress.errors.clear();
  EXPECT_EQ(LDCTSoundSource::Open(progress, Write(bytes).c_str()).GetErrorCode(), 3);
  EXPECT_EQ(progress.errors, std::vector<std::string>{"File read failed"});
}

TEST_F(DCTSoundSource, ReadsNotesAndAttachmentsEnciphered) {
  for (bool enciphered : {false, true}) {
    Dictation d;
    d.version = 2;
    d.flags = 4 | (enciphered ? 2 : 0);
    d.enciphered = enciphered;
    // Holds all four kinds of line break. Its 25 bytes are stored as 32 when enciphered, so the
    // comparison below also shows that the padding is cut off.
    d.notes = "one\r\ntwo\rthree\n\rfour\nfive";
    d.attachments = {{".jpg", "JPEGDATA1"}};
    d.channels = {Mono(8000)};
    LDCTMetaDataRead meta;
    // The path is a temporary string; the reader keeps its own copy, so it may be used after this
    // statement.
    LProcessDCTRead reader(Write(Build(d)).c_str(), enciphered ? kPassword : "", meta);
    ASSERT_EQ(Process(progress, reader), kLProcessCompleted) << enciphered;
    EXPECT_EQ(meta.notes, "one\ntwo\nthree\nfour\nfive");
    EXPECT_EQ(meta.texts[10], "text0");
    EXPECT_EQ(meta.texts[0], "text1");
    ASSERT_EQ(meta.attachments.size(), 1u);
    EXPECT_EQ(meta.attachments[0].name, "Attachment0.jpg");
    std::string data(meta.attachments[0].data.data.begin(), meta.attachments[0].data.data.end());
    // Attachments keep the padding: the 9 bytes come back as 16 when enciphered, so only the first
    // 9 are compared.
    EXPECT_EQ(data.substr(0, 9), "JPEGDATA1");
    ASSERT_EQ(reader.channels.size(), 1u);
    std::string wave = Mono(8000);
    std::string channel(reader.channels[0].bytes.data.begin(), reader.channels[0].bytes.data.end());
    EXPECT_EQ(channel.size(), enciphered ? (wave.size() + 7) / 8 * 8 : wave.size());
    EXPECT_EQ(channel.substr(0, wave.size()), wave);
    EXPECT_EQ(meta.encryption, enciphered ? kLDCTDeciphering : kLDCTPlain);
  }
  Dictation d;
  d.version = 3;
  d.flags = 2;
  d.enciphered = true;
  d.channels = {Mono(8000)};
  LDCTMetaDataRead meta;
  // This password's bytes sum to 69 modulo 256, not 98, so the check byte refuses it before
  // anything is deciphered.
  LProcessDCTRead wrong(Write(Build(d)).c_str(), "not the password", meta);
  progress.errors.clear();
  EXPECT_EQ(Process(progress, wrong), kLProcessFailed);
  EXPECT_EQ(progress.errors, std::vector<std::string>{"Decryption key is incorrect"});
}

TEST_F(DCTSoundSource, TwoChannelsPlayAtTheHigherRateAndLeaveNoFiles) {
  int before = DictationTempFiles();
  std::vector<int> second(20000);
  // The two signals repeat after 200 and 300 samples. Neither divides the piece size of 8192, so a
  // piece put in the wrong place or channels swapped would show.
  for (size_t i = 0; i < second.size(); ++i) second[i] = int(i % 200) * 100 - 10000;
  std::vector<int> first(20000);
  for (size_t i = 0; i < first.size(); ++i) first[i] = -int(i % 300) * 50;
  Dictation d;
  d.version = 3;
  d.channels = {Mono(8000, first), Mono(11025, second)};
  {
    LSoundSource source = Open(d);
    ASSERT_FALSE(source.Error());
    EXPECT_EQ(source.GetSampleRate(), 11025);
    EXPECT_EQ(source.GetChannels(), 2);
    // One temporary file per channel exists while the source is open.
    EXPECT_EQ(DictationTempFiles(), before + 2);
    // More than one interleaving piece.
    std::vector<int> both = wavetest::Read(source, 20000);
    std::vector<int> left, right;
    for (size_t i = 0; i < both.size(); i += 2) {
      left.push_back(both[i]);
      right.push_back(both[i + 1]);
    }
    EXPECT_EQ(left, wavetest::Engine16(first));
    EXPECT_EQ(right, wavetest::Engine16(second));
  }
  // The source went out of scope with the block above, and its files must have gone with it.
  EXPECT_EQ(DictationTempFiles(), before);
}

}  // namespace
