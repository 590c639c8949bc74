/*
 * Runs the menu designer as a user would and checks the menu the job then holds. The steps of each
 * test are queued with Later before Open, because Open returns only once the dialog is closed;
 * they click, type and note what the controls show, and the checks on the job follow. A made-up
 * movie with one plain colour for each third of its length lets a single pixel tell which frame
 * was read.
 */
#include "ui/menu_creator_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "llib/disc/disc_menu_layout.h"
#include "llib/gen/rectangle.h"
#include "llib/graphics/pixel_format.h"
#include "llib/gui/image_selection_list.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/test_pull_down.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/video_source.h"
#include "llib/gui/mouse_test_support.h"
#include "platform/ui/native_widgets.h"
#include "testsupport/test_support.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::Later;
using qmtest::ModalWatchdog;

// A movie of 6 s at 720 x 576: red before 2 s, green before 4 s, blue after.
class ThreeColours : public LVideoSourceBase {
public:
  // The size and the length in milliseconds are what the dialog takes its default frame and its
  // chapters from.
  ThreeColours() {
    format.imageFormat = LImageFormat(LPF_B8G8R8A8, 720, 576);
    length = 6000;
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    frame.SetFrame(format.imageFormat, position);
    // Each limit belongs to the later colour: 2000 is already green and 4000 already blue. The
    // chapters at 0, 2000 and 4000 therefore show red, green and blue, one each.
    const uint8_t b = position >= 4000 ? 255 : 0, g = position >= 2000 && position < 4000 ? 255 : 0,
                  r = position < 2000 ? 255 : 0;
    for (int y = 0; y < 576; ++y) {
      uint8_t* row = frame.image.GetPictureRow(y);
      // Bytes go in the order blue, green, red, alpha, as the format's name says.
      for (int x = 0; x < 720; ++x) row[4 * x] = b, row[4 * x + 1] = g, row[4 * x + 2] = r, row[4 * x + 3] = 255;
    }
    return true;
  }
  bool Seek(int target) override {
    position = target;
    return true;
  }
  bool IsEnd() override { return position >= length; }
};

