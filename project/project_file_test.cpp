/*
 * Checks that a project written to text and read back is the same project, and that texts which
 * differ from the format are refused, repaired or reported. A test fills a project or writes
 * records by hand, turns it into text with Save or SaveText, may change lines with Edited or
 * ManyBins, and passes the file to Open, which runs the opening job and gives its outcome. Results
 * are compared as whole texts, as sections of lines, as GetState fingerprints or object by object.
 * Handles come from one counter shared by all projects, so tests that compare its saved value must
 * issue no handle between the two saves.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "llib/gen/text_encoders.h"
#include "llib/gen/utf8_text.h"
#include "llib/unix/atomic_file_writer.h"
#include "project/clip_blank.h"
#include "project/clip_text.h"
#include "project/colour_int.h"
#include "project/project.h"
#include "project/project_checksum.h"
#include "project/project_file_open.h"
#include "project/project_load_job.h"
#include "project/project_file_test_support.h"
#include "project/project_test_support.h"
#include "project/project_file_verifier.h"
#include "project/project_file_write.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace {

using Lines = std::vector<std::string>;

// Cuts at each newline. A final newline adds no empty line, so "a\nb\n" and "a\nb" both give two
// lines, while an empty line in the middle is kept. Tests index the result, for example [1] for
// the "hindex=" line under the version line.
Lines SplitLines(const std::string& text) {
  Lines lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Appends the checksum line computed over the body exactly as given. The body must not hold a
// checksum line already; Edited and ManyBins drop the old one before they call this.
std::string Signed(const std::string& body) {
  LStringLongTemplate<char> text(body.c_str());
  QMAppendProjectChecksumLine(text);
  return text.GetString();
}

std::string H(uint32_t handle) { return std::to_string(handle); }

// Gives the first track of the type in list order, or 0 when the sequence has none. With several
// tracks of one type it finds only the first, so take the handle of a later one from AddTrack.
uint32_t TrackOfType(const QMSequence& sequence, int type) {
  for (const QMTrack& track : sequence.tracks) {
    if (track.type == type) return track.handle;
  }
  return 0;
}


class ProjectFile : public ::testing::Test {
protected:
  // The "media" is one line of text such as "video 60000 sound", which is all the fake importer
  // needs to work with. Calling it again with the same name rewrites the file, so several projects
  // can be filled from one folder.
  std::string Media(const std::string& name, const std::string& claim) {
    std::string path = dir.file(name);
    qmtest::WriteFile(path, claim + "\n");
    return path;
  }
  // Imports a file as the bins do; the clip added last (the video of a file with sound).
  QMClip* Import(QMProject& project, const std::string& path, uint32_t bin = 0) {
    // A file with sound adds two clips, the sound and then the video, so lastAdded is the video;
    // its sound is reached through GetLinkedClip. Bin 0 names no bin.
    QMProcessAddMediaFile add(project, importer, path.c_str(), 0, 0, bin);
    qmtest::RecordingProcess process;
    EXPECT_EQ(Process(process, add), kLProcessCompleted) << path;
    return project.GetProjectClip(add.lastAdded);
  }
  // Goes through the real write job rather than writing the text itself. A failed write marks the
  // test as failed but still returns the path, so later steps run on and may fail too.
  std::string Save(const QMProject& project, const std::string& name, bool relative = false) {
    LStringLongTemplate<char> text;
    project.SaveToString(text, relative, false);
    std::string path = dir.file(name);
    QMProjectFileWrite write(path.c_str(), text);
    qmtest::RecordingProcess process;
    EXPECT_EQ(Process(process, write), kLProcessCompleted) << process.error;
    return path;
  }
  // Uses the same settings as Save without relative paths, so it equals the content of a file
  // saved from the same project, as long as no handle was issued in between.
  std::string SaveText(const QMProject& project) {
    LStringLongTemplate<char> text;
    project.SaveToString(text, false, false);
    return text.GetString();
  }
  // Returns the outcome of the job and leaves the result of Process unchecked, because many tests
  // expect a refusal or damage. The error text is copied even when it is empty, so a string reused
  // across calls does not keep an old message.
  QMProjectOpenOutcome Open(QMProject& target, const std::string& path, std::string* error = nullptr,
                            bool loadDamaged = false, QMProjectFileOpen* report = nullptr) {
    QMProjectFileOpen open(target, importer, path.c_str());
    open.loadDamaged = loadDamaged;
    qmtest::RecordingProcess process;
    Process(process, open);
    if (error) *error = process.error;
    // The job lives only in this call, so its findings are copied into the caller's object. That
    // object is just a holder: tests create it with an empty path and never run it. The count of
    // partly read titles is not among the copied fields, so a test that needs it runs its own job.
    if (report) {
      report->outcome = open.outcome;
      report->unsupportedTransitions = open.unsupportedTransitions;
      report->unsupportedEffects = open.unsupportedEffects;
      for (uint32_t i = 0; i < open.missingFiles.GetCount(); ++i) {
        report->missingFiles.Add(LStringLongTemplate<char>(open.missingFiles[i]));
      }
    }
    return open.outcome;
  }

  // A project of every kind of object: media of the three kinds (a video with its sound),
  // a gradient and a title, two sequences with tracks, clips, a transition, effects,
  // groups and bookmarks, and bins with a sub-bin.
  void Fill(QMProject& project) {
    // Sequences first, as a file lists them, so that a loaded project keeps this order.
    QMSequence* first = project.GetSequence();
    QMSequence* second = project.AddSequence();
    second->SetName("Ending");
    uint32_t holiday = project.AddFolder("Holiday & more = fun+", 0);
    uint32_t day1 = project.AddFolder("Day 1", holiday);
    video = Import(project, Media("beach.mov", "video 60000 sound"), holiday);
    sound = Import(project, Media("waves.wav", "sound 30000"), day1);
    image = Import(project, Media("sunset.png", "image 640 480"));
    auto* blank = new QMClipBlank;
    blank->SetName("Gradient");
    blank->gradient = true;
    LList<QMClipBlankGradientStopColor> stops;
    stops.AddBottom(new QMClipBlankGradientStopColor(QMInt2Color(0xFF0000), 0.0f));
    stops.AddBottom(new QMClipBlankGradientStopColor(QMInt2Color(0x0000FF), 0.5f));
    blank->SetGradientColors(stops);
    blank->SetDuration(4000);
    blank->SetOut(4000);
    project.AddClip(blank);
    auto* title = new QMClipText;
    title->SetName("Title");
    title->SetDuration(3000);
    title->SetOut(3000);
    project.AddClip(title);
    video->GetEffectChain().AddEffectItem(LEffectCreate(28));
    video->GetEffectChain().speed = -1.5;
    // The trimmed range differs from the start and end of a 60000 long file, so a load that kept
    // the range of a fresh import would show up when GetIn and GetOut are compared.
    video->SetIn(1000);
    video->SetOut(20000);

    // Both handles are taken before more tracks are added below, so they mean the two tracks that
    // a new sequence starts with.
    uint32_t videoTrack = TrackOfType(*first, kQMTrackVideo), audioTrack = TrackOfType(*first, kQMTrackAudio);
    QMTrackClip* picture = first->GetTrackClip(first->AddClipToTrack(*video, videoTrack, 0));
    QMTrackClip* itsSound =
        first->GetTrackClip(first->AddClipToTrack(*project.GetProjectClip(video->GetLinkedClip()), audioTrack, 0));
    // A link is held by each side on its own, so both calls are needed; with one, only one of the
    // two clips would know its partner.
    picture->LinkClip(itsSound);
    itsSound->LinkClip(picture);
    // The image starts exactly where the picture ends on the same track, so the two touch, and the
    // transition set below on the picture has a neighbour to lead into.
    uint32_t b = first->AddClipToTrack(*image, videoTrack, picture->GetOffsetEnd(true));
    uint32_t c = first->AddClipToTrack(*sound, first->AddTrack(kQMTrackAudio), 0);
    first->AddClipToTrack(*blank, first->AddTrack(kQMTrackVideo), 500);
    // This effect sits on the track clip, apart from the one on the media clip above. Clips and
    // track clips each write a chain of their own, even an empty one.
    picture->GetEffectChain().AddEffectItem(LEffectCreate(1001));
    LPtr<QMTransitionBase> fade = QMTransitionCreate(1);
    first->GetTrack(videoTrack)->SetTransition(picture->handle, fade);
    auto* group = new QMGroup;
    // This group needs two members. Loading reverses the members of a group, and a group of one,
    // like the second below, would look the same either way.
    group->AddClip(picture->handle);
    group->AddClip(c);
    first->groups.AddBottom(group);
    auto* pair = new QMGroup;
    pair->AddClip(b);
    first->groups.AddBottom(pair);
    first->AddBookmark("A&B=C+D", 1500, QMInt2Color(0xFF8000));
    first->AddBookmark("Second", 2500, QMInt2Color(0x00FF00));
    second->AddBookmark("End", 100, QMInt2Color(0));
    // The first sequence is placed as a clip inside the second, so a load also has to resolve a
    // track clip that refers to a sequence instead of a media file.
    second->AddClipToTrack(*first, TrackOfType(*second, kQMTrackVideo), 0);
    // Selects the second sequence, not the one a new project begins with, so the selection must
    // really be read from the file for the comparison after loading to hold.
    project.SetSelectedSequence(second->handle);
  }

  qmtest::TempDir dir;
  qmtest::FakeMediaImporter importer;
  // Set by Fill to clips of the project filled last. Filling another project moves them there, and
  // they must not be used once that project is gone; tests keep the handle when they need a clip
  // for longer.
  QMClip* video = nullptr;
  QMClip* sound = nullptr;
  QMClip* image = nullptr;
};

// Pins the exact records of an untouched project, in order and field by field. A new field, a
// changed default or a moved section in the writer makes this test fail first.
TEST_F(ProjectFile, ANewProjectWritesTheListing) {
  QMProject project(true);
  const QMProjectData& data = *project.GetCurrentData();
  std::vector<const QMFolder*> bins;
  for (const QMFolder& bin : data.bins) bins.push_back(&bin);
  ASSERT_EQ(bins.size(), 4u);
  const QMSequence* sequence = project.GetSequence();
  std::vector<uint32_t> tracks;
  for (const QMTrack& track : sequence->tracks) tracks.push_back(track.handle);
  ASSERT_EQ(tracks.size(), 2u);

  std::string path = Save(project, "New.qmj");
  // Finds the last handle issued without a getter: New issues one more, and one less than that is
  // what the save recorded. If the save wrote 20, New gives 21 and last is 20. Setting the counter
  // back to 20 undoes the probe, which the comparison at the end of the test depends on.
  uint32_t last = QMHandle::New() - 1;
  QMHandle::SetLast(last);
  // Builds the expected line of one starting bin. The index follows the order of the project's own
  // list, and the handle comes from there because handle values depend on what ran before.
  auto bin = [&](int i, const char* name, int type, int selected) {
    return "bin|h=" + H(bins[size_t(i)]->handle) + "|name=" + name + "|hfolder=0|open=0|type=" + std::to_string(type) +
           "|selected=" + std::to_string(selected);
  };
  char cacheName[300];
  tplsnprintf(cacheName, sizeof cacheName, "%s", sequence->GetUniqueSequenceName());
  Lines expected = {
      "checksum ok",
      "section version=10",
      "section hindex=" + H(last),
      "section securitybookmarks=0",
      "section folders=4",
      bin(0, "Images", 2, 0),
      bin(1, "Audio Files", 5, 0),
      bin(2, "Video Files", 3, 1),
      bin(3, "Sequences", 6, 0),
      "section clips=1&relativepaths=0",
      "clip|h=" + H(sequence->handle) + "|type=6|name=Sequence 1|note=|hfolder=" + H(bins[3]->handle) +
          "|duration=0|in=0|out=0|thumb=0|seqcachename=" + cacheName + "|thumbpos=0|selected=1",
      "section tracks=2",
      "track|h=" + H(tracks[0]) +
          "|type=2|name=Audio Track 1|output=1|solo=0|volume=100|pan=0|collapsed0=0|collapsed1=0|collapsed2=1"
          "|collapsed3=0|collapsed4=0|collapsed5=0|collapsed6=0|locked=0|hsequence=" + H(sequence->handle),
      "track|h=" + H(tracks[1]) +
          "|type=1|name=Video Track 1|output=1|solo=0|collapsed0=0|collapsed1=0|collapsed2=0|collapsed3=1"
          "|collapsed4=0|collapsed5=0|collapsed6=0|locked=0|hsequence=" + H(sequence->handle),
      "section trackclips=0",
      "section subtitletracks=1",
      "subtitletrack|h=" + H(sequence->subtitleTrack.handle) + "|name=|hsequence=" + H(sequence->handle),
      "section subtitleclips=0",
      "section transitions=0",
      "section effectchains=1",
  };
  Lines got = qmtest::VerifyProjectFile(path);
  // Must stop the test when lines are lacking, since the code below indexes got up to three places
  // past the expected lines.
  ASSERT_GE(got.size(), expected.size() + 3) << (got.empty() ? "" : got[0]);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]) << i;
  // The chain has more fields than are pinned here, so only its start and the handle of its owner
  // are compared. The owner is the sequence, the one clip of a new project.
  EXPECT_EQ(got[expected.size()].rfind("effectchain|size=0", 0), 0u) << got[expected.size()];
  EXPECT_NE(got[expected.size()].find("|hclip=" + H(sequence->handle)), std::string::npos);
  EXPECT_EQ(got[expected.size() + 1], "section groups=0");
  EXPECT_EQ(got[expected.size() + 2], "section bookmarks=0");
  EXPECT_EQ(got.size(), expected.size() + 3);

  // Two saves with nothing issued in between record the same last handle.
  EXPECT_EQ(SplitLines(SaveText(project))[1], "hindex=" + H(last));
}

// The lines of a file without the two that a later save writes differently: the last
// handle issued and the checksum over it.
Lines Stable(const std::string& text) {
  Lines kept;
  for (const std::string& line : SplitLines(text)) {
    if (line.rfind("hindex=", 0) != 0 && line.rfind("checksum=", 0) != 0) kept.push_back(line);
  }
  return kept;
}

// The records of one section, by the count of its header (two lines per group).
Lines Section(const std::string& text, const std::string& name) {
  // A negative count gives no lines, a count beyond the end of the text stops at the last line,
  // and a section that is not there gives an empty list.
  Lines lines = SplitLines(text), out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The name must stand at the start of the line, so "clips" does not match "trackclips=", nor
    // "tracks" match "subtitletracks=".
    if (line.rfind(name + "=", 0) != 0) continue;
    std::string rest = line.substr(name.size() + 1);
    // The clips header carries a second field: "clips=8&relativepaths=0" has to become "8" before
    // it can be read as a number.
    if (name == "clips") rest = rest.substr(0, rest.find('&'));
    // Skips a line that has the same key but no plain number after it, as a record might, and goes
    // on to look for the real header.
    if (rest.empty() || rest.find_first_not_of("-0123456789") != std::string::npos) continue;
    size_t n = size_t(std::max(0, std::stoi(rest))) * (name == "groups" ? 2 : 1);
    for (size_t k = 1; k <= n && i + k < lines.size(); ++k) out.push_back(lines[i + k]);
    return out;
  }
  return out;
}

// The first file is loaded and saved twice, because one load reverses some lists and a second load
// turns them back. The middle text is therefore compared section by section, and only the third is
// held against the first as a whole.
TEST_F(ProjectFile, SaveLoadAndSaveAgainGiveTheSameFile) {
  QMProject project(true);
  Fill(project);
  std::string first = Save(project, "Trip.qmj");
  Lines verified = qmtest::VerifyProjectFile(first);
  ASSERT_FALSE(verified.empty());
  ASSERT_EQ(verified[0], "checksum ok");
  // Counts records by how their line starts. The bar belongs to the prefix: "track|" leaves out
  // "trackclip|", which "track" alone would count as well.
  auto count = [&](const std::string& prefix) {
    return std::count_if(verified.begin(), verified.end(),
                         [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
  };
  // The four bins of a new project and the two that Fill adds.
  EXPECT_EQ(count("bin|"), 6);
  // Two sequences, the image, the blank, the title, the sound, and the video after its sound.
  EXPECT_EQ(count("clip|"), 8);
  // Four in the first sequence, two it began with and two added, and the two that the second began
  // with.
  EXPECT_EQ(count("track|"), 6);
  // Five in the first sequence (the picture, its sound, the image, the wave file and the gradient)
  // and the first sequence itself placed in the second.
  EXPECT_EQ(count("trackclip|"), 6);
  EXPECT_EQ(count("transition|"), 1);
  // One chain for each of the 8 clips and each of the 6 track clips, whether or not it holds an
  // effect.
  EXPECT_EQ(count("effectchain|"), 14);
  EXPECT_EQ(count("group|"), 2);
  EXPECT_EQ(count("bookmark|"), 3);
  // The verifier shows names decoded, so the "&", "=" and "+" of this one must have been escaped
  // in the file, or the name would have split into fields. The colour 0xFF8000 reads as 16744448
  // in decimal.
  EXPECT_NE(std::find(verified.begin(), verified.end(),
                      "bookmark|name=A&B=C+D|position=1500|color=16744448|hsequence=" +
                                                            H(project.GetCurrentData()->clips.GetFirst()->handle)),
            verified.end());

  QMProject loaded;
  std::string error;
  ASSERT_EQ(Open(loaded, first, &error), QMProjectOpenOutcome::kOpened) << error;
  std::string second = SaveText(loaded);
  QMProject again;
  qmtest::WriteFile(dir.file("second.qmj"), second);
  ASSERT_EQ(Open(again, dir.file("second.qmj"), &error), QMProjectOpenOutcome::kOpened) << error;
  std::string third = SaveText(again);
  std::string original = qmtest::ReadFile(first);

  // Each load puts groups' members and each sequence's bookmarks in reverse order; two
  // loads give the first file back.
  EXPECT_EQ(Stable(third), Stable(original));
  // These sections must already be equal after one load; groups and bookmarks are checked on their
  // own below.
  for (const char* unchanged :
       {"folders", "clips", "tracks", "trackclips", "subtitletracks", "transitions", "effectchains"}) {
    EXPECT_EQ(Section(second, unchanged), Section(original, unchanged)) << unchanged;
  }
  Lines bookmarks = Section(original, "bookmarks"), reread = Section(second, "bookmarks");
  ASSERT_EQ(reread.size(), 3u);
  // Bookmarks are reversed within their sequence, not across the whole section: the first
  // sequence's two change places, and the single one of the second stays last.
  EXPECT_EQ(reread[0], bookmarks[1]);
  EXPECT_EQ(reread[1], bookmarks[0]);
  EXPECT_EQ(reread[2], bookmarks[2]);
  EXPECT_NE(Section(second, "groups"), Section(original, "groups"));

  // The same objects under the same handles.
  const QMProjectData& a = *project.GetCurrentData();
  const QMProjectData& b = *loaded.GetCurrentData();
  EXPECT_EQ(b.selectedSequence, a.selectedSequence);
  EXPECT_EQ(b.currentBin, a.currentBin);
  ASSERT_EQ(b.clips.GetCount(), a.clips.GetCount());
  for (const QMClip& clip : a.clips) {
    const QMClip* other = loaded.GetProjectClip(clip.handle);
    ASSERT_NE(other, nullptr) << clip.GetName();
    EXPECT_STREQ(other->GetName(), clip.GetName());
    EXPECT_EQ(other->GetType(), clip.GetType());
    EXPECT_EQ(other->GetLinkedClip(), clip.GetLinkedClip());
    EXPECT_EQ(other->GetIn(false), clip.GetIn(false));
    EXPECT_EQ(other->GetOut(false), clip.GetOut(false));
    EXPECT_EQ(other->GetMaxDuration(false), clip.GetMaxDuration(false));
    EXPECT_TRUE(other->GetEffectChain() == clip.GetEffectChain()) << clip.GetName();
  }
  // Handles issued after the load stay above every handle the file holds.
  uint32_t next = QMHandle::New();
  for (const QMClip& clip : b.clips) EXPECT_LT(clip.handle, next);
}

// Puts the same names on bins, clips, bookmarks and tracks, since each kind of record writes and
// reads its name separately. The names cover characters of one to four bytes, the separators of
// the format and lengths at the limit.
TEST_F(ProjectFile, NamesInAnyScriptSurviveUncut) {
  const std::string names[] = {
      // 86 ideographs: 258 bytes, one short of the limit.
      [] { std::string s; for (int i = 0; i < 86; ++i) s += "\xE6\x97\xA5"; return s; }(),
      "\xD0\x9F\xD1\x83\xD1\x82\xD0\xB5\xD1\x88\xD0\xB5\xD1\x81\xD1\x82\xD0\xB2\xD0\xB8\xD0\xB5 \xD0\xBF\xD0\xBE "
      "\xD0\x9A\xD1\x80\xD1\x8B\xD0\xBC\xD1\x83",
      "\xD8\xB1\xD8\xAD\xD9\x84\xD8\xA9 \xD8\xA5\xD9\x84\xD9\x89 \xD8\xA7\xD9\x84\xD8\xA8\xD8\xAD\xD8\xB1",
      "\xE0\xA4\xAF\xE0\xA4\xBE\xE0\xA4\xA4\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBE",
      "Caf\xC3\xA9 \xF0\x9F\x8E\xAC\xF0\x9F\x8E\xA5 100% & 50/50 = a+b ~ x!",
      std::string(259, 'x'),
  };
  QMProject project(true);
  QMSequence* sequence = project.GetSequence();
  std::vector<uint32_t> bins;
  for (const std::string& name : names) {
    bins.push_back(project.AddFolder(name.c_str(), 0));
    auto* blank = new QMClipBlank;
    blank->SetName(name.c_str());
    project.AddClip(blank);
    sequence->AddBookmark(name.c_str(), 10, QMInt2Color(0));
    sequence->GetTrack(sequence->AddTrack(kQMTrackAudio))->SetName(name.c_str());
  }
  // A longer name is kept to 259 bytes without splitting a character, before any file.
  std::string longer;
  for (int i = 0; i < 100; ++i) longer += "\xE6\x97\xA5";
  auto* cut = new QMClipBlank;
  cut->SetName(longer.c_str());
  project.AddClip(cut);
  // 100 characters of three bytes make 300 bytes. The limit of 259 would fall inside the 87th
  // character, so 86 whole ones stay, which is 258 bytes.
  EXPECT_EQ(std::string(cut->GetName()), longer.substr(0, 258));

  std::string path = Save(project, "Names.qmj");
  EXPECT_EQ(qmtest::VerifyProjectFile(path).front(), "checksum ok");
  QMProject loaded;
  std::string error;
  ASSERT_EQ(Open(loaded, path, &error), QMProjectOpenOutcome::kOpened) << error;
  // Bins are found by the handle they were given, clips by name, where 0 would mean not found.
  for (size_t i = 0; i < std::size(names); ++i) {
    const QMFolder* bin = loaded.GetFolder(bins[i]);
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(std::string(bin->GetName()), names[i]);
    EXPECT_NE(loaded.GetClipWithName(names[i].c_str(), 0), 0u) << names[i];
  }
  // Collected first and then searched, because bookmarks come back in reverse order and the
  // sequence also has tracks with names of their own.
  std::vector<std::string> tracks, bookmarks;
  for (const QMTrack& track : loaded.GetSequence()->tracks) tracks.push_back(track.GetName());
  for (const LTimeLineBookmark& mark : loaded.GetSequence()->bookmarks) bookmarks.push_back(mark.GetName());
  for (const std::string& name : names) {
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), name), tracks.end()) << name;
    EXPECT_NE(std::find(bookmarks.begin(), bookmarks.end(), name), bookmarks.end()) << name;
  }
  EXPECT_NE(loaded.GetClipWithName(longer.substr(0, 258).c_str(), 0), 0u);
}

}  // namespace

namespace {

// Changes every line end and leaves the rest, including the checksum digits, as it was. The stored
// checksum therefore no longer fits the bytes.
std::string WithCRLF(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The text with one line replaced (by its prefix), signed again when it was signed.
std::string Edited(const std::string& text, const std::string& prefix, const std::string& replacement, bool sign) {
  // Replaces every line that starts with the prefix; a whole record can serve as the prefix to
  // change just that one. Prefixes match at the start of a line, so "clips=" leaves "trackclips="
  // alone. If nothing matches, the text comes back unchanged apart from its checksum line.
  Lines lines = SplitLines(text);
  std::string body;
  for (const std::string& line : lines) {
    // The old checksum is dropped before the prefix is compared. With sign false the result has
    // none at all, and a call with "checksum=" as prefix only signs the text anew.
    if (line.rfind("checksum=", 0) == 0) continue;
    body += (line.rfind(prefix, 0) == 0 ? replacement : line) + "\n";
  }
  return sign ? Signed(body) : body;
}

// The text with its bins replaced by count new ones, each inside the one before when nested,
// signed.
std::string ManyBins(const std::string& text, int count, bool nested) {
  // Drops the old bins by skipping every line from the bins' header up to "clips=", then goes on
  // copying. Records elsewhere that name an old bin keep its handle, although that bin is no
  // longer there.
  std::string body;
  bool skipping = false;
  for (const std::string& line : SplitLines(text)) {
    if (line.rfind("checksum=", 0) == 0) continue;
    if (line.rfind("folders=", 0) == 0) {
      body += "folders=" + std::to_string(count) + "\n";
      // Handles count up from 900000, away from those of the small test projects. Nested, bin 2
      // has the handle 900002 and names 900001 as its parent, so the depth grows by one with each
      // bin.
      for (int i = 0; i < count; ++i)
        body += "h=" + std::to_string(900000 + i) + "&name=Bin%20" + std::to_string(i) +
                "&hfolder=" + (nested && i > 0 ? std::to_string(900000 + i - 1) : "0") + "&open=0&type=0\n";
      skipping = true;
      continue;
    }
    if (skipping && line.rfind("clips=", 0) != 0) continue;
    skipping = false;
    body += line + "\n";
  }
  return Signed(body);
}

// Each file is opened over a filled project with an undo step. A refusal has to leave the content
// and the undo history exactly as they were, not only report the right message.
TEST_F(ProjectFile, DamagedFilesGiveTheirMessageAndLoadNothing) {
  QMProject source(true);
  Fill(source);
  std::string good = SaveText(source);
  std::string path = dir.file("Trip.qmj");

  std::string changed = good;
  // Changes one letter to another of the same length, so the records still read well and only the
  // checksum can tell.
  changed[good.find("Holiday")] = 'h';
  std::string wrongSum = good;
  // The last character is the newline, so this is the final digit of the checksum. The choice
  // between '1' and '0' makes sure that it really changes.
  wrongSum[wrongSum.size() - 2] = wrongSum[wrongSum.size() - 2] == '0' ? '1' : '0';
  std::string sparse = dir.file("huge.qmj");
  int fd = open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // Sets a length of 4294967296 bytes without writing any, so the test costs almost no disk space.
  // That is one more than 32 bits can hold; a size cut to 32 bits would read as 0.
  ASSERT_EQ(ftruncate(fd, off_t(1) << 32), 0);
  close(fd);
  const std::string damaged = kQMProjectDamagedQuestion;
  // The unsigned edits fail for want of a checksum; the signed ones have a matching one, so it is
  // the check of the records themselves that must refuse them. Cutting 74 characters removes
  // exactly the checksum line: 9 for "checksum=", 64 digits and the newline.
  struct Case {
    const char* what;
    std::string text;  // written to path unless file is set
    std::string file;
    QMProjectOpenOutcome outcome;
    std::string error;
  } cases[] = {
      {"a changed byte", changed, "", QMProjectOpenOutcome::kDamaged, damaged},
      {"a wrong checksum", wrongSum, "", QMProjectOpenOutcome::kDamaged, damaged},
      {"cut short", good.substr(0, good.size() / 2), "", QMProjectOpenOutcome::kDamaged, damaged},
      {"cut before its checksum", good.substr(0, good.size() - 74), "", QMProjectOpenOutcome::kDamaged, damaged},
      {"CR LF line ends", WithCRLF(good), "", QMProjectOpenOutcome::kDamaged, damaged},
      {"a hostile count", Edited(good, "clips=", "clips=2147483647&relativepaths=0", false), "",
       QMProjectOpenOutcome::kDamaged, damaged},
      {"a negative count", Edited(good, "tracks=", "tracks=-2147483648", false), "", QMProjectOpenOutcome::kDamaged,
       damaged},
      // With a checksum that holds (its salt is in the program): counts out of their range
      // would read one section's records as another's.
      {"a negative bin count, signed", Edited(good, "folders=", "folders=-5", true), "",
       QMProjectOpenOutcome::kDamaged, damaged},
      {"a clip count past the end, signed", Edited(good, "clips=", "clips=2147483647&relativepaths=0", true), "",
       QMProjectOpenOutcome::kDamaged, damaged},
      {"a group count past the end, signed", Edited(good, "groups=", "groups=1000", true), "",
       QMProjectOpenOutcome::kDamaged, damaged},
      {"another section where tracks stand, signed", Edited(good, "tracks=", "bookmarks=0", true), "",
       QMProjectOpenOutcome::kDamaged, damaged},
      {"more bins than a project holds, signed", ManyBins(good, 751, false), "", QMProjectOpenOutcome::kDamaged,
       damaged},
      {"a bin in a sub-bin, signed", ManyBins(good, 3, true), "", QMProjectOpenOutcome::kDamaged, damaged},
      {"version 11", Edited(good, "version=", "version=11", true), "", QMProjectOpenOutcome::kNotRead,
       "This version of the project file is not supported.\nTry to update Qumara to the latest version."},
      {"no version line", good.substr(good.find('\n') + 1), "", QMProjectOpenOutcome::kNotRead,
       "The file provided is not a valid Qumara project file."},
      {"4 GiB", "", sparse, QMProjectOpenOutcome::kNotRead, "The file format is not supported."},
      {"the extension in capitals", good, dir.file("Trip.QMJ"), QMProjectOpenOutcome::kNotRead,
       "Couldn't open a project file.\nNot a valid Qumara project file."},
      {"no file", "", dir.file("Gone.qmj"), QMProjectOpenOutcome::kNotRead, "Could not find the project file."},
  };
  for (const Case& c : cases) {
    QMProject target(true);
    Fill(target);
    target.PrepareUndo("Edit");
    // Room for the 64 hexadecimal digits of a fingerprint and the closing null.
    char before[65], after[65];
    target.GetState(before);
    std::string file = c.file.empty() ? path : c.file;
    // The rows with a file of their own are left alone, as one is the huge file made above and the
    // other must not exist. The row with the capital extension is written, since there only the
    // name is to be at fault.
    if (c.file.empty() || c.file == dir.file("Trip.QMJ")) qmtest::WriteFile(file, c.text);
    std::string error;
    EXPECT_EQ(Open(target, file, &error), c.outcome) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    target.GetState(after);
    EXPECT_STREQ(after, before) << c.what;
    // PrepareUndo brought the history to two states. A load that had begun to replace the project
    // could lose them even if the content came out the same.
    EXPECT_EQ(target.GetUndoRedoCount(), 2u) << c.what;
  }
}

// The texts differ in their bytes but describe the same project, so each must load to the same
// fingerprint as the unedited file.
TEST_F(ProjectFile, FilesThatTheFormatAcceptsStillLoad) {
  QMProject source(true);
  Fill(source);
  std::string good = SaveText(source);
  std::string path = dir.file("Trip.qmj");
  // What one load of the file as written gives (groups and bookmarks come back reversed).
  qmtest::WriteFile(path, good);
  // The comparison is with a loaded project and not with source, since one load reverses groups
  // and bookmarks and so changes the fingerprint.
  QMProject reference;
  ASSERT_EQ(Open(reference, path), QMProjectOpenOutcome::kOpened);
  char expected[65];
  reference.GetState(expected);
  // Version 7 opens without a checksum, while version 10 without one counts as damaged. The
  // unknown field is added to the bins' header, whose count must remain the true 6 for the
  // sections after it to be found.
  struct Case {
    const char* what;
    std::string text;
    bool loadDamaged;
  } cases[] = {
      {"as written", good, false},
      {"version 8", Edited(good, "version=", "version=8", true), false},
      {"version 7 without a checksum", Edited(good, "version=", "version=7", false), false},
      {"fields this program does not know", Edited(good, "folders=", "folders=6&later=1", true), false},
      {"CR LF line ends, loaded anyway", WithCRLF(good), true},
  };
  for (const Case& c : cases) {
    qmtest::WriteFile(path, c.text);
    QMProject target;
    std::string error;
    ASSERT_EQ(Open(target, path, &error, c.loadDamaged), QMProjectOpenOutcome::kOpened) << c.what << ": " << error;
    char got[65];
    target.GetState(got);
    EXPECT_STREQ(got, expected) << c.what;
    // The name comes from the file name without its extension, which is why all these cases are
    // written to the same path.
    EXPECT_STREQ(target.GetProjectName(), "Trip") << c.what;
    EXPECT_FALSE(target.IsDirty()) << c.what;
  }

  // A damaged file that the user loads anyway loads what it can and never runs on.
  for (const std::string& hostile : {Edited(good, "clips=", "clips=2147483647&relativepaths=0", false),
                                     Edited(good, "groups=", "groups=2147483647", false),
                                     good.substr(0, good.size() / 3)}) {
    qmtest::WriteFile(path, hostile);
    QMProject target;
    EXPECT_EQ(Open(target, path, nullptr, true), QMProjectOpenOutcome::kOpened);
  }
  // Loaded anyway, bins keep to one level: a bin inside a sub-bin is not kept.
  qmtest::WriteFile(path, ManyBins(good, 4, true));
  QMProject nested;
  ASSERT_EQ(Open(nested, path, nullptr, true), QMProjectOpenOutcome::kOpened);
  std::vector<std::string> bins;
  for (const QMFolder& bin : nested.GetCurrentData()->bins) bins.emplace_back(bin.GetName());
  // Bin 1 lies in Bin 0, which is the one level allowed. Bin 2 would lie in a sub-bin and is
  // dropped, and Bin 3 goes with it, its parent being gone.
  EXPECT_EQ(bins, (std::vector<std::string>{"Bin 0", "Bin 1"}));
}

}  // namespace

namespace {

// The file is removed after the save, so the project still names it. The open must succeed all the
// same, list the full path and leave out both the clip and what was placed from it.
TEST_F(ProjectFile, AMissingMediaFileIsReportedAndTheRestLoads) {
  QMProject source(true);
  Fill(source);
  std::string path = Save(source, "Trip.qmj");
  uint32_t waves = sound->handle, beach = video->handle;
  unlink(dir.file("waves.wav").c_str());

  QMProject target;
  QMProjectFileOpen report(target, importer, "");
  std::string error;
  ASSERT_EQ(Open(target, path, &error, false, &report), QMProjectOpenOutcome::kOpened) << error;
  ASSERT_EQ(report.missingFiles.GetCount(), 1u);
  EXPECT_EQ(std::string(report.missingFiles[0]), dir.file("waves.wav"));
  EXPECT_EQ(target.GetProjectClip(waves), nullptr);
  ASSERT_NE(target.GetProjectClip(beach), nullptr);
  // No track clip shows the clip that was left out.
  QMHandleList derived;
  target.GetDerivedClips(waves, derived);
  EXPECT_TRUE(derived.IsEmpty());
  target.GetDerivedClips(beach, derived);
  // The list was empty after the first query, so this one entry comes from the video: the picture
  // placed on the track. Its sound on the audio track derives from the linked sound clip instead.
  EXPECT_EQ(derived.GetCount(), 1u);
}

// A record that names no file, or a folder, is a missing file: it was once read as the
// project's own folder (the empty relative path) and every file in it imported.
TEST_F(ProjectFile, AnEmptyOrFolderPathIsAMissingFile) {
  // As the writer's "%U" gives a value.
  auto U = [](const std::string& text) {
    std::string out;
    // The character has to be unsigned here: as a signed value a byte above 127 would be negative,
    // which isalnum does not allow and "%02X" would print with too many digits. "/" becomes "%2F".
    for (unsigned char c : text) {
      if (isalnum(c) || std::strchr("-_.!~", c)) {
        out += char(c);
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
      }
    }
    return out;
  };
  QMProject source(true);
  Fill(source);
  uint32_t sunset = image->handle;
  ASSERT_EQ(mkdir(dir.file("photos").c_str(), 0755), 0);
  // Each search text takes in the "&" on both sides, so a whole value is replaced and not a part
  // of one. What is reported differs: the project's folder with its slash for an empty relative
  // path, the bare name for an empty full path, and the folder's own path when a folder is named.
  struct Row {
    const char* what;
    bool relative;
    std::string from, to, missing;
  } rows[] = {
      {"an empty relative path", true, "&path=sunset.png&", "&path=&", dir.path() + "/"},
      {"an empty path", false, "&path=" + U(dir.file("sunset.png")) + "&", "&path=&", "sunset.png"},
      {"a folder", false, "&path=" + U(dir.file("sunset.png")) + "&",
       "&path=" + U(dir.file("photos")) + "&", dir.file("photos")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LStringLongTemplate<char> text;
    source.SaveToString(text, row.relative, false);
    std::string edited = text.GetString();
    const size_t at = edited.find(row.from);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, row.from.size(), row.to);
    const std::string path = dir.file("Trip.qmj");
    // The path was already changed above; this call serves only to put a new checksum in place of
    // the old one.
    qmtest::WriteFile(path, Edited(edited, "checksum=", "", true));
    // The importer is shared by all rows and keeps counting, so only the difference over this one
    // open says anything. The video file counts once although it gives two clips.
    const int imports = importer.imports;
    QMProject target;
    QMProjectFileOpen report(target, importer, "");
    std::string error;
    ASSERT_EQ(Open(target, path, &error, false, &report), QMProjectOpenOutcome::kOpened) << error;
    ASSERT_EQ(report.missingFiles.GetCount(), 1u);
    EXPECT_EQ(std::string(report.missingFiles[0]), row.missing);
    EXPECT_EQ(target.GetProjectClip(sunset), nullptr);
    EXPECT_EQ(importer.imports - imports, 2) << "the video and the sound alone";
  }
}

// A save killed half way leaves its hidden temporary beside the project; opening the
// project removes it, and only it: another project's, names of another pattern and a save
// that still runs stay.
TEST_F(ProjectFile, OpeningAProjectRemovesWhatItsKilledSavesLeft) {
  // Lists the names that start with a dot in the test folder, read anew at each call. As a set
  // they have a fixed order, so two listings can be compared directly.
  auto hidden = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name[0] == '.') names.insert(name);
    }
    return names;
  };
  QMProject source(true);
  Fill(source);
  const std::string path = Save(source, "Trip.qmj");
  // A save that runs meanwhile (another process's): its temporary is held, and stays.
  platform::sys::AtomicSave running;
  ASSERT_TRUE(running.Begin(path, 0644));
  // Has to be read before the second save starts: at this point the running save's temporary is
  // the only hidden name in the folder.
  const std::string runningName = *hidden().begin();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // A real process is needed, because only one that is killed leaves its temporary behind without
  // any cleanup; a writer that goes out of scope here would not show that.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    LAtomicFileWriter half;
    // The byte goes into the pipe only after part of the text is written, so the parent cannot
    // kill the child before the temporary exists. On failure _exit leaves at once, without running
    // the rest of the test program in the child.
    if (!half.Open(path.c_str()) || half.Write("version=10\n", 11) != 11 || write(ready[1], "x", 1) != 1) _exit(1);
    pause();
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(child, SIGKILL);
  // Waiting makes sure that the process has ended and its open files are closed before the project
  // is opened. Until then its temporary could still count as one in use.
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(hidden().size(), 2u);
  // Near misses of the pattern: the temporary of another project, an ending of five letters where
  // the others have six, and a name without the "saving" part.
  const std::set<std::string> kept = {".Other.qmj.saving-Ab3dE9", ".Trip.qmj.saving-short", ".Trip.qmj.Ab3dE9"};
  for (const std::string& name : kept) ASSERT_TRUE(qmtest::WriteFile(dir.file(name), "x"));
  std::set<std::string> expected = kept;
  expected.insert(runningName);

  QMProject target;
  std::string error;
  EXPECT_EQ(Open(target, path, &error), QMProjectOpenOutcome::kOpened) << error;
  EXPECT_EQ(hidden(), expected);
  running.Abandon();
}

// First opens a copy that holds relative paths from the folder of its media, then a project with
// full paths whose media file has been replaced by another.
TEST_F(ProjectFile, RelativePathsAndReplacedFiles) {
  QMProject source(true);
  QMClip* beach = Import(source, Media("beach.mov", "video 60000 sound"));
  // The name only begins with that of the file. It must still become "shore.mov" below, which
  // shows that a name need not equal the file name to be replaced.
  beach->SetName("beach.mov copy");
  std::string path = dir.file("Backup.qmj");
  LStringLongTemplate<char> text;
  source.SaveToString(text, true, false);
  qmtest::WriteFile(path, text.GetString());
  Lines clips = Section(text.GetString(), "clips");
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_NE(clips[1].find("&path=beach.mov&"), std::string::npos) << clips[1];
  EXPECT_NE(clips[2].find("&path=beach.mov&"), std::string::npos) << clips[2];
  // Relative paths exist only in the written text; the clip in memory keeps its full path after
  // such a save.
  EXPECT_EQ(std::string(static_cast<QMClipFile*>(beach)->GetFilePath()), dir.file("beach.mov"));
  EXPECT_NE(text.GetString(), SaveText(source));

  // Beside its media the copy finds them by name.
  QMProject target;
  ASSERT_EQ(Open(target, path), QMProjectOpenOutcome::kOpened);
  const QMClip* loaded = target.GetProjectClip(beach->handle);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(std::string(static_cast<const QMClipFile*>(loaded)->GetFilePath()), dir.file("beach.mov"));

  // A file the user pointed to in place of a missing one: the clips named after the old
  // file take the new name.
  std::string plain = Save(source, "Trip.qmj");
  std::string shore = Media("shore.mov", "video 60000 sound");
  unlink(dir.file("beach.mov").c_str());
  QMRelocatedPaths relocated;
  // Maps the full old path to the full new one. It has to be handed to the job before it runs, so
  // this part uses the job directly instead of Open.
  relocated.SetValue(dir.file("beach.mov").c_str(), shore.c_str());
  QMProject moved;
  QMProjectFileOpen open(moved, importer, plain.c_str());
  open.relocated = &relocated;
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, open), kLProcessCompleted) << process.error;
  EXPECT_EQ(open.missingFiles.GetCount(), 0u);
  const QMClip* renamed = moved.GetProjectClip(beach->handle);
  ASSERT_NE(renamed, nullptr);
  EXPECT_STREQ(renamed->GetName(), "shore.mov");
  EXPECT_EQ(std::string(static_cast<const QMClipFile*>(renamed)->GetFilePath()), shore);
  // The sound clip comes from the same file, so the new name must reach it as well as the video.
  EXPECT_STREQ(moved.GetProjectClip(renamed->GetLinkedClip())->GetName(), "shore.mov");
}

TEST_F(ProjectFile, AStopDuringTheLoadLeavesTheOpenProjectAsItWas) {
  QMProject source(true);
  Fill(source);
  std::string path = Save(source, "Trip.qmj");
  // Stops at points from early to late in the load. The open project must be untouched at each of
  // them, so the new content may replace the old only once the load is complete.
  for (int stopAt : {1, 4, 12, 30}) {
    QMProject target(true);
    char before[65], after[65];
    target.GetState(before);
    QMProjectFileOpen open(target, importer, path.c_str());
    qmtest::RecordingProcess process;
    process.stopAfter = 6 + stopAt;  // past the read job's pieces
    EXPECT_EQ(Process(process, open), kLProcessStopped) << stopAt;
    EXPECT_EQ(open.outcome, QMProjectOpenOutcome::kStopped);
    target.GetState(after);
    EXPECT_STREQ(after, before) << stopAt;
  }
}

TEST_F(ProjectFile, TheAutosaveFileHoldsTheLatestStateWhole) {
  QMProject project(true);
  std::string autosave = project.GetAutoSave().GetPath();
  LFilePathBuffer folder;
  ASSERT_TRUE(LFile::GetUserDataFolderApp(folder));
  EXPECT_EQ(autosave, std::string(folder) + "/autosave.qmj");
  // A second project has the same autosave path: there is one such file for the user, not one for
  // each project.
  QMProject other;
  EXPECT_EQ(std::string(other.GetAutoSave().GetPath()), autosave);

  ASSERT_TRUE(project.AutoSaveIfReady());
  project.GetSequence()->SetName("Edited");
  // The second autosave replaces the first. The text read below must be the edited state alone,
  // with nothing left over from the longer or shorter text before it.
  ASSERT_TRUE(project.AutoSaveIfReady());
  std::string text = qmtest::ReadFile(autosave);
  EXPECT_EQ(text, SaveText(project));
  EXPECT_EQ(qmtest::VerifyProjectFile(autosave).front(), "checksum ok");
  QMProject offered;
  ASSERT_EQ(Open(offered, autosave), QMProjectOpenOutcome::kOpened);
  EXPECT_STREQ(offered.GetSequence()->GetName(), "Edited");
  LStringLongTemplate<char> projectText;
  EXPECT_FALSE(project.AutoSaveSecurityBookmarks(dir.file("Trip.qmj").c_str(), projectText));

  project.GetAutoSave().DeletePreviousAutoSave();
  EXPECT_FALSE(LFile::TestFileExists(autosave.c_str()));
  // Deleting again when the file is already gone must do no harm.
  project.GetAutoSave().DeletePreviousAutoSave();
}

TEST_F(ProjectFile, TheFingerprintFollowsTheContentNotTheHandleCounter) {
  QMProject project(true);
  char a[65], b[65], c[65];
  project.GetState(a);
  LStringLongTemplate<char> state;
  project.GetStateString(state, false, false);
  // The sha256sum tool hashes the same state text and so confirms the fingerprint from outside the
  // program. Its output begins with the 64 digits, followed by other text that is cut off.
  qmtest::ToolResult sum = qmtest::RunTool({"sha256sum"}, state.GetString());
  EXPECT_EQ(std::string(a), sum.out.substr(0, 64));
  // Moves the shared counter on without touching the project. Were the counter part of the
  // fingerprint, work in one project would make another look changed.
  QMHandle::New();
  project.GetState(b);
  EXPECT_STREQ(a, b);
  project.GetSequence()->AddBookmark("Mark", 10, QMInt2Color(0));
  project.GetState(c);
  EXPECT_STRNE(a, c);
}

// Hand-made texts of the current format, as another writer might have put them.
TEST_F(ProjectFile, TheReaderTakesRecordsAsTheFormatDescribes) {
  std::string beach = Media("beach.mov", "video 60000 sound");
  // The two lines after "securitybookmarks=2" have to be passed over by count to reach the bins.
  // In the bookmark, "%2042" is an escaped space followed by "42". The second bookmark names
  // sequence 0, which does not exist, and is left out.
  std::string body =
      "version=10\nhindex=3\nsecuritybookmarks=2\nQUJD\nREVG\nfolders=1\nh=40&name=Bin&type=0&selected=1\n"
      "clips=5&relativepaths=0\n"
      "h=50&type=6&name=S\n"
      "h=51&type=7&name=track%20clip\n"
      "h=52&type=9&name=later\n"
      "h=60&type=5&name=beach.mov&path=%%PATH%%&hlinked=61&in=1000&out=9000\n"
      "h=61&type=3&name=beach.mov&path=%%PATH%%&hlinked=60&in=1000&out=9000&rotation=90\n"
      "tracks=-1\n"
      "trackclips=0\n"
      "subtitletracks=0\nsubtitleclips=0\n"
      "transitions=2\ndata=&hclipa=1&type=45&htrack=1\nnot a record\n"
      "effectchains=0\n"
      "groups=2\nmembers=2&hmember0=5&hmember1=9\n&hsequence=50\nmembers=1&hmember0=7\n&hsequence=50\n"
      "bookmarks=2\nname=Plain%20text%2042&position=5&color=255&hsequence=50\nname=Lost&hsequence=0\n";
  LStringLongTemplate<char> encoded;
  LURIEncode(encoded, beach.c_str());
  // Both media records carry the marker, which is 8 characters long. It is filled in before
  // signing, so the checksum covers the real path.
  size_t at;
  while ((at = body.find("%%PATH%%")) != std::string::npos) body.replace(at, 8, encoded.GetString());
  std::string path = dir.file("Hand.qmj");
  qmtest::WriteFile(path, Signed(body));

  // A count below 0 (the tracks') makes the text damaged; loaded anyway, it reads as below.
  QMProject refused;
  EXPECT_EQ(Open(refused, path), QMProjectOpenOutcome::kDamaged);
  QMProject project;
  QMProjectFileOpen report(project, importer, "");
  std::string error;
  ASSERT_EQ(Open(project, path, &error, true, &report), QMProjectOpenOutcome::kOpened) << error;
  const QMProjectData& data = *project.GetCurrentData();
  EXPECT_EQ(data.currentBin, 40u);
  EXPECT_EQ(data.selectedSequence, 50u);
  // The sequence, the sound and its video; the kinds 7 and 9 are skipped.
  ASSERT_EQ(data.clips.GetCount(), 3u);
  const QMClip* sound = project.GetProjectClip(60);
  const QMClip* picture = project.GetProjectClip(61);
  ASSERT_TRUE(sound && picture);
  EXPECT_EQ(sound->GetType(), kQMClipSound);
  EXPECT_EQ(picture->GetLinkedClip(), 60u);
  EXPECT_EQ(sound->GetLinkedClip(), 61u);
  EXPECT_EQ(picture->GetIn(false), 1000);
  EXPECT_EQ(static_cast<const QMClipImage*>(picture)->rotation, 90);
  // "tracks=-1" reads none; its next line is the next section's header.
  const QMSequence* sequence = project.GetSequence(50);
  EXPECT_TRUE(sequence->tracks.IsEmpty());
  // A transition on a track the project does not have is skipped, newer type or not.
  EXPECT_FALSE(report.unsupportedTransitions);
  ASSERT_EQ(sequence->groups.GetCount(), 2u);
  const QMGroup& first = *sequence->groups.GetFirst();
  ASSERT_EQ(first.members.GetCount(), 2u);
  // Only the members are reversed: the group with two of them is still the first of the two
  // groups.
  EXPECT_EQ(first.members.GetFirst()->handle, 9u);  // reversed against the record
  ASSERT_EQ(sequence->bookmarks.GetCount(), 1u);
  EXPECT_STREQ(sequence->bookmarks.GetFirst()->GetName(), "Plain text 42");
  EXPECT_EQ(QMColor2Int(sequence->bookmarks.GetFirst()->colour), 255);
  // "hindex" was below the handles of the file: new handles still come above them.
  EXPECT_GT(QMHandle::New(), 61u);
}

TEST_F(ProjectFile, ALastHandleNoHandleCanFollowIsRepairedAndSavedInRange) {
  // The same two objects under counters that cannot be issued: past the signed range,
  // at its top, and below zero.
  for (const char* hindex : {"4294967295", "2147483647", "-2147483610"}) {
    std::string body = std::string("version=10\nhindex=") + hindex +
                       "\nsecuritybookmarks=0\nfolders=1\nh=40&name=Bin&type=0&selected=1\n"
                       "clips=1&relativepaths=0\nh=50&type=6&name=S\n";
    std::string path = dir.file("Counter.qmj");
    qmtest::WriteFile(path, Signed(body));
    // Puts the counter at a known value above the handles 40 and 50 in the text. The saved value
    // can then be checked to lie from 100 to 199, which shows that the unusable one was not taken
    // over.
    QMHandle::SetLast(100);
    QMProject project;
    std::string error;
    ASSERT_EQ(Open(project, path, &error), QMProjectOpenOutcome::kOpened)
        << hindex << ": " << error;
    ASSERT_NE(project.GetSequence(50), nullptr) << hindex;
    const std::string saved = SplitLines(SaveText(project))[1];
    ASSERT_EQ(saved.rfind("hindex=", 0), 0u) << saved;
    // Skips the 7 characters of "hindex=". The 64 bit type can hold even 4294967295, so a wrongly
    // saved counter fails the checks below instead of making the conversion throw.
    const long long last = std::stoll(saved.substr(7));
    EXPECT_GE(last, 100) << hindex << ": the counter kept going from where it was";
    EXPECT_LT(last, 200) << hindex;
    EXPECT_GT(QMHandle::New(), 50u) << hindex;
  }
}

TEST_F(ProjectFile, TransitionsOfALaterProgramAreDroppedAndReported) {
  QMProject source(true);
  Fill(source);
  std::string text = SaveText(source);
  Lines transitions = Section(text, "transitions");
  ASSERT_EQ(transitions.size(), 1u);
  std::string later = transitions[0];
  later.replace(later.find("&type=1&"), 8, "&type=45&");
  // The whole record serves as the prefix, so only this transition changes. Its track exists,
  // unlike that of the type 45 record in the hand-made text, and so it is reported as unsupported
  // instead of being skipped in silence.
  std::string edited = Edited(text, transitions[0], later, true);
  std::string path = dir.file("Later.qmj");
  qmtest::WriteFile(path, edited);
  QMProject target;
  QMProjectFileOpen report(target, importer, "");
  ASSERT_EQ(Open(target, path, nullptr, false, &report), QMProjectOpenOutcome::kOpened);
  EXPECT_TRUE(report.unsupportedTransitions);
  EXPECT_FALSE(report.unsupportedEffects);
  EXPECT_TRUE(Section(SaveText(target), "transitions").empty());
}

}  // namespace

namespace {

// Uses a text with "&" and a line break, both of which would break up a record if they were
// written as they are; the break is stored as "%0A". Three subtitles with different offsets make
// the reversal visible.
TEST_F(ProjectFile, SubtitlesComeBackWholeAndReversed) {
  QMProject project(true);
  QMSubtitleTrack& track = project.GetSequence()->subtitleTrack;
  for (int i = 0; i < 3; ++i) {
    auto* subtitle = new QMSubtitleClip;
    subtitle->SetText(("Line " + std::to_string(i) + " & more\nsecond").c_str());
    subtitle->SetDuration(1000 + i);
    subtitle->startOffset = 5000 * i;
    track.clips.AddBottom(subtitle);
  }
  std::string path = Save(project, "Subtitles.qmj");
  Lines records = Section(qmtest::ReadFile(path), "subtitleclips");
  ASSERT_EQ(records.size(), 3u);
  // Follows the middle subtitle, i = 1, from its settings to the record: offset 5000 * 1 and
  // duration 1000 + 1.
  EXPECT_EQ(records[1].rfind("hsubtitletrack=" + H(track.handle) + "&offset=5000&h=", 0), 0u) << records[1];
  EXPECT_NE(records[1].find("&duration=1001&"), std::string::npos);
  EXPECT_NE(records[1].find("&text=Line%201%20%26%20more%0Asecond&"), std::string::npos);
  EXPECT_EQ(qmtest::VerifyProjectFile(path).front(), "checksum ok");

  QMProject loaded;
  ASSERT_EQ(Open(loaded, path), QMProjectOpenOutcome::kOpened);
  const QMSubtitleTrack& read = loaded.GetSequence()->subtitleTrack;
  EXPECT_EQ(read.handle, track.handle);
  std::vector<std::string> texts;
  std::vector<int> offsets;
  for (const QMSubtitleClip& clip : read.clips) {
    texts.push_back(clip.settings.text.GetString());
    offsets.push_back(clip.startOffset);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Line 2 & more\nsecond", "Line 1 & more\nsecond", "Line 0 & more\nsecond"}));
  EXPECT_EQ(offsets, (std::vector<int>{10000, 5000, 0}));

  // Saved again, every subtitle line is as it was (in the reversed order of the list).
  Lines again = Section(qmtest::ReadFile(Save(loaded, "Again.qmj")), "subtitleclips");
  std::reverse(again.begin(), again.end());
  EXPECT_EQ(again, records);
}

TEST_F(ProjectFile, ATitleWhoseRichTextIsPartlyReadKeepsItUntilEdited) {
  qmtest::InstalledRTFCodec codec;
  QMProject project(true);
  auto* title = new QMClipText;
  title->SetName("Title");
  title->SetText("Hello");
  project.AddClip(title);
  const std::string saved = SaveText(project);
  std::string record;
  for (const std::string& line : Section(saved, "clips")) {
    if (line.find("&richtext=") != std::string::npos) record = line;
  }
  ASSERT_FALSE(record.empty());
  // The test codec cannot read an RTF that lacks its closing brace.
  const size_t at = record.find("&richtext=") + 10, end = record.find('&', at);
  LStringLongTemplate<char> cut;
  tsprintfappend(cut, "%U", "{\\rtf1 fonts=0&text=Lost");
  const std::string damaged = record.substr(0, at) + cut.GetString() + record.substr(end);
  const std::string text = Edited(saved, record, damaged, true);

  QMProject loaded;
  // Loads from the text, without a file and so without the opener's checks; the version is passed
  // in because the opener is not there to supply it.
  QMProjectLoadProcessData load(loaded, importer, text.c_str(), 10);
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, load), kLProcessCompleted);
  EXPECT_EQ(load.partlyReadTitles, 1);
  auto* read = static_cast<QMClipText*>(loaded.GetProjectClip(title->handle));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->IsRichTextPartlyRead());
  auto recordOf = [&](const QMProject& p) {
    for (const std::string& line : Section(SaveText(p), "clips")) {
      if (line.find("&richtext=") != std::string::npos) return line;
    }
    return std::string();
  };
  // The record must come back byte for byte, with the text that the codec could not read still in
  // it. Writing out only what was understood would lose the rest for good.
  EXPECT_EQ(recordOf(loaded), damaged);
  // The opener passes the count on.
  qmtest::WriteFile(dir.file("damaged.qmj"), text);
  QMProject opened;
  QMProjectFileOpen open(opened, importer, dir.file("damaged.qmj").c_str());
  Process(process, open);
  EXPECT_EQ(open.outcome, QMProjectOpenOutcome::kOpened);
  EXPECT_EQ(open.partlyReadTitles, 1);

  // An edit writes the text as it now is.
  read->SetText("Found");
  EXPECT_FALSE(read->IsRichTextPartlyRead());
  const std::string edited = recordOf(loaded);
  EXPECT_NE(edited.find("Found"), std::string::npos);
  EXPECT_EQ(edited.find("Lost"), std::string::npos);
  // So does a change to the formatted text itself.
  QMProject again;
  QMProjectLoadProcessData reload(again, importer, text.c_str(), 10);
  ASSERT_EQ(Process(process, reload), kLProcessCompleted);
  // Changes the format directly and not through SetText, so the title must notice an edit that
  // does not pass through its own method, or it would go on writing the old record.
  static_cast<QMClipText*>(again.GetProjectClip(title->handle))->formattedText.InsertFormat(0, kLTextFormatBold, 1);
  EXPECT_NE(recordOf(again), damaged);
}

TEST_F(ProjectFile, TheMediaListNamesEveryMediaFileOfTheText) {
  QMProject source(true);
  Fill(source);
  LStringLongTemplate<char> text;
  source.SaveToString(text, true, false);
  QMProject opener;
  // Relative paths are resolved against the folder of the project path, so it must be set first.
  // No project file needs to exist there.
  opener.SetProjectFilePath(dir.file("Trip.qmj").c_str());
  LList<QMClipFile> files;
  bool relative = false;
  ASSERT_TRUE(opener.GetFilePathsFromString(text.GetString(), 10, files, relative));
  EXPECT_TRUE(relative);
  std::vector<std::string> paths;
  for (const QMClipFile& clip : files) paths.push_back(clip.GetFilePath());
  // Newest first: the image, the sound, then the video file's two clips.
  EXPECT_EQ(paths, (std::vector<std::string>{dir.file("sunset.png"), dir.file("waves.wav"), dir.file("beach.mov"),
                                             dir.file("beach.mov")}));
  // The list still holds four clips from the call above. A call that returns false must empty it,
  // so that a caller does not take old entries for new ones.
  EXPECT_FALSE(opener.GetFilePathsFromString("version=10\nhindex=1\nfolders=0\nclips=0\n", 10, files, relative));
  EXPECT_TRUE(files.IsEmpty());
  EXPECT_FALSE(opener.GetFilePathsFromString(text.GetString(), 6, files, relative));
}

}  // namespace

namespace {

// Loading imports the media file again, and that gives a sound clip along with the video. The
// saved record has no link, so the extra sound must be dropped, while the video keeps its handle
// and its in point of 2000.
TEST_F(ProjectFile, AVideoWhoseSoundClipWentIsKeptWithoutItsLink) {
  QMProject source(true);
  QMClip* beach = Import(source, Media("beach.mov", "video 60000 sound"));
  beach->SetIn(2000);
  uint32_t video = beach->handle, sound = beach->GetLinkedClip();
  source.DeleteProjectClip(sound);
  std::string path = Save(source, "Trip.qmj");
  Lines clips = Section(qmtest::ReadFile(path), "clips");
  ASSERT_EQ(clips.size(), 2u);  // the sequence and the video, at its own place
  EXPECT_NE(clips[1].find("&hlinked=0&"), std::string::npos) << clips[1];

  QMProject loaded;
  ASSERT_EQ(Open(loaded, path), QMProjectOpenOutcome::kOpened);
  const QMClip* kept = loaded.GetProjectClip(video);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetType(), kQMClipVideo);
  EXPECT_EQ(kept->GetLinkedClip(), 0u);
  EXPECT_EQ(kept->GetIn(false), 2000);
  // The import's sound clip of the file is not kept: the project had none.
  EXPECT_EQ(loaded.GetCurrentData()->clips.GetCount(), 2u);
}

}  // namespace
