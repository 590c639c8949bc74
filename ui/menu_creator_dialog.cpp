/*
 * Builds a disc menu design from the dialog's controls and hands the finished menu to the
 * authoring job. InitDialog reads the movie's chapters, fills and wires the controls and then has
 * FillTemplates load the templates and draw the first one. After that Command sends each choice to
 * its handler; whatever alters the pages ends in Rebuild, which makes a new menu from the members
 * and calls ShowPreview. The sound is only remembered until CmOk, which rebuilds once more, cuts
 * the loop and stores the menu in the job.
 */
#include "ui/menu_creator_dialog.h"

#include <algorithm>

#include "engine/sequence_sound_source.h"
#include "llib/disc/disc_menu_preview.h"
#include "llib/disc/disc_menu_still.h"
#include "llib/disc/dvd_title_layout.h"
#include "llib/gen/string_long.h"
#include "llib/graphics/pixel_format.h"
#include "llib/gui/file_browse.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/image_selection_list.h"
#include "llib/gui/window_codes.h"
#include "llib/media/gen_source_open.h"
#include "llib/sys/settings_store.h"
#include "llib/unix/process_interface_void.h"
#include "platform/paint/picture.h"

namespace {

using Dialog = LMenuCreatorDialog;

// The right column starts at 16 + 260 + 16 = 292 and its fields at 292 + 96 = 388. The title field
// is 800 - 388 - 16 = 396 wide, so it ends 16 short of the dialog's edge.
constexpr int kLeft = 16, kListWidth = 260;
constexpr int kRight = kLeft + kListWidth + 16;
constexpr int kFieldX = kRight + 96;
constexpr int kPreviewWidth = 448;
constexpr int kPreviewTop = 250;
constexpr int kThumbWidth = 108;
constexpr int kLabels = 140;  // the labels' ids from here

// The numbers Command receives in place of the control ids. They stay clear of the ids 101 to 112,
// of the labels from 140 and of the line at 160.
enum Commands : int {
  kTemplateChosen = 1001,
  kTextEdited = 1002,
  kBackgroundChosen = 1003,
  kSoundChosen = 1004,
  kPageChosen = 1005,
};

// Sets the text 3 pixels lower than the y it is given. The numbers 0 to 9 take the ids 140 to 149,
// so a new label needs a free number below 20, where the line sits.
void Label(LDialog& d, int n, const char* text, int x, int y, int width) {
  d.AddStatic(kLabels + n, text, x, y + 3, width);
}

void Layout(LDialog& d, int x, int y, bool standardButtons) {
  Label(d, 0, "Choose a template:", x + kLeft, y + 12, kListWidth);
  Label(d, 1, "Title:", x + kRight, y + 14, 90);
  d.AddInput(Dialog::kTitle, x + kFieldX, y + 12, Dialog::kWidth - kFieldX - 16);
  Label(d, 2, "Play Movie:", x + kRight, y + 46, 90);
  d.AddInput(Dialog::kPlay, x + kFieldX, y + 44, 140);
  Label(d, 3, "Scenes:", x + kFieldX + 152, y + 46, 80);
  d.AddInput(Dialog::kScenes, x + kFieldX + 236, y + 44, 140);
  Label(d, 4, "Back:", x + kRight, y + 78, 90);
  d.AddInput(Dialog::kBack, x + kFieldX, y + 76, 140);
  Label(d, 5, "Next:", x + kFieldX + 152, y + 78, 80);
  d.AddInput(Dialog::kNext, x + kFieldX + 236, y + 76, 140);
  Label(d, 6, "Main Menu:", x + kRight, y + 110, 90);
  d.AddInput(Dialog::kMainMenu, x + kFieldX, y + 108, 140);
  Label(d, 7, "Background:", x + kRight, y + 146, 90);
  d.AddPullDownList(Dialog::kBackground, x + kFieldX, y + 142, 280, 26);
  Label(d, 8, "Menu sound:", x + kRight, y + 180, 90);
  d.AddPullDownList(Dialog::kSound, x + kFieldX, y + 176, 280, 26);
  Label(d, 9, "Preview:", x + kRight, y + 214, 90);
  d.AddPullDownList(Dialog::kPage, x + kFieldX, y + 210, 200, 26);
  // The picture is 448 by 336 and ends at 250 + 336 = 586, above the line at 660 - 48 = 612. A
  // larger kPreviewWidth also makes it taller, at three quarters of the width.
  d.AddBitmap(Dialog::kPreview, x + kRight, y + kPreviewTop, kPreviewWidth, kPreviewWidth * 3 / 4);
  d.AddStatic(Dialog::kNote, "", x + kLeft, y + Dialog::kHeight - 90, kListWidth, 36);
  d.AddHLine(kLabels + 20, x + 16, y + Dialog::kHeight - 48, Dialog::kWidth - 32);
  if (standardButtons) {
    d.AddOkButton();
    d.AddCancelButton();
  }
}

// An invalid image gives an empty picture, so a template or page that could not be drawn needs no
// special case in the callers.
LGuiJPG PictureOf(const LImageBuffer& image) {
  LGuiJPG picture;
  if (image.IsValid()) picture.SetFromImageBuffer(image, true);
  return picture;
}

// The pixels are copied into a local BGRA image first, so out changes only when the whole read has
// succeeded.
bool LoadPictureFile(const char* path, LImageBuffer& out) {
  const platform::paint::Picture picture = platform::paint::Picture::FromFile(path);
  if (picture.IsNull() || picture.GetWidth() < 1 || picture.GetHeight() < 1) return false;
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, picture.GetWidth(), picture.GetHeight()));
  if (!image.IsValid() || !picture.CopyToBGRA(image.GetPictureRow(0), image.GetPictureStride())) return false;
  out = std::move(image);
  return true;
}

}  // namespace

