// Replacing a clip's file through the editing commands with the real media import and
// sound queue over files made by ffmpeg; new clips from a region and from a sequence.
#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_queue.h"
#include "engine/sound_queue.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/media/media_test_support.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/folder.h"
#include "project/media_import.h"
#include "project/project_file_verifier.h"
#include "project/project_test_support.h"
#include "project/track.h"
#include "testsupport/test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

// A project text without the handle counter and the checksum, which a probe moves on.
std::string WithoutCounters(const std::string& text) {
  // A line goes by its prefix, so one that holds "hindex=" further along stays. The loop also ends
  // a last line that had no newline, so two texts that differ in nothing but that compare equal.
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.rfind("hindex=", 0) != 0 && line.rfind("checksum=", 0) != 0) out += line + "\n";
    at = end + 1;
  }
  return out;
}

// The fields of a verifier line "kind|key=value|...".
std::map<std::string, std::string> Fields(const std::string& line) {
  // The kind before the first bar is skipped; "track|h=5|hsequence=2" gives h to 5 and hsequence
  // to 2. A value may itself hold an equals sign, since the split is at the first one. A field
  // without one is dropped, and a repeated key keeps its last value.
  std::map<std::string, std::string> fields;
  size_t at = line.find('|');
  while (at != std::string::npos) {
    const size_t next = line.find('|', at + 1);
    const std::string field = line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    const size_t eq = field.find('=');
    if (eq != std::string::npos) fields[field.substr(0, eq)] = field.substr(eq + 1);
    at = next;
  }
  return fields;
}

// The engine needs somewhere to send its notifications; the tests read the project and the queue
// directly, so these are dropped.
class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// Stands in as the stop source of a queue runner. It is never started: the job runs on the test's
// own thread.
struct NeverRun : LThread {
  void ThreadFunction() override {}
};

// The editing commands' host with an engine, a file chooser answering from a list and a
// clip properties dialog whose effect the test gives.
class FileHost : public qmtest::FakeHost {
public:
  QMEngine* GetEngine() override { return engine; }
  // Every opening is recorded before the answer is picked, so a cancelled one counts too. An empty
  // list answers as a cancel, which ends a command that keeps opening the chooser after a refused
  // file.
  bool ChooseMediaFile(const char* title, LFilePathBuffer& path, LFilePathBuffer& folder) override {
    chooser.push_back(std::string(title) + " in " + folder);
    if (choices.empty()) return false;
    strcpy(path, choices.front().c_str());
    // The folder is handed back as well as the path, so that a second opening can start where the
    // last choice was made.
    strcpy(folder, std::filesystem::path(choices.front()).parent_path().c_str());
    choices.erase(choices.begin());
    return true;
  }
  void CloseClipPreviewsAndWait() override { ++previewsClosed; }
  void ReloadThumbsForClip(uint32_t clip) override { thumbnails.push_back(clip); }
  // Without a function from the test the dialog counts as cancelled.
  bool OpenClipProperties(uint32_t clip) override { return properties ? properties(clip) : false; }
  void SelectInBins(uint32_t item) override { selected.push_back(item); }
  void OpenInClipPreview(uint32_t clip, bool) override { previewed = clip; }

  QMEngine* engine = nullptr;
  std::vector<std::string> choices, chooser;
  std::function<bool(uint32_t)> properties;
  std::vector<uint32_t> selected, thumbnails;
  uint32_t previewed = 0;
  int previewsClosed = 0;
};

