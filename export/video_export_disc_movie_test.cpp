// The movie-disc job offscreen: a DVD written as an image and read back by lsdvd, the
// checks that end it before any authoring, its folders, and burning to drives simulated
// in memory with the questions of a burn.
#include "export/video_export_disc_movie.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "export/export_test_windows.h"
#include "export/video_export.h"
#include "llib/disc/disk_burn_settings.h"
#include "llib/disc/movie_author_test_support.h"
#include "llib/disc/simulated_burner_drives.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"

namespace {

using exporttest::LongSource;
using exporttest::TextsAndPress;
using exporttest::WhenShown;
using moviediscs::Chapters;
using moviediscs::Field;
using moviediscs::Lsdvd;

class DiscMovieExport : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    qmtest::ModalWindowTest::SetUp();
    settings.Type = kLExportDVDMovieDisc;
    snprintf(settings.Disc.Name, sizeof settings.Disc.Name, "%s", "HOLIDAY");
    settings.Disc.IDDrive = kLBurnDriveImageFile;
    snprintf(settings.Disc.ImagePath, sizeof settings.Disc.ImagePath, "%s", image.c_str());
    settings.Disc.DVD.NTSC = false;
    settings.Disc.DVD.Widescreen = false;
    settings.Disc.DVD.AutoBitrate = true;
    settings.Disc.DVD.AudioBitrate = 96;
    LVideoFormat format;
    settings.GetVideoOutputSettings(output, format);
    output.SetSectionName("DiscMovieTest");
    LUserSettingSetString("Settings", "VOBFolder", "unset");
  }
  std::string VOBFolder() {
    char text[kLFilePathSize];
    LUserSettingGetText("Settings", "VOBFolder", "", text, sizeof text);
    return text;
  }
  std::string MakeSource(double seconds) {
    const std::string path = dir.file("source.mkv");
    mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern("320x240", "25", seconds),
                                                mediatest::Tone(48000, seconds),
                                                {"-ac", "2", "-c:v", "mpeg4", "-q:v", "4", "-g", "25", "-c:a",
                                                 "pcm_s16le", "-shortest"}}));
    return path;
  }
  qmtest::TempDir dir;
  const std::string image = dir.file("movie.iso");
  LVideoExportSettings settings;
  LVideoOutputSettings output{kLOutputTypeVOB, "DiscMovieTest"};
};