class MenuCreator : public qmtest::DialogTest {
protected:
  // The movie gets chapter points at 2000 and 4000 only; its start counts as the first chapter,
  // which makes three. Its sound is an empty source, so these menus are silent unless a test uses
  // a job of its own.
  void SetUp() override {
    qmtest::DialogTest::SetUp();
    LCountedPtr<ChapterPoints> chapters(new ChapterPoints());
    for (int at : {2000, 4000}) chapters->AddChapter(at);
    author.GetManager().GetTitle(1)->AddVideoSource("Holiday", LVideoSource(new ThreeColours()), LSoundSource(),
                                                    chapters, LCountedPtr<LSubtitleContainer>(new LSubtitleContainer()));
  }
  // Clicks the template of that name in the grid, as the user does.
  void ClickTemplate(LMenuCreatorDialog& dialog, const char* name) {
    // The item is found by its caption, so the test does not depend on the order of the templates.
    // A failed ASSERT leaves only this helper, and the calling steps go on.
    LImageSelectionList* list = dialog.ISLGetThisProperty(LMenuCreatorDialog::kTemplates);
    ASSERT_NE(list, nullptr);
    const int index = list->FindItemCaption(name);
    ASSERT_GE(index, 0) << name;
    LRectangle bounds;
    list->GetItemBounds(index, bounds);
    QWidget* view = platform::ui::NativeWidget(list->GetView());
    ASSERT_NE(view, nullptr);
    const QPoint centre((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    qmtest::MoveMouse(view, centre);
    qmtest::SendMouse(view, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    // Qt gives a release the buttons still held after it, hence NoButton here and LeftButton for
    // the press.
    qmtest::SendMouse(view, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    // Lets what the click has queued run before the selection is checked and the next step begins.
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(list->GetCurrentSelection(), index);
  }
  LMovieAuthor author{kLMovieTypeDVD, "/nonexistent", "HOLIDAY", "VideoOutput"};
};

// Compares row by row, because a row in memory may be longer than its pixels and the bytes between
// are not part of the picture. Four bytes a pixel are assumed, and sizes that differ count as
// different.
bool SamePixels(const LImageBuffer& a, const LImageBuffer& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.GetPictureRow(y), b.GetPictureRow(y), size_t(a.GetWidth()) * 4) != 0) return false;
  return true;
}

TEST_F(MenuCreator, AChosenTemplateAndATypedTitleAreTheMenuTheJobKeeps) {
  LMenuCreatorDialog dialog(author);
  // Takes the place of the 4:3 shape that a DVD job starts with, so the test also shows that the
  // told frame reaches the menu.
  dialog.SetDiscFrame(720, 576, true);
  ModalWatchdog watchdog(dialog);
  std::string shot, firstTitle;
  // The steps write to locals of the test by reference, which is sound because Open does not
  // return before they have closed the dialog.
  Later([&] {
    ASSERT_GE(dialog.GetTemplateCount(), 4);
    firstTitle = qmtest::ControlText(dialog, LMenuCreatorDialog::kTitle);
    ClickTemplate(dialog, "Sunset");
    qmtest::TypeInto(dialog, LMenuCreatorDialog::kTitle, "Summer 2026");
    qmtest::TypeInto(dialog, LMenuCreatorDialog::kPlay, "Watch");
    shot = qmtest::KeepScreenshot(dialog, "menu_designer_dialog");
    qmtest::ClickControl(dialog, kLCommandOk);
  });
  ASSERT_TRUE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_EQ(firstTitle, "Holiday") << "the movie's name to begin with";
  EXPECT_EQ(shot, std::to_string(LMenuCreatorDialog::kWidth) + " " + std::to_string(LMenuCreatorDialog::kHeight));
  const LCountedPtr<LDiscMenu>& menu = author.GetMenu();
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->wide);
  ASSERT_EQ(menu->pages.size(), 2u) << "three chapters: the main page and one of scenes";
  EXPECT_EQ(menu->pages[0].picture.GetWidth(), 720);
  EXPECT_EQ(menu->pages[0].picture.GetHeight(), 576);
  EXPECT_EQ(menu->pages[1].buttons.size(), 4u) << "three scenes and Main Menu";
  EXPECT_TRUE(menu->sound.Error()) << "no sound was chosen";
  EXPECT_EQ(menu->loopSeconds, 0) << "a silent menu is a still";

  // The page is the one the template makes with the typed words, and the stills the
  // movie's frames at the chapters.
  std::vector<std::string> errors;
  std::vector<LDiscMenuTemplate> all = LDiscMenuLoadTemplates(LDiscMenuTemplatesFolder().c_str(), errors);
  const LDiscMenuTemplate* sunset = nullptr;
  // Points into the vector all, which has to live as long as the design that uses it.
  for (const LDiscMenuTemplate& t : all)
    if (t.name == "Sunset") sunset = &t;
  ASSERT_NE(sunset, nullptr);
  // Built with the same words and chapters but without stills, so only the main page is compared
  // pixel by pixel. The scene page is checked by its colours further down.
  LDiscMenuDesign design;
  design.look = sunset;
  design.width = 720, design.height = 576, design.wide = true;
  design.title = "Summer 2026";
  design.captions.play = "Watch";
  design.chapters = {0, 2000, 4000};
  LDiscMenu expected;
  std::string error;
  ASSERT_TRUE(LDiscMenuBuild(design, expected, error)) << error;
  EXPECT_TRUE(SamePixels(menu->pages[0].picture, expected.pages[0].picture));
  // The same design with the first title must give another picture. Otherwise the comparison above
  // would also pass if the title were never drawn.
  design.title = "Holiday";
  LDiscMenu other;
  ASSERT_TRUE(LDiscMenuBuild(design, other, error)) << error;
  EXPECT_FALSE(SamePixels(menu->pages[0].picture, other.pages[0].picture)) << "the typed title is on the page";
  const LDiscMenuPage& scenes = menu->pages[1];
  for (int i = 0; i < 3; ++i) {
    const LDiscMenuButton& b = scenes.buttons[size_t(i)];
    // A pixel in the middle of the button's width and a third of the way down.
    const uint8_t* p = scenes.picture.GetPictureRow(b.y + b.height / 3) + 4 * (b.x + b.width / 2);
    // Scene 1 looks at p[2], red, scene 2 at p[1], green, and scene 3 at p[0], blue. Asking for
    // more than 200 leaves room for small changes of colour when the still is scaled.
    EXPECT_EQ(p[2 - i] > 200, true) << "scene " << i + 1 << "'s still is its chapter's colour";
  }
}

// The movie's frame at the cursor as background, and its sound from there looping under
// the pages, at most half a minute of it.
TEST_F(MenuCreator, TheMoviesFrameAndSoundAtTheCursorBecomeTheMenus) {
  // A job of its own, since the fixture's movie has chapters and no sound. This one is a Blu-ray
  // job, has no chapter points and carries 60 s of sound at 8000 samples a second.
  LMovieAuthor job(kLMovieTypeBluray, "/nonexistent", "HOLIDAY", "VideoOutput");
  LSoundSource sound(new soundtest::VectorSource(8000, 1, 32767, std::vector<int>(8000 * 60, 1000)));
  job.GetManager().GetTitle(1)->AddVideoSource("Holiday", LVideoSource(new ThreeColours()), sound,
                                               LCountedPtr<ChapterPoints>(new ChapterPoints()),
                                               LCountedPtr<LSubtitleContainer>(new LSubtitleContainer()));
  LMenuCreatorDialog dialog(job);
  // At 3000 ms the frame is green and 57 s of sound remain, more than the longest loop, so the 30
  // s limit is what decides.
  dialog.SetCursor(3000);
  ModalWatchdog watchdog(dialog);
  std::vector<std::string> pages;
  bool scenesOff = false;
  Later([&] {
    EXPECT_TRUE(qmtest::ChooseInPullDown(dialog, LMenuCreatorDialog::kBackground, "Frame of the Movie at the Cursor"));
    EXPECT_TRUE(qmtest::ChooseInPullDown(dialog, LMenuCreatorDialog::kSound, "Sound of the Movie from the Cursor"));
    pages = qmtest::PullDownItems(dialog, LMenuCreatorDialog::kPage);
    // Read while the dialog is open. The flag starts as false, so the check also fails if the
    // steps never get this far.
    scenesOff = !dialog.IsControlEnabled(LMenuCreatorDialog::kScenes);
    qmtest::ClickControl(dialog, kLCommandOk);
  });
  ASSERT_TRUE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_EQ(pages, std::vector<std::string>{"Main Menu"}) << "no chapters, no scene page";
  EXPECT_TRUE(scenesOff);
  const LCountedPtr<LDiscMenu>& menu = job.GetMenu();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->pages.size(), 1u);
  EXPECT_EQ(menu->pages[0].buttons.size(), 1u) << "Play Movie alone";
  const LImageBuffer& page = menu->pages[0].picture;
  EXPECT_EQ(page.GetWidth(), 1920);
  EXPECT_EQ(page.GetHeight(), 1080);
  EXPECT_TRUE(menu->wide);
  // The last pixel of the last row, where the background is expected to show and not a button or
  // the title.
  const uint8_t* corner = page.GetPictureRow(1079) + 4 * 1919;
  EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2]}), (std::vector<int>{0, 255, 0}))
      << "the frame at 3 s is green";
  ASSERT_FALSE(menu->sound.Error());
  // The region runs from 3000 to 33000 ms, which is 30 s or 240000 samples.
  EXPECT_EQ(menu->sound.GetEndSample(), 8000 * 30);
  EXPECT_DOUBLE_EQ(menu->loopSeconds, 30);
}