class ClipFileChange : public testing::Test {
protected:
  // The engine is built in the initializer list from paths inside dir, which works because dir and
  // receiver are declared before it. The host comes after the engine, so its pointer can be set no
  // earlier than in this body.
  ClipFileChange() : engine(receiver, {}, dir.file("cache").c_str(), dir.file("cache/index").c_str()) {
    std::filesystem::create_directories(dir.file("cache"));
    host.engine = &engine;
    QMSequence& s = Sequence();
    // The project's own sequence is emptied first, so v1 and a1 are its whole set of tracks and
    // the durations checked later come from the clips a test places.
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
  }
  // Each test has to ask this itself and skip in its own body, because GTEST_SKIP leaves just the
  // function it stands in.
  static bool Tools() {
    for (const char* tool : {"ffmpeg", "ffprobe", "soxi"})
      if (!qmtest::RequireTool(tool)) return false;
    return true;
  }
  // Makes an H.264 movie at 25 pictures a second with a key frame at least every 10 pictures, or
  // 0.4 s. An AAC frame holds 1024 samples, so at 64 kHz 4 s of sound are 256000 / 1024 = 250
  // frames and 6 s are 375, with no partly filled frame at the end.
  std::string Movie(const std::string& name, double seconds, bool sound, const std::string& size = "160x120") {
    std::vector<std::vector<std::string>> inputs = {mediatest::Pattern(size, "25", seconds)};
    // At 64 kHz a whole second is whole AAC frames: the decoded sound ends where the stream does.
    if (sound) inputs.push_back(mediatest::Tone(64000, seconds));
    std::vector<std::string> args = mediatest::Join(inputs);
    for (const char* a : {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "10", "-shortest"}) args.push_back(a);
    const std::string path = dir.file(name);
    EXPECT_TRUE(mediatest::MakeMedia(path, args));
    return path;
  }
  // The file imported as the media import does it: the video clip (with its sound).
  QMClip& Import(const std::string& path) {
    // The import runs to its end on this thread. It is given the default video bin for a sound
    // file too; what type of clip comes out depends on the file. The reference returned is the
    // project's own clip, so keep its handle if a command that makes an undo step follows.
    LProcessInterfaceVoid quiet;
    QMProcessAddMediaFile data(host.project, engine, path.c_str(), 0, 0, host.project.GetDefaultBin(kQMClipVideo));
    EXPECT_EQ(Process(quiet, data), kLProcessCompleted);
    QMClip* clip = host.project.GetProjectClip(data.lastAdded);
    EXPECT_NE(clip, nullptr);
    return *clip;
  }
  // The cast is unchecked: it holds as long as the engine keeps its sound queue in this wrapper
  // type.
  QMSoundQueue& Sounds() { return static_cast<QMEngineQueueOf<QMSoundQueue>*>(engine.queues.sound.get())->queue; }
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  // Output that is no number reads as 0, so a failed probe shows up as a length that does not
  // match.
  static double Seconds(const std::string& path, const char* stream) {
    return std::atof(mediatest::ProbeStream(path, stream, "duration").c_str());
  }
  // The length of the whole container, where Seconds gives that of one stream.
  static double FormatSeconds(const std::string& path) {
    const qmtest::ToolResult r = qmtest::RunTool(
        {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", path});
    return std::atof(r.out.c_str());
  }

  // The order of these members matters. Members are destroyed in reverse, so the commands go
  // before the host they refer to, the host before the engine it points at, and the engine before
  // the folder that holds its cache.
  qmtest::TempDir dir;
  NoReceiver receiver;
  QMEngine engine;
  FileHost host;
  QMEditCommands commands{host};
  uint32_t v1 = 0, a1 = 0;
};

// Three placements cover the cases: the whole video, whose out stands on the clip's end, its
// linked sound, and a part from 500 to 1500 whose out lies inside the clip. The first two must
// grow with the file and the part must stay as it is.
TEST_F(ClipFileChange, ALongerFileResizesEveryTrackClipOfTheClipAndItsSoundAndRebuildsTheSound) {
  if (!Tools()) GTEST_SKIP();
  const std::string four = Movie("four.mp4", 4, true), six = Movie("six.mp4", 6, true, "320x240");
  QMClip& video = Import(four);
  const uint32_t videoHandle = video.handle, soundHandle = video.GetLinkedClip();
  QMClip& sound = *host.project.GetProjectClip(soundHandle);
  // Read now, because the same clip carries the new length after the command.
  const int oldLength = video.GetMaxDuration(false);
  QMTrackClip& placed = Place(Sequence(), video, v1, 0);
  QMTrackClip& placedSound = Place(Sequence(), sound, a1, 0);
  // A link is held on both sides, so each clip has to be told of the other.
  placed.LinkClip(&placedSound);
  placedSound.LinkClip(&placed);
  QMTrackClip& part = Place(Sequence(), video, v1, 10000, 500, 1500);
  // Handles are kept because an undo step leaves the earlier clip objects to the undo state; after
  // the command everything is looked up again by handle.
  const uint32_t placedHandle = placed.handle, soundPlacedHandle = placedSound.handle, partHandle = part.handle;
  const size_t clips = host.project.GetCurrentData()->clips.GetCount();
  const uint32_t steps = host.project.GetUndoRedoCount();

  host.choices = {six};
  commands.EvClipChangeFile(placedHandle);  // a track clip stands for its project clip
  EXPECT_TRUE(host.warnings.empty()) << host.warnings.front();
  ASSERT_EQ(host.chooser.size(), 1u);
  // Just the start of the text is compared, as the folder after it is not part of this test.
  EXPECT_EQ(host.chooser[0].rfind("Choose a New File in ", 0), 0u);
  EXPECT_EQ(host.project.GetUndoRedoCount(), steps + 1);
  EXPECT_EQ(host.previewsClosed, 1);
  EXPECT_EQ(host.thumbnails, std::vector<uint32_t>{videoHandle}) << "the timeline's pictures follow the file";

  QMProject& p = host.project;
  EXPECT_EQ(p.GetCurrentData()->clips.GetCount(), clips) << "the probe's clips went";
  const auto* changed = static_cast<const QMClipFile*>(p.GetProjectClip(videoHandle));
  const auto* changedSound = static_cast<const QMClipFile*>(p.GetProjectClip(soundHandle));
  ASSERT_TRUE(changed && changedSound);
  EXPECT_STREQ(changed->GetFilePath(), six.c_str());
  EXPECT_STREQ(changedSound->GetFilePath(), six.c_str());
  EXPECT_STREQ(changed->GetName(), "six.mp4") << "named after the old file, so after the new one";
  EXPECT_EQ(static_cast<const QMClipVideo*>(changed)->frameWidth, 320) << "the new file's picture size";
  EXPECT_EQ(static_cast<const QMClipSound*>(changedSound)->sampleRate, 64000);
  const int length = changed->GetMaxDuration(false);
  // The tolerance of 0.04 s is one picture at 25 a second.
  EXPECT_NEAR(length / 1000.0, FormatSeconds(six), 0.04);
  EXPECT_GT(length, oldLength);
  for (uint32_t h : {placedHandle, soundPlacedHandle}) {
    const QMTrackClip* c = p.GetTrackClip(h);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetMaxDuration(false), length) << h;
    EXPECT_EQ(c->GetOut(false), length) << "its out stood on the old end";
  }
  EXPECT_EQ(p.GetTrackClip(partHandle)->GetOut(false), 1500);
  // The part starts at 10000 and runs 1500 - 500 = 1000, so it ends at 11000. The whole clip grows
  // to about 6000 and stays short of that, so the sequence keeps its length.
  EXPECT_EQ(p.GetSequence()->GetMaxDuration(false), 11000);
  // This has to come after the duration check above, which counts on the part standing at 10000.
  p.GetTrackClip(partHandle)->offset = 0;  // only to read the whole clip's end below
  EXPECT_NEAR(p.GetTrackClip(placedHandle)->GetOffsetEnd(false) / 1000.0, FormatSeconds(six), 0.04);

  // The sound is processing until its job, which leaves a cache as long as the sound.
  EXPECT_EQ(changedSound->GetProcessingState(), 1);
  // The list receives copies of the waiting jobs, and job points into it, so the list must outlive
  // that pointer.
  LList<QMQueueItemSound> waiting;
  Sounds().CopyWaitingItems(waiting);
  // Path and padded length must both match: a job for the right file with the old length would
  // leave a cache that does not fit the clip. If several match, the last one is taken.
  const QMQueueItemSound* job = nullptr;
  for (const QMQueueItemSound& item : waiting)
    if (six == item.filePath && item.paddedLength == length) job = &item;
  ASSERT_NE(job, nullptr) << "the sound job of the new file";
  // The job is run from a copy, directly and without a queue thread, so its result is there as
  // soon as Process returns.
  QMQueueItemSound item(*job);
  LQueuedNotifyDataSender sender;
  NeverRun stopper;
  QMProcessQueueInterface runner(sender, 2);
  QMProcessQueueNotificationData record;
  // The runner gets its stop source and its record before Process, which is handed the runner and
  // may use both.
  runner.SetStopSource(&stopper);
  runner.SetRecord(&record);
  ASSERT_EQ(Process(runner, item, engine.GetRepository()), kLProcessCompleted) << runner.GetErrorText();
  char data[260] = {}, peaks[260] = {};
  ASSERT_TRUE(item.GetExistingCacheFilesPaths(data, peaks));
  // soxi -D prints the length in seconds. It is held against the audio stream and not the
  // container, whose length also depends on the picture.
  const qmtest::ToolResult soxi = qmtest::RunTool({"soxi", "-D", data});
  EXPECT_NEAR(std::atof(soxi.out.c_str()), Seconds(six, "a:0"), 0.01) << soxi.err;
}

// The first choice is a sound for a video clip, so it is refused with a warning; the second fits
// and is taken within the same command.
TEST_F(ClipFileChange, AFileOfAnotherKindIsRefusedAndTheChooserOpensAgain) {
  if (!Tools()) GTEST_SKIP();
  const std::string four = Movie("four.mp4", 4, true), six = Movie("six.mp4", 6, true);
  QMClip& video = Import(four);
  const uint32_t videoHandle = video.handle;
  // The number in brackets survives the change while the stem and the extension come from the new
  // file, so "Holiday (3)" becomes "six (3).mp4".
  video.SetName("Holiday (3)");
  const std::string tone = dir.file("tone.wav");
  ASSERT_TRUE(mediatest::MakeMedia(tone, mediatest::Tone(48000, 1)));
  host.choices = {tone, six};
  commands.EvClipChangeFile(videoHandle);
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(host.warnings[0], "Failed: The file that you've selected does not match the file type for this clip. "
                              "Please choose another one.");
  ASSERT_EQ(host.chooser.size(), 2u);
  EXPECT_EQ(host.chooser[1], "Choose a New File in " + dir.path()) << "the folder of the last choice";
  const QMClip* changed = host.project.GetProjectClip(videoHandle);
  EXPECT_STREQ(changed->GetName(), "six (3).mp4");
  // The sound clip was not renamed above, so this shows that it takes its name from the video.
  EXPECT_STREQ(host.project.GetProjectClip(changed->GetLinkedClip())->GetName(), "six (3).mp4");
  // A cancelled chooser ends it.
  host.choices.clear();
  // Counted after the successful change, so that the cancel alone is measured.
  const uint32_t steps = host.project.GetUndoRedoCount();
  commands.EvClipChangeFile(videoHandle);
  EXPECT_EQ(host.project.GetUndoRedoCount(), steps);
}

// The kinds need not be equal: a movie is accepted for a sound clip because it carries a sound
// stream, while a sound file is refused for a video clip.
TEST_F(ClipFileChange, AVideoFileIsTakenForASoundClip) {
  if (!Tools()) GTEST_SKIP();
  const std::string tone = dir.file("tone.wav"), six = Movie("six.mp4", 6, true);
  ASSERT_TRUE(mediatest::MakeMedia(tone, mediatest::Tone(48000, 2)));
  QMClip& sound = Import(tone);
  ASSERT_EQ(sound.GetType(), kQMClipSound);
  // The clip keeps its handle across the change, which is how it is found again below.
  const uint32_t handle = sound.handle;
  host.choices = {six};
  commands.EvClipChangeFile(handle);
  EXPECT_TRUE(host.warnings.empty());
  const auto* changed = static_cast<const QMClipFile*>(host.project.GetProjectClip(handle));
  EXPECT_STREQ(changed->GetFilePath(), six.c_str());
  EXPECT_NEAR(changed->GetMaxDuration(false) / 1000.0, FormatSeconds(six), 0.04);
}

TEST_F(ClipFileChange, AFileLackingTheOldStreamsOrUnreadableChangesNothingAndLeavesNoStep) {
  if (!Tools()) GTEST_SKIP();
  // The silent movie is a valid video and passes as the right kind; it fails later, because the
  // old file had sound and this one has none.
  const std::string four = Movie("four.mp4", 4, true), silent = Movie("silent.mp4", 6, false);
  const std::string damaged = dir.file("damaged.mp4");
  // Random bytes under a movie's extension: the name fits the clip, but the content cannot be
  // read.
  ASSERT_TRUE(qmtest::WriteFile(damaged, qmtest::RandomBytes(50000, 7)));
  QMClip& video = Import(four);
  const uint32_t handle = video.handle;
  Place(Sequence(), video, v1, 0);
  LStringLongTemplate<char> before, after;
  // The whole project is compared as text, which also catches changes in places that the test does
  // not name.
  host.project.SaveToString(before, false, true);
  const uint32_t steps = host.project.GetUndoRedoCount();
  const size_t clips = host.project.GetCurrentData()->clips.GetCount();

  host.choices = {silent};
  commands.EvClipChangeFile(handle);
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(host.warnings[0], "Error: The new file has no valid audio stream, but the old one did. Your change has "
                              "been undone.");
  host.choices = {damaged};
  commands.EvClipChangeFile(handle);
  // The count is still the one from the silent file: the damaged one adds no warning through this
  // host.
  EXPECT_EQ(host.warnings.size(), 1u);
  // Checked after both attempts, so neither may leave a step behind.
  EXPECT_EQ(host.project.GetUndoRedoCount(), steps) << "no step stays";
  EXPECT_EQ(host.project.GetCurrentData()->clips.GetCount(), clips);
  host.project.SaveToString(after, false, true);
  EXPECT_EQ(WithoutCounters(after.GetString()), WithoutCounters(before.GetString()));
}

// ---- New clips from a region ----

TEST(SaveNewClip, ARegionOfAVideoWithSoundBecomesTwoLinkedClipsInItsBinAsOneStep) {
  qmtest::FakeHost host;
  QMEditCommands commands{host};
  QMProject& p = host.project;
  // A bin of its own, so that landing in the source's bin can be told from landing in the default
  // one.
  const uint32_t bin = p.AddFolder("Shots", p.GetDefaultBin(kQMClipVideo));
  QMClipVideo& video = AddMedia<QMClipVideo>(p, 10000, "Walk");
  QMClipSound& sound = AddMedia<QMClipSound>(p, 10000, "Walk");
  video.LinkClip(&sound);
  sound.LinkClip(&video);
  video.SetFolder(bin);
  const uint32_t source = video.handle;
  const uint32_t steps = p.GetUndoRedoCount();
  const size_t clips = p.GetCurrentData()->clips.GetCount();

  commands.EvClipPreviewSaveNewClip(source, 2000, 5000);
  EXPECT_EQ(p.GetUndoRedoCount(), steps + 1);
  ASSERT_EQ(p.GetCurrentData()->clips.GetCount(), clips + 2);
  const QMClip* made = nullptr;
  // The project holds one other video clip, the source, so a video with a different handle is the
  // new one.
  for (const QMClip& c : p.GetCurrentData()->clips)
    if (c.GetType() == kQMClipVideo && c.handle != source) made = &c;
  ASSERT_NE(made, nullptr);
  const QMClip* partner = p.GetProjectClip(made->GetLinkedClip());
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(partner->GetType(), kQMClipSound);
  EXPECT_EQ(partner->GetLinkedClip(), made->handle);
  // The new video must be linked to a new sound, not to the source's.
  EXPECT_NE(partner->handle, sound.handle);
  // Both halves carry the same number, as they are one clip to the user.
  EXPECT_STREQ(made->GetName(), "Walk (1)");
  EXPECT_STREQ(partner->GetName(), "Walk (1)");
  EXPECT_EQ(made->GetFolder(), bin);
  EXPECT_EQ(made->GetIn(false), 2000);
  EXPECT_EQ(made->GetOut(false), 5000);
  EXPECT_EQ(partner->GetIn(false), 2000);
  EXPECT_EQ(partner->GetOut(false), 5000);
  // Undo takes both away.
  commands.CmUndo();
  EXPECT_EQ(p.GetCurrentData()->clips.GetCount(), clips);
  // Handle 0 names no clip. The count is still one above the start because the step undone above
  // remains in it as a redo step.
  commands.EvClipPreviewSaveNewClip(0, 2000, 5000);
  EXPECT_EQ(p.GetUndoRedoCount(), steps + 1) << "no clip, no step";
}

// The duplicated sequence as the project file holds it: no handle shared with the
// original, links and transition ends pointing inside the copy.
TEST(SaveNewClip, ADuplicatedSequenceHasNewHandlesWithItsLinksAndTransitionsMapped) {
  qmtest::FakeHost host;
  QMEditCommands commands{host};
  QMProject& p = host.project;
  QMSequence& s = *p.GetSequence();
  // Starting without tracks makes the comparison of the two sequences depend on what is placed
  // here alone.
  s.tracks.Clear();
  const uint32_t v1 = s.AddTrack(kQMTrackVideo), a1 = s.AddTrack(kQMTrackAudio);
  QMClipVideo& video = AddMedia<QMClipVideo>(p, 4000, "v.mov");
  QMClipSound& sound = AddMedia<QMClipSound>(p, 4000, "v.mov");
  video.LinkClip(&sound);
  sound.LinkClip(&video);
  QMTrackClip& first = Place(s, video, v1, 0);
  QMTrackClip& firstSound = Place(s, sound, a1, 0);
  first.LinkClip(&firstSound);
  firstSound.LinkClip(&first);
  // The first clip runs from 0 to 4000 and this one starts at 3000, so they share 1000 for the
  // transition to span.
  QMTrackClip& second = Place(s, video, v1, 3000);
  (void)second;
  LPtr<QMTransitionBase> transition = QMTransitionCreate(1);
  s.GetTrack(v1)->SetTransition(first.handle, transition);
  qmtest::AddSubtitle(s, 500, 1500, 0, "Hello", false);
  const uint32_t original = s.handle;

  // The same command duplicates a sequence when it is given a sequence's handle; the range covers
  // all of it.
  commands.EvClipPreviewSaveNewClip(original, 0, s.GetMaxDuration(false));
  qmtest::TempDir dir;
  const std::string path = dir.file("p.qmj");
  LStringLongTemplate<char> text;
  p.SaveToString(text, false, true);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the verifier reads it.
  std::ofstream(path, std::ios::binary) << text.GetString();
  const std::vector<std::string> lines = qmtest::VerifyProjectFile(path);
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines[0], "checksum ok");
  // Per sequence: its tracks, track clips and transitions with what they point at.
  struct Parts {
    std::set<std::string> tracks, clips, transitions, links, ends;
  };
  std::map<std::string, Parts> bySequence;
  // Track clips and transitions name their track but not their sequence, so this map leads from
  // one to the other. It relies on a track's line coming before the lines that refer to it;
  // otherwise they would be filed under an empty key.
  std::map<std::string, std::string> sequenceOfTrack;
  std::set<std::string> subtitleTracks, subtitleOwners;
  std::string copy;
  for (const std::string& line : lines) {
    // Not const, because reading a missing key with [] adds it with an empty value.
    std::map<std::string, std::string> f = Fields(line);
    const std::string kind = line.substr(0, line.find('|'));
    // The original has a line of the same type, so it is ruled out by its handle.
    if (kind == "clip" && f["type"] == "6" && f["h"] != std::to_string(original)) copy = f["h"];
    if (kind == "subtitletrack") subtitleTracks.insert(f["h"]);
    if (kind == "subtitleclip") subtitleOwners.insert(f["hsubtitletrack"]);
    if (kind == "track") {
      sequenceOfTrack[f["h"]] = f["hsequence"];
      bySequence[f["hsequence"]].tracks.insert(f["h"]);
    } else if (kind == "trackclip") {
      Parts& parts = bySequence[sequenceOfTrack[f["htrack"]]];
      parts.clips.insert(f["h"]);
      // A 0 means no link; kept in the set, it would fail the search among the copy's clips below.
      if (f["hlinked"] != "0") parts.links.insert(f["hlinked"]);
    } else if (kind == "transition") {
      Parts& parts = bySequence[sequenceOfTrack[f["htrack"]]];
      // A transition without a handle of its own is counted under its first clip.
      parts.transitions.insert(f["h"].empty() ? f["hclipa"] : f["h"]);
      parts.ends.insert(f["hclipa"]);
      // The second clip may be 0, when the transition has a clip on one side only.
      if (f["hclipb"] != "0") parts.ends.insert(f["hclipb"]);
    }
  }
  ASSERT_FALSE(copy.empty()) << "the duplicate is in the file";
  const Parts& a = bySequence[std::to_string(original)];
  // Should the copy have no entry, [] adds one; references into a std::map stay valid then, so a
  // is not disturbed.
  const Parts& b = bySequence[copy];
  EXPECT_EQ(b.tracks.size(), a.tracks.size());
  EXPECT_EQ(b.clips.size(), a.clips.size());
  EXPECT_EQ(b.transitions.size(), 1u);
  auto disjoint = [](const std::set<std::string>& x, const std::set<std::string>& y) {
    for (const std::string& v : x)
      if (y.count(v)) return false;
    return true;
  };
  EXPECT_TRUE(disjoint(a.tracks, b.tracks));
  EXPECT_TRUE(disjoint(a.clips, b.clips));
  // Handles are gathered in a set, so a subtitle track sharing the original's handle would leave
  // one entry instead of two.
  EXPECT_EQ(subtitleTracks.size(), 2u) << "each sequence's subtitles under a handle of their own";
  EXPECT_EQ(subtitleOwners.size(), 2u);
  // Without this the loop over the links would pass on an empty set. The ends need no such check,
  // as the one transition found above always adds its first clip.
  EXPECT_FALSE(b.links.empty());
  for (const std::string& link : b.links) EXPECT_TRUE(b.clips.count(link)) << "a link inside the copy: " << link;
  for (const std::string& end : b.ends) EXPECT_TRUE(b.clips.count(end)) << "a transition end in the copy: " << end;
}

}  // namespace