// Through the export run: the image holds one title of the movie's length with a chapter
// at 0 and one per mark; the folder the job made is gone; a second run replaces the image.
TEST_F(DiscMovieExport, ADVDImageHoldsTheTitleAndItsChaptersAndTheJobsFolderGoes) {
  for (const char* tool : {"lsdvd", "dvdunauthor", "ffmpeg"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  mediatest::OpenedFile file(MakeSource(4));
  LVideoExportProcessData data(file.video, file.sound, settings, output);
  snprintf(data.titleName, sizeof data.titleName, "%s", "Holiday");
  data.chapterPoints = LCountedPtr<ChapterPoints>(new ChapterPoints());
  data.chapterPoints->AddChapter(1000);
  data.chapterPoints->AddChapter(2500);
  ASSERT_EQ(LVideoExport(data, nullptr), kLProcessCompleted) << data.errorText;
  const std::vector<std::string> info = Lsdvd(image);
  EXPECT_EQ(Field(info, "titles"), "1");
  EXPECT_NEAR(std::atof(Field(info, "length").c_str()), 4.0, 1.0);
  EXPECT_EQ(Chapters(info).size(), 3u);
  // libdvdread takes the title out of the image whole: each VOB decodes without an error.
  const moviediscs::Unauthored title = moviediscs::Unauthor(image, dir.file("unauthored"));
  EXPECT_EQ(title.exitCode, 0);
  EXPECT_FALSE(title.vobs.empty());
  for (const std::string& vob : title.vobs) EXPECT_EQ(moviediscs::DecodeErrors(vob), "") << vob;
  std::filesystem::remove_all(dir.file("unauthored"));
  EXPECT_EQ(data.authoringFolder[0], 0);
  const std::string folder = VOBFolder();
  EXPECT_EQ(folder.substr(folder.size() - 9), "/VIDEO_TS");
  EXPECT_FALSE(LFile::IsFolder(folder.substr(0, folder.size() - 9).c_str()));
  // The image took the place of the file and nothing else is left beside it.
  EXPECT_EQ(exporttest::Listing(dir.path()), (std::vector<std::string>{"movie.iso", "source.mkv"}));
  // The fitted rate of a short movie is the highest a DVD takes.
  EXPECT_EQ(output.VOB.MaximumBitrate, 9000);
  LDiskBurnSettings burn;
  EXPECT_EQ(burn.drive, kLBurnDriveImageFile);
}

// A folder the caller gave is kept with what was in it; only what the run made goes.
TEST_F(DiscMovieExport, ACallersAuthoringFolderIsKept) {
  mediatest::OpenedFile file(MakeSource(2));
  LVideoExportProcessData data(file.video, file.sound, settings, output);
  const std::string folder = dir.file("authoring");
  ASSERT_TRUE(LFile::CreateFolderTree(folder.c_str()));
  qmtest::WriteFile(folder + "/notes.txt", "mine");
  snprintf(data.authoringFolder, sizeof data.authoringFolder, "%s", folder.c_str());
  ASSERT_EQ(LVideoExportDiscMovie(data, nullptr), kLProcessCompleted) << data.errorText;
  EXPECT_STREQ(data.authoringFolder, folder.c_str());
  EXPECT_EQ(exporttest::Listing(folder), (std::vector<std::string>{"notes.txt"}));
  EXPECT_EQ(qmtest::ReadFile(folder + "/notes.txt"), "mine");
}

// The authoring job a caller prepared (for its menus) is the one that runs: in its own
// folder, with the designer's entries replaced by the movie once.
TEST_F(DiscMovieExport, ACallersAuthoringJobIsTheOneThatAuthors) {
  ASSERT_TRUE(qmtest::RequireTool("lsdvd"));
  mediatest::OpenedFile file(MakeSource(2));
  LVideoExportProcessData data(file.video, file.sound, settings, output);
  snprintf(data.titleName, sizeof data.titleName, "%s", "Holiday");
  const std::string folder = dir.file("prepared");
  ASSERT_TRUE(LFile::CreateFolderTree(folder.c_str()));
  data.author.reset(new LMovieAuthor(kLMovieTypeDVD, folder.c_str(), "HOLIDAY", output.GetSectionName()));
  data.author->GetManager().GetTitle(1)->AddVideo("Holiday", "Holiday", LCountedPtr<ChapterPoints>(new ChapterPoints()),
                                                  LCountedPtr<LSubtitleContainer>(new LSubtitleContainer()));
  ASSERT_EQ(LVideoExportDiscMovie(data, nullptr), kLProcessCompleted) << data.errorText;
  EXPECT_EQ(VOBFolder(), folder + "/VIDEO_TS");
  const std::vector<LMovieTitleVideo>& videos = data.author->GetManager().GetTitle(1)->GetVideos();
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_EQ(videos[0].name, "Holiday");
  EXPECT_TRUE(videos[0].file.empty()) << "the movie's sources, not the designer's entry";
  EXPECT_EQ(Field(Lsdvd(image), "titles"), "1");
  EXPECT_EQ(data.author->GetManager().GetImagePath(), image);
  EXPECT_EQ(exporttest::Listing(folder), (std::vector<std::string>{})) << "what the run wrote there goes";
}

// Checks that end the job before anything is authored: nothing is made, the reason is
// given, and the flag says whether another disc may mend it.
TEST_F(DiscMovieExport, WhatEndsTheJobBeforeAuthoring) {
  platform::disc::SimulatedDrive bd;
  platform::disc::LoadBdReWriterWithWrittenDisc(bd);
  platform::disc::SimulatedDrive dvd;
  platform::disc::LoadDvdPlusRWriter(dvd);
  LSimulatedBurnerDrives drives;
  drives.Add(0, bd);
  drives.Add(1, dvd);
  LBurnerDrivesOverride use(drives);
  const std::string missing = dir.file("missing");
  struct Case {
    const char* name;
    int type, drive;
    std::string imagePath;
    bool refuseNonBlank;
    int lengthMs;
    std::string error;
    bool unusable;
  };
  const Case cases[] = {
      {"an image in a folder that is not there", kLExportDVDMovieDisc, 255, missing + "/movie.iso", false, 60000,
       "The image file cannot be written:\n" + missing + "/movie.iso", false},
      {"a movie too long for any rate", kLExportDVDMovieDisc, 255, "", false, 200 * 3600000,
       "The movie does not fit on the disc. Shorten it or use a larger disc.", false},
      {"a DVD project with a Blu-ray disc", kLExportDVDMovieDisc, 0, "", false, 60000,
       "The disc type being burned is a Video DVD and you have loaded a BD-RE. Please insert an appropriate disc.",
       true},
      {"a disc with data while refusing them", kLExportBlurayMovieDisc, 0, "", true, 60000,
       "The disc you have inserted contains data. Please insert a blank disc.", true},
      {"a drive no longer there", kLExportDVDMovieDisc, 5, "", false, 60000, "Could not initialize the disc drive.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.Type = c.type;
    settings.Disc.IDDrive = c.drive;
    snprintf(settings.Disc.ImagePath, sizeof settings.Disc.ImagePath, "%s",
             c.imagePath.empty() ? image.c_str() : c.imagePath.c_str());
    LVideoExportProcessData data(LVideoSource(new LongSource(c.lengthMs)), LSoundSource(), settings, output);
    data.refuseNonBlank = c.refuseNonBlank;
    EXPECT_EQ(LVideoExport(data, nullptr), kLProcessFailed);
    EXPECT_EQ(std::string(data.errorText), c.error);
    EXPECT_EQ(data.discUnusable, c.unusable);
    EXPECT_EQ(VOBFolder(), "unset");
  }

  // Not refusing, the same disc passes the checks and the Blu-ray job reaches its authoring,
  // which a movie without sound ends, saying so and leaving nothing.
  settings.Type = kLExportBlurayMovieDisc;
  settings.Disc.IDDrive = 0;
  LVideoExportProcessData data(LVideoSource(new LongSource(60000)), LSoundSource(), settings, output);
  EXPECT_EQ(LVideoExport(data, nullptr), kLProcessFailed);
  EXPECT_STREQ(data.errorText, "The sound of the movie could not be opened.");
  EXPECT_FALSE(data.discUnusable);
  EXPECT_TRUE(exporttest::Listing(dir.path()).empty());
}

// Two hours to an image at 96 kbit/s sound fit at 4978 kbit/s, at most 9000; a cancel
// during the encode leaves neither folder nor image, and an earlier image as it was.
TEST_F(DiscMovieExport, TwoHoursFitTheImageAndACancelKeepsTheEarlierImage) {
  mediatest::OpenedFile tone(MakeSource(2), false, true);
  qmtest::WriteFile(image, "earlier");
  output.VOB.MaximumBitrate = 6000;
  LVideoExportProcessData data(LVideoSource(new LongSource(2 * 3600000)), tone.sound, settings, output);
  WhenShown("Creating your movie...", [&](QWidget* progress) {
    WhenShown("Confirm Cancel", [&](QWidget* alert) { TextsAndPress(alert, "Abort Anyway"); });
    TextsAndPress(progress, "Cancel");
  });
  EXPECT_EQ(LVideoExport(data, nullptr), kLProcessStopped) << data.errorText;
  EXPECT_EQ(output.VOB.AverageBitrate, 4978);
  EXPECT_EQ(output.VOB.MaximumBitrate, 9000);
  const std::string folder = VOBFolder();
  EXPECT_FALSE(LFile::IsFolder(folder.substr(0, folder.size() - 9).c_str()));
  EXPECT_EQ(qmtest::ReadFile(image), "earlier");
  EXPECT_EQ(exporttest::Listing(dir.path()), (std::vector<std::string>{"movie.iso", "source.mkv"}));
}

// To a drive: authored once, burned, and burned again on "Burn Another Disc" onto the
// next disc; a smaller disc first asks for the earlier one.
TEST_F(DiscMovieExport, BurningAnotherDiscRunsTheBurnAgain) {
  mediatest::OpenedFile file(MakeSource(2));
  platform::disc::SimulatedDrive first;
  platform::disc::LoadDvdPlusRWriter(first);
  LSimulatedBurnerDrives drives;
  drives.Add(0, first);
  LBurnerDrivesOverride use(drives);
  settings.Disc.IDDrive = 0;
  LVideoExportProcessData data(file.video, file.sound, settings, output);
  platform::disc::SimulatedDrive second;
  platform::disc::LoadDvdPlusRWriter(second);
  std::vector<std::string> another;
  WhenShown("Burn Another Disc", [&](QWidget* alert) {
    another = TextsAndPress(alert, "Burn Another Disc");
    drives.Add(0, second);
    WhenShown("Burn Another Disc", [&](QWidget* again) { TextsAndPress(again, "Finish"); });
  });
  ASSERT_EQ(LVideoExport(data, nullptr), kLProcessCompleted) << data.errorText << " " << another.size();
  EXPECT_FALSE(first.Medium().empty());
  EXPECT_TRUE(second.Medium() == first.Medium());
  bool asked = false;
  for (const std::string& text : another)
    asked = asked || text.find("Would you like to burn another identical disc?") != std::string::npos;
  EXPECT_TRUE(asked);
}

}  // namespace

namespace {

// libbluray's titles of a disc's bytes, read from the files 7z takes out of it.
std::string BlurayTitles(const qmtest::TempDir& dir, const std::vector<uint8_t>& medium, const std::string& name) {
  const std::string disc = dir.file(name + ".iso"), out = dir.file(name);
  if (!qmtest::WriteFile(disc, std::string(medium.begin(), medium.end()))) return "";
  qmtest::ToolResult x = qmtest::RunTool({"7z", "x", "-o" + out, disc});
  EXPECT_EQ(x.exitCode, 0) << x.err;
  qmtest::ToolResult titles = qmtest::RunTool({"bd_list_titles", "-a", out});
  EXPECT_EQ(titles.exitCode, 0) << titles.err;
  return titles.out;
}

// A Blu-ray movie to a Blu-ray burner: a DVD in the drive ends the job before anything is
// made, naming both kinds of disc; a blank BD-R is burned with the title and its chapters.
// On "Burn Another Disc" a DVD is refused as the wrong kind until a BD-R is put in, which
// takes the same bytes; the job's folder goes.
TEST_F(DiscMovieExport, ABlurayMovieIsBurnedAndAnotherDiscMustBeABlurayDisc) {
  for (const char* tool : {"bd_list_titles", "7z"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  moviediscs::BlurayTemplates templates;
  mediatest::OpenedFile file(MakeSource(2));
  settings.Type = kLExportBlurayMovieDisc;
  settings.Disc.IDDrive = 0;
  LVideoFormat format;
  settings.GetVideoOutputSettings(output, format);
  output.SetSectionName("DiscMovieTest");
  platform::disc::SimulatedDrive dvd, first, second;
  platform::disc::LoadDvdPlusRWriter(dvd);
  platform::disc::LoadBdRWriterWithBlankDisc(first);
  platform::disc::LoadBdRWriterWithBlankDisc(second);
  LSimulatedBurnerDrives drives;
  drives.Add(0, dvd);
  LBurnerDrivesOverride use(drives);
  auto chapters = [] {
    LCountedPtr<ChapterPoints> points(new ChapterPoints());
    points->AddChapter(1000);
    return points;
  };

  LVideoExportProcessData refused(file.video, file.sound, settings, output);
  refused.chapterPoints = chapters();
  EXPECT_EQ(LVideoExport(refused, nullptr), kLProcessFailed);
  EXPECT_STREQ(refused.errorText,
               "The disc type being burned is a Video Blu-ray and you have loaded a DVD+R. Please insert an "
               "appropriate disc.");
  EXPECT_TRUE(refused.discUnusable);
  EXPECT_EQ(VOBFolder(), "unset");

  drives.Add(0, first);
  LVideoExportProcessData data(file.video, file.sound, settings, output);
  data.chapterPoints = chapters();
  std::vector<std::string> wrong;
  // Generous waits: the movie is encoded before the first question, under the sanitizers.
  WhenShown(
      "Burn Another Disc",
      [&](QWidget* alert) {
        drives.Add(0, dvd);
        WhenShown("Wrong Disc Type", [&](QWidget* question) {
          drives.Add(0, second);
          wrong = TextsAndPress(question, "Continue");
          WhenShown("Burn Another Disc", [&](QWidget* again) { TextsAndPress(again, "Finish"); }, nullptr, 6000);
        });
        TextsAndPress(alert, "Burn Another Disc");
      },
      nullptr, 12000);
  ASSERT_EQ(LVideoExport(data, nullptr), kLProcessCompleted) << data.errorText;
  bool asked = false;
  for (const std::string& text : wrong)
    asked = asked || text.find("Wrong type of disc inserted. Please re-insert the BD disc") != std::string::npos;
  EXPECT_TRUE(asked);
  EXPECT_EQ(dvd.SectorsWritten(), 0u);
  ASSERT_FALSE(first.Medium().empty());
  EXPECT_TRUE(second.Medium() == first.Medium());
  const std::string titles = BlurayTitles(dir, first.Medium(), "burned");
  EXPECT_NE(titles.find("index:   1 duration: 00:00:02 chapters:   2 "), std::string::npos) << titles;
  EXPECT_EQ(titles.find("index:   2"), std::string::npos) << titles;
  EXPECT_EQ(data.authoringFolder[0], 0);
}

}  // namespace