TEST_F(MenuCreator, CancelLeavesTheJobWithoutAMenu) {
  LMenuCreatorDialog dialog(author);
  ModalWatchdog watchdog(dialog);
  Later([&] {
    // Typing draws the menu again with the new title, so there is a finished menu to throw away
    // when Cancel is clicked.
    qmtest::TypeInto(dialog, LMenuCreatorDialog::kTitle, "Not kept");
    ASSERT_NE(dialog.GetDesignedMenu(), nullptr) << "the preview draws the first template at once";
    qmtest::ClickControl(dialog, kLCommandCancel);
  });
  EXPECT_FALSE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_FALSE(author.GetMenu());
}

TEST_F(MenuCreator, WithoutTemplatesTheDesignerSaysSoAndOffersNoOK) {
  qmtest::TempDir empty;
  LMenuCreatorDialog dialog(author);
  // Must be set before Open, because the templates are loaded while the dialog is being set up.
  dialog.SetTemplatesFolder(empty.path().c_str());
  ModalWatchdog watchdog(dialog);
  // Starts as true, so the test cannot pass unless the steps have really read the button's state.
  bool okEnabled = true;
  std::string note;
  Later([&] {
    okEnabled = dialog.IsControlEnabled(kLCommandOk);
    note = qmtest::ControlText(dialog, LMenuCreatorDialog::kNote);
    qmtest::ClickControl(dialog, kLCommandCancel);
  });
  EXPECT_FALSE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_FALSE(okEnabled);
  // The note has to be the loader's own error, which names the file, and not the general text
  // shown when there is no error to report.
  EXPECT_NE(note.find("templates.xml"), std::string::npos) << note;
  EXPECT_FALSE(author.GetMenu());
}

}  // namespace
