/*
 * Builds project texts of format versions 3, 5 and 6 in memory and checks what the loader makes of
 * them. A Legacy value is filled in section by section and turned into text; the fixture's Load()
 * runs that text through a QMProjectLoadProcessData into a fresh QMProject, with a fake importer
 * in place of the media engine. The small helpers then copy handles, effect pointers and animation
 * keys into vectors, so that order and content are compared together. Other tests go through
 * QMProjectFileOpen, to cover missing files, stops and a save followed by a reopen. Record values
 * are percent-encoded, and a value that is itself a list of settings has its own "=" and "&"
 * encoded as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "llib/effects/colour_effect_records.h"
#include "llib/effects/geometry_effect_records.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/effects/sound_effect_records.h"
#include "llib/unix/file.h"
#include "project/add_files_log.h"
#include "project/clip_blank.h"
#include "project/clip_file.h"
#include "project/clip_text.h"
#include "project/project.h"
#include "project/project_file_open.h"
#include "project/project_file_test_support.h"
#include "project/project_file_verifier.h"
#include "project/project_file_write.h"
#include "project/project_load_job.h"
#include "project/sequence.h"
#include "project/subtitle_clip.h"
#include "testsupport/test_support.h"

namespace {

using Lines = std::vector<std::string>;

// A text of the earliest formats, section by section.
struct Legacy {
  // The counter starts above the handles the fixtures use, which go up to 74, so a clip the loader
  // creates itself cannot take the handle of a record.
  int version = 5;
  int hindex = 100;
  Lines fileFolders, folders;
  // One flag serves both the files and the soundclips header. When true, paths are resolved
  // against the folder of the project file.
  bool relative = true;
  Lines files, clips, sequenceClips, transitions, effects, titles, titleStyles, overlays;
  std::string storyboard;
  Lines tracks, soundClips, bookmarks;

  // Sections follow one another in the fixed order of the format. Each count comes from the number
  // of lines, so header and body cannot disagree here: two folders give "folders=2" and then two
  // lines. Tests that need a false count write their text by hand.
  std::string Text() const {
    std::string t = "version=" + std::to_string(version) + "\nhindex=" + std::to_string(hindex) + "\n";
    auto section = [&](const char* header, const Lines& lines) {
      t += std::string(header) + std::to_string(lines.size()) + "\n";
      for (const std::string& line : lines) t += line + "\n";
    };
    // The file folders section exists only in version 6. Lines put in fileFolders for another
    // version are silently left out of the text.
    if (version == 6) section("filefolders=", fileFolders);
    section("folders=", folders);
    t += "files=" + std::to_string(files.size()) + "&relativepath=" + (relative ? "1" : "0") + "\n";
    for (const std::string& line : files) t += line + "\n";
    section("clips=", clips);
    section("sequenceclips=", sequenceClips);
    section("transitions=", transitions);
    section("effects=", effects);
    if (version >= 3) {
      // The same title lines go under "titleclips=" in versions 3 and 4 and under "subtitleclips="
      // from version 5 on.
      section(version < 5 ? "titleclips=" : "subtitleclips=", titles);
      // Unlike the other sections, this one is left out entirely when empty, instead of being
      // written with a count of 0.
      if (!titleStyles.empty()) section("titlestyles=", titleStyles);
      section("overlayclips=", overlays);
    }
    t += "sequence=" + storyboard + "\n";
    section("tracks=", tracks);
    t += "soundclips=" + std::to_string(soundClips.size()) + "&relativepath=" + (relative ? "1" : "0") + "\n";
    for (const std::string& line : soundClips) t += line + "\n";
    section("bookmarks=", bookmarks);
    return t;
  }
};

// Counts only tracks of the given type, starting at 0. The decrement runs only after the type has
// matched, so other tracks do not use up n: with n = 1 the first video track lowers it to 0 and
// the second is returned. The result points into the sequence and is null when there are too few
// tracks.
const QMTrack* NthTrack(const QMSequence& sequence, int type, int n) {
  for (const QMTrack& track : sequence.tracks) {
    if (track.type == type && n-- == 0) return &track;
  }
  return nullptr;
}

// Keeps the order of the track's list, so a comparison checks the order of the clips as well as
// which ones are there.
std::vector<uint32_t> Handles(const QMTrack& track) {
  std::vector<uint32_t> out;
  for (const QMTrackClip& clip : track.clips) out.push_back(clip.handle);
  return out;
}

// The pointers lead into the clip's own chain. They are good only until the next Load(), which
// replaces the project that owns them.
std::vector<const LEffectItem*> Chain(const QMClip& clip) {
  std::vector<const LEffectItem*> out;
  for (const LEffectItem& effect : clip.GetEffectChain().effects) out.push_back(&effect);
  return out;
}

using KeyList = std::vector<std::pair<double, double>>;
// Gives (position, value) pairs that tests compare exactly. In {{0, 1}, {1, 1.5}} the value goes
// from 1 at position 0 to 1.5 at position 1.
KeyList KeysOf(const LAnimation<double>& value) {
  KeyList out;
  for (const auto& key : value.GetKeys()) out.emplace_back(key.position, key.value);
  return out;
}

class LegacyProject : public ::testing::Test {
protected:
  // The log is static and so outlives a fixture. Clearing it on both sides keeps files logged by
  // one test from being found by another.
  void SetUp() override { QMAddFilesLog::Clear(); }
  void TearDown() override { QMAddFilesLog::Clear(); }

  // Writes a one-line claim such as "sound 30000" where real media data would be; the fake
  // importer works from it. A file must be written before the load that names it.
  std::string Media(const std::string& name, const std::string& claim) {
    std::string path = dir.file(name);
    qmtest::WriteFile(path, claim + "\n");
    return path;
  }
  // The three files most fixtures name: a video with sound, a sound and an image.
  void ThreeFiles() {
    Media("beach.mov", "video 60000 sound");
    Media("waves.wav", "sound 30000");
    Media("sunset.png", "image 640 480");
  }
  // Each call starts from a new project, so a test can load many texts in a row without leftovers.
  // The version is passed on its own as well as standing in the text, which lets a text cut off
  // before its version line still be loaded as a given version.
  LProcessResult Load(const std::string& text, int version, qmtest::RecordingProcess* process = nullptr) {
    project = std::make_unique<QMProject>(false);
    // Set before the load, because relative media paths are looked up in this file's folder. The
    // file itself is never written; only its path matters.
    project->SetProjectFilePath(dir.file("old.qmj").c_str());
    load = std::make_unique<QMProjectLoadProcessData>(*project, importer, text.c_str(), version);
    qmtest::RecordingProcess quiet;
    return Process(process ? *process : quiet, *load);
  }
  LProcessResult Load(const Legacy& legacy) {
    // Kept in a member and not in a temporary, so the character pointer given to the load data
    // stays valid after this function returns.
    text = legacy.Text();
    return Load(text, legacy.version);
  }
  QMSequence& Sequence() { return *project->GetSequence(); }
  // Null when no track holds the handle, which is how tests check that a record was skipped.
  const QMTrackClip* Placed(uint32_t handle) { return Sequence().GetTrackClip(handle); }

  qmtest::TempDir dir;
  // Lives as long as the fixture, so claims and sizes set for one Load() still apply to the next
  // until a test clears them.
  qmtest::FakeMediaImporter importer;
  std::string text;
  std::unique_ptr<QMProject> project;
  std::unique_ptr<QMProjectLoadProcessData> load;
};

// A fixture of every section: three files, cuts of them, a storyboard with a transition
// and effects, a title, an overlay, an audio track with a sound clip and a bookmark.
Legacy Full(int version) {
  // Handles are grouped by tens: files from 10, cuts from 20, storyboard clips from 30, the title
  // 40, the overlay 50, bins from 60 and the sound clip 70. Tests refer to these numbers directly,
  // so changing one here means changing the expectations too.
  Legacy l;
  l.version = version;
  if (version == 6) l.fileFolders = {"h=60&name=Old%20Files&hfolder=0&type=3"};
  l.folders = {"h=61&name=Cuts&hfolder=0&type=0"};
  l.files = {"h=10&type=0&path=beach.mov", "h=11&type=1&path=waves.wav", "h=12&type=2&path=sunset.png",
             "h=13&type=4&path=255%20128%200&duration=2000"};
  l.clips = {"h=20&hfile=10&in=1000&out=5000&name=Wave", "h=21&hfile=12&in=0&out=5000&name=Sun"};
  l.sequenceClips = {"h=30&hfile=10&in=0&out=4000", "h=31&hfile=12&in=0&out=3000", "h=32&hfile=13&in=0&out=2000"};
  l.transitions = {"hclipA=30&hclipB=31&durationA=500&durationB=500&type=1"};
  // data0 decodes to "saturation=40". Were the inner "=" left plain, it could not be told from the
  // separators of the record around it.
  l.effects = {"hclip=31&effectobjects=1&type0=24&data0=saturation%3D40"};
  l.titles = {"h=40&text=Hello&position=500&duration=2000&height=14"};
  l.overlays = {"h=50&text=Caption&position=0&duration=1500&image=0"};
  l.storyboard = "30,31,32";
  l.tracks = {"name=Music&mute=0&soundprocesschain=1&data0=type%3DEcho%26Gain%3D30"};
  // Start and length are counted in samples: 88200 at a rate of 44100 is 2000 ms.
  l.soundClips = {"h=70&trackno=0&position=0&cutlistaudio=path0%3Dwaves.wav%26samplerate%3D44100%26start0%3D0%26length0%3D88200"};
  l.bookmarks = {"name=Here&position=1200&color=16711680"};
  return l;
}

TEST_F(LegacyProject, ConvertsEverySectionOfAVersion5Project) {
  ThreeFiles();
  ASSERT_EQ(Load(Full(5)), kLProcessCompleted);
  QMSequence& sequence = Sequence();
  const QMTrack* video = NthTrack(sequence, kQMTrackVideo, 0);
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(Handles(*video), (std::vector<uint32_t>{30, 31, 32}));
  // Offsets are not stored in the record but add up from the lengths before: 4000 for clip 30,
  // then 4000 + 3000 for clip 32. The transition of 500 on each side does not pull the clips
  // together.
  EXPECT_EQ(Placed(31)->offset, 4000);
  EXPECT_EQ(Placed(32)->offset, 7000);
  // The picture of the video file keeps the record's handle; its sound is linked to it.
  const QMClip* beach = project->GetProjectClip(10);
  ASSERT_NE(beach, nullptr);
  EXPECT_EQ(beach->GetType(), kQMClipVideo);
  const QMClip* beachSound = project->GetProjectClip(beach->GetLinkedClip());
  ASSERT_NE(beachSound, nullptr);
  EXPECT_EQ(beachSound->GetType(), kQMClipSound);
  // The cut of the video, named with the file's extension, and its sound's cut.
  const QMClip* wave = project->GetProjectClip(20);
  ASSERT_NE(wave, nullptr);
  EXPECT_STREQ(wave->GetName(), "Wave.mov");
  EXPECT_EQ(wave->GetIn(false), 1000);
  EXPECT_EQ(wave->GetOut(false), 5000);
  const QMClip* waveSound = project->GetProjectClip(wave->GetLinkedClip());
  ASSERT_NE(waveSound, nullptr);
  // The link must hold in both directions, so the sound's cut has to name the picture's cut by the
  // handle from the record.
  EXPECT_EQ(waveSound->GetLinkedClip(), 20u);
  EXPECT_STREQ(waveSound->GetName(), "Wave.mov");
  ASSERT_EQ(video->transitions.GetCount(), 1u);
  EXPECT_EQ(video->transitions.GetFirst()->hclipa, 30u);
  EXPECT_EQ(video->transitions.GetFirst()->hclipb, 31u);
  auto chain = Chain(*Placed(31));
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain[0]->GetType(), 24);
  EXPECT_DOUBLE_EQ(static_cast<const LEffectSaturation*>(chain[0])->GetValue(0), 40);
  ASSERT_EQ(sequence.subtitleTrack.clips.GetCount(), 1u);
  const QMSubtitleClip& subtitle = *sequence.subtitleTrack.clips.GetFirst();
  EXPECT_EQ(subtitle.handle, 40u);
  EXPECT_EQ(subtitle.startOffset, 500);
  EXPECT_EQ(subtitle.settings.heightPercent, 14);
  // The overlay does not join the storyboard's clips but gets a second video track above or below
  // them in the list of tracks, found here as number 1.
  const QMTrack* overlay = NthTrack(sequence, kQMTrackVideo, 1);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(Handles(*overlay), std::vector<uint32_t>{50});
  // An overlay yields two objects: the placed clip, which keeps handle 50, and a clip in the
  // project that it shows.
  const QMClip* caption = project->GetProjectClip(Placed(50)->shownClip);
  ASSERT_NE(caption, nullptr);
  EXPECT_STREQ(caption->GetName(), "Text Overlay Clip 0");
  const QMTrack* music = NthTrack(sequence, kQMTrackAudio, 0);
  ASSERT_NE(music, nullptr);
  EXPECT_STREQ(music->GetName(), "Music");
  EXPECT_EQ(Handles(*music), std::vector<uint32_t>{70});
  EXPECT_EQ(Placed(70)->GetOut(false), 2000);
  // The echo is given in the track's record but ends up in the effect chain of the clip lying on
  // that track.
  ASSERT_EQ(Chain(*Placed(70)).size(), 1u);
  EXPECT_EQ(Chain(*Placed(70))[0]->GetType(), 1005);
  ASSERT_EQ(sequence.bookmarks.GetCount(), 1u);
  EXPECT_EQ(sequence.bookmarks.GetFirst()->position, 1200);
  // Every handle read lies below the counter.
  EXPECT_GT(QMHandle::New(), 70u);
}

// The engine's import names only the clip it added last (the video of a file with sound).
class LastOnlyImporter : public qmtest::FakeMediaImporter {
public:
  LProcessResult AddMediaFile(LProcessInterface& process, QMProcessAddMediaFile& data) override {
    const LProcessResult result = FakeMediaImporter::AddMediaFile(process, data);
    // Emptied first so that the list holds exactly one handle. A loader that searched it for both
    // the picture and the sound of a file would find only one of them.
    data.added.Clear();
    data.added.AddHandle(data.lastAdded);
    return result;
  }
};

TEST_F(LegacyProject, TheCutsOfAVideoWithSoundLoadWhateverTheImportReports) {
  ThreeFiles();
  // Load() is tied to the fixture's own importer, so this test repeats its steps with this one.
  LastOnlyImporter engine;
  project = std::make_unique<QMProject>(false);
  project->SetProjectFilePath(dir.file("old.qmj").c_str());
  text = Full(5).Text();
  QMProjectLoadProcessData data(*project, engine, text.c_str(), 5);
  qmtest::RecordingProcess quiet;
  ASSERT_EQ(Process(quiet, data), kLProcessCompleted);
  EXPECT_NE(project->GetProjectClip(20), nullptr);
  EXPECT_NE(Placed(30), nullptr);
  EXPECT_EQ(Handles(*NthTrack(Sequence(), kQMTrackVideo, 0)), (std::vector<uint32_t>{30, 31, 32}));
}

TEST_F(LegacyProject, TheEdgeCasesOfTheFormat) {
  ThreeFiles();
  qmtest::WriteFile(dir.file("logo.png"), "image 100 100\n");
  {
    SCOPED_TRACE("blank colours: high bytes, each value held to 0..255, other lengths black");
    // The colour is three decimal numbers split by spaces. "300  -5 7" gives 255, 0 and 7: the
    // double space counts as one separator and the values are held to the range. "1 2" has too few
    // numbers and turns black. In the last case the folder before the final slash is dropped,
    // leaving "10 20 30".
    struct Case {
      const char* path;
      uint8_t r, g, b;
    } cases[] = {{"255%20128%200", 255, 128, 0}, {"300%20%20-5%207", 255, 0, 7}, {"1%202", 0, 0, 0},
                 {"/some/folder/10%2020%2030", 10, 20, 30}};
    for (const Case& c : cases) {
      Legacy l;
      l.files = {std::string("h=13&type=4&path=") + c.path};
      ASSERT_EQ(Load(l), kLProcessCompleted);
      const auto* blank = static_cast<const QMClipBlank*>(project->GetProjectClip(13));
      ASSERT_NE(blank, nullptr) << c.path;
      EXPECT_STREQ(blank->GetName(), "Blank Clip");
      // These records give no duration, so the blank gets a length of 3000.
      EXPECT_EQ(blank->GetOut(false), 3000);
      // The 8-bit value is moved to the upper byte without filling the lower one: 255 becomes
      // 65280, not 65535.
      EXPECT_EQ(blank->colour.red, c.r << 8) << c.path;
      EXPECT_EQ(blank->colour.green, c.g << 8) << c.path;
      EXPECT_EQ(blank->colour.blue, c.b << 8) << c.path;
    }
  }
  {
    SCOPED_TRACE("the storyboard list lays the clips out in its order without gaps");
    Legacy l;
    l.files = {"h=12&type=2&path=sunset.png"};
    // Without "in" a clip starts at 0, so the lengths are 1000, 3000 and 2000. The order 7, 9, 8
    // then gives offsets 0, 1000 and 1000 + 2000 = 3000, and a total of 6000.
    l.sequenceClips = {"h=7&hfile=12&out=1000", "h=8&hfile=12&out=3000", "h=9&hfile=12&out=2000"};
    l.storyboard = "7,9,8";
    ASSERT_EQ(Load(l), kLProcessCompleted);
    EXPECT_EQ(Handles(*NthTrack(Sequence(), kQMTrackVideo, 0)), (std::vector<uint32_t>{7, 9, 8}));
    EXPECT_EQ(Placed(7)->offset, 0);
    EXPECT_EQ(Placed(9)->offset, 1000);
    EXPECT_EQ(Placed(8)->offset, 3000);
    EXPECT_EQ(Sequence().GetMaxDuration(false), 6000);
  }
  {
    SCOPED_TRACE("an image overlay of height 36 aligned right with a margin of 5");
    Legacy l;
    l.files = {"h=12&type=2&path=logo.png"};
    // With image=1 the text field names a picture, matched here with the path of file 12, instead
    // of holding words to show.
    l.overlays = {"h=50&text=logo.png&image=1&duration=2000&height=36&halign=2&hmargin=5&opacity=80"};
    ASSERT_EQ(Load(l), kLProcessCompleted);
    const QMTrackClip* placed = Placed(50);
    ASSERT_NE(placed, nullptr);
    auto chain = Chain(*placed);
    // Opacity comes first and motion second. The casts below go by index, so this order is part of
    // what is checked.
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->GetType(), 28);
    EXPECT_DOUBLE_EQ(static_cast<const LEffectOpacity*>(chain[0])->GetValue(0), 80);
    const auto* motion = static_cast<const LEffectMotion*>(chain[1]);
    EXPECT_EQ(motion->GetType(), 30);
    EXPECT_DOUBLE_EQ(motion->positionX.GetValue(0), 20);
    EXPECT_DOUBLE_EQ(motion->positionY.GetValue(0), 0);
    EXPECT_DOUBLE_EQ(motion->scale.GetValue(0), 0.5);
  }
  {
    SCOPED_TRACE("a project whose only audio tracks are empty keeps one");
    Legacy l;
    l.tracks = {"name=One", "name=Two", "name=Three"};
    ASSERT_EQ(Load(l), kLProcessCompleted);
    EXPECT_EQ(Sequence().GetTrackCount(kQMTrackAudio), 1);
  }
}

TEST_F(LegacyProject, AnOldPanAndZoomBecomesAKeyedCropOfTheVideosOwnSize) {
  // A real file of 640 x 480; its size as an independent tool reads it stands for the engine's.
  const std::string video = dir.file("pan.mp4");
  // Needs ffmpeg and ffprobe on the machine. The test stops at the assertions below if either
  // gives no usable result.
  qmtest::ToolResult made = qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                             "testsrc=s=640x480:d=2", video});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  qmtest::ToolResult probe = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                              "stream=width,height", "-of", "csv=p=0", video});
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(probe.out.c_str(), "%d,%d", &width, &height), 2) << probe.out;
  // The file holds real video and no claim line, so what the importer should report is registered
  // under its path.
  importer.claims[video] = "video 2000";
  importer.sizes[video] = {width, height};
  Legacy l;
  l.files = {"h=10&type=0&path=pan.mp4"};
  l.sequenceClips = {"h=30&hfile=10&out=2000", "h=31&hfile=10&out=2000"};
  l.storyboard = "30,31";
  // Decoded, the start rectangle is 0, 0, 320, 240 and the end rectangle 64, 48, 640, 480, in
  // pixels, with scales 1 and 1.5. Clip 31 carries two effects that also depend on the picture's
  // size; it is looked at only in the second load.
  l.effects = {"hclip=30&effectobjects=1&type0=19&data0=" +
                   std::string("sl%3D0%26st%3D0%26sr%3D320%26sb%3D240%26el%3D64%26et%3D48%26er%3D640%26eb%3D480%26ss%3D1%26es%3D1.5"),
               "hclip=31&effectobjects=2&type0=19&data0=sl%3D0&type1=17&data1=l%3D64"};
  importer.sizes.clear();
  importer.sizes[video] = {width, height};
  ASSERT_EQ(Load(l), kLProcessCompleted);
  auto chain = Chain(*Placed(30));
  // One old effect turns into two: the rectangle becomes a crop and the zoom a motion effect after
  // it.
  ASSERT_EQ(chain.size(), 2u);
  const auto* crop = static_cast<const LEffectCrop*>(chain[0]);
  ASSERT_EQ(crop->GetType(), 17);
  // Pixels become percentages of the picture: 64 of 640 wide is 10, and 320 of 640 is 50. The
  // vertical values use the height: 48 of 480 is 10.
  EXPECT_EQ(KeysOf(crop->x1), (KeyList{{0, 0}, {1, 10}}));
  EXPECT_EQ(KeysOf(crop->y1), (KeyList{{0, 0}, {1, 10}}));
  EXPECT_EQ(KeysOf(crop->x2), (KeyList{{0, 50}, {1, 100}}));
  EXPECT_EQ(KeysOf(crop->y2), (KeyList{{0, 50}, {1, 100}}));
  EXPECT_EQ(KeysOf(static_cast<const LEffectMotion*>(chain[1])->scale), (KeyList{{0, 1}, {1, 1.5}}));
  // Without the picture's size the pixel settings mean nothing: both effects are dropped.
  importer.sizes.clear();
  ASSERT_EQ(Load(l), kLProcessCompleted);
  EXPECT_TRUE(Chain(*Placed(30)).empty());
  EXPECT_TRUE(Chain(*Placed(31)).empty());
}

TEST_F(LegacyProject, EffectObjectsConvertToTheirCurrentKinds) {
  Media("sunset.png", "image 640 480");
  struct Case {
    const char* effect;  // type0 and data0
    int type;            // the converted kind, 0 for none
    std::function<void(const LEffectItem&)> check;
  };
  // Returns a copy, since a lambda's deduced return type drops the reference. The copy lasts to
  // the end of the full expression, and KeysOf() takes the keys out by value before then.
  auto motion = [](const LEffectItem& e) { return static_cast<const LEffectMotion&>(e); };
  // Some settings change scale or sign on the way: n=0.25 becomes 25 and s=7 becomes -7. Types 13
  // and 15 come without data and still get a fixed set of keys. The last two rows must leave no
  // effect at all.
  const Case cases[] = {
      {"type0=13", 30,
       [&](const LEffectItem& e) {
         EXPECT_EQ(KeysOf(motion(e).rotation), (KeyList{{0, 0}, {1, 360}}));
         EXPECT_EQ(KeysOf(motion(e).scale), (KeyList{{0, 1}, {0.25, 0.7}, {0.5, 1}, {0.75, 0.7}, {1, 1}}));
       }},
      {"type0=21&data0=a%3D45", 30, [&](const LEffectItem& e) { EXPECT_DOUBLE_EQ(motion(e).rotation.GetValue(0), 45); }},
      {"type0=27&data0=autozoom%3D2", 30,
       [&](const LEffectItem& e) { EXPECT_EQ(KeysOf(motion(e).scale), (KeyList{{0, 1}, {1, 1.5}})); }},
      {"type0=27&data0=autozoom%3D3", 30,
       [&](const LEffectItem& e) { EXPECT_EQ(KeysOf(motion(e).scale), (KeyList{{0, 1.5}, {1, 1}})); }},
      {"type0=27&data0=autozoom%3D1", 30,
       [&](const LEffectItem& e) {
         EXPECT_DOUBLE_EQ(motion(e).scale.GetValue(0), 2);
         EXPECT_EQ(KeysOf(motion(e).positionX), (KeyList{{0, -20}, {1, 20}}));
       }},
      {"type0=27&data0=autozoom%3D9", 30,
       [&](const LEffectItem& e) { EXPECT_EQ(KeysOf(motion(e).positionX), (KeyList{{0, 20}, {1, -20}})); }},
      {"type0=5&data0=n%3D0.25", 5,
       [](const LEffectItem& e) { EXPECT_DOUBLE_EQ(static_cast<const LEffectNoise&>(e).GetValue(0), 25); }},
      {"type0=6&data0=b%3D10%26c%3D-20%26g%3D1.5", 6,
       [](const LEffectItem& e) {
         const auto& bcg = static_cast<const LEffectBCG&>(e);
         EXPECT_DOUBLE_EQ(bcg.brightness.GetValue(0), 10);
         EXPECT_DOUBLE_EQ(bcg.contrast.GetValue(0), -20);
         EXPECT_DOUBLE_EQ(bcg.gamma.GetValue(0), 1.5);
       }},
      {"type0=15", 15,
       [](const LEffectItem& e) {
         EXPECT_EQ(KeysOf(static_cast<const LEffectPixelate&>(e)), (KeyList{{0, 1}, {1, 50}}));
       }},
      {"type0=16&data0=s%3D7", 16,
       [](const LEffectItem& e) { EXPECT_DOUBLE_EQ(static_cast<const LEffectSmoothness&>(e).GetValue(0), -7); }},
      {"type0=24&data0=saturation%3D-30", 24,
       [](const LEffectItem& e) { EXPECT_DOUBLE_EQ(static_cast<const LEffectSaturation&>(e).GetValue(0), -30); }},
      {"type0=25&data0=hue%3D120", 25,
       [](const LEffectItem& e) { EXPECT_DOUBLE_EQ(static_cast<const LEffectHue&>(e).GetValue(0), 120); }},
      {"type0=26&data0=temperature%3D-50", 26,
       [](const LEffectItem& e) { EXPECT_DOUBLE_EQ(static_cast<const LEffectTemperature&>(e).GetValue(0), -50); }},
      {"type0=2", 2, [](const LEffectItem&) {}},
      {"type0=12", 0, nullptr},
      {"type0=20&data0=s%3D0", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    Legacy l;
    l.files = {"h=12&type=2&path=sunset.png"};
    l.sequenceClips = {"h=30&hfile=12&out=1000"};
    l.storyboard = "30";
    l.effects = {std::string("hclip=30&effectobjects=1&") + c.effect};
    ASSERT_EQ(Load(l), kLProcessCompleted);
    auto chain = Chain(*Placed(30));
    // Type 20 sets the speed of the chain and adds no entry to it, so an empty chain alone would
    // not show that s=0 was ignored; the speed must still be 1. These rows have an empty check
    // function, and calling it would throw, hence the continue.
    if (c.type == 0) {
      EXPECT_TRUE(chain.empty());
      EXPECT_DOUBLE_EQ(Placed(30)->GetEffectChain().speed, 1);
      continue;
    }
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0]->GetType(), c.type);
    c.check(*chain[0]);
  }
}

TEST_F(LegacyProject, ASpeedChangeMovesTheLaterClipsOfTheFirstVideoTrack) {
  Media("beach.mov", "video 60000");
  Legacy l;
  l.files = {"h=10&type=0&path=beach.mov"};
  l.sequenceClips = {"h=30&hfile=10&out=4000", "h=31&hfile=10&in=4000&out=6000", "h=32&hfile=10&out=1000"};
  l.storyboard = "30,31,32";
  // The speed is a percentage, so s=200 plays at 2. Clip 30 shrinks from 4000 to 2000, clip 31
  // moves up to 2000 and, being 2000 long, puts clip 32 at 4000.
  l.effects = {"hclip=30&effectobjects=1&type0=20&data0=s%3D200"};
  ASSERT_EQ(Load(l), kLProcessCompleted);
  EXPECT_DOUBLE_EQ(Placed(30)->GetEffectChain().speed, 2);
  EXPECT_EQ(Placed(30)->GetDuration(true), 2000);
  EXPECT_EQ(Placed(31)->offset, 2000);
  EXPECT_EQ(Placed(32)->offset, 4000);
}

TEST_F(LegacyProject, AudioTrackEffectsAreReadByName) {
  struct Case {
    const char* data;
    int type;
    // The text lists the parameters in another order on purpose: the compressor is given as limit,
    // ratio, threshold and expected as threshold, ratio, limit. Reading by position would fail.
    // The names in the first column also vary in case.
    std::vector<double> values;  // parameters in the record's order
  } cases[] = {
      {"type=amplify&Gain=150", 1001, {150}},
      {"type=CHORUS&Delay=20&Modulation=30&Depth=10&Gain=40", 1002, {20, 30, 10, 40}},
      {"type=Compressor&Limit=5&Ratio=3&Threshold=-10", 1003, {-10, 3, 5}},
      {"type=Distortion&Level=-5&Degree=60", 1004, {60, -5}},
      {"type=Echo&Gain=20&Delay=500", 1005, {20, 500}},
      {"type=flanger&Gain=1&Depth=2&Modulation=3&Delay=4", 1006, {4, 3, 2, 1}},
      {"type=High%20Pass&Frequency=300", 1007, {300}},
      {"type=Reverb&Decay=2000&DBDry=-3&DBWet=-6&Diffusion=70", 1008, {2000, 70, -6, -3}},
      {"type=Telephone", 0, {}},
  };
  Media("waves.wav", "sound 30000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    std::string encoded;
    // Encodes only the two separators: "type=Echo&Gain=20" becomes "type%3DEcho%26Gain%3D20". The
    // %20 in "High%20Pass" passes through unchanged and so is not encoded twice.
    for (const char* at = c.data; *at; ++at) encoded += *at == '=' ? "%3D" : *at == '&' ? "%26" : std::string(1, *at);
    Legacy l;
    l.files = {"h=11&type=1&path=waves.wav"};
    // The second entry is a valid echo switched off with enabled1=0. It must not appear in the
    // chain, whatever becomes of the first.
    l.tracks = {"name=T&soundprocesschain=2&data0=" + encoded + "&data1=type%3DEcho&enabled1=0"};
    l.soundClips = {"h=70&trackno=0&cutlistaudio=path0%3Dwaves.wav%26length0%3D44100"};
    ASSERT_EQ(Load(l), kLProcessCompleted);
    auto chain = Chain(*Placed(70));
    if (c.type == 0) {
      // A name of no known effect makes the sound effect of no record, which no chain holds.
      EXPECT_TRUE(chain.empty());
      continue;
    }
    ASSERT_EQ(chain.size(), 1u) << "the disabled entry stays out";
    EXPECT_EQ(chain[0]->GetType(), c.type);
    std::vector<double> values;
    // Takes the parameters through their common base type, so effects with different fields fill
    // one vector in the order the call lists them.
    auto take = [&](std::initializer_list<const LSoundEffectParameter*> ps) {
      for (const auto* p : ps) values.push_back(p->GetValue(0));
    };
    switch (c.type) {
      case 1001: take({&static_cast<const LSoundEffectAmplify*>(chain[0])->amplify}); break;
      case 1002: {
        const auto* e = static_cast<const LSoundEffectChorus*>(chain[0]);
        take({&e->delay, &e->modulation, &e->depth, &e->gain});
        break;
      }
      case 1003: {
        const auto* e = static_cast<const LSoundEffectCompressor*>(chain[0]);
        take({&e->threshold, &e->ratio, &e->limit});
        break;
      }
      case 1004: {
        const auto* e = static_cast<const LSoundEffectDistortion*>(chain[0]);
        take({&e->degree, &e->level});
        break;
      }
      case 1005: {
        const auto* e = static_cast<const LSoundEffectEcho*>(chain[0]);
        // The field is named time, but it receives the "Delay" setting of the text.
        take({&e->gain, &e->time});
        break;
      }
      case 1006: {
        const auto* e = static_cast<const LSoundEffectFlanger*>(chain[0]);
        take({&e->delay, &e->modulation, &e->depth, &e->gain});
        break;
      }
      case 1007: take({&static_cast<const LSoundEffectHighPass*>(chain[0])->frequency}); break;
      case 1008: {
        const auto* e = static_cast<const LSoundEffectReverb*>(chain[0]);
        take({&e->decay, &e->diffusion, &e->wetgain, &e->drygain});
        break;
      }
      default: break;
    }
    EXPECT_EQ(values, c.values);
  }
}

TEST_F(LegacyProject, SoundClipsComeFromTheirSampleCutLists) {
  Media("beach.mov", "video 60000");
  Media("waves.wav", "sound 30000");
  Legacy l;
  l.files = {"h=10&type=0&path=beach.mov", "h=11&type=1&path=waves.wav"};
  l.sequenceClips = {"h=30&hfile=10&out=8000"};
  l.storyboard = "30";
  l.effects = {"hclip=30&effectobjects=1&type0=20&data0=s%3D50"};
  l.tracks = {"name=A", "name=B"};
  // Ends just after "samplerate=", so each record below starts its continuation with its own rate.
  const std::string cut = "cutlistaudio=path0%3Dwaves.wav%26samplerate%3D";
  // Clips 70 and 71 are good. The others each have one thing wrong: 72 starts at sample -1, 73
  // asks for track 5 where there are two, and 74 cuts from other.wav, which is not among the
  // files.
  l.soundClips = {
      "h=70&trackno=0&position=0&" + cut + "22050%26start0%3D22050%26length0%3D44100" +
          "&fadepoints=2&pos0=0&volume0=0.5&fadetype0=1&pos1=1000",
      "h=71&trackno=0&position=500&connected=1&hsequenceclip=30&" + cut + "0%26start0%3D0%26length0%3D44100",
      "h=72&trackno=1&position=0&" + cut + "44100%26start0%3D-1%26length0%3D100",
      "h=73&trackno=5&position=0&" + cut + "44100%26length0%3D100",
      "h=74&trackno=0&position=0&cutlistaudio=path0%3Dother.wav%26length0%3D100",
  };
  ASSERT_EQ(Load(l), kLProcessCompleted);
  const QMTrackClip* a = Placed(70);
  ASSERT_NE(a, nullptr);
  // At 22050 samples a second, start 22050 is 1000 ms and length 44100 is 2000 ms, so the clip
  // runs from 1000 to 3000 in its source.
  EXPECT_EQ(a->GetIn(false), 1000);
  EXPECT_EQ(a->GetOut(false), 3000);
  // The second point gives only a position. It still counts as a point of the fade.
  ASSERT_EQ(a->GetFadeList().GetCount(), 2u);
  EXPECT_DOUBLE_EQ(a->GetFadeList().GetFirst()->level, 0.5);
  // A rate of 0 reads as 44,100; the clip overlaps the first, so it goes to the next track.
  const QMTrackClip* b = Placed(71);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetOut(false), 1000);
  // connected=1 with hsequenceclip=30 joins the sound to the storyboard clip, and the link is set
  // on both clips.
  EXPECT_EQ(b->GetLinkedClip(), 30u);
  EXPECT_EQ(Placed(30)->GetLinkedClip(), 71u);
  // The sound's record has no speed of its own; it takes on the 0.5 that s=50 gave clip 30, so
  // picture and sound stay the same length in relation to each other.
  EXPECT_DOUBLE_EQ(b->GetEffectChain().speed, 0.5);
  EXPECT_EQ(Handles(*NthTrack(Sequence(), kQMTrackAudio, 0)), std::vector<uint32_t>{70});
  EXPECT_EQ(Handles(*NthTrack(Sequence(), kQMTrackAudio, 1)), std::vector<uint32_t>{71});
  for (uint32_t skipped : {72u, 73u, 74u}) EXPECT_EQ(Placed(skipped), nullptr) << skipped;
}

TEST_F(LegacyProject, TextOverlaysScrollAndFade) {
  // The direction of scrolling comes from the axis and the sign of the rate: horizontal 1 and -1
  // give modes 3 and 4, vertical 2 and -2 give 1 and 2. No rate gives mode 0.
  struct Case {
    const char* fields;
    int mode;
  } cases[] = {{"hscrollrate=1", 3}, {"hscrollrate=-1", 4}, {"vscrollrate=2", 1}, {"vscrollrate=-2", 2}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    Legacy l;
    l.overlays = {std::string("h=50&text=Hi&duration=1000&fade=1&") + c.fields};
    ASSERT_EQ(Load(l), kLProcessCompleted);
    const QMTrackClip* placed = Placed(50);
    ASSERT_NE(placed, nullptr);
    const auto* clip = static_cast<const QMClipText*>(project->GetProjectClip(placed->shownClip));
    EXPECT_EQ(clip->settings.scrollingMode, c.mode);
    auto chain = Chain(*placed);
    // A text overlay gets only the fade here, with no motion effect. Opacity rises from 0 at 0.2
    // to 100 at 0.3, holds to 0.7 and is back at 0 at 0.8.
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(KeysOf(*static_cast<const LEffectOpacity*>(chain[0])),
              (KeyList{{0.2, 0}, {0.3, 100}, {0.7, 100}, {0.8, 0}}));
  }
}

TEST_F(LegacyProject, TheCleanUpRemovesOnlyWholeFileRepeats) {
  Media("waves.wav", "sound 30000");
  Legacy l;
  l.files = {"h=11&type=1&path=waves.wav"};
  // Clips 20 and 22 both span the whole 30000 of the file. Only 20 goes, because the storyboard
  // clip below uses 22; clip 21 stays because it is a part of the file.
  l.clips = {"h=20&hfile=11&in=0&out=30000&name=All", "h=21&hfile=11&in=0&out=1000&name=Part",
             "h=22&hfile=11&in=0&out=30000&name=Used"};
  // hfile names a cut here, not a file: a storyboard clip may refer to either.
  l.sequenceClips = {"h=30&hfile=22&out=1000"};
  l.storyboard = "30";
  ASSERT_EQ(Load(l), kLProcessCompleted);
  EXPECT_EQ(project->GetProjectClip(20), nullptr);
  EXPECT_NE(project->GetProjectClip(21), nullptr);
  EXPECT_NE(project->GetProjectClip(22), nullptr);
}

TEST_F(LegacyProject, BinsTitlesAndStylesOfTheOlderVersions) {
  Legacy six;
  six.version = 6;
  six.fileFolders = {"h=60&name=Files&hfolder=0&type=3"};
  six.folders = {"h=61&name=Other&hfolder=0&type=0"};
  ASSERT_EQ(Load(six), kLProcessCompleted);
  std::vector<std::string> names;
  for (const QMFolder& bin : project->GetCurrentData()->bins) names.push_back(bin.GetName());
  ASSERT_GE(names.size(), 2u);
  // Checked from the end of the list, since other bins may stand before these two. File folders
  // come ahead of the ordinary ones.
  EXPECT_EQ(names[names.size() - 2], "Files");
  EXPECT_EQ(names.back(), "Other");

  Legacy three;
  // Version 3 makes Text() use the older title header and write the style section, which version 5
  // fixtures here leave out.
  three.version = 3;
  three.titles = {"h=40&text=First&position=0", "h=41&text=Second&position=5000"};
  three.titleStyles = {"style=one", "style=two"};
  three.overlays = {"h=50&text=After&duration=1000"};
  three.bookmarks = {"name=Mark&position=10"};
  ASSERT_EQ(Load(three), kLProcessCompleted);
  // Each subtitle goes to the head of the list.
  std::vector<uint32_t> subtitles;
  for (const QMSubtitleClip& s : Sequence().subtitleTrack.clips) subtitles.push_back(s.handle);
  EXPECT_EQ(subtitles, (std::vector<uint32_t>{41, 40}));
  EXPECT_NE(Placed(50), nullptr) << "the style lines were skipped";
  // The bookmarks are the last section, so finding one shows that the reader kept its place
  // through all the sections before.
  EXPECT_EQ(Sequence().bookmarks.GetCount(), 1u);
}

TEST_F(LegacyProject, AMissingFileLeavesOutItsClipsAndTheRestLoads) {
  ThreeFiles();
  Legacy l = Full(5);
  text = l.Text();
  qmtest::WriteFile(dir.file("v5.qmj"), text);
  // The record stays in the text while the file is gone from disk, so the loader meets a path it
  // cannot import.
  std::remove(dir.file("waves.wav").c_str());
  // This clip depends on the missing file and stands last in the storyboard, so clips that load
  // come before it.
  l.sequenceClips.push_back("h=33&hfile=11&out=1000");
  l.storyboard = "30,31,32,33";
  l.tracks.clear();
  qmtest::WriteFile(dir.file("v5.qmj"), l.Text());
  QMProject target(true);
  QMProjectFileOpen open(target, importer, dir.file("v5.qmj").c_str());
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, open), kLProcessCompleted) << process.error;
  ASSERT_EQ(open.missingFiles.GetCount(), 1u);
  // The report gives the full path, although the record holds only the relative name.
  EXPECT_STREQ(open.missingFiles[0], dir.file("waves.wav").c_str());
  EXPECT_NE(target.GetProjectClip(10), nullptr);
  EXPECT_NE(target.GetProjectClip(12), nullptr);
  EXPECT_EQ(target.GetProjectClip(11), nullptr);
  QMSequence& sequence = *target.GetSequence();
  EXPECT_NE(sequence.GetTrackClip(30), nullptr);
  // Clips that refer to the missing file are dropped one by one; clip 30 on the same track is
  // kept.
  EXPECT_EQ(sequence.GetTrackClip(33), nullptr);
  EXPECT_EQ(sequence.GetTrackClip(70), nullptr);
}

TEST_F(LegacyProject, TheOldListingNamesTheMediaFiles) {
  Legacy l = Full(6);
  // This record has no type. The "SoundFile" prefix marks it as a sound and is taken off the path.
  // Type 9 in the next record is unknown and must be left out of the list.
  l.files.push_back("h=14&path=SoundFileabs/beach.mov");
  l.files.push_back("h=15&type=9&path=odd.bin");
  l.relative = true;
  // Hides the fixture's member of the same name. No media file is created in this test: the
  // listing works from the text alone.
  QMProject project(false);
  project.SetProjectFilePath(dir.file("old.qmj").c_str());
  LList<QMClipFile> list;
  bool relative = false;
  ASSERT_TRUE(project.GetFilePathsFromString(l.Text().c_str(), 6, list, relative));
  EXPECT_TRUE(relative);
  std::vector<std::pair<int, std::string>> found;
  for (const QMClipFile& clip : list) found.emplace_back(clip.GetType(), clip.GetFilePath());
  const std::string folder = dir.file("");
  // The list runs in the reverse order of the records. The blank clip 13 has a colour in place of
  // a file, so it is missing as well.
  EXPECT_EQ(found, (std::vector<std::pair<int, std::string>>{{kQMClipSound, folder + "abs/beach.mov"},
                                                             {kQMClipImage, folder + "sunset.png"},
                                                             {kQMClipSound, folder + "waves.wav"},
                                                             {kQMClipVideo, folder + "beach.mov"}}));
  // The video and the sound of one path name each other.
  Legacy same;
  same.relative = false;
  same.files = {"h=10&type=0&path=/m/a.mov", "h=11&type=1&path=/m/a.mov"};
  // The list still holds the four items of the call before. A count of 2 afterwards shows that the
  // call replaces the content and does not append to it.
  ASSERT_TRUE(project.GetFilePathsFromString(same.Text().c_str(), 5, list, relative));
  ASSERT_EQ(list.GetCount(), 2u);
  const QMClipFile& first = *list.GetFirst();
  // Items are chained through a link inside them, so the next pointer has to be turned back into
  // its item. The count of 2 checked above guarantees that there is one after the first.
  const QMClipFile& second = *llist_detail::ItemOf<QMClipFile>(static_cast<const LListable&>(first).next);
  EXPECT_EQ(first.GetLinkedClip(), second.handle);
  EXPECT_EQ(second.GetLinkedClip(), first.handle);
}

TEST_F(LegacyProject, AConvertedProjectSavesInTheCurrentFormatAndReadsBackEqual) {
  ThreeFiles();
  ASSERT_EQ(Load(Full(5)), kLProcessCompleted);
  LStringLongTemplate<char> saved;
  project->SaveToString(saved, false, false);
  const std::string path = dir.file("new.qmj");
  QMProjectFileWrite write(path.c_str(), saved);
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, write), kLProcessCompleted) << process.error;
  Lines verified = qmtest::VerifyProjectFile(path);
  ASSERT_FALSE(verified.empty());
  EXPECT_EQ(verified[0], "checksum ok");
  EXPECT_EQ(verified[1], "section version=10");
  // The counter stands above every handle the file holds.
  uint32_t hindex = 0;
  std::sscanf(verified[2].c_str(), "section hindex=%u", &hindex);
  uint32_t largest = 0;
  for (const std::string& line : verified) {
    // Searching for "|h=" finds only a record's own handle and passes over fields such as hfile or
    // hclip. Each step moves 3 characters on, past the match, so the same one is not found again.
    for (size_t at = 0; (at = line.find("|h=", at)) != std::string::npos; at += 3) {
      largest = std::max(largest, uint32_t(std::stoul(line.substr(at + 3))));
    }
  }
  EXPECT_GE(hindex, largest);

  QMProject again(true);
  QMProjectFileOpen open(again, importer, path.c_str());
  qmtest::RecordingProcess quiet;
  ASSERT_EQ(Process(quiet, open), kLProcessCompleted) << quiet.error;
  LStringLongTemplate<char> resaved;
  again.SaveToString(resaved, false, false);
  // Cuts from the second line break up to the last "checksum=". For "version=10", "hindex=71" and
  // the rest, the result starts with the line break that ends the hindex line.
  auto body = [](const char* t) {
    std::string s = t;
    // Past the version and the counter, up to the checksum that covers the counter too.
    const size_t from = s.find('\n', s.find('\n') + 1);
    return s.substr(from, s.rfind("checksum=") - from);
  };
  EXPECT_EQ(body(resaved.GetString()), body(saved.GetString()));
}

TEST_F(LegacyProject, EveryPrefixOfEachFixtureLoadsOrFailsWithAResult) {
  ThreeFiles();
  for (int version : {3, 5, 6}) {
    const std::string full = Full(version).Text();
    // Steps of 7 make the cuts fall inside names, numbers and encoded characters as well as
    // between lines, without loading every length. The first round loads an empty text.
    for (size_t n = 0; n <= full.size(); n += 7) {
      const std::string prefix = full.substr(0, n);
      LProcessResult result = Load(prefix, version);
      // Either a full load or a failure is fine for a text cut short; a stop is not, since nobody
      // asked for one.
      EXPECT_TRUE(result == kLProcessCompleted || result == kLProcessFailed) << version << " " << n;
    }
  }
}

TEST_F(LegacyProject, HostileCountsAndRecordsAreSkipped) {
  ThreeFiles();
  // The texts mix counts far above the lines that follow, counters that are negative or the
  // largest 32-bit value, a transition to a clip that does not exist, a storyboard that repeats
  // one clip, and a negative sound length. All must load, with the bad records left out.
  const std::string texts[] = {
      "version=5\nhindex=-4\nfolders=2147483647\n",
      "version=5\nhindex=4294967295\nfolders=0\nfiles=99999999&relativepath=1\nh=10&type=0&path=beach.mov\n",
      "version=5\nhindex=1\nfolders=0\nfiles=0\nclips=0\nsequenceclips=1\nh=1&hfile=1&out=5\ntransitions=1\n"
      "hclipA=1&hclipB=77&durationA=1&durationB=1&type=1\neffects=1\nhclip=1&effectobjects=2147483647&type0=20\n"
      "subtitleclips=0\noverlayclips=1\nh=9&image=1&text=none&duration=5\nsequence=1,1,1\ntracks=1\nsoundprocesschain=9\n"
      "soundclips=1\nh=3&trackno=0&cutlistaudio=length0%3D-5\nbookmarks=2\nname=" + std::string(400, 'x') + "\n",
  };
  for (const std::string& t : texts) {
    EXPECT_EQ(Load(t, 5), kLProcessCompleted) << t.substr(0, 60);
    // 10 is the largest handle a record in these texts carries, so a new one must lie above it.
    // After a counter of 4294967295, adding one in 32 bits would wrap round to 0 and fail here.
    EXPECT_GT(QMHandle::New(), 10u);
  }
  Legacy l;
  // The file exists and could be imported; only the type is unknown. The clip is left out and the
  // path is logged, so the omission can be reported.
  l.files = {"h=10&type=7&path=beach.mov"};
  ASSERT_EQ(Load(l), kLProcessCompleted);
  EXPECT_EQ(project->GetProjectClip(10), nullptr);
  EXPECT_TRUE(QMAddFilesLog::IsFilePathLogged(dir.file("beach.mov").c_str()));
}

TEST_F(LegacyProject, AStopLeavesTheOpenProjectAsItWas) {
  ThreeFiles();
  const std::string path = dir.file("v5.qmj");
  qmtest::WriteFile(path, Full(5).Text());
  QMProject target(true);
  char before[65], after[65];
  // Taken once, before the loop. Each stopped attempt must leave the project equal to this, which
  // also gives the next attempt the same starting point.
  target.GetState(before);
  for (int stopAfter : {0, 3, 8, 20}) {
    QMProjectFileOpen open(target, importer, path.c_str());
    qmtest::RecordingProcess process;
    process.stopAfter = stopAfter;
    LProcessResult result = Process(process, open);
    // Once a load finishes within the allowance, larger values would finish too, so there is no
    // further stop to test.
    if (result == kLProcessCompleted) break;
    EXPECT_EQ(result, kLProcessStopped) << stopAfter;
    target.GetState(after);
    EXPECT_STREQ(before, after) << stopAfter;
    // A stopped open must not leave an undo step behind either, which the comparison of states
    // might not show.
    EXPECT_EQ(target.GetUndoRedoCount(), 1u) << stopAfter;
  }
}

}  // namespace
