// The data-disc job offscreen: an image read back by isoinfo and ffprobe, the private
// folder of the rendered file and its end however the job ends, the checks before the
// render, and burning to drives simulated in memory.
#include "export/video_export_disc_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "export/default_presets.h"
#include "export/export_test_support.h"
#include "export/export_test_windows.h"
#include "export/video_export.h"
#include "llib/disc/burner_list.h"
#include "llib/disc/disk_burn_settings.h"
#include "llib/disc/iso9660_name.h"
#include "llib/disc/simulated_burner_drives.h"
#include "llib/gui/test_control_window.h"
#include "llib/unix/file.h"

namespace {

using exporttest::Listing;
using exporttest::LongSource;
using exporttest::TextsAndPress;
using exporttest::WhenShown;

std::string TempFolder() {
  LFilePathBuffer folder;
  EXPECT_TRUE(LFile::GetTempFolder(folder));
  return folder;
}

std::set<std::string> Names(const std::string& folder) {
  const std::vector<std::string> names = Listing(folder);
  return {names.begin(), names.end()};
}

// What isoinfo says of an image: the line of the descriptor that begins with the key.
std::string Descriptor(const std::string& image, const std::string& key) {
  const qmtest::ToolResult r = qmtest::RunTool({"isoinfo", "-d", "-i", image});
  const size_t at = r.out.find(key);
  if (at == std::string::npos) return "";
  const size_t end = r.out.find('\n', at);
  return r.out.substr(at + key.size(), end - at - key.size());
}

// The Joliet names of the image's root, without the "." and ".." entries.
std::vector<std::string> RootFiles(const std::string& image) {
  const qmtest::ToolResult r = qmtest::RunTool({"isoinfo", "-l", "-J", "-i", image});
  std::vector<std::string> names;
  size_t at = 0;
  while ((at = r.out.find('\n', at)) != std::string::npos) {
    const size_t start = ++at;
    const size_t end = r.out.find('\n', start);
    const std::string line =
        r.out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // "----------   0    0    0   1234 Dec 29 2026 [     33 00]  name "
    const size_t bracket = line.find("]  ");
    if (line.rfind("-", 0) != 0 || bracket == std::string::npos) continue;
    std::string name = line.substr(bracket + 3);
    while (!name.empty() && name.back() == ' ') name.pop_back();  // isoinfo ends each name so
    if (name != "." && name != "..") names.push_back(name);
  }
  return names;
}

// The folder a render made in the temporary folder and its mode, as its first frame read
// found them.
struct RenderFolder {
  std::string path;
  std::atomic<unsigned> mode{0};  // set after the path
};

// Frames as LongSource gives them, looking for the render's folder at the first read.
class WatchingSource : public LongSource {
public:
  WatchingSource(int lengthMs, int framesMs, RenderFolder& seen)
      : LongSource(lengthMs, framesMs, 320, 240), seen_(seen), before_(Names(TempFolder())) {}
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned wait) override {
    if (!looked_) {
      looked_ = true;
      for (const std::string& name : Names(TempFolder())) {
        if (before_.count(name) != 0) continue;
        seen_.path = TempFolder() + "/" + name;
        struct stat info {};
        if (stat(seen_.path.c_str(), &info) == 0) seen_.mode = info.st_mode & 07777;
        if (seen_.mode == 0) seen_.mode = 01000;  // gone already
      }
    }
    return LongSource::ReadFrame(process, frame, wait);
  }

private:
  RenderFolder& seen_;
  std::set<std::string> before_;
  bool looked_ = false;
};

class DiscDataExport : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    qmtest::ModalWindowTest::SetUp();
    for (const char* list : {"DVDDataDiscPresets", "BlurayDataDiscPresets"})
      CreateDefaultComputerPresets(list);
    settings.Type = kLExportDVDDataDisc;
    snprintf(settings.Disc.Name, sizeof settings.Disc.Name, "%s", "Summer Trip");
    snprintf(settings.Disc.DataPreset, sizeof settings.Disc.DataPreset, "%s", "Widescreen TV");
    settings.Disc.IDDrive = kLBurnDriveImageFile;
    snprintf(settings.Disc.ImagePath, sizeof settings.Disc.ImagePath, "%s", image.c_str());
    LVideoFormat format;
    settings.GetVideoOutputSettings(output, format);
  }
  std::string MakeSource(double seconds) {
    const std::string path = dir.file("source.mkv");
    mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern("320x240", "25", seconds),
                                                mediatest::Tone(48000, seconds),
                                                {"-ac", "2", "-c:v", "mpeg4", "-q:v", "4", "-g",
                                                 "25", "-c:a", "pcm_s16le", "-shortest"}}));
    return path;
  }
  qmtest::TempDir dir;
  const std::string image = dir.file("disc.iso");
  LVideoExportSettings settings;
  LVideoOutputSettings output;
};

