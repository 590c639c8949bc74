// LMovieAuthor: the authoring job of a movie disc. Stage 0 encodes title 1 into the
// VIDEO_TS folder of the job's folder in VOB mode and writes its navigation (IFO and BUP
// files, completed NAV packs); stage 1 makes that folder a disc image or burns it, and may
// run again on the same folder for another identical disc. A Blu-ray job (type 2) makes a
// BDMV folder instead: the title as one BDAV stream with its clip information, a playlist
// with the chapters as marks, index and movie objects from the shared templates, and the
// BACKUP copies; its stage 1 makes a UDF 2.50 image or burns it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "llib/disc/chapter_points.h"
#include "llib/disc/disc_menu.h"
#include "llib/gen/counted_ptr.h"
#include "llib/gen/process_interface.h"
#include "llib/media/sound_source.h"
#include "llib/media/subtitle_container.h"
#include "llib/media/video_source.h"

enum LMovieType { kLMovieTypeDVD = 1, kLMovieTypeBluray = 2 };

// One movie of a title: its name, its sources (or the file it comes from, for a video
// entry of the menu designer), its chapters and subtitles.
struct LMovieTitleVideo {
  std::string name;
  std::string file;
  LVideoSource video;
  LSoundSource sound;
  LCountedPtr<ChapterPoints> chapters;
  LCountedPtr<LSubtitleContainer> subtitles;
};

class LMovieTitle {
public:
  virtual ~LMovieTitle() = default;
  void AddVideoSource(const char* name, const LVideoSource& video, const LSoundSource& sound,
                      LCountedPtr<ChapterPoints> chapters,
                      LCountedPtr<LSubtitleContainer> subtitles);
  // A video entry known by its file only.
  void AddVideo(const char* name, const char* file, LCountedPtr<ChapterPoints> chapters,
                LCountedPtr<LSubtitleContainer> subtitles);
  void DeleteVideos() { videos_.clear(); }
  const std::vector<LMovieTitleVideo>& GetVideos() const { return videos_; }
  std::vector<LMovieTitleVideo>& GetVideos() { return videos_; }

private:
  std::vector<LMovieTitleVideo> videos_;
};

// A title of a Blu-ray job: its movie goes to the clip and playlist 00000.
class LBDTitle : public LMovieTitle {};

class LMovieAuthorManager {
public:
  static constexpr int kStageAuthor = 0;
  static constexpr int kStageBurn = 1;

  void SetDiscName(const char* name) { discName_ = name ? name : ""; }
  const std::string& GetDiscName() const { return discName_; }
  // Set: stage 1 writes an image file there; empty: it burns to the drive of the burn
  // settings ("CDRecorder").
  void SetImagePath(const char* path) { imagePath_ = path ? path : ""; }
  const std::string& GetImagePath() const { return imagePath_; }
  void SetStage(int stage) { stage_ = stage; }
  int GetStage() const { return stage_; }
  // The burn error code of the last run (GetBurnErrorMessage gives its text).
  int GetBurnErrorCode() const { return burnError_; }
  void SetBurnErrorCode(int code) { burnError_ = code; }
  // Title 1 only; null for any other number.
  LMovieTitle* GetTitle(int number) { return number == 1 ? title_.get() : nullptr; }
  // Made by the job for its type.
  void SetTitle(std::unique_ptr<LMovieTitle> title) { title_ = std::move(title); }

private:
  std::string discName_;
  std::string imagePath_;
  int stage_ = kStageAuthor;
  int burnError_ = 0;
  std::unique_ptr<LMovieTitle> title_ = std::make_unique<LMovieTitle>();
};

class LMovieAuthor {
public:
  // folder: where VIDEO_TS (or BDMV) is made; settingsSection: the output settings (type 7,
  // or 13 for Blu-ray) to encode with.
  LMovieAuthor(LMovieType type, const char* folder, const char* discName,
               const char* settingsSection);

  LMovieType GetType() const { return type_; }
  const std::string& GetFolder() const { return folder_; }
  const std::string& GetSettingsSection() const { return section_; }
  LMovieAuthorManager& GetManager() { return manager_; }
  const LMovieAuthorManager& GetManager() const { return manager_; }
  // The menus the designer made; null: no menu, the disc plays title 1 at once.
  void SetMenu(LCountedPtr<LDiscMenu> menu) { menu_ = std::move(menu); }
  const LCountedPtr<LDiscMenu>& GetMenu() const { return menu_; }

private:
  LMovieType type_;
  std::string folder_;
  std::string section_;
  LMovieAuthorManager manager_;
  LCountedPtr<LDiscMenu> menu_;
};

// Runs the manager's current stage. 0 done, 1 stopped, 2 failed: the manager's burn error
// code names the reason, the process's error text gives it in full.
LProcessResult Process(LProcessInterface& process, LMovieAuthor& author);