// A width of 0 means the frame is not settled yet. A Blu-ray job settles it at once, so the
// movie's own size counts only for the other types: a 720 x 576 movie gives 720 x 576 with wide_
// false. SetDiscFrame and SetTitle, called before Open, replace what is worked out here.
LMenuCreatorDialog::LMenuCreatorDialog(LMovieAuthor& author) : author_(author) {
  if (author.GetType() == kLMovieTypeBluray) width_ = 1920, height_ = 1080, wide_ = true;
  if (const LMovieTitleVideo* movie = Movie()) {
    const LImageFormat& f = movie->video.GetFormat().imageFormat;
    if (width_ == 0 && f.width > 0 && f.height > 0) width_ = f.width, height_ = f.height;
    title_ = movie->name;
  }
  // Reached when there is no movie or its format has no usable size, so Rebuild never starts from
  // the zero size of the members.
  if (width_ == 0) width_ = 720, height_ = 480;
}

LMenuCreatorDialog::~LMenuCreatorDialog() = default;

void LMenuCreatorDialog::SetDiscFrame(int width, int height, bool wide) {
  width_ = width, height_ = height, wide_ = wide;
}

// The first video entry of title 1, or null without the title or an entry. The pointer leads into
// the job's own list, so it is looked up at each use and not kept in a member.
const LMovieTitleVideo* LMenuCreatorDialog::Movie() const {
  LMovieTitle* title = const_cast<LMovieAuthor&>(author_).GetManager().GetTitle(1);
  return title != nullptr && !title->GetVideos().empty() ? &title->GetVideos().front() : nullptr;
}

bool LMenuCreatorDialog::Open(WindowRef parent) {
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, "Create Menu", false, Layout});
}