// Through the export run: the image holds one file named after the disc with the preset's
// codecs, its volume is the disc's name as ISO 9660 has it, and it took the place of an
// earlier image; the render's private folder is gone.
TEST_F(DiscDataExport, AnImageHoldsTheMovieFileNamedAfterTheDisc) {
  for (const char* tool : {"isoinfo", "ffprobe", "udfinfo"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  const std::string source = MakeSource(2);
  // A Blu-ray's image is laid out for a Blu-ray.
  for (const auto& [type, udf] : {std::pair{kLExportDVDDataDisc, "udfrev=1.02"},
                                  std::pair{kLExportBlurayDataDisc, "udfrev=2.50"}}) {
    SCOPED_TRACE(type);
    settings.Type = type;
    LVideoFormat format;
    settings.GetVideoOutputSettings(output, format);
    qmtest::WriteFile(image, "earlier");
    RenderFolder folder;
    mediatest::OpenedFile tone(source, false, true);
    LVideoExportProcessData data(LVideoSource(new WatchingSource(2000, -1, folder)), tone.sound,
                                 settings, output);
    data.waitForFrames = true;
    ASSERT_EQ(LVideoExport(data, nullptr), kLProcessCompleted) << data.errorText;

    const std::string name = std::string("Summer Trip") + output.GetExtension();
    EXPECT_EQ(RootFiles(image), std::vector<std::string>{name});
    char volume[33];
    LCopyToISO9660(volume, settings.Disc.Name, sizeof volume, true, true);
    EXPECT_EQ(Descriptor(image, "Volume id: "), volume);
    EXPECT_NE(qmtest::RunTool({"udfinfo", image}).out.find(udf), std::string::npos);
    const std::string copy = dir.file("copy" + std::string(output.GetExtension()));
    qmtest::WriteFile(copy, qmtest::RunTool({"isoinfo", "-J", "-i", image, "-x", "/" + name}).out);
    EXPECT_EQ(mediatest::ProbeStream(copy, "v:0", "codec_name"), "h264");
    EXPECT_EQ(mediatest::ProbeStream(copy, "v:0", "width"), "1024");
    EXPECT_EQ(mediatest::ProbeStream(copy, "v:0", "height"), "576");
    EXPECT_EQ(mediatest::ProbeStream(copy, "a:0", "codec_name"), "aac");

    EXPECT_EQ(folder.mode, 0700u);
    EXPECT_FALSE(folder.path.empty());
    EXPECT_FALSE(LFile::IsFolder(folder.path.c_str()));
    EXPECT_EQ(Listing(dir.path()),
              (std::vector<std::string>{"copy" + std::string(output.GetExtension()), "disc.iso",
                                        "source.mkv"}));
    unlink(copy.c_str());
  }
}

// A render that fails or is stopped makes no disc: the earlier image stays as it was, the
// drive is never written, and the render's folder goes with the file in it.
TEST_F(DiscDataExport, AFailedOrStoppedRenderMakesNoDiscAndLeavesNothing) {
  platform::disc::SimulatedDrive dvd;
  platform::disc::LoadDvdPlusRWriter(dvd);
  LSimulatedBurnerDrives drives;
  drives.Add(0, dvd);
  LBurnerDrivesOverride use(drives);
  struct Case {
    const char* name;
    int drive, framesMs;
    bool stop;
    LProcessResult result;
    std::string error;
  };
  const Case cases[] = {
      {"a render that fails, to an image", 255, 0, false, kLProcessFailed,
       "Failed to create video file."},
      {"a render that fails, to a drive", 0, 0, false, kLProcessFailed,
       "Failed to create video file."},
      {"a render stopped", 255, 60000, true, kLProcessStopped, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmtest::WriteFile(image, "earlier");
    settings.Disc.IDDrive = c.drive;
    RenderFolder folder;
    LVideoExportProcessData data(LVideoSource(new WatchingSource(60000, c.framesMs, folder)),
                                 LSoundSource(), settings, output);
    // Stopped once the render reads its frames.
    std::function<void(QWidget*)> stopWhenReading = [&](QWidget* progress) {
      if (folder.mode == 0)
        return QTimer::singleShot(20, [&, progress] { stopWhenReading(progress); });
      WhenShown("Confirm Cancel", [&](QWidget* alert) { TextsAndPress(alert, "Abort Anyway"); });
      TextsAndPress(progress, "Cancel");
    };
    if (c.stop) WhenShown("Creating your movie...", stopWhenReading);
    EXPECT_EQ(LVideoExportDiscData(data, nullptr), c.result);
    EXPECT_EQ(std::string(data.errorText), c.error);
    EXPECT_FALSE(data.discUnusable);
    EXPECT_EQ(folder.mode, 0700u);
    EXPECT_FALSE(folder.path.empty());
    EXPECT_FALSE(LFile::IsFolder(folder.path.c_str()));
    EXPECT_EQ(qmtest::ReadFile(image), "earlier");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"disc.iso"});
    EXPECT_EQ(dvd.SectorsWritten(), 0u);
  }
}

// The drive and its disc are looked at before anything is rendered.
TEST_F(DiscDataExport, WhatEndsTheJobBeforeTheRender) {
  namespace pd = platform::disc;
  pd::SimulatedDrive empty, written;
  pd::LoadDvdPlusRWriter(empty);
  empty.replies[0x46] = pd::SimulatedReply{{}, true, 0x02, 0x3A, 0x00};
  pd::LoadCdRwWriterWithWrittenDisc(written);
  pd::SimulatedDrive denied, pressed;
  pd::LoadDvdPlusRWriter(denied);
  pd::LoadCdRomReader(pressed);
  LSimulatedBurnerDrives drives;
  drives.Add(0, empty);
  drives.Add(1, written);
  drives.Add(2, denied);
  drives.Add(3, pressed);
  LBurnerDrivesOverride use(drives);
  const std::string missing = dir.file("missing") + "/disc.iso";
  struct Case {
    const char* name;
    int drive;
    std::string imagePath;
    std::string error;
    bool unusable;
    int openError = 0;
  };
  const Case cases[] = {
      {"an image in a folder that is not there", 255, missing,
       "The image file cannot be written:\n" + missing, false},
      {"no disc", 0, image, "", true},
      {"a pressed disc", 3, image,
       "The disc type being burned is a ISO+Joliet CD and you have loaded a CD-ROM. Please insert "
       "an "
       "appropriate disc.",
       true},
      {"a disc with data while refusing them", 1, image,
       "The disc you have inserted contains data. Please insert a blank disc.", true},
      {"a drive no longer there", 5, image, "Could not initialize the disc drive.", false},
      {"a drive the user may not open", 2, image,
       "Could not initialize the disc drive.\n" + LDriveOpenErrorText("/dev/sr2", EACCES), false,
       EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drives.SetOpenError(2, c.openError);
    settings.Disc.IDDrive = c.drive;
    snprintf(settings.Disc.ImagePath, sizeof settings.Disc.ImagePath, "%s", c.imagePath.c_str());
    LVideoExportProcessData data(LVideoSource(new LongSource(60000, -1, 320, 240)), LSoundSource(),
                                 settings, output);
    data.refuseNonBlank = true;
    const std::set<std::string> before = Names(TempFolder());
    EXPECT_EQ(LVideoExport(data, nullptr), kLProcessFailed);
    EXPECT_EQ(std::string(data.errorText), c.error);
    EXPECT_EQ(data.discUnusable, c.unusable);
    EXPECT_EQ(Names(TempFolder()), before);
    EXPECT_TRUE(Listing(dir.path()).empty());
  }
}

// To a drive: the file is burned, and burned again onto the next disc on "Burn Another
// Disc"; what the drive holds is the image isoinfo reads.
TEST_F(DiscDataExport, BurningAnotherDiscBurnsTheSameFileAgain) {
  ASSERT_TRUE(qmtest::RequireTool("isoinfo"));
  mediatest::OpenedFile file(MakeSource(1));
  platform::disc::SimulatedDrive first, second;
  platform::disc::LoadDvdPlusRWriter(first);
  platform::disc::LoadDvdPlusRWriter(second);
  LSimulatedBurnerDrives drives;
  drives.Add(0, first);
  LBurnerDrivesOverride use(drives);
  settings.Disc.IDDrive = 0;
  LVideoExportProcessData data(file.video, file.sound, settings, output);
  data.waitForFrames = true;
  int asked = 0;
  WhenShown("Burn Another Disc", [&](QWidget* alert) {
    ++asked;
    TextsAndPress(alert, "Burn Another Disc");
    drives.Add(0, second);
    WhenShown("Burn Another Disc", [&](QWidget* again) {
      ++asked;
      TextsAndPress(again, "Finish");
    });
  });
  ASSERT_EQ(LVideoExport(data, nullptr), kLProcessCompleted) << data.errorText;
  EXPECT_EQ(asked, 2);
  ASSERT_GT(first.SectorsWritten(), 0u);
  EXPECT_GT(second.SectorsWritten(), 0u);
  const std::vector<uint8_t> medium = first.Medium();
  const std::string burned = dir.file("burned.iso");
  qmtest::WriteFile(burned, std::string(medium.begin(), medium.end()));
  EXPECT_EQ(RootFiles(burned),
            std::vector<std::string>{"Summer Trip" + std::string(output.GetExtension())});
}

}  // namespace
