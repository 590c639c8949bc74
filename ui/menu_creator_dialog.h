// LMenuCreatorDialog: the disc menu designer. The user picks one of the program's menu
// templates from a grid of their pictures, types the disc's title and the buttons'
// captions, chooses the background (the template's, the movie's frame at the cursor or a
// picture file) and a looping sound (none, the movie's from the cursor, or a sound file),
// and sees each page as a television shows it (4:3 or 16:9, as the disc is made). The
// movie comes from the video entry of the authoring job's title 1: its frames give the
// chapter stills and its chapters the scene pages. OK keeps the menu in the job.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "llib/disc/disc_menu.h"
#include "llib/disc/disc_menu_layout.h"
#include "llib/disc/disc_menu_template.h"
#include "llib/disc/movie_author.h"
#include "llib/gui/dialog.h"

class LMenuCreatorDialog : public LDialog {
public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 660;
  enum : int {
    kTemplates = 101,
    kTitle = 102,
    kPlay = 103,
    kScenes = 104,
    kBack = 105,
    kNext = 106,
    kMainMenu = 107,
    kBackground = 108,
    kSound = 109,
    kPage = 110,
    kPreview = 111,
    kNote = 112,
  };
  // The choices of the background and sound pull-downs, in order.
  enum Background : int { kTemplateBackground = 0, kFrameAtCursor = 1, kPictureFile = 2 };
  enum Sound : int { kNoSound = 0, kMovieSound = 1, kSoundFile = 2 };
  // The longest turn of a menu with sound. A silent menu's pages are stills, held until a
  // button is pressed: nothing changes on screen, so a loop would only cost encoding and space.
  static constexpr double kMostLoopSeconds = 30;

  explicit LMenuCreatorDialog(LMovieAuthor& author);
  ~LMenuCreatorDialog() override;

  // The disc's stored frame and its shape; unless told, the movie's frame (a DVD at 4:3,
  // a Blu-ray disc at 16:9).
  void SetDiscFrame(int width, int height, bool wide);
  // The sequence's cursor (ms of the movie) for its frame and its sound.
  void SetCursor(int position) { cursor_ = position; }
  // The disc's title as the designer first shows it.
  void SetTitle(const char* title) { title_ = title ? title : ""; }
  // Templates from another folder than the program's (tests).
  void SetTemplatesFolder(const char* folder) { templatesFolder_ = folder ? folder : ""; }

  // True when closed with OK: the job then holds the menu.
  bool Open(WindowRef parent);
  bool Open(LWindow& parent) { return Open(parent.GetWindowRef()); }
  void InitDialog() override;
  bool CmOk() override;
  bool CmCancel() override { return true; }
  void Command(int id, int notification) override;

  // The menu as the preview shows it now; null before the first template is drawn.
  const LDiscMenu* GetDesignedMenu() const { return menu_.Get(); }
  int GetTemplateCount() const { return int(templates_.size()); }

private:
  void FillTemplates();
  void ReadCaptions();
  // Draws the pages again, and the preview.
  void Rebuild();
  void ShowPreview();
  void ChooseBackground();
  void ChooseSound();
  const LMovieTitleVideo* Movie() const;

  LMovieAuthor& author_;
  std::vector<LDiscMenuTemplate> templates_;
  std::string templatesFolder_;
  int chosen_ = -1;
  int width_ = 0, height_ = 0;
  bool wide_ = false;
  int cursor_ = 0;
  std::string title_;
  LDiscMenuCaptions captions_;
  std::vector<int64_t> chapters_;
  // Read once: the pages are drawn again at every key.
  std::vector<LImageBuffer> stills_;
  std::vector<bool> stillRead_;
  LImageBuffer ownBackground_;
  int background_ = kTemplateBackground;
  int sound_ = kNoSound;
  LSoundSource soundFile_;
  LCountedPtr<LDiscMenu> menu_;
};
