/*
 * Runs the export settings against the real settings store and compares the loaded fields, the
 * stored text and the derived output settings with fixed values. One fixture empties the
 * "ExportDialog" section around each test, so a load starts from defaults unless the test stores
 * something first. The second fixture builds on it, adds the computer presets and keeps one output
 * object whose state carries over between calls within a test. Several checks depend on that
 * carry-over, so the order of steps inside a test matters.
 */
#include "export/video_export_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "export/default_presets.h"
#include "export/export_file_names.h"
#include "llib/sys/settings_password.h"
#include "llib/sys/settings_store.h"
#include "testsupport/test_support.h"

namespace {

// The folder is asked for at run time, as it depends on the machine. A failure here is reported
// but does not stop the calling test.
std::string DefaultFolder() {
  LFilePathBuffer folder;
  EXPECT_TRUE(LVideoExportGetDefaultFolder(folder));
  return folder;
}

// Reads the raw text, past the class under test, so that the written form itself can be checked.
// "(none)" marks a key that could not be read.
std::string Stored(const char* key) {
  LStringLongTemplate<char> value;
  return _LUserSettingGetString(kLExportDialogSection, key, "(none)", value) ? value.GetString()
                                                                             : "(none)";
}

// Clearing before guards against leftovers of an aborted run, and clearing after leaves nothing
// for the next test. Only this section is touched; presets live elsewhere.
class VideoExportSettingsTest : public testing::Test {
protected:
  void SetUp() override { LUserSettingDeleteSection(kLExportDialogSection); }
  void TearDown() override { LUserSettingDeleteSection(kLExportDialogSection); }
};

TEST_F(VideoExportSettingsTest, AFreshStoreGivesTheDefaultsWithOrWithoutAName) {
  LVideoExportSettings unnamed;
  // An empty name takes the same path as null: the fallback file names are used and no path is
  // renamed afterwards.
  unnamed.Load("");
  std::string folder = DefaultFolder();
  EXPECT_EQ(unnamed.Type, kLExportComputerFile);
  EXPECT_EQ(std::string(unnamed.Computer.FilePath), folder + "/movie");
  EXPECT_STREQ(unnamed.Computer.Preset, "Widescreen TV");
  EXPECT_STREQ(unnamed.Portable.Preset, "iPhone 4 / iPad");
  // The disc has a fallback title, whereas the YouTube title below is expected to be empty.
  EXPECT_STREQ(unnamed.Disc.Name, "DiscName");
  EXPECT_EQ(std::string(unnamed.Disc.ImagePath), folder + "/mydvd.iso");
  EXPECT_EQ(unnamed.Disc.IDDrive, -1);
  EXPECT_TRUE(unnamed.Disc.DVD.NTSC && unnamed.Disc.DVD.Widescreen && unnamed.Disc.DVD.AutoBitrate);
  EXPECT_EQ(unnamed.Disc.DVD.AverageBitrate, 4000);
  EXPECT_EQ(unnamed.Disc.DVD.MaximumBitrate, 9000);
  EXPECT_EQ(unnamed.Disc.DVD.AudioBitrate, 96);
  EXPECT_EQ(std::string(unnamed.Upload.FilePath), folder + "/movie.flv");
  EXPECT_TRUE(unnamed.Upload.DeleteFile);
  EXPECT_STREQ(unnamed.Upload.Youtube.Title, "");
  EXPECT_STREQ(unnamed.Upload.Youtube.Preset, "YouTube 480p");
  EXPECT_EQ(unnamed.Upload.Youtube.FrameRate, 30.0);
  EXPECT_EQ(unnamed.Upload.Facebook.Privacy, 1);
  EXPECT_EQ(unnamed.Upload.Flickr.Safety, 1);
  EXPECT_TRUE(unnamed.Upload.Flickr.Public && unnamed.Upload.Flickr.Friend &&
              unnamed.Upload.Flickr.Family);
  EXPECT_FALSE(unnamed.Upload.Flickr.Hidden);
  EXPECT_STREQ(unnamed.Upload.Dropbox.Preset, "HD 720p");
  EXPECT_STREQ(unnamed.Upload.Dropbox.FileName, "");
  EXPECT_EQ(unnamed.ImageSequence.JPGQuality, 85);
  EXPECT_EQ(unnamed.ImageSequence.Width, 1024);
  EXPECT_EQ(unnamed.Stereoscopic.StereoFormat, 7);
  EXPECT_TRUE(unnamed.Stereoscopic.ConvertTo3D);

  LVideoExportSettings named;
  named.Load("Holiday");
  EXPECT_EQ(std::string(named.Computer.FilePath), folder + "/Holiday");
  // The default was built as Holiday.iso, then renamed with an empty extension; the upload path
  // loses its .flv the same way.
  EXPECT_EQ(std::string(named.Disc.ImagePath), folder + "/Holiday")
      << "the new name has no extension";
  EXPECT_EQ(std::string(named.Upload.FilePath), folder + "/Holiday");
  EXPECT_STREQ(named.Disc.Name, "Holiday");
  EXPECT_STREQ(named.Upload.Youtube.Title, "Holiday");
  // This one comes straight from the default, since cloud paths are not renamed. The next test
  // shows the difference with a stored path.
  EXPECT_EQ(std::string(named.Upload.Dropbox.FilePath), folder + "/Holiday");
  EXPECT_STREQ(named.Upload.GoogleDrive.FileName, "Holiday");
}

TEST_F(VideoExportSettingsTest, ANameKeepsAWritableStoredFolderButNotTheCloudPaths) {
  qmtest::TempDir dir;
  // The temporary folder exists and can be written, so only the file name should change, from
  // old.mp4 to Trip.
  LUserSettingSetString(kLExportDialogSection, "Computer_FilePath", dir.file("old.mp4").c_str());
  // The folder "gone" is never created, which makes this path fall back to the default folder.
  LUserSettingSetString(kLExportDialogSection, "Portable_FilePath",
                        dir.file("gone/old.mp4").c_str());
  LUserSettingSetString(kLExportDialogSection, "Dropbox_FilePath", dir.file("cloud.mp4").c_str());
  LVideoExportSettings settings;
  settings.Load("Trip");
  EXPECT_EQ(std::string(settings.Computer.FilePath), dir.file("Trip"));
  EXPECT_EQ(std::string(settings.Portable.FilePath), DefaultFolder() + "/Trip");
  // Neither folder nor name changes, although a name was given.
  EXPECT_EQ(std::string(settings.Upload.Dropbox.FilePath), dir.file("cloud.mp4"));

  // What the low-disk check reads.
  const QMExportPathSettings& paths = settings;
  EXPECT_EQ(paths.GetExportType(), kLExportComputerFile);
  LFilePathBuffer path;
  QMGetFileExportPath(path, paths);
  EXPECT_EQ(std::string(path), dir.file("Trip"));
  // The path is stored and loaded, yet this key is not among those GetExportPath answers.
  EXPECT_STREQ(paths.GetExportPath("Dropbox_FilePath"), "");
}

TEST_F(VideoExportSettingsTest, SaveAndLoadKeepEveryFieldAndLongTextsWhole) {
  LVideoExportSettings settings;
  settings.Load("");
  settings.Type = kLExportFlickr;
  // 4000 characters fit the 5000-byte field but are far beyond the usual 260, so a fixed small
  // buffer on the way would show.
  std::string description(4000, 'd');
  // The replacement is six bytes long, with é taking two, so the length stays 4000 while non-ASCII
  // text is covered.
  description.replace(0, 6, "Caf\xc3\xa9 ");
  std::strcpy(settings.Upload.Youtube.Description, description.c_str());
  std::string keywords(450, 'k');
  std::strcpy(settings.Upload.Youtube.Keywords, keywords.c_str());
  // 1011 characters, again well past 260.
  std::string longPath = "/" + std::string(1000, 'p') + "/movie.mp4";
  std::strcpy(settings.Stereoscopic.FilePath, longPath.c_str());
  std::strcpy(settings.Upload.Flickr.Tags, "a, b");
  // Has no exact binary form, so it shows whether enough decimals are written to get the same
  // double back.
  settings.Upload.Youtube.FrameRate = 29.97;
  settings.Disc.DVD.NTSC = false;
  settings.ImageSequence.Format = 1;
  settings.Upload.Flickr.Hidden = true;
  {
    qmtest::CommaDecimalLocale comma;
    // Stops the test if the locale is not in force, since the '.' check below would then prove
    // nothing.
    ASSERT_TRUE(comma.IsActive());
    // Only the save runs under the comma locale; the load after the block uses the normal one.
    settings.Save();
  }
  EXPECT_EQ(Stored("YouTube_FrameRate"), "29.9699999999999989");
  EXPECT_EQ(Stored("Type"), "9");

  LVideoExportSettings loaded;
  loaded.Load("");
  EXPECT_EQ(loaded.Type, kLExportFlickr);
  EXPECT_EQ(std::string(loaded.Upload.Youtube.Description), description);
  EXPECT_EQ(std::string(loaded.Upload.Youtube.Keywords), keywords);
  EXPECT_EQ(std::string(loaded.Stereoscopic.FilePath), longPath);
  EXPECT_STREQ(loaded.Upload.Flickr.Tags, "a, b");
  // Compared exactly, not approximately: sixteen decimals must restore the very same value.
  EXPECT_EQ(loaded.Upload.Youtube.FrameRate, 29.97);
  EXPECT_FALSE(loaded.Disc.DVD.NTSC);
  EXPECT_EQ(loaded.ImageSequence.Format, 1);
  EXPECT_TRUE(loaded.Upload.Flickr.Hidden);

  // Older files: a ',' rate, an empty rate, and texts longer than their fields.
  LUserSettingSetString(kLExportDialogSection, "YouTube_FrameRate", "25,0000000000000000");
  // 300 characters against a field that holds 259.
  LUserSettingSetString(kLExportDialogSection, "Youtube_Title", std::string(300, 't').c_str());
  // The slash makes it one character longer than kLFilePathSize. A path that does not fit takes
  // its default, just as the title does, but here the default is not empty.
  LUserSettingSetString(kLExportDialogSection, "Computer_FilePath",
                        ("/" + std::string(kLFilePathSize, 'x')).c_str());
  loaded.Load("");
  EXPECT_EQ(loaded.Upload.Youtube.FrameRate, 25.0);
  EXPECT_STREQ(loaded.Upload.Youtube.Title, "") << "unset, not cut";
  EXPECT_EQ(std::string(loaded.Computer.FilePath), DefaultFolder() + "/movie");
  // The key exists with an empty value, which must read as 30, not as 0.
  LUserSettingSetString(kLExportDialogSection, "YouTube_FrameRate", "");
  loaded.Load("");
  EXPECT_EQ(loaded.Upload.Youtube.FrameRate, 30.0);
}

TEST_F(VideoExportSettingsTest, TokensAreStoredOnlyInThePasswordFormAndOldPlainOnesAreMoved) {
  // 207 characters, so it fits the 260-byte field and the round trip can be compared whole.
  const std::string facebook = "EAAB" + std::string(200, 'f') + "Zx9";
  LVideoExportSettings settings;
  settings.Load("");
  std::strcpy(settings.Upload.Facebook.AccessToken, facebook.c_str());
  std::strcpy(settings.Upload.Flickr.AuthToken, "72157-flickr-secret");
  settings.Save();
  // The file is searched as raw bytes, because asking the store could not show whether the text
  // lies in it readably.
  std::string file = qmtest::ReadFile(LSettingsGetStoreFilePath());
  EXPECT_EQ(file.find(facebook), std::string::npos);
  EXPECT_EQ(file.find("72157-flickr-secret"), std::string::npos);
  // The password form does not count as an existing plain entry; Loader::Token relies on this to
  // tell the two apart.
  EXPECT_FALSE(LUserSettingTestExists(kLExportDialogSection, "Facebook_AccessToken"));
  LVideoExportSettings loaded;
  loaded.Load("");
  EXPECT_EQ(std::string(loaded.Upload.Facebook.AccessToken), facebook);
  EXPECT_STREQ(loaded.Upload.Flickr.AuthToken, "72157-flickr-secret");

  // A token an older version kept in the clear.
  LUserSettingSetString(kLExportDialogSection, "Flickr_AuthToken", "plain-old-token");
  loaded.Load("");
  EXPECT_STREQ(loaded.Upload.Flickr.AuthToken, "plain-old-token");
  EXPECT_FALSE(LUserSettingTestExists(kLExportDialogSection, "Flickr_AuthToken"));
  EXPECT_EQ(qmtest::ReadFile(LSettingsGetStoreFilePath()).find("plain-old-token"),
            std::string::npos);
  LStringLongTemplate<char> again;
  // Asks the store directly, which shows that the load wrote the token back after deleting both
  // forms.
  LUserSettingGetPassword(kLExportDialogSection, "Flickr_AuthToken", "", again);
  EXPECT_STREQ(again.GetString(), "plain-old-token");
  EXPECT_EQ(std::string(loaded.Upload.Facebook.AccessToken), facebook)
      << "the other token untouched";
}

// Adds what GetVideoOutputSettings needs: presets to look up and settings loaded with their
// defaults. The inherited TearDown still clears the section.
class ExportOutputSettingsTest : public VideoExportSettingsTest {
protected:
  void SetUp() override {
    // The base must run first, or the load below could pick up values left in the section.
    VideoExportSettingsTest::SetUp();
    CreateDefaultComputerPresets("ComputerPresets");
    settings_.Load("");
  }
  // The output settings and format of the export type.
  void Get(int type) {
    settings_.Type = type;
    // Set before each call, so a test can check that the section name survives it.
    output_.SetSectionName("VideoOutput");
    settings_.GetVideoOutputSettings(output_, format_);
  }
  LVideoExportSettings settings_;
  LVideoOutputSettings output_;
  LVideoFormat format_;
};

TEST_F(ExportOutputSettingsTest, DiscTypesFixTheirFormats) {
  // PAL with the default wide picture: 576 lines, 1024 wide, 25 frames a second.
  settings_.Disc.DVD.NTSC = false;
  settings_.Disc.DVD.AverageBitrate = 5000;
  Get(kLExportDVDMovieDisc);
  EXPECT_EQ(output_.GetType(), kLOutputTypeVOB);
  EXPECT_STREQ(output_.GetSectionName(), "VideoOutput");
  EXPECT_TRUE(output_.VOB.PAL);
  EXPECT_TRUE(output_.VOB.WideScreen);
  EXPECT_EQ(output_.VOB.AverageBitrate, 5000);
  EXPECT_EQ(output_.VOB.MaximumBitrate, 9000);
  EXPECT_EQ(output_.VOB.AudioBitrate, 96);
  // The format still reports a size and a rate, though the edit output is told to change neither.
  EXPECT_FALSE(output_.EditOutput.Resize || output_.EditOutput.ChangeFramerate);
  EXPECT_EQ(format_.imageFormat.width, 1024);
  EXPECT_EQ(format_.imageFormat.height, 576);
  EXPECT_EQ(format_.frameRate, 25.0);
  EXPECT_EQ(format_.imageFormat.pf, LPF_YUV420P);

  settings_.Disc.DVD.NTSC = true;
  // 4:3 at 480 lines gives 640; together with the case above, two of the four size choices are
  // covered.
  settings_.Disc.DVD.Widescreen = false;
  Get(kLExportDVDMovieDisc);
  EXPECT_FALSE(output_.VOB.PAL);
  EXPECT_EQ(format_.imageFormat.width, 640);
  EXPECT_EQ(format_.imageFormat.height, 480);
  EXPECT_DOUBLE_EQ(format_.frameRate, 30000.0 / 1001);

  Get(kLExportBlurayMovieDisc);
  EXPECT_EQ(output_.GetType(), kLOutputTypeM2TS);
  EXPECT_TRUE(output_.M2TS.BDAV && output_.M2TS.WideScreen);
  EXPECT_EQ(output_.M2TS.FrameRate, 1);
  EXPECT_EQ(output_.M2TS.AudioCodec, 65560);
  EXPECT_EQ(output_.M2TS.QTV.Quality, 1023);
  EXPECT_TRUE(output_.M2TS.QTV.UseAverageBitrate && output_.M2TS.QTV.UseKeyFrameInterval);
  EXPECT_EQ(output_.M2TS.QTV.AverageBitrate, 10000);
  EXPECT_EQ(output_.M2TS.QTV.MaxKeyFrameInterval, 30);
  EXPECT_EQ(format_.imageFormat.width, 1920);
  EXPECT_EQ(format_.imageFormat.height, 1080);
  EXPECT_DOUBLE_EQ(format_.frameRate, 24000.0 / 1001);
}

TEST_F(ExportOutputSettingsTest, ImageSequencesAndPresetTypes) {
  settings_.ImageSequence.Width = 640;
  settings_.ImageSequence.Height = 360;
  struct Case {
    // Format 2 stands for any value without a branch of its own and keeps the initial pixel
    // format.
    int format, pixelFormat;
  } images[] = {{0, LPF_B8G8R8A8}, {1, LPF_B8G8R8}, {2, LPF_YUV420P}};
  for (const Case& c : images) {
    settings_.ImageSequence.Format = c.format;
    // Set to something the image sequence would not choose itself, so an unwanted change of type
    // would be seen.
    output_.SetType(kLOutputTypeGIF);
    Get(kLExportImageSequence);
    EXPECT_EQ(output_.GetType(), kLOutputTypeGIF) << "the output type stays";
    EXPECT_EQ(format_.imageFormat.pf, c.pixelFormat);
    EXPECT_EQ(format_.imageFormat.width, 640);
    EXPECT_EQ(format_.imageFormat.height, 360);
    EXPECT_EQ(format_.frameRate, 30.0);
    // Nonzero only once the alignment has been computed for the final size.
    EXPECT_GT(format_.imageFormat.stride, 0u);
  }

  std::strcpy(settings_.Upload.Youtube.Preset, "YouTube 720p");
  // Differs from the 30 that was loaded, and must win over the preset's own rate in both the
  // format and the edit output.
  settings_.Upload.Youtube.FrameRate = 60.0;
  Get(kLExportYouTube);
  EXPECT_EQ(output_.GetType(), kLOutputTypeFLV);
  EXPECT_EQ(format_.imageFormat.width, 1280);
  EXPECT_EQ(format_.imageFormat.height, 720);
  EXPECT_EQ(format_.frameRate, 60.0);
  EXPECT_EQ(output_.EditOutput.Framerate, 60.0);

  std::strcpy(settings_.Computer.Preset, "HD 1080p");  // not what Facebook and Flickr use
  Get(kLExportFacebook);
  EXPECT_EQ(output_.GetType(), kLOutputTypeFLV);
  EXPECT_EQ(format_.imageFormat.width, 854);
  EXPECT_EQ(format_.imageFormat.height, 480);
  // 30000 / 1001 is 29.97002997..., which six decimals turn into 29.97003; the exact quotient
  // would fail here.
  EXPECT_DOUBLE_EQ(format_.frameRate, 29.97003) << "as the preset keeps it, with six decimals";
  Get(kLExportFlickr);
  EXPECT_EQ(output_.GetType(), kLOutputTypeMP4);
  EXPECT_EQ(format_.imageFormat.width, 1024);
  EXPECT_EQ(format_.imageFormat.height, 576);
  // Now the HD 1080p chosen above takes effect, which shows that it was set but passed over by the
  // two types before.
  Get(kLExportComputerFile);
  EXPECT_EQ(format_.imageFormat.width, 1920);

  // A preset that is not there leaves the settings as they were.
  std::strcpy(settings_.Computer.Preset, "Nothing Stored");
  Get(kLExportComputerFile);
  EXPECT_EQ(output_.GetType(), kLOutputTypeMP4);
  EXPECT_EQ(format_.imageFormat.width, 1920);
}

}  // namespace