void LMenuCreatorDialog::InitDialog() {
  // The chapters are positions in milliseconds. In the tests, points at 2000 and 4000 in a movie
  // of 6000 give 0, 2000 and 4000.
  if (const LMovieTitleVideo* movie = Movie(); movie != nullptr && movie->chapters)
    chapters_ = movie->chapters->GetChapters(movie->video.GetLength(), kLDVDMaxChapters);
  // A single chapter would be a scene page with one scene, the whole movie, so it counts as none.
  // The two vectors below must be sized after this, as they share their index with chapters_.
  if (chapters_.size() < 2) chapters_.clear();
  stills_.resize(chapters_.size());
  stillRead_.assign(chapters_.size(), false);

  // The fields are filled before their edits are wired to kTextEdited. ReadCaptions reads all six
  // fields at once, so an edit handled halfway would overwrite the captions with fields that are
  // still empty.
  SetText(kTitle, title_.c_str());
  const struct {
    int id;
    const std::string& text;
  } fields[] = {{kPlay, captions_.play}, {kScenes, captions_.scenes}, {kBack, captions_.back},
                {kNext, captions_.next}, {kMainMenu, captions_.mainMenu}};
  for (const auto& f : fields) SetText(f.id, f.text.c_str());
  for (int id : {kTitle, kPlay, kScenes, kBack, kNext, kMainMenu}) HandleControlEvent(kLNotifyEdit, id, kTextEdited);
  // Without chapters there is no scene page to caption.
  for (int id : {kScenes, kBack, kNext}) EnableControl(id, !chapters_.empty());

  // The strings must be added in the order of the Background and Sound enums, because the selected
  // index is used directly as the enum's value.
  PDLInit(kBackground);
  PDLAddString(kBackground, "Template Background");
  PDLAddString(kBackground, "Frame of the Movie at the Cursor");
  PDLAddString(kBackground, "Picture File...");
  PDLSetCurSel(kBackground, kTemplateBackground);
  PDLInit(kSound);
  PDLAddString(kSound, "No Sound");
  PDLAddString(kSound, "Sound of the Movie from the Cursor");
  PDLAddString(kSound, "Sound File...");
  PDLSetCurSel(kSound, kNoSound);
  PDLInit(kPage);
  HandleControlEvent(kLNotifyPullDownChosen, kBackground, kBackgroundChosen);
  HandleControlEvent(kLNotifyPullDownChosen, kSound, kSoundChosen);
  HandleControlEvent(kLNotifyPullDownChosen, kPage, kPageChosen);
  if (Movie() == nullptr) EnableControl(kSound, false);

  // Comes after the chapters, the texts and the page list are ready, because it draws the first
  // menu from them.
  FillTemplates();
  CenterToParent();
  SetFocus(kTitle);
  SetTextSelectionAll(kTitle);
}

void LMenuCreatorDialog::FillTemplates() {
  std::vector<std::string> errors;
  const std::string folder = templatesFolder_.empty() ? LDiscMenuTemplatesFolder() : templatesFolder_;
  templates_ = LDiscMenuLoadTemplates(folder.c_str(), errors);
  AddImageSelectionList(kTemplates, kLeft, 36, kListWidth, kHeight - 36 - 100);
  ISLInit(kTemplates, nullptr, 0, 0);
  // Whole-number sizes: 108 * 9 / 16 = 60 for a wide disc and 108 * 3 / 4 = 81 otherwise. The
  // spacing leaves 40 more below for the caption.
  const int thumbHeight = wide_ ? kThumbWidth * 9 / 16 : kThumbWidth * 3 / 4;
  ISLSetIconSpacing(kTemplates, kThumbWidth + 12, thumbHeight + 40);
  LImageSelectionList* list = ISLGetThisProperty(kTemplates);
  if (list != nullptr) list->SetImageSize(kThumbWidth, thumbHeight);
  for (size_t i = 0; i < templates_.size(); ++i) {
    // The template's own main page, with this disc's title, small.
    LDiscMenuDesign design;
    design.look = &templates_[i];
    // 480 x 270 is 16:9 and 360 x 270 is 4:3, so the small page has the disc's shape without being
    // built at its full size.
    design.width = wide_ ? 480 : 360, design.height = 270;
    design.wide = wide_;
    design.title = title_;
    LDiscMenu page;
    std::string error;
    LImageBuffer thumb;
    if (LDiscMenuBuild(design, page, error)) thumb = LDiscMenuPreview(page, 0, -1, kThumbWidth);
    // A template whose page fails to build still gets its item, with an empty picture. The item's
    // index must stay the index in templates_, since Command uses the one as the other.
    if (list != nullptr) list->AddItem(list->AddImage(PictureOf(thumb)), templates_[i].name.c_str(), uint32_t(i), -1);
  }
  if (list != nullptr) list->Update();
  HandleISLSelChange(kTemplates, kTemplateChosen);
  // chosen_ stays -1 here, so Rebuild does nothing and menu_ stays null. The loader's first error
  // is shown when there is one.
  if (templates_.empty()) {
    SetStaticText(kNote, errors.empty() ? "No menu templates were found." : errors.front().c_str());
    EnableControl(kLCommandOk, false);
    return;
  }
  ISLSetCurSel(kTemplates, 0);
  chosen_ = 0;
  Rebuild();
}

