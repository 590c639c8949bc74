// The project file of a 2,000-clip project (videos with their sound, sounds, images,
// gradients and titles in twelve bins, two sequences of 1,000 placed clips with
// transitions, effects, fades, groups and bookmarks): the save (the whole text, then the
// file replaced atomically with its fsync) and the load (the read job, the checksum test
// and the load job, every media file imported again through a stand-in of the engine's
// import that knows what each file holds without reading it; the clips still read their
// files' times). Goal: each under 100 ms. Beside them, the load of a crafted text of
// 200,000 records, which should take time in proportion to its size, and the load of 2,000
// clips of one effect each with and without the test of their names against the installed
// presets (goal: the test adds under 10 %).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/main_dialog.h"
#include "bench/bench_user_folders.h"

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/gen/formatter.h"
#include "project/clip_blank.h"
#include "project/clip_text.h"
#include "project/colour_int.h"
#include "project/effect_preset_store.h"
#include "project/project.h"
#include "project/project_file_open.h"
#include "project/project_file_test_support.h"
#include "project/project_load_job.h"
#include "project/project_file_write.h"
#include "project/sequence.h"

namespace {

constexpr int kClips = 2000;
constexpr int kBins = 12;

// A private folder of the benchmark's files, removed at the end.
class Folder {
public:
  Folder() {
    LFilePathBuffer made;
    if (LFile::GetTempSubFolder(made)) path_ = made;
  }
  ~Folder() {
    if (!path_.empty()) LFile::DeleteFolderTree(path_.c_str());
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

std::string MediaFile(const Folder& dir, int i, const char* claim) {
  std::string path = dir.file("media " + std::to_string(i) + ".dat");
  std::string line = std::string(claim) + "\n";
  LFile::SaveFile(path.c_str(), line.data(), line.size());
  return path;
}

void FillProject(QMProject& project, const Folder& dir, qmtest::FakeMediaImporter& importer) {
  uint32_t bins[kBins];
  for (int b = 0; b < kBins; ++b) {
    char name[32];
    tplsnprintf(name, sizeof name, "Bin %d", b);
    bins[b] = project.AddFolder(name, 0);
  }
  QMSequence* sequences[2] = {project.GetSequence(), project.AddSequence()};
  int clips = int(project.GetCurrentData()->clips.GetCount());
  qmtest::RecordingProcess quiet;
  for (int i = 0; clips < kClips; ++i) {
    uint32_t bin = bins[i % kBins];
    QMClip* added = nullptr;
    switch (i % 10) {
      case 0: case 1: case 2: case 3: case 4: case 5: case 6: {
        const char* claim = i % 10 < 3 ? "video 60000 sound" : i % 10 < 5 ? "sound 30000" : "image 1920 1080";
        std::string file = MediaFile(dir, i, claim);
        // The engine's import examines the file; its cost is not the project file's.
        importer.claims[file] = claim;
        QMProcessAddMediaFile add(project, importer, file.c_str(), 0, 0, bin);
        Process(quiet, add);
        added = project.GetProjectClip(add.lastAdded);
        clips += add.count;
        break;
      }
      case 7: case 8: {
        auto* blank = new QMClipBlank;
        blank->gradient = i % 2 == 0;
        blank->SetDuration(5000);
        blank->SetOut(5000);
        project.AddClip(added = blank);
        ++clips;
        break;
      }
      default: {
        auto* title = new QMClipText;
        title->SetText("Day one: the beach");
        title->SetDuration(5000);
        title->SetOut(5000);
        project.AddClip(added = title);
        ++clips;
        break;
      }
    }
    char name[64];
    tplsnprintf(name, sizeof name, "Holiday clip %04d", i);
    added->SetName(name);
    added->SetFolder(bin);
    if (i % 10 == 0) {
      added->GetEffectChain().AddEffectItem(LEffectCreate(28));
      added->GetFadeList().AddOrdered(new LSoundClipFadePoint(LSoundTime(0), -1.0, 1));
      added->GetFadeList().AddOrdered(new LSoundClipFadePoint(LSoundTime(2000), 0.0, 1));
    }
  }
  // 500 clips on each of two tracks of each sequence, every tenth joined by a transition.
  int n = 0;
  for (const QMClip& clip : project.GetCurrentData()->clips) {
    if (clip.GetType() == kQMClipSequence || n >= 2000) continue;
    QMSequence& sequence = *sequences[n % 2];
    uint32_t track = sequence.GetTrackAtIndex(0, (n / 2) % 2 ? kQMTrackAudio : kQMTrackVideo, true);
    int offset = (n / 4) * 5000;
    uint32_t placed = sequence.AddClipToTrack(clip, track, offset);
    QMTrackClip* trackClip = sequence.GetTrackClip(placed);
    trackClip->SetOut(trackClip->GetIn(true) + 5000);
    if (n % 40 == 0) {
      LPtr<QMTransitionBase> fade = QMTransitionCreate(1);
      sequence.GetTrack(track)->SetTransition(placed, fade);
      auto* group = new QMGroup;
      group->AddClip(placed);
      sequence.groups.AddBottom(group);
      sequence.AddBookmark("Mark", offset, QMInt2Color(0xFF0000));
    }
    ++n;
  }
}

struct Fixture {
  Fixture() {
    FillProject(project, dir, importer);
    path = dir.file("Holiday.qmj");
    LStringLongTemplate<char> text;
    project.SaveToString(text, false, false);
    bytes = text.GetLength();
    QMProjectFileWrite write(path.c_str(), text);
    qmtest::RecordingProcess quiet;
    Process(quiet, write);
  }
  Folder dir;
  qmtest::FakeMediaImporter importer;
  QMProject project{true};
  std::string path;
  size_t bytes = 0;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void SaveProject(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    LStringLongTemplate<char> text(128000u);
    f.project.SaveToString(text, false, false);
    QMProjectFileWrite write(f.path.c_str(), text);
    LProcessInterfaceVoid quiet;
    if (Process(quiet, write) != kLProcessCompleted) state.SkipWithError("save failed");
  }
  state.counters["clips"] = double(f.project.GetCurrentData()->clips.GetCount());
  state.counters["KiB"] = double(f.bytes) / 1024;
}
BENCHMARK(SaveProject)->Unit(benchmark::kMillisecond);

void SaveToStringOnly(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    LStringLongTemplate<char> text(128000u);
    f.project.SaveToString(text, false, true);
    benchmark::DoNotOptimize(text.GetString());
  }
}
BENCHMARK(SaveToStringOnly)->Unit(benchmark::kMillisecond);

void LoadProject(benchmark::State& state) {
  Fixture& f = Shared();
  size_t loaded = 0;
  for (auto _ : state) {
    QMProject target;
    QMProjectFileOpen open(target, f.importer, f.path.c_str());
    LProcessInterfaceVoid quiet;
    if (Process(quiet, open) != kLProcessCompleted) state.SkipWithError("load failed");
    loaded = target.GetCurrentData()->clips.GetCount();
  }
  state.counters["clips"] = double(loaded);
}
BENCHMARK(LoadProject)->Unit(benchmark::kMillisecond);

// A crafted text of 50,000 records in each of the clip, track, track-clip and group
// sections: what the reader does with a file far larger than any project.
void LoadCraftedText(benchmark::State& state) {
  constexpr int kRecords = 50000;
  std::string text = "version=10\nhindex=1\nsecuritybookmarks=0\nfolders=0\n";
  text += "clips=" + std::to_string(kRecords + 2) + "&relativepaths=0\nh=1&type=6\nh=2&type=1&duration=100\n";
  for (int i = 0; i < kRecords; ++i) text += "h=" + std::to_string(10 + i) + "&type=1\n";
  text += "tracks=" + std::to_string(kRecords) + "\n";
  for (int i = 0; i < kRecords; ++i) text += "h=" + std::to_string(100000 + i) + "&type=1&hsequence=1\n";
  text += "trackclips=" + std::to_string(kRecords) + "\n";
  for (int i = 0; i < kRecords; ++i) {
    text += "h=" + std::to_string(200000 + i) + "&horiginalclip=2&offset=" + std::to_string(i * 100) +
            "&out=100&htrack=100000\n";
  }
  text += "subtitletracks=0\nsubtitleclips=0\ntransitions=0\neffectchains=0\n";
  text += "groups=" + std::to_string(kRecords) + "\n";
  for (int i = 0; i < kRecords; ++i) text += "members=1&hmember0=200000\n&hsequence=1\n";
  text += "bookmarks=0\n";
  qmtest::FakeMediaImporter importer;
  for (auto _ : state) {
    QMProject project;
    QMProjectLoadProcessData load(project, importer, text.c_str(), 10);
    LProcessInterfaceVoid quiet;
    project.LoadFromString(quiet, load);
  }
  state.counters["MiB"] = double(text.size()) / (1 << 20);
}
BENCHMARK(LoadCraftedText)->Unit(benchmark::kMillisecond);

// 2,000 gradients, each with one effect set from an installed preset, the presets taken in
// turn (every one of them, so that as many names as a project can hold are looked up), each
// effect's text the preset's own: every name is found and its text compared whole.
struct PresetFixture {
  PresetFixture() {
    if (!BenchUseTemporaryUserFolders("/tmp/qm_project_presets_bench_XXXXXX")) return;
    MainDialog::AddBuiltInEffects(true);
    std::vector<std::pair<int, std::string>> installed;
    for (int type = 1; type < 1200; ++type) {
      if (type == 48 || !LEffectCreate(type)) continue;
      std::vector<std::string> names;
      LEffectItem::GetPresets(type, names);
      for (const std::string& name : names) installed.emplace_back(type, name);
    }
    presets = int(installed.size());
    if (installed.empty()) return;
    QMProject project;
    for (int i = 0; i < kClips; ++i) {
      auto* blank = new QMClipBlank;
      blank->gradient = true;
      blank->SetDuration(5000);
      blank->SetOut(5000);
      const auto& [type, name] = installed[size_t(i) % installed.size()];
      LPtr<LEffectItem> effect = LEffectCreate(type);
      effect->LoadPreset(name.c_str());
      blank->GetEffectChain().AddEffectItem(std::move(effect));
      project.AddClip(blank);
    }
    path = dir.file("Presets.qmj");
    LStringLongTemplate<char> text;
    project.SaveToString(text, false, false);
    QMProjectFileWrite write(path.c_str(), text);
    qmtest::RecordingProcess quiet;
    ready = Process(quiet, write) == kLProcessCompleted;
  }
  Folder dir;
  qmtest::FakeMediaImporter importer;
  std::string path;
  int presets = 0;
  bool ready = false;
};

// Argument 1: with the settings store's presets, as the program loads.
void LoadEffectsAgainstPresets(benchmark::State& state) {
  static PresetFixture f;
  if (!f.ready) {
    state.SkipWithError("no project");
    return;
  }
  const QMEffectPresetStoreSettings presets{};
  int kept = 0;
  for (auto _ : state) {
    QMProject target;
    QMProjectFileOpen open(target, f.importer, f.path.c_str());
    if (state.range(0)) open.presets = &presets;
    LProcessInterfaceVoid quiet;
    if (Process(quiet, open) != kLProcessCompleted) state.SkipWithError("load failed");
    kept = 0;
    for (const QMClip& clip : target.GetCurrentData()->clips) {
      for (const LEffectItem& effect : clip.GetEffectChain().effects) kept += strcmp(effect.GetPresetName(), "Custom") != 0;
    }
  }
  if (kept != kClips) state.SkipWithError("a preset name was not kept");
  state.counters["presets"] = f.presets;
}
BENCHMARK(LoadEffectsAgainstPresets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
