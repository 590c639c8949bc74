/*
 * Checks the text that ProcessGenSourceGetError sets for a failed sound source. ErrorFor makes the
 * failed source from a bare error code, passes it on with a path and an optional decoder output
 * path, and returns what the Recording interface caught. The first test uses made-up paths, so
 * code, extension and the auxiliary path's folder settle the text. The second writes small WAVE
 * files first, because the codec's name comes from the format tag found in a real file.
 */
#include "llib/media/gen_source_error.h"

#include <gtest/gtest.h>

#include "llib/media/wave_test_support.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

// Keeps the last text set; the string stays empty when SetError is not called.
class Recording : public LProcessInterfaceVoid {
public:
  void SetError(const char* text) override { error = text; }
  std::string error;
};

// Each call has a Recording of its own, so a text cannot carry over from one case to the next.
// Without aux the function gets an empty string, not a null pointer.
std::string ErrorFor(const std::string& path, unsigned char code, const std::string& aux = "") {
  Recording progress;
  EXPECT_EQ(ProcessGenSourceGetError(progress, LSoundSource(code), path.c_str(), aux.c_str()), 0);
  return progress.error;
}

// A WAVE file of a format tag no reader handles.
std::string WaveOfTag(const qmtest::TempDir& dir, const char* name, uint16_t tag) {
  std::string path = dir.file(name);
  EXPECT_TRUE(qmtest::WriteFile(
      path, wavetest::Riff(wavetest::Chunk("fmt ", wavetest::Format(tag, 1, 8000, 1, 4)) +
                           wavetest::Chunk("data", std::string(16, '\0')))));
  return path;
}

TEST(SoundOpenErrorText, TheCodeGivesTheTextAndTheExtensionMayReplaceIt) {
  const std::string formats = "\"https://www.orvanelabs.com/acm/formats.html\"";
  struct Row {
    std::string path;
    unsigned char code;
    std::string text;
  };
  // One extension with three codes gives three texts (a.xyz with 3, 4 and 2), and one code with
  // several extensions differs again: 3 is "corrupt" for .wav and .dct but has texts of its own
  // for .MP3 and .mid. The capitals in a.MP3 check that case does not matter.
  const std::vector<Row> rows = {
      {"/m/a.xyz", 3, "Cannot open the file \"/m/a.xyz\" because it is corrupt."},
      {"/m/a.xyz", 4, "Cannot open the file \"/m/a.xyz\". Check it exists and you have read access."},
      {"/m/a.xyz", 2,
       "Cannot open the file \"/m/a.xyz\". It is possible the file format is not supported by this program. Please "
       "see " + formats + " for more information."},
      {"/m/a.MP3", 3, "Cannot open the file \"/m/a.MP3\". It is possibly either corrupt or not a true layer-3 MPEG file."},
      {"/m/a.wav", 3, "Cannot open the file \"/m/a.wav\" because it is corrupt."},
      {"/m/a.mid", 3,
       "MIDI decoding on Linux needs a General MIDI sound font, and the file \"/m/a.mid\" could not be played with "
       "one."},
      {"/m/a.m4a", 2,
       "The media libraries were unable to decode the file \"/m/a.m4a\". Please load the file into the system's media "
       "player and verify it plays correctly."},
      {"/m/a.dss", 2, "Cannot open the file \"/m/a.dss\" because this format is not supported on Linux."},
      {"/m/a.ogg", 2,
       "The decoder process failed when decompressing the file \"/m/a.ogg\" to wave format. It is possible your "
       "logon account does not have write access to the folder \"/cache\""},
      {"/m/a.dct", 3, "Cannot open the file \"/m/a.dct\" because it is corrupt."},
  };
  // All rows pass the same auxiliary path, yet only the .ogg text shows it, cut down to its folder
  // "/cache".
  for (const Row& row : rows) EXPECT_EQ(ErrorFor(row.path, row.code, "/cache/Temp1.wav"), row.text);
}

TEST(SoundOpenErrorText, AMissingCodecIsNamedFromTheFile) {
  qmtest::TempDir dir;
  std::string known = WaveOfTag(dir, "adpcm.wav", 0x0002);
  // A tag without a known name still yields a codec text, with a general name and a shorter
  // ending.
  std::string unknown = WaveOfTag(dir, "odd.wav", 0x7777);
  EXPECT_EQ(ErrorFor(known, 5),
            "Cannot open the file \"" + known + "\" because the required codec (\"Microsoft ADPCM Format\") is not "
            "installed. Please see \"https://www.orvanelabs.com/acm/index.html\" to find out if this codec is "
            "supported in this product on Linux.");
  EXPECT_EQ(ErrorFor(unknown, 5),
            "Cannot open the file \"" + unknown + "\" because the required codec (\"Microsoft Unknown Wave Format\") "
            "is not installed. See \"https://www.orvanelabs.com/acm/index.html\" for more information.");
  // Decoder programs and dictation files name the codec of what the decoder wrote.
  for (const char* path : {"/m/a.flac", "/m/a.dct"})
    EXPECT_EQ(ErrorFor(path, 5, known),
              std::string("Cannot open the file \"") + path + "\" because the required codec (\"Microsoft ADPCM Format\") is "
              "not installed. Please see \"https://www.orvanelabs.com/acm/formats.html\" to find out if this codec is "
              "supported in this product on Linux.");
  std::string encrypted = ErrorFor("/m/a.dct", 6);
  // Only the start is compared; the full text, with its address, is printed if that fails.
  EXPECT_TRUE(encrypted.starts_with("Cannot open the file \"/m/a.dct\" because it is encrypted.\r\n\r\nDownload "
                                    "Marlow Dictate from https://"))
      << encrypted;
  // The path alone has 307 characters here, so the text has to be cut to stay within 259.
  EXPECT_LE(ErrorFor("/m/" + std::string(300, 'n') + ".dct", 6).size(), 259u);
}

}  // namespace