void LMenuCreatorDialog::ReadCaptions() {
  LStringLongTemplate<char> text;
  GetText(kTitle, text);
  title_ = text.GetString();
  const struct {
    int id;
    std::string* into;
  } fields[] = {{kPlay, &captions_.play}, {kScenes, &captions_.scenes}, {kBack, &captions_.back},
                {kNext, &captions_.next}, {kMainMenu, &captions_.mainMenu}};
  for (const auto& f : fields) {
    GetText(f.id, text);
    *f.into = text.GetString();
  }
}

void LMenuCreatorDialog::Command(int id, int notification) {
  switch (id) {
    case kTemplateChosen: {
      const int at = ISLGetCurSel(kTemplates);
      // Choosing the template already shown is ignored, which spares a full drawing of the pages.
      if (at < 0 || at >= int(templates_.size()) || at == chosen_) return;
      chosen_ = at;
      Rebuild();
      return;
    }
    case kTextEdited:
      ReadCaptions();
      Rebuild();
      return;
    case kBackgroundChosen:
      ChooseBackground();
      return;
    case kSoundChosen:
      ChooseSound();
      return;
    case kPageChosen:
      ShowPreview();
      return;
    default:
      LDialog::Command(id, notification);
  }
}

void LMenuCreatorDialog::ChooseBackground() {
  const int choice = PDLGetCurSel(kBackground);
  LImageBuffer picture;
  bool ok = true;
  // The template's own background falls through both branches with ok true and an empty picture,
  // which then replaces and frees any earlier one.
  if (choice == kFrameAtCursor) {
    const LMovieTitleVideo* movie = Movie();
    ok = movie != nullptr && LDiscMenuReadStill(movie->video, cursor_, picture);
    if (!ok) PopupControlDataInvalid(kBackground, "The movie's frame at the cursor could not be read.");
  } else if (choice == kPictureFile) {
    LFilePathBuffer folder{}, path{};
    LUserSettingGetString("Settings", "MenuPictureFolder", "", folder);
    ok = LFileBrowse::BrowseReadFilePath(this, path, "Choose a Background Picture", folder,
                                         "Pictures (.png, .jpg, .bmp, .gif, .tif)\0*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff;\0\0");
    if (ok) {
      LUserSettingSetString("Settings", "MenuPictureFolder", folder);
      ok = LoadPictureFile(path, picture);
      if (!ok) PopupControlDataInvalid(kBackground, "The picture could not be read.");
    }
  }
  // Also reached when the file browser is cancelled, then without a message. The list goes back to
  // the choice in force, and background_ and ownBackground_ are untouched.
  if (!ok) {
    PDLSetCurSel(kBackground, background_);
    return;
  }
  background_ = choice;
  ownBackground_ = std::move(picture);
  Rebuild();
}

void LMenuCreatorDialog::ChooseSound() {
  const int choice = PDLGetCurSel(kSound);
  if (choice == kSoundFile) {
    LFilePathBuffer folder{}, path{};
    LUserSettingGetString("Settings", "MenuSoundFolder", "", folder);
    bool ok = LFileBrowse::BrowseReadFilePath(this, path, "Choose a Menu Sound", folder,
                                              "Sound files (.wav, .mp3, .ogg, .flac, .m4a)\0*.wav;*.mp3;*.ogg;*.flac;*.m4a;*.aif;*.aiff;\0\0");
    LSoundSource opened;
    if (ok) {
      LUserSettingSetString("Settings", "MenuSoundFolder", folder);
      // The file must open to the end of the process, without error and with at least one sample,
      // before it may replace soundFile_.
      LProcessInterfaceVoid quiet;
      ok = LGenSourceOpenProcess(quiet, opened, path, "") == kLProcessCompleted && !opened.Error() &&
           opened.GetEndSample() > 0;
      if (!ok) PopupControlDataInvalid(kSound, "The sound file could not be read.");
    }
    if (!ok) {
      PDLSetCurSel(kSound, sound_);
      return;
    }
    soundFile_ = opened;
  }
  // No Rebuild, since the sound does not show on the pages; CmOk picks it up.
  sound_ = choice;
}

