#include "project/loadable_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

TEST(LoadableFiles, SoundAndSubtitleExtensionsInAnyCase) {
  for (const char* path : {"/a/b.WAV", "c.Mp3", "x.cda", "y.aifc", "z.flac", "/m/q.ApE", "memo.DCT", "n.ds2"}) {
    EXPECT_TRUE(QMIsLoadableSoundFile(path)) << path;
  }
  // A dot in a folder name gives no extension, and neither does a name that is nothing but ".wav".
  const char* refused[] = {"a.opus", "noextension", "/dir.wav/file", ".wav", "", nullptr};
  for (const char* path : refused) {
    EXPECT_FALSE(QMIsLoadableSoundFile(path)) << (path ? path : "null");
  }
  EXPECT_TRUE(QMIsLoadableSubtitleFile("/s/film.ASS"));
  EXPECT_TRUE(QMIsLoadableSubtitleFile("film.srt"));
  EXPECT_FALSE(QMIsLoadableSubtitleFile("film.sub"));
}

class RecordingVideoServices : public QMLoadableVideoServices {
public:
  bool IsSupportedVideoExtension(const char* extension) override {
    asked.push_back(extension);
    // Accepting ".vob" here means that a refusal of such a file must come from the DVD check.
    return std::string(extension) == ".mov" || std::string(extension) == ".vob";
  }
  void DisplayOkError(const char* text, const char* title, const char* button) override {
    alerts.push_back(std::string(title) + "|" + text + "|" + button);
  }
  std::vector<std::string> asked;
  std::vector<std::string> alerts;
};

TEST(LoadableFiles, VideoFilesAreAskedOfTheDecoderAndScrambledDVDsRefused) {
  RecordingVideoServices services;
  EXPECT_TRUE(QMIsLoadableVideoFile("/v/Clip.MOV", services));
  EXPECT_FALSE(QMIsLoadableVideoFile("/v/clip.mkv", services));
  EXPECT_EQ(services.asked, (std::vector<std::string>{".mov", ".mkv"}));

  qmtest::TempDir dir;
  std::string pack(2048, '\0');
  const unsigned char header[] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xC3, 0xF8, 0, 0, 1, 0xE0, 7, 0xEC, 0xB0};
  pack.replace(0, sizeof header, reinterpret_cast<const char*>(header), sizeof header);
  // The upper-case name also shows that the .vob comparison ignores case.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("VTS_01_1.VOB"), pack));
  services.asked.clear();
  EXPECT_FALSE(QMIsLoadableVideoFile(dir.file("VTS_01_1.VOB").c_str(), services));
  EXPECT_EQ(services.alerts,
            (std::vector<std::string>{"DVD Is Copy Protected|Qumara can't read copy protected DVDs.|Continue"}));
  // The refusal came before the extension was asked.
  EXPECT_TRUE(services.asked.empty());

  // Index 20 is the last byte of the header above; changing it from 0xB0 to 0x80 is enough for the
  // same pack to be accepted.
  pack[20] = char(0x80);
  ASSERT_TRUE(qmtest::WriteFile(dir.file("clean.vob"), pack));
  EXPECT_TRUE(QMIsLoadableVideoFile(dir.file("clean.vob").c_str(), services));
  // Still the one alert from the first file.
  EXPECT_EQ(services.alerts.size(), 1u);
}

TEST(LoadableFiles, VideoExtensionsComeFromTheMediaInputsTable) {
  // Overrides only the alert, so the extension question reaches the default implementation.
  struct AlertsOnly : QMLoadableVideoServices {
    void DisplayOkError(const char*, const char*, const char*) override {}
  } services;
  EXPECT_TRUE(QMIsLoadableVideoFile("/v/Film.MKV", services));
  EXPECT_TRUE(QMIsLoadableVideoFile("clip.m2ts", services));
  EXPECT_FALSE(QMIsLoadableVideoFile("song.mp3", services));
  EXPECT_FALSE(QMIsLoadableVideoFile("notes.txt", services));
}

}  // namespace
