// The conversion of a project file of the earliest formats: a version 6 text of 2,000 file
// records (videos, sounds and images), 2,000 clips cut from them, 2,000 storyboard clips and
// 1,000 effect records, its media imported through a stand-in of the engine's import that
// knows what each file holds without reading it. Beside it, in the same run, the current
// reader on the same project written as version 10. Goal: the conversion within 2x of it.
#include <benchmark/benchmark.h>

#include <string>

#include "llib/unix/file.h"
#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/project_load_job.h"

namespace {

constexpr int kFiles = 2000;

class Fixture {
public:
  Fixture() {
    LFilePathBuffer made;
    if (LFile::GetTempSubFolder(made)) folder_ = made;
    std::string& t = legacy;
    t = "version=6\nhindex=100000\nfilefolders=1\nh=1&name=Files&hfolder=0&type=3\nfolders=1\n"
        "h=2&name=Cuts&hfolder=0&type=0\n";
    t += "files=" + std::to_string(kFiles) + "&relativepath=1\n";
    for (int i = 0; i < kFiles; ++i) {
      const int kind = i % 3;  // 0 video, 1 sound, 2 image
      const std::string name = "m" + std::to_string(i) + (kind == 0 ? ".mov" : kind == 1 ? ".wav" : ".png");
      const std::string path = folder_ + "/" + name;
      importer.claims[path] = kind == 0 ? "video 60000" : kind == 1 ? "sound 30000" : "image 640 480";
      LFile::SaveFile(path.c_str(), "x", 1);
      t += "h=" + std::to_string(10 + i) + "&type=" + std::to_string(kind) + "&path=" + name + "&folder=1\n";
    }
    t += "clips=" + std::to_string(kFiles) + "\n";
    for (int i = 0; i < kFiles; ++i) {
      t += "h=" + std::to_string(10000 + i) + "&hfile=" + std::to_string(10 + i) + "&in=1000&out=4000&name=Cut" +
           std::to_string(i) + "&hfolder=2\n";
    }
    t += "sequenceclips=" + std::to_string(kFiles) + "\n";
    std::string order;
    for (int i = 0; i < kFiles; ++i) {
      t += "h=" + std::to_string(20000 + i) + "&hfile=" + std::to_string(10 + i) + "&in=0&out=3000\n";
      order += (i ? "," : "") + std::to_string(20000 + i);
    }
    t += "transitions=0\neffects=1000\n";
    for (int i = 0; i < 1000; ++i) {
      t += "hclip=" + std::to_string(20000 + 2 * i) + "&effectobjects=2&type0=24&data0=saturation%3D20&type1=21"
           "&data1=a%3D30\n";
    }
    t += "subtitleclips=0\noverlayclips=0\nsequence=" + order + "\ntracks=1\nname=Music\nsoundclips=0\nbookmarks=0\n";

    QMProject project;
    Load(project, legacy.c_str(), 6);
    LStringLongTemplate<char> saved;
    project.SaveToString(saved, false, false);
    current = saved.GetString();
  }
  ~Fixture() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  void Load(QMProject& project, const char* text, int version) {
    project.SetProjectFilePath((folder_ + "/p.qmj").c_str());
    QMProjectLoadProcessData load(project, importer, text, version);
    qmtest::RecordingProcess quiet;
    project.LoadFromString(quiet, load);
  }

  std::string legacy, current;
  qmtest::FakeMediaImporter importer;

private:
  std::string folder_;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_ConvertVersion6(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    QMProject project;
    f.Load(project, f.legacy.c_str(), 6);
    benchmark::DoNotOptimize(project.GetCurrentData());
  }
}
BENCHMARK(BM_ConvertVersion6)->Unit(benchmark::kMillisecond);

void BM_ReadTheSameAsVersion10(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    QMProject project;
    f.Load(project, f.current.c_str(), 10);
    benchmark::DoNotOptimize(project.GetCurrentData());
  }
}
BENCHMARK(BM_ReadTheSameAsVersion10)->Unit(benchmark::kMillisecond);

}  // namespace