void LMenuCreatorDialog::Rebuild() {
  if (chosen_ < 0 || chosen_ >= int(templates_.size())) return;
  LDiscMenuDesign design;
  design.look = &templates_[size_t(chosen_)];
  design.width = width_, design.height = height_, design.wide = wide_;
  design.title = title_;
  design.captions = captions_;
  design.chapters = chapters_;
  if (background_ != kTemplateBackground && ownBackground_.IsValid()) design.background = &ownBackground_;
  const LMovieTitleVideo* movie = Movie();
  // Finds the still by its chapter's position; one that is not in chapters_ gives false.
  // stillRead_ is set before the read, so a frame that fails is not tried again at each key. The
  // caller gets a copy and the kept still remains for the next drawing.
  design.stills = [this, movie](int64_t position, LImageBuffer& still) {
    const size_t at = size_t(std::find(chapters_.begin(), chapters_.end(), position) - chapters_.begin());
    if (movie == nullptr || at >= chapters_.size()) return false;
    if (!stillRead_[at]) {
      stillRead_[at] = true;
      LDiscMenuReadStill(movie->video, position, stills_[at]);
    }
    return LDiscMenuCopyPicture(stills_[at], still);
  };
  LCountedPtr<LDiscMenu> menu(new LDiscMenu());
  std::string error;
  if (!LDiscMenuBuild(design, *menu, error)) {
    SetStaticText(kNote, error.c_str());
    EnableControl(kLCommandOk, false);
    return;
  }
  menu_ = menu;
  // Clearing the list loses its selection, so the shown page is noted first and chosen again,
  // limited to the last page: page 2 of a menu that now has two pages becomes page 1. The first
  // time the list is empty and the main page is taken.
  const int page = std::max(0, PDLGetCurSel(kPage));
  PDLClear(kPage);
  PDLAddString(kPage, "Main Menu");
  for (size_t p = 1; p < menu_->pages.size(); ++p) {
    const std::string name = "Scenes " + std::to_string(p);
    PDLAddString(kPage, name.c_str());
  }
  PDLSetCurSel(kPage, std::min(page, int(menu_->pages.size()) - 1));
  ShowPreview();
}

// An index in the page list is the page's index in the menu, 0 being the main page, so Rebuild has
// to add one entry for each page in order.
void LMenuCreatorDialog::ShowPreview() {
  if (!menu_) return;
  const int page = std::max(0, PDLGetCurSel(kPage));
  _SetPictureImage(kPreview, PictureOf(LDiscMenuPreview(*menu_, page, 0, kPreviewWidth)));
}

bool LMenuCreatorDialog::CmOk() {
  ReadCaptions();
  if (chosen_ < 0) {
    PopupControlDataInvalid(kTemplates, "Please choose a template.");
    return false;
  }
  // Must come before the sound is set, because Rebuild puts a new menu in menu_ and a sound set
  // earlier would be lost with the old one.
  Rebuild();
  if (!menu_) return false;
  menu_->sound = LSoundSource();
  menu_->loopSeconds = 0;
  LSoundSource sound;
  int from = 0;
  // The movie's sound starts at the cursor, a sound file at its beginning.
  if (sound_ == kMovieSound && Movie() != nullptr) sound = Movie()->sound, from = cursor_;
  if (sound_ == kSoundFile) sound = soundFile_;
  // Sorts out the empty source of a silent menu, and a rate of 0 that would divide by zero below.
  if (!sound.Error() && sound.GetSampleRate() > 0 && sound.GetEndSample() > 0) {
    const int end = int(sound.GetEndSample() * 1000 / sound.GetSampleRate());
    const int until = std::min(end, from + int(kMostLoopSeconds * 1000));
    // With a sound of 60 s and the cursor at 3000, until is min(60000, 33000) = 33000 and the loop
    // lasts 30 s. With the cursor at 59500 only 500 ms are left, under the one second asked for,
    // and the menu stays silent; so it does with a cursor past the end.
    if (until - from >= 1000) {
      menu_->sound = QMRegionSoundSource::OpenSource(sound, from, until);
      menu_->loopSeconds = (until - from) / 1000.0;
    }
  }
  // The only place where the job is changed, so Cancel leaves it as it was.
  author_.SetMenu(menu_);
  return true;
}
